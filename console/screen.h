// The screen toolkit every text screen uses: the colour scheme, the display
// state, the one-byte key codes, the cursor convention and the short routines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"

namespace console {

struct ColourScheme {
    int plainFore = 7;
    int brightFore = 15;
    int plainBack = 0;
    uint8_t highlight = 0x0F;
    uint8_t reverse = 0x70;
    uint8_t redCard = 0x74;
    int feltColour = 2;
    uint8_t tableText = 0x20;
    uint8_t normal = 0x07;
    uint8_t message = 0x70;
};
extern ColourScheme colours;
// Fill the scheme for a colour or a black-and-white display ("-B" clears colour too).
void fillColourScheme(bool colourDisplay, bool blackAndWhite);

// Display state, set at start-up.
extern uint16_t videoSegment;
extern bool waitForRetrace;
extern bool colourDisplay;
extern uint16_t normalCursor;
extern bool soundOn;
constexpr uint16_t hiddenCursor = 0x2000;

// Key codes as readKeyCode returns them.
constexpr uint8_t keyUp = 5;
constexpr uint8_t keyDown = 24;
constexpr uint8_t keyLeft = 19;
constexpr uint8_t keyRight = 4;
constexpr uint8_t keyPgUp = 18;
constexpr uint8_t keyPgDn = 3;
constexpr uint8_t keyHome = 23;
constexpr uint8_t keyEnd = 26;
constexpr uint8_t keyIns = 22;
constexpr uint8_t keyDel = 127;
constexpr uint8_t keyEsc = 27;
constexpr uint8_t keyEnter = 13;
constexpr uint8_t keyBackspace = 8;
constexpr uint8_t keyTab = 9;
constexpr uint8_t keyClearField = 25;
constexpr uint8_t keyF1 = 201;
constexpr uint8_t keyF2 = 202;
constexpr uint8_t keyF3 = 203;
constexpr uint8_t keyF4 = 204;
constexpr uint8_t keyF5 = 205;
constexpr uint8_t keyF6 = 206;
constexpr uint8_t keyF7 = 207;
constexpr uint8_t keyF8 = 208;
constexpr uint8_t keyF9 = 209;
constexpr uint8_t keyF10 = 210;

// Scan codes of the extended keys the program knows.
namespace scan {
constexpr uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67, F10 = 68;
constexpr uint8_t F11 = 133, F12 = 134;  // the enhanced keyboard's; no key code of their own
constexpr uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80, PgDn = 81, Ins = 82,
                  Del = 83;
}  // namespace scan
uint8_t keyCodeForScan(uint8_t scanCode);  // 0 for a scan code not in the table

void beep();
uint8_t readKeyCode();
uint16_t getCursorShape();
void setCursorShape(uint16_t shape);
void writeAt(int col, int row, std::string_view text);
void writeCentred(std::string_view text, int row);
// A value that is written again and again at the same cell: where the text is
// shorter than the one before, the cells the longer one used are blanked in
// blankAttr. shownLength remembers the length from one call to the next.
void writeValueAt(int col, int row, std::string_view text, size_t& shownLength, uint8_t blankAttr);
// A title or key row: the whole row cleared in the current attribute, the
// text centred on it.
void writeBar(int row, std::string_view text);
void selectPlain();
void selectBright();
void selectInverse();
void fullScreenWindow();
void bodyWindow();
void saveCursorPos();
void restoreCursorPos();
void trimLeft(std::string& text);
void trimRight(std::string& text);
void trimBoth(std::string& text);
void upperCase(std::string& text);
uint8_t upperKey(uint8_t key);  // a-z to A-Z, every other code unchanged
void pressAKey();

// The cursor: read and set by the program through BIOS function 01h/03h.
void resetScreenToolkit();

}  // namespace console
