// The window's 8x16 text font, generated from unifont in code page 437 order.
#include "platform/textfont.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

int inkedRows(uint8_t byte) {
    const uint8_t* g = platform::textFont8x16() + byte * 16;
    int n = 0;
    for (int r = 0; r < 16; ++r) n += g[r] != 0;
    return n;
}

}  // namespace

TEST(TextFont, GlyphsInCodePage437Order) {
    EXPECT_EQ(inkedRows(0), 0);
    EXPECT_EQ(inkedRows(' '), 0);
    EXPECT_GT(inkedRows('A'), 5);
    EXPECT_GT(inkedRows(0x03), 4) << "the heart";
    // The full block fills the cell and a horizontal box line spans it, so
    // that neighbouring cells join up.
    const uint8_t* block = platform::textFont8x16() + 0xDB * 16;
    for (int r = 0; r < 16; ++r) EXPECT_EQ(block[r], 0xFF) << r;
    const uint8_t* line = platform::textFont8x16() + 0xC4 * 16;
    int full = 0;
    for (int r = 0; r < 16; ++r) full += line[r] == 0xFF;
    EXPECT_EQ(full, 1);
    // "A" and "a" differ.
    const uint8_t* A = platform::textFont8x16() + 'A' * 16;
    const uint8_t* a = platform::textFont8x16() + 'a' * 16;
    EXPECT_FALSE(std::equal(A, A + 16, a));
}
