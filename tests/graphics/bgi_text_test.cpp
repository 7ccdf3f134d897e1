// Text in the bitmap and the Triplex font: metrics, justification, position.
#include <string>

#include "graphics/fontdata.h"
#include "tests/graphics/bgi_fixture.h"

using namespace graphics;
using testing_support::GraphicsTest;

namespace {

using Box = testing_support::PixelBox;
// The bounding box of everything not black.
Box inked() {
    // On a blank screen this returns the starting box, with left and top at 1 << 30 and right and
    // bottom at -1, so the edges mean something when empty() is false. Right and bottom are the
    // last inked pixels, not one past them.
    return testing_support::boxOf([](int c) { return c != 0; });
}

}  // namespace

TEST_F(GraphicsTest, BitmapFontMetrics) {
    open(EGA, EGAHi);
    struct Case {
        int size;
        int width, height;  // of "Hold"
    };
    // Size 0 (the user size) draws and measures as size 1, whatever the user size.
    SetUserCharSize(2, 1, 2, 1);
    // A glyph cell is 8 by 8 pixels times the size, so the four letters at size 3 take 4 * 8 * 3 =
    // 96 by 24.
    for (const Case c : {Case{0, 32, 8}, Case{1, 32, 8}, Case{2, 64, 16}, Case{3, 96, 24}}) {
        SetTextStyle(DefaultFont, HorizDir, c.size);
        EXPECT_EQ(GraphResult(), grOk);
        EXPECT_EQ(TextWidth("Hold"), c.width) << c.size;
        EXPECT_EQ(TextHeight("M"), c.height) << c.size;
        // The text of the previous size has to go first, or the box would enclose both.
        ClearDevice();
        OutTextXY(100, 100, "Hold");
        const Box b = inked();
        EXPECT_GE(b.left, 100);
        // The box edges are inclusive, so the last inked pixel must lie below 100 + width.
        EXPECT_LT(b.right, 100 + c.width);
        EXPECT_GE(b.top, 100);
        EXPECT_LT(b.bottom, 100 + c.height);
    }
    TextSettingsType t;
    GetTextSettings(t);
    EXPECT_EQ(t.font, DefaultFont);
    EXPECT_EQ(t.charSize, 3);
    EXPECT_EQ(TextWidth(""), 0);
}

TEST_F(GraphicsTest, BitmapGlyphsFollowCodePage437) {
    open(VGA, VGAHi);
    SetTextStyle(DefaultFont, HorizDir, 1);
    // The heart (byte 3) and a full block (byte 219) as the font draws them.
    OutTextXY(0, 0, "\x03\xDB");
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            // Bit 7 is the leftmost pixel of a row: column 0 shifts by 7, column 7 by 0.
            const bool heart = (fontdata::kBitmap8x8[3][r] >> (7 - c)) & 1;
            EXPECT_EQ(shown(c, r) != 0, heart) << r << "," << c;
            EXPECT_EQ(shown(8 + c, r), White);
        }
    }
    // Byte 0 and the blank are empty; letters are not.
    for (int b : {0, 32}) {
        int bits = 0;
        for (int r = 0; r < 8; ++r) bits += fontdata::kBitmap8x8[b][r] != 0;
        EXPECT_EQ(bits, 0) << b;
    }
    EXPECT_NE(fontdata::kBitmap8x8['A'][3], 0);
}

