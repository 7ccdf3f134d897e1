/*
 * Keeps the shared colours and display settings, and turns raw keyboard bytes and cell writes into
 * short calls for text screens. Text goes through writeAt, which moves the cursor and writes in
 * the current textAttr, so the attribute must be chosen first. Keys go through readKeyCode, which
 * folds two-byte extended keys into one code.
 */
#include "console/screen.h"

namespace console {

ColourScheme colours{};
uint16_t videoSegment = 0xB800;
bool waitForRetrace = false;
bool colourDisplay = true;
uint16_t normalCursor = 0x0607;
bool soundOn = true;

namespace {
int savedCol = 1, savedRow = 1;
}

void fillColourScheme(bool colour, bool blackAndWhite) {
    ColourScheme s;
    s.plainFore = blackAndWhite ? 15 : 7;
    s.brightFore = 15;
    s.plainBack = 0;
    s.highlight = 0x0F;
    s.reverse = 0x70;
    s.redCard = colour ? 0x74 : 0x70;
    s.feltColour = colour ? 2 : 0;
    s.normal = blackAndWhite ? 0x0F : 0x07;
    // Reads s.normal, so it must come after that is set: without colour it becomes 0x0F or 0x07.
    s.tableText = colour ? 0x20 : s.normal;
    s.message = 0x70;
    colours = s;
}

uint8_t keyCodeForScan(uint8_t s) {
    // Function keys are consecutive in both codings: F3, scan code 61, gives 201 + 2 = 203.
    if (s >= scan::F1 && s <= scan::F10) return static_cast<uint8_t>(keyF1 + (s - scan::F1));
    switch (s) {
        case scan::Home: return keyHome;
        case scan::Up: return keyUp;
        case scan::PgUp: return keyPgUp;
        case scan::Left: return keyLeft;
        case scan::Right: return keyRight;
        case scan::End: return keyEnd;
        case scan::Down: return keyDown;
        case scan::PgDn: return keyPgDn;
        case scan::Ins: return keyIns;
        case scan::Del: return keyDel;
        default: return 0;
    }
}

void beep() {
    if (!soundOn) return;
    toneOn(440);
    delayMs(125);
    toneOff();
}

uint8_t readKeyCode() {
    uint8_t c = readRawKey();
    // An extended key arrives as 0 and then its scan code. The keyWaiting test stops a lone 0 from
    // blocking on a second byte.
    if (c == 0 && keyWaiting()) c = keyCodeForScan(readRawKey());
    if (c == 21) c = keyEsc;  // Ctrl+U acts as Esc everywhere
    return c;
}

uint16_t getCursorShape() { return getCursorShapeBios(); }
void setCursorShape(uint16_t shape) { setCursorShapeBios(shape); }

void writeAt(int col, int row, std::string_view text) {
    gotoCell(col, row);
    writeText(text.substr(0, 255));
}

void writeValueAt(int col, int row, std::string_view text, size_t& shownLength, uint8_t blankAttr) {
    writeAt(col, row, text);
    // The cursor already stands just after the new text. Going from "1000" to "950" leaves one old
    // cell, blanked with one space.
    if (shownLength > text.size()) {
        const uint8_t attr = textAttr;
        textAttr = blankAttr;
        writeText(std::string(shownLength - text.size(), ' '));
        textAttr = attr;
    }
    shownLength = text.size();
}

void writeCentred(std::string_view text, int row) {
    text = text.substr(0, 80);
    // Ten characters start at column 36; an odd spare cell goes to the right. Cutting to 80 first
    // keeps the unsigned subtraction from wrapping.
    int col = text.size() >= 80 ? 1 : static_cast<int>((80 - text.size()) / 2 + 1);
    writeAt(col, row, text);
}

void writeBar(int row, std::string_view text) {
    gotoCell(1, row);
    clearToLineEnd();
    writeCentred(text, row);
}

void selectPlain() {
    setForeground(colours.plainFore);
    setBackground(colours.plainBack);
}
void selectBright() {
    setForeground(colours.brightFore);
    setBackground(colours.plainBack);
}
void selectInverse() {
    setForeground(colours.plainBack);
    setBackground(colours.brightFore);
}

void fullScreenWindow() { setWindow(1, 1, 80, 25); }
void bodyWindow() { setWindow(1, 2, 80, 24); }

// There is one slot, so a second save replaces the first and pairs cannot nest. Positions are
// window-relative, so restore under the same window.
void saveCursorPos() {
    savedCol = cursorCol();
    savedRow = cursorRow();
}
void restoreCursorPos() { gotoCell(savedCol, savedRow); }

void trimLeft(std::string& t) {
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    t.erase(0, i);
}
void trimRight(std::string& t) {
    while (!t.empty() && t.back() == ' ') t.pop_back();
}
void trimBoth(std::string& t) {
    trimLeft(t);
    trimRight(t);
}
void upperCase(std::string& t) {
    for (auto& c : t) c = static_cast<char>(upperKey(static_cast<uint8_t>(c)));
}
uint8_t upperKey(uint8_t k) { return (k >= 'a' && k <= 'z') ? static_cast<uint8_t>(k - 32) : k; }

void pressAKey() {
    beep();
    writeText(" Press a key to continue.");
    readKeyCode();
}

void resetScreenToolkit() {
    // These values repeat the initialisers at the top and must be kept equal to them.
    colours = ColourScheme{};
    videoSegment = 0xB800;
    waitForRetrace = false;
    colourDisplay = true;
    normalCursor = 0x0607;
    soundOn = true;
    savedCol = savedRow = 1;
}

}  // namespace console
