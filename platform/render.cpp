/*
 * Draws a Display into an Image, taking a text or a graphics path by the display's mode. The blink
 * state comes in as an argument instead of being read from a clock, so the same arguments give the
 * same picture. On the text path the cells are painted first and the cursor over them, on scan
 * lines derived from its shape. Nothing is kept between calls: the Image is resized and filled
 * anew each time.
 */
#include "platform/render.h"

#include <algorithm>

#include "platform/textfont.h"

namespace platform {

const uint8_t* textGlyphs() { return textFont8x16(); }

// Integer division numbers the half-periods from 0, and the even ones are shown: at 300 ms, 300 /
// 267 = 1 hides the characters while 300 / 133 = 2 shows the cursor.
BlinkPhase blinkPhaseAt(uint64_t ms) {
    BlinkPhase p;
    p.blinkShown = (ms / kBlinkHalfPeriodMs) % 2 == 0;
    p.cursorShown = (ms / kCursorHalfPeriodMs) % 2 == 0;
    return p;
}

std::array<bool, kCellHeight> cursorScanLines(uint16_t shape) {
    std::array<bool, kCellHeight> lines{};
    if (!cursorVisible(shape)) return lines;
    int start = (shape >> 8) & 0x1F;
    int end = shape & 0x1F;
    if (start < 8 && end < 8) {
        // Set for an 8-line CGA cell: each line is two of ours.
        start *= 2;
        end = end * 2 + 1;
    } else if (start < 14 && end < 14) {
        // Set for the 14-line MDA cell.
        start = start * kCellHeight / 14;
        end = (end + 1) * kCellHeight / 14 - 1;
    }
    start = std::min(start, kCellHeight - 1);
    end = std::min(end, kCellHeight - 1);
    for (int y = 0; y < kCellHeight; ++y) lines[y] = start <= end ? (y >= start && y <= end) : (y >= start || y <= end);
    return lines;
}

bool displayBlinks(const Display& d) {
    if (d.mode == VideoMode::Graphics || !d.cells) return false;
    if (cursorVisible(d.cursorShape)) return true;
    return std::any_of(d.cells, d.cells + 2000, [](uint16_t c) { return (c & 0x8000) != 0; });
}

namespace {

void renderText(const Display& d, BlinkPhase phase, TextDots dots, Image& out) {
    const int cellWidth = dots == TextDots::Nine ? kCellWidth : kGlyphWidth;
    const int width = 80 * cellWidth;
    out.width = width;
    out.height = kTextHeight;
    out.pixels.assign(static_cast<size_t>(width) * kTextHeight, kVgaPalette[0]);
    if (!d.cells) return;
    const uint8_t* font = textGlyphs();
    for (int row = 0; row < 25; ++row) {
        for (int col = 0; col < 80; ++col) {
            const uint16_t cell = d.cells[row * 80 + col];
            const uint8_t ch = cell & 0xFF, attr = cell >> 8;
            const uint32_t bg = kVgaPalette[(attr >> 4) & 7];
            // Bit 7 blinks the character, not the background.
            const uint32_t fg = ((attr & 0x80) && !phase.blinkShown) ? bg : kVgaPalette[attr & 0x0F];
            const uint8_t* glyph = font + ch * kCellHeight;
            for (int y = 0; y < kCellHeight; ++y) {
                uint32_t* p = &out.pixels[static_cast<size_t>(row * kCellHeight + y) * width + col * cellWidth];
                const uint8_t bits = glyph[y];
                for (int x = 0; x < kGlyphWidth; ++x) p[x] = (bits & (0x80 >> x)) ? fg : bg;
                // The width test matters: in eight-dot cells this write would land in the next
                // cell, or past the buffer at the very last one.
                if (cellWidth == kCellWidth) p[kGlyphWidth] = (ninthDotRepeats(ch) && (bits & 1)) ? fg : bg;
            }
        }
    }
    // Cursor positions count from 1; one outside 80x25 draws no cursor.
    if (!phase.cursorShown || d.cursorCol < 1 || d.cursorCol > 80 || d.cursorRow < 1 || d.cursorRow > 25) return;
    // The cursor takes the foreground colour of the cell it stands on.
    const uint8_t attr = d.cells[(d.cursorRow - 1) * 80 + (d.cursorCol - 1)] >> 8;
    const uint32_t colour = kVgaPalette[attr & 0x0F];
    const auto lines = cursorScanLines(d.cursorShape);
    for (int y = 0; y < kCellHeight; ++y) {
        if (!lines[y]) continue;
        uint32_t* p = &out.pixels[static_cast<size_t>((d.cursorRow - 1) * kCellHeight + y) * width +
                                  (d.cursorCol - 1) * cellWidth];
        std::fill(p, p + cellWidth, colour);
    }
}

void renderGraphics(const Display& d, Image& out) {
    out.width = std::max(d.width, 0);
    out.height = std::max(d.height, 0);
    const size_t n = static_cast<size_t>(out.width) * out.height;
    out.pixels.resize(n);
    if (!d.pixels) {
        std::fill(out.pixels.begin(), out.pixels.end(), kVgaPalette[0]);
        return;
    }
    // Only the low four bits of a framebuffer byte select the colour, so the upper ones never
    // index past entry 15.
    for (size_t i = 0; i < n; ++i) out.pixels[i] = kVgaPalette[d.pixels[i] & 0x0F];
}

}  // namespace

void renderDisplay(const Display& d, BlinkPhase phase, Image& out, TextDots dots) {
    if (d.mode == VideoMode::Graphics) renderGraphics(d, out);
    else renderText(d, phase, dots, out);
}

}  // namespace platform
