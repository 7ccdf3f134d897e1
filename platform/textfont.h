// The 8x16 font that a windowed back end draws the text screen with: 256
// glyphs in code page 437 order, 16 bytes each (one per row, top first, bit 7
// the leftmost pixel). Generated at build time from unifont.
#pragma once

#include <cstdint>

namespace platform {

const uint8_t* textFont8x16();  // glyph of byte b at [b * 16]

}  // namespace platform
