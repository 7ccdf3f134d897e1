// How the web page turns a browser's key press (its KeyboardEvent's `key`
// and `code`, and the modifiers) into the bytes the PC keyboard buffer would
// hold. Pure, so it is checked without a browser.
#pragma once

#include <string>
#include <string_view>

#include "platform/pc_keys.h"

namespace platform {

// Empty for keys the PC keyboard has no code for (Shift alone, a dead key)
// and for characters outside code page 437. Chords with Alt or Ctrl are read
// from `code` (the key's place, as on the US layout) so that they do not
// depend on the layout; plain characters from `key` (what the layout types).
std::string browserKeyBytes(std::string_view key, std::string_view code, KeyMods mods);

}  // namespace platform