TEST_F(GraphicsTest, TriplexIsMeasuredAsItIsDrawn) {
    open(EGA, EGAHi);
    for (int n : {44, 70, 85, 100, 200}) {
        SetUserCharSize(n, 100, n, 100);
        // Size 0 selects the user size for this font, so n = 70 draws at 70/100 of the natural
        // size.
        SetTextStyle(TriplexFont, HorizDir, 0);
        ASSERT_EQ(GraphResult(), grOk);
        const std::string text = "HMEH";  // capitals without overhangs
        const int w = TextWidth(text), hgt = TextHeight("M");
        ClearDevice();
        OutTextXY(50, 60, text);
        const Box b = inked();
        ASSERT_FALSE(b.empty()) << n;
        EXPECT_GE(b.left, 50) << n;
        EXPECT_LE(b.right, 50 + w) << n;
        // The lower limit catches a measured width far larger than the drawing: for w = 80 the ink
        // has to pass column 50 + 60 = 110.
        EXPECT_GT(b.right, 50 + w * 3 / 4) << n;
        EXPECT_EQ(b.top, 60) << "capitals start at the top line, size " << n;
        // With inclusive edges the capitals cover hgt + 1 rows, from the top line through the base
        // line.
        EXPECT_EQ(b.bottom, 60 + hgt) << "and stand on the base line, size " << n;
    }
    // The size scales both ways, independently.
    SetUserCharSize(1, 1, 1, 1);
    // The style still has size 0 from the loop, so a new user size shows in the next measurement
    // without another SetTextStyle.
    const int w1 = TextWidth("Stake "), h1 = TextHeight("M");
    SetUserCharSize(2, 1, 1, 2);
    EXPECT_NEAR(TextWidth("Stake "), 2 * w1, 1);
    EXPECT_NEAR(TextHeight("M"), h1 / 2, 1);
    // Size 4 is the natural size; other sizes scale from it.
    SetTextStyle(TriplexFont, HorizDir, 4);
    // The user size is still 2/1 by 1/2 here, so equality with w1 also shows that a fixed size
    // disregards it.
    EXPECT_EQ(TextWidth("Stake "), w1);
    SetTextStyle(TriplexFont, HorizDir, 8);
    EXPECT_EQ(TextHeight("M"), 2 * h1);
    // Characters the font lacks take the room of a blank.
    EXPECT_EQ(TextWidth("\x10"), TextWidth(" "));
}

TEST_F(GraphicsTest, JustificationAndThePosition) {
    open(VGA, VGAHi);
    struct Case {
        int font;
        int size;
    };
    for (const Case c : {Case{DefaultFont, 1}, Case{TriplexFont, 0}}) {
        SetUserCharSize(70, 100, 70, 100);
        SetTextStyle(c.font, HorizDir, c.size);
        const int w = TextWidth("Coins");
        SetTextJustify(LeftText, TopText);
        MoveTo(10, 20);
        OutText("Coins");
        EXPECT_EQ(GetX(), 10 + w) << "left-justified text advances the position";
        EXPECT_EQ(GetY(), 20);
        SetTextJustify(CenterText, TopText);
        // Clearing comes before MoveTo because ClearDevice also sends the current position back to
        // the origin.
        ClearDevice();
        MoveTo(300, 20);
        OutText("Coins");
        EXPECT_EQ(GetX(), 300) << "centred text leaves it";
        const Box b = inked();
        // In the bitmap font "Coins" is 5 * 8 = 40 wide, so centred on 300 it must stay within 280
        // to 320.
        EXPECT_GE(b.left, 300 - w / 2);
        EXPECT_LE(b.right, 300 - w / 2 + w);
        EXPECT_EQ(b.top, 20);
        ClearDevice();
        SetTextJustify(LeftText, TopText);
        MoveTo(7, 8);
        SetTextJustify(CenterText, TopText);
        OutTextXY(300, 20, "Coins");
        EXPECT_EQ(inked().left, b.left);
        EXPECT_EQ(GetX(), 7) << "OutTextXY leaves the position alone";
    }
    TextSettingsType t;
    GetTextSettings(t);
    EXPECT_EQ(t.font, TriplexFont);
    EXPECT_EQ(t.charSize, 0);
    EXPECT_EQ(t.horiz, CenterText);
    EXPECT_EQ(t.vert, TopText);
    SetTextJustify(5, TopText);
    EXPECT_EQ(GraphResult(), grError);
}

TEST_F(GraphicsTest, TextIsClippedToTheViewport) {
    open(EGA, EGAHi);
    SetTextStyle(DefaultFont, HorizDir, 1);
    SetViewPort(100, 100, 119, 103, true);
    // The viewport is 20 by 4 pixels and the text starts at screen (96,98), 40 by 8 in size, so it
    // sticks out on all four sides. Column 119 is the last column of the third W, which may be
    // blank; hence the looser check on the right edge.
    OutTextXY(-4, -2, "WWWWW");
    const Box b = inked();
    EXPECT_EQ(b.left, 100);
    EXPECT_LE(b.right, 119);
    EXPECT_EQ(b.top, 100);
    EXPECT_EQ(b.bottom, 103);
}
