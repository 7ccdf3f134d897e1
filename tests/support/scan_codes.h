// The PC keyboard's scan codes by name, for tests that type extended keys or
// expect what a back end makes of a key: the keys the program knows
// (console::scan: F1..F12, the arrows, the keypad) and the others a terminal
// or a window can send (function keys with Shift, Ctrl or Alt; Alt with a
// key), which the program reads as keys of no meaning.
#pragma once

#include <cstdint>

#include "console/screen.h"

namespace testing_support::scan {

using namespace console::scan;

// Function key n (1..12) with Shift, Ctrl or Alt.
constexpr uint8_t shiftF(int n) { return static_cast<uint8_t>(n <= 10 ? 83 + n : 124 + n); }
constexpr uint8_t ctrlF(int n) { return static_cast<uint8_t>(n <= 10 ? 93 + n : 126 + n); }
constexpr uint8_t altF(int n) { return static_cast<uint8_t>(n <= 10 ? 103 + n : 128 + n); }

constexpr uint8_t CtrlSpace = 3, AltBackspace = 14, ShiftTab = 15, AltEnter = 28, CtrlLeft = 115, CtrlRight = 116,
                  AltUp = 152, AltTab = 165;
// Alt with a letter, a digit or a bracket: the scan code of that key.
constexpr uint8_t AltQ = 16, AltO = 24, AltLeftBracket = 26, AltA = 30, AltS = 31, AltX = 45, AltM = 50, Alt1 = 120,
                  Alt0 = 129;

}  // namespace testing_support::scan
