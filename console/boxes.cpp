/*
 * Copies rectangles of character cells between video memory and buffers, and draws frames and
 * cards through the console's cursor and colours. A rectangle goes row by row: setCellOffset
 * leaves the row's start in the shared cellOffset, then saveRow or restoreRow copies from there,
 * so the offset must be set before each copy. chooseCopyMethod decides whether those two copy
 * memory directly or go through the BIOS cursor. Saving uses screen coordinates while drawing is
 * relative to the window, so the two agree only when the window starts at the top left of the
 * screen.
 */
#include "console/boxes.h"

#include <cstring>

#include "console/screen.h"

namespace console {

// There is one copy per screen cell, so a second saveRect over the same cells replaces the first.
// Overlapping boxes need buffers of their own through saveRectTo.
std::array<uint16_t, kScreenCells> screenShadow{};
uint16_t cellOffset = 0;
int textCardWidth = 8;
int textCardHeight = 6;

namespace {

// Bit 0 of the port marks a retrace. As readStatusPort flips it on every read, both loops end
// within three reads.
void waitRetraceStart() {
    // Let a retrace under way end, then wait for the next one to begin.
    while (readStatusPort() & 1) {
    }
    while (!(readStatusPort() & 1)) {
    }
}

void directSave(uint16_t* buffer, int count) { copyVideoToBuffer(cellOffset, buffer, count * 2); }
void directRestore(uint16_t* buffer, int count) { copyBufferToVideo(buffer, cellOffset, count * 2); }

// Undoes setCellOffset: offset 1000 is 6 rows of 160 bytes plus 40 bytes, which gives column 21 of
// row 7.
void offsetToCell(int& col, int& row) {
    col = (cellOffset % 160) / 2 + 1;
    row = cellOffset / 160 + 1;
}

// Reads through the cursor, which is left on the last cell read. The run must fit in its row,
// since biosSetCursorPos clamps the column.
void biosSave(uint16_t* buffer, int count) {
    int col, row;
    offsetToCell(col, row);
    for (int c = col; c < col + count; ++c) {
        uint8_t attr = 0;
        uint8_t ch = readCellBios(row - 1, c - 1, attr);
        *buffer++ = makeCell(ch, attr);
    }
}

void biosRestore(uint16_t* buffer, int count) {
    int col, row;
    offsetToCell(col, row);
    // The BIOS writes a cell and moves the cursor on; unlike console output it
    // never scrolls, so putting back the bottom-right cell leaves the screen be.
    for (int i = 0; i < count; ++i) {
        biosSetCursorPos(row - 1, col - 1 + i);
        videoMemory[(row - 1) * kScreenCols + (col - 1 + i)] = buffer[i];
    }
    // The cursor ends just past the run unless that is off the screen: column 71 with 10 cells
    // gives 81, so it stays on column 80.
    int endCol = col + count;
    if (endCol <= kScreenCols) biosSetCursorPos(row - 1, endCol - 1);
}

}  // namespace

RowCopy saveRow = directSave;
RowCopy restoreRow = directRestore;

// Both pointers change together, so that saving and restoring use the same method.
void chooseCopyMethod(bool direct) {
    saveRow = direct ? directSave : biosSave;
    restoreRow = direct ? directRestore : biosRestore;
}

void setCellOffset(int col, int row) { cellOffset = static_cast<uint16_t>((col - 1) * 2 + (row - 1) * 160); }

void copyVideoToBuffer(uint16_t offset, uint16_t* buffer, int bytes) {
    const uint16_t* src = videoMemory.data() + offset / 2;
    if (!waitForRetrace) {
        std::memcpy(buffer, src, static_cast<size_t>(bytes));
        return;
    }
    // With waitForRetrace set, each cell waits for a retrace of its own instead of going in one
    // block.
    for (int i = 0; i < bytes / 2; ++i) {
        waitRetraceStart();
        buffer[i] = src[i];
    }
}

void copyBufferToVideo(const uint16_t* buffer, uint16_t offset, int bytes) {
    uint16_t* dst = videoMemory.data() + offset / 2;
    if (!waitForRetrace) {
        std::memcpy(dst, buffer, static_cast<size_t>(bytes));
        return;
    }
    for (int i = 0; i < bytes / 2; ++i) {
        waitRetraceStart();
        dst[i] = buffer[i];
    }
}

uint8_t readCellBios(int row0, int col0, uint8_t& attrOut) {
    biosSetCursorPos(row0, col0);
    uint16_t c = biosReadCell();
    attrOut = cellAttr(c);
    return cellChar(c);
}

void saveRect(int x, int y, int w, int h) {
    for (int row = y; row <= y + h - 1; ++row) {
        setCellOffset(x, row);
        saveRow(&screenShadow[(row - 1) * kScreenCols + (x - 1)], w);
    }
}

void restoreRect(int x, int y, int w, int h) {
    // Each row has its own place in screenShadow, so going from the bottom up gives the same
    // picture.
    for (int row = y + h - 1; row >= y; --row) {
        setCellOffset(x, row);
        restoreRow(&screenShadow[(row - 1) * kScreenCols + (x - 1)], w);
    }
}

// The caller's buffer holds w * h cells with no gaps, row k starting at k * w. restoreRectFrom
// needs the same w to read it back.
void saveRectTo(int x, int y, int w, int h, uint16_t* buffer) {
    for (int k = 0; k < h; ++k) {
        setCellOffset(x, y + k);
        saveRow(buffer + k * w, w);
    }
}

void restoreRectFrom(int x, int y, int w, int h, const uint16_t* buffer) {
    for (int k = 0; k < h; ++k) {
        setCellOffset(x, y + k);
        // The cast is needed only because both directions share the RowCopy type; the restoring
        // functions just read the buffer.
        restoreRow(const_cast<uint16_t*>(buffer + k * w), w);
    }
}

// The cells are saved before the frame covers them. The reverse colour stays set for whatever is
// written next.
void openBox(int x, int y, int w, int h) {
    saveRect(x, y, w, h);
    textAttr = colours.reverse;
    drawFrame(x, y, w, h);
}

// Takes edges, not sizes: drawFrame(10, 5, 11, 4) arrives as top 5, left 10, bottom 8, right 20,
// with 9 cells between the sides. The last corner must stay off the window's last cell, where
// writeChar would scroll the window.
void drawDoubleFrame(int top, int left, int bottom, int right) {
    const int inner = right - left - 1;
    gotoCell(left, top);
    writeChar(0xC9);
    for (int i = 0; i < inner; ++i) writeChar(0xCD);
    writeChar(0xBB);
    for (int r = top + 1; r <= bottom - 1; ++r) {
        gotoCell(left, r);
        writeChar(0xBA);
        // Character 0 is stored like any other, so the inside is cleared in the current colour.
        for (int i = 0; i < inner; ++i) writeChar(0);
        writeChar(0xBA);
    }
    gotoCell(left, bottom);
    writeChar(0xC8);
    for (int i = 0; i < inner; ++i) writeChar(0xCD);
    writeChar(0xBC);
}

void drawFrame(int x, int y, int w, int h) { drawDoubleFrame(y, x, y + h - 1, x + w - 1); }

void drawTextCard(int row, int col, std::string_view rankLabel, std::string_view suitLabel, bool faceUp) {
    const int W = textCardWidth, H = textCardHeight;
    setCursorShape(hiddenCursor);
    auto edge = [&](int r, uint8_t left, uint8_t right) {
        textAttr = colours.normal;
        gotoCell(col, r);
        writeChar(left);
        for (int i = 0; i < W - 2; ++i) writeChar(0xC4);
        writeChar(right);
    };
    edge(row, 0xDA, 0xBF);
    for (int r = row + 1; r <= row + H - 2; ++r) {
        gotoCell(col, r);
        textAttr = colours.normal;
        writeChar(0xB3);
        if (!faceUp) {
            for (int i = 0; i < W - 2; ++i) writeChar(0xB0);
        } else if (r == row + 1) {
            textAttr = colours.reverse;
            writeText(rankLabel);
            uint8_t s = suitLabel.empty() ? ' ' : static_cast<uint8_t>(suitLabel[0]);
            // Codes 3 and 4 are the heart and the diamond in the PC character set.
            textAttr = (s == 3 || s == 4) ? colours.redCard : colours.reverse;
            writeText(suitLabel);
            textAttr = colours.reverse;
            // The padding allows for two borders and a one-character suit: at width 8 the label 10
            // leaves 8 - 3 - 2 = 3 blanks.
            for (int i = 0; i < W - 3 - static_cast<int>(rankLabel.size()); ++i) writeChar(' ');
        } else {
            textAttr = colours.reverse;
            for (int i = 0; i < W - 2; ++i) writeChar(' ');
        }
        textAttr = colours.normal;
        writeChar(0xB3);
    }
    edge(row + H - 1, 0xC0, 0xD9);
}

void resetBoxes() {
    screenShadow.fill(0);
    cellOffset = 0;
    textCardWidth = 8;
    textCardHeight = 6;
    chooseCopyMethod(true);
}

}  // namespace console
