// The fonts built into the graphics services. The tables are generated at
// build time by tools/fontgen.cpp from the Debian font packages (see
// docs/FONTS.md for where they come from and their licences).
#pragma once

#include <cstdint>

namespace graphics::fontdata {

// The 8x8 bitmap font: one glyph per code page 437 byte, 8 rows, bit 7 the
// leftmost pixel.
extern const uint8_t kBitmap8x8[256][8];

// The stroked Triplex font (Hershey Roman Triplex), in font units: x grows to
// the right, y downwards; the capitals span kTriplexCapTop..kTriplexBaseline.
struct StrokePoint {
    int8_t x;
    int8_t y;
};
constexpr int8_t kPenUp = -128;  // a point with this x lifts the pen
struct StrokeGlyph {
    int8_t left;     // left edge of the character cell
    int8_t right;    // right edge; the advance is right - left
    uint16_t first;  // first point in kTriplexPoints
    uint16_t count;  // number of points (pen-ups included)
};
constexpr int kTriplexFirstChar = 32;
constexpr int kTriplexGlyphCount = 95;  // characters 32..126; others act as a blank
extern const StrokeGlyph kTriplexGlyphs[kTriplexGlyphCount];
extern const StrokePoint kTriplexPoints[];
extern const int kTriplexCapTop;
extern const int kTriplexBaseline;

}  // namespace graphics::fontdata
