// The bytes the PC keyboard buffer holds for a key, whatever reports it (a
// window's key events, a web page's): a character code, or 0 and a scan code
// for an extended key. Pure functions, checked without a display.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The keys that give an extended code (or a control code) rather than a
// character: the function keys, the cursor block and the editing keys.
// clang-format off
enum class PcKey {
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del,
    KeypadCentre,  // keypad 5 without Num Lock
    Enter, Esc, Backspace, Tab,
};
// clang-format on

struct KeyMods {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;  // the left Alt: the right one is AltGr on many layouts
};

// The bytes for one of those keys with its modifiers; empty where the PC
// keyboard gave nothing (Ctrl+Tab).
std::string pcKeyBytes(PcKey key, KeyMods mods);

// The bytes for Alt or Ctrl with a letter (a-z), a digit or one of - = [ \ ]
// as the US layout has them; empty where the PC keyboard gave nothing, and
// for a key pressed without Alt or Ctrl (its character comes as text).
std::string chordBytes(char key, KeyMods mods);

}  // namespace platform
