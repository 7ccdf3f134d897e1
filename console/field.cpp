/*
 * Edits one line of text in place, with 256-bit sets telling it which codes to accept and which to
 * stop on. Each turn of the loop redraws the whole bar, reads a key, lets edit keys act before
 * allowed characters, and tests for a terminator last. The cursor position and shape are saved on
 * entry and put back on exit.
 */
#include "console/field.h"

#include <algorithm>

#include "console/console.h"
#include "console/screen.h"

namespace console {

CharSet charSet(std::string_view codes) {
    CharSet s;
    // The cast keeps codes above 127 from becoming negative, out-of-range indexes where char is
    // signed.
    for (char c : codes) s.set(static_cast<uint8_t>(c));
    return s;
}

CharSet charRange(uint8_t first, uint8_t last) {
    CharSet s;
    // An int counter can pass 255; a uint8_t would wrap to 0 and loop forever when last is 255.
    for (int c = first; c <= last; ++c) s.set(static_cast<size_t>(c));
    return s;
}

namespace {
constexpr size_t kMaxResult = 80;
constexpr size_t kMaxWorking = 255;
}  // namespace

std::string editField(int col, int row, int maxLen, std::string_view initial, bool upcase, const CharSet& allowed,
                      const CharSet& terminators, uint8_t& exitKey) {
    maxLen = std::clamp(maxLen, 1, static_cast<int>(kMaxResult));
    const size_t width = static_cast<size_t>(maxLen);

    const int savedCol = cursorCol();
    const int savedRow = cursorRow();
    const uint16_t savedShape = getCursorShape();
    setCursorShape(normalCursor);
    textAttr = colours.reverse;

    std::string text(initial.substr(0, kMaxWorking));
    size_t p = 1;  // 1-based; may stand past the end of a short text
    bool insert = false;
    uint8_t k = 0;

    for (;;) {
        gotoCell(col, row);
        writeText(text);
        // Code 0 shows blank, so the bar is always maxLen cells long.
        for (size_t n = text.size(); n < width; ++n) writeChar(0);
        gotoCell(col + static_cast<int>(p) - 1, row);

        k = readKeyCode();
        if (upcase) k = upperKey(k);

        // Edit keys first: they act even when they are also allowed characters.
        if (k == keyDel) {
            if (p <= text.size()) text.erase(p - 1, 1);
        } else if (k == keyLeft) {
            if (p > 1) --p;
        } else if (k == keyRight) {
            if (p < width) ++p;
        } else if (k == keyBackspace) {
            if (p > 1) {
                --p;
                if (p <= text.size()) text.erase(p - 1, 1);
                // Only a Backspace at the start of the field may end the editing.
                if (terminators.test(keyBackspace)) k = 255;
            }
        } else if (k == keyClearField) {
            text.clear();
            p = 1;
        } else if (k == keyHome) {
            p = 1;
        } else if (k == keyEnd) {
            // End lands on the last character, not after it: "ABC" gives p = 3.
            p = text.empty() ? 1 : text.size();
        } else if (k == keyIns) {
            insert = !insert;
        } else if (allowed.test(k)) {
            if (insert && text.size() < width) {
                // Typing past the end fills the gap with blanks first: with "AB" and p = 5, two
                // are added and the new character lands fifth. A full field falls through to
                // overwriting.
                if (text.size() < p - 1) text.append(p - 1 - text.size(), ' ');
                text.insert(p - 1, 1, static_cast<char>(k));
            } else {
                while (text.size() < p && text.size() < width) text.push_back(' ');
                text[p - 1] = static_cast<char>(k);
            }
            if (p < width) ++p;
        }

        // Tested after the edit, so a key in both sets is stored before it ends the field.
        if (terminators.test(k)) break;
    }

    exitKey = k;
    setCursorShape(savedShape);
    gotoCell(savedCol, savedRow);
    if (text.size() > kMaxResult) text.resize(kMaxResult);
    return text;
}

}  // namespace console
