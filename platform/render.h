// Turning a Display into pixels: the text screen drawn with the 8x16 font in
// 9-dot cells in the VGA palette, blink and cursor included, or the graphics
// framebuffer in the default 16-colour palette. The window shows exactly this image, and
// tests compare against it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/palette.h"

namespace platform {

// A VGA's text cells are 9 dots wide: the 8 of the glyph, and a ninth that
// repeats the eighth for the line-drawing characters C0h-DFh (so that their
// lines join) and is blank for every other.
inline constexpr int kGlyphWidth = 8;
inline constexpr int kCellWidth = 9;
inline constexpr int kCellHeight = 16;
inline constexpr int kTextWidth = 80 * kCellWidth;    // 720
inline constexpr int kTextHeight = 25 * kCellHeight;  // 400
inline constexpr bool ninthDotRepeats(uint8_t ch) { return ch >= 0xC0 && ch <= 0xDF; }

// A VGA toggles blinking characters every 16 frames and the cursor every 8;
// at its 60-70 Hz that is about these half-periods.
inline constexpr int kBlinkHalfPeriodMs = 267;
inline constexpr int kCursorHalfPeriodMs = 133;

// Where blinking stands at one moment.
struct BlinkPhase {
    bool blinkShown = true;   // characters with attribute bit 7 show their foreground
    bool cursorShown = true;  // the cursor's on half of its blink
};
BlinkPhase blinkPhaseAt(uint64_t ms);

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, row after row
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The scan lines (0..15 of the 8x16 cell) the cursor covers for a BIOS shape.
// Shapes in the 8-line CGA convention (both lines below 8) and the 14-line
// MDA convention are scaled to 16 lines. Empty when hidden (bit 0x2000).
// A start line past the end line wraps, as on the hardware: two bands.
std::array<bool, kCellHeight> cursorScanLines(uint16_t shape);

// The 256 code page 437 glyphs, 16 bytes each, top row first, bit 7 leftmost.
const uint8_t* textGlyphs();

// Which dots of a text cell are drawn: all nine, or the eight of the glyph
// alone (for a picture narrower than 720 pixels, which cannot show all nine:
// the gap between letters goes rather than a column of the letters).
enum class TextDots { Nine, Eight };

// Renders the display as the window shows it: text 720x400 (640x400 with
// eight dots a cell), graphics at the framebuffer's own size (the window
// stretches either to 4:3).
void renderDisplay(const Display& display, BlinkPhase phase, Image& out, TextDots dots = TextDots::Nine);

// Whether the picture changes with the blink phase (blinking cells or a
// visible cursor on the text screen).
bool displayBlinks(const Display& display);

}  // namespace platform
