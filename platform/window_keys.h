// How the window turns SDL keyboard events into the bytes the PC keyboard
// buffer would hold: a character code, or 0 and a scan code for an extended
// key. Pure functions, so they can be checked without a display.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Bytes for a key press (SDL keycode and modifier bits). Empty for keys whose
// character arrives as text input instead (letters, digits, punctuation) and
// for keys the PC keyboard has no code for.
std::string keyDownBytes(int32_t sdlKeycode, uint16_t sdlMods);

// Whether the text input that follows a key press with these modifiers is to
// be dropped: Alt and Ctrl chords are keys of their own, not characters.
bool keyDownSwallowsText(uint16_t sdlMods);

// Typed text (UTF-8) as code page 437 bytes; characters it lacks are dropped.
std::string textInputBytes(std::string_view utf8Text);

}  // namespace platform
