// The code page's double box lines and triangles have drawings of their own in
// both built-in fonts: the console fonts' Unicode tables show them with the
// single lines and the arrows, which would turn every double frame single.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <vector>

#include "graphics/fontdata.h"
#include "platform/render.h"

namespace {

struct Font {
    const char* name;
    int height;
    std::vector<uint8_t> (*glyph)(int ch);
};

std::vector<uint8_t> glyph8x8(int ch) {
    const uint8_t* g = graphics::fontdata::kBitmap8x8[ch];
    return {g, g + 8};
}
std::vector<uint8_t> glyph8x16(int ch) {
    const uint8_t* g = platform::textGlyphs() + ch * 16;
    return {g, g + 16};
}

std::vector<uint8_t> inkedRows(std::vector<uint8_t> g) {
    std::erase(g, uint8_t{0});
    return g;
}

}  // namespace

TEST(BoxGlyphs, DoubleLinesAndTrianglesAreTheirOwnDrawings) {
    for (const Font& f : {Font{"8x8", 8, glyph8x8}, Font{"8x16", 16, glyph8x16}}) {
        SCOPED_TRACE(f.name);
        // Each double or mixed line character against the single one it was shown with.
        const std::pair<int, int> distinct[] = {{0xCD, 0xC4}, {0xBA, 0xB3}, {0xC9, 0xDA}, {0xBB, 0xBF},
                                                {0xC8, 0xC0}, {0xBC, 0xD9}, {0xCE, 0xC5}, {0xB9, 0xB4},
                                                {0xD1, 0xC2}, {0xD8, 0xC5}, {0x1E, 0x18}, {0x1F, 0x19}};
        for (const auto& [a, b] : distinct) EXPECT_NE(f.glyph(a), f.glyph(b)) << std::hex << a << " " << b;
        // "═": two full scan lines; "║": two strokes on every scan line.
        const auto across = f.glyph(0xCD);
        EXPECT_EQ(std::count(across.begin(), across.end(), 0xFF), 2);
        for (uint8_t row : f.glyph(0xBA)) {
            EXPECT_EQ(std::popcount(row), 4) << std::hex << int{row};
            EXPECT_EQ(std::popcount(static_cast<uint8_t>(row ^ (row >> 1))), 4) << std::hex << int{row};  // two runs
        }
        // "▼" is "▲" upside down.
        auto up = inkedRows(f.glyph(0x1E));
        std::reverse(up.begin(), up.end());
        EXPECT_EQ(up, inkedRows(f.glyph(0x1F)));
        EXPECT_GT(up.size(), 2u);
    }
}
