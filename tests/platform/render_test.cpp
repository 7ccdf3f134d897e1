/*
 * Draws text screens and framebuffers with the platform renderer and checks the pixels that come
 * out. Most tests fill a Screen, take a Display that points into its cells, render it for a given
 * blink phase and compare single cells with the font's own bits and fixed VGA colours. Others
 * check blink timing and cursor shapes without drawing. The last two take in more at once: the
 * program's real menu, and a sheet of all characters held against stored images.
 */
#include "platform/render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/golden.h"
#include "tests/support/harness.h"

using platform::BlinkPhase;
using platform::Display;
using platform::Image;
using platform::kVgaPalette;

namespace {

// An 80 by 25 text screen, one word a cell with the character in the low byte and the attribute in
// the high one. 0x0720 is a space in light grey on black.
struct Screen {
    std::vector<uint16_t> cells = std::vector<uint16_t>(2000, 0x0720);
    // The Display borrows the cells, so the Screen must outlive it, and a later put shows up in a
    // Display already taken.
    Display display() const {
        Display d;
        d.cells = cells.data();
        return d;
    }
    // Columns and rows count from 1 and are not checked: (80, 25) is index 24 * 80 + 79 = 1999,
    // the last cell.
    void put(int col, int row, uint8_t ch, uint8_t attr) { cells[(row - 1) * 80 + (col - 1)] = ch | (attr << 8); }
};

// Every pixel of a 9-dot cell: the glyph's set bits in fg, the others in bg;
// the ninth column as the eighth for the line-drawing characters, else bg.
void expectCell(const Image& img, int col, int row, uint8_t ch, uint32_t fg, uint32_t bg) {
    // Sixteen bytes a glyph, one for each scan line, with the leftmost dot in the top bit.
    const uint8_t* glyph = platform::textGlyphs() + ch * 16;
    const bool lineDrawing = ch >= 0xC0 && ch <= 0xDF;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 9; ++x) {
            const bool set = x < 8 ? (glyph[y] & (0x80 >> x)) != 0 : lineDrawing && (glyph[y] & 1) != 0;
            // A failed ASSERT leaves only this helper; the calling test goes on to its next cell.
            ASSERT_EQ(img.at((col - 1) * 9 + x, (row - 1) * 16 + y), set ? fg : bg)
                << "cell " << col << "," << row << " pixel " << x << "," << y;
        }
}

// The first flag shows the foreground of blinking cells, the second the cursor.
constexpr BlinkPhase kOn{true, true};
constexpr BlinkPhase kBlinkOff{false, true};

}  // namespace

TEST(Render, TextCellsShowTheirGlyphInTheAttributeColours) {
    Screen s;
    s.put(1, 1, 'A', 0x1E);     // yellow on blue
    s.put(80, 25, 0xDB, 0x4F);  // full block, bright white on red
    s.put(40, 13, 0x03, 0x74);  // heart, red on light grey
    Image img;
    platform::renderDisplay(s.display(), kOn, img);
    // 80 cells of 9 dots and 25 rows of 16 lines.
    ASSERT_EQ(img.width, 720);
    ASSERT_EQ(img.height, 400);
    expectCell(img, 1, 1, 'A', 0xFFFF55, 0x0000AA);
    expectCell(img, 80, 25, 0xDB, 0xFFFFFF, 0xAA0000);
    expectCell(img, 40, 13, 0x03, 0xAA0000, 0xAAAAAA);
    expectCell(img, 2, 1, ' ', 0xAAAAAA, 0x000000);
}

TEST(Render, TheFontHasTheCodePageGlyphs) {
    const uint8_t* f = platform::textGlyphs();
    // Counts the set dots of a glyph, from 0 to 8 * 16 = 128.
    auto ink = [&](int ch) {
        int n = 0;
        for (int y = 0; y < 16; ++y) n += __builtin_popcount(f[ch * 16 + y]);
        return n;
    };
    EXPECT_EQ(ink(0), 0);
    EXPECT_EQ(ink(' '), 0);
    EXPECT_EQ(ink(0xDB), 128);  // the full block fills the cell
    for (int ch : {1, 3, 4, 5, 6, int{'A'}, int{'g'}, 0xB3, 0xC4, 0xC9, 0xCD}) EXPECT_GT(ink(ch), 4) << ch;
    // Box drawing reaches the cell edges so lines join.
    EXPECT_TRUE(f[0xC4 * 16 + 8] == 0xFF || f[0xC4 * 16 + 7] == 0xFF);
    // A vertical line needs ink on all 16 lines, or there would be gaps between rows.
    for (int y = 0; y < 16; ++y) EXPECT_NE(f[0xB3 * 16 + y], 0) << y;
}

TEST(Render, LinesAndBlocksJoinAcrossTheNinthDotAndLettersStayApart) {
    Screen s;
    for (int col = 1; col <= 3; ++col) {
        s.put(col, 1, 0xCD, 0x07);  // double line
        s.put(col, 2, 0xDB, 0x07);  // full block
        s.put(col, 3, 0xB2, 0x07);  // dark shade: not a line-drawing character
        s.put(col, 4, 'H', 0x07);
    }
    Image img;
    platform::renderDisplay(s.display(), kOn, img);
    const uint32_t grey = 0xAAAAAA;
    // Three cells are 27 dots wide, so a count of 27 means that the ninth dots are set too.
    auto inkAcross = [&](int row, int y) {  // set dots along one scan line of cells 1..3
        int n = 0;
        for (int x = 0; x < 27; ++x) n += img.at(x, (row - 1) * 16 + y) == grey;
        return n;
    };
    // Looks up a solid line in the double-line glyph instead of assuming where the font has it. If
    // there is none, lineY stays -1 and the ASSERT stops the test before it is used.
    int lineY = -1;
    for (int y = 0; y < 16 && lineY < 0; ++y)
        if (platform::textGlyphs()[0xCD * 16 + y] == 0xFF) lineY = y;
    ASSERT_GE(lineY, 0);
    EXPECT_EQ(inkAcross(1, lineY), 27);  // one unbroken line
    EXPECT_EQ(inkAcross(2, 8), 27);
    // The ninth dots of cells 1 to 3, at 9 * col - 1. The glyphs in rows 3 and 4 must leave them
    // in the background colour, black.
    for (int x : {8, 17, 26}) {
        for (int y = 0; y < 16; ++y) {
            EXPECT_EQ(img.at(x, 2 * 16 + y), 0u) << "shade, ninth dot " << x << "," << y;
            EXPECT_EQ(img.at(x, 3 * 16 + y), 0u) << "letter, ninth dot " << x << "," << y;
        }
    }
}

// Eight dots a cell: the nine-dot picture with each cell's ninth column taken
// out, line-drawing characters and the cursor included.
TEST(Render, EightDotCellsAreTheNineDotPictureWithoutTheNinthColumns) {
    Screen s;
    // 80 columns run through all 32 characters from 0xC0 to 0xDF, the ones whose ninth dot repeats
    // the eighth.
    for (int col = 1; col <= 80; ++col) s.put(col, 1, static_cast<uint8_t>(0xC0 + col % 32), 0x1E);
    for (int col = 1; col <= 80; ++col) s.put(col, 2, static_cast<uint8_t>('A' + col % 26), 0x4F);
    Display d = s.display();
    // The cursor fills the last cell of the second row, so a wrong cell width would also show at
    // the right edge.
    d.cursorCol = 80;
    d.cursorRow = 2;
    d.cursorShape = 0x0007;
    Image nine, eight;
    platform::renderDisplay(d, kOn, nine);
    platform::renderDisplay(d, kOn, eight, platform::TextDots::Eight);
    ASSERT_EQ(eight.width, 640);
    ASSERT_EQ(eight.height, 400);
    // Dot x % 8 of cell x / 8 maps to the same dot of a 9-wide cell: x = 17 is cell 2, dot 1, and
    // so column 19 of the wide picture.
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(eight.at(x, y), nine.at(x / 8 * 9 + x % 8, y)) << x << "," << y;
}

TEST(Render, BlinkingCellsLoseTheirForegroundInTheOffPhase) {
    Screen s;
    // Attribute 0x9E is bit 7 for blinking, background 1 and foreground 14.
    s.put(5, 3, 'X', 0x9E);  // blinking yellow on blue
    s.put(6, 3, 'X', 0xF0);  // blinking black on light grey: bit 7 is no bright background
    s.put(7, 3, 'X', 0x1E);  // steady
    Image on, off;
    platform::renderDisplay(s.display(), kOn, on);
    platform::renderDisplay(s.display(), kBlinkOff, off);
    expectCell(on, 5, 3, 'X', 0xFFFF55, 0x0000AA);
    expectCell(off, 5, 3, 'X', 0x0000AA, 0x0000AA);
    expectCell(on, 6, 3, 'X', 0x000000, 0xAAAAAA);
    expectCell(off, 6, 3, 'X', 0xAAAAAA, 0xAAAAAA);
    expectCell(off, 7, 3, 'X', 0xFFFF55, 0x0000AA);
}

TEST(Render, BlinkPhasesFollowTheVgaRates) {
    // The times sit on both sides of each change. They fit a cursor that flips every 133 ms and
    // text that flips every 267 ms: at 400 ms, 400 / 133 = 3 and 400 / 267 = 1 are both odd, so
    // both are off. At 266 the cursor is back while the text has yet to go.
    struct Case {
        uint64_t ms;
        bool blink, cursor;
    } cases[] = {{0, true, true},     {132, true, true},  {133, true, false}, {266, true, true}, {267, false, true},
                 {400, false, false}, {533, false, true}, {534, true, true},  {1068, true, true}};
    for (const auto& c : cases) {
        const auto p = platform::blinkPhaseAt(c.ms);
        EXPECT_EQ(p.blinkShown, c.blink) << c.ms;
        EXPECT_EQ(p.cursorShown, c.cursor) << c.ms;
    }
}

TEST(Render, CursorShapesCoverTheirScanLines) {
    // The high byte is the first line and the low byte the last. Small shapes count in 8 lines and
    // are doubled: 0x0407 runs from 4 * 2 = 8 to 7 * 2 + 1 = 15. With 0x0701 the lines from 14 to
    // the bottom and from the top to 3 are lit.
    struct Case {
        uint16_t shape;
        std::vector<int> lines;
    } cases[] = {
        {0x0607, {12, 13, 14, 15}},                                        // CGA underline: the last two lines, doubled
        {0x0007, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},  // CGA block
        {0x0407, {8, 9, 10, 11, 12, 13, 14, 15}},                          // half block
        {0x0B0C, {12, 13}},                                                // MDA underline
        {0x0E0F, {14, 15}},                                                // already in 16 lines
        {0x0701, {0, 1, 2, 3, 14, 15}},                                    // start past end wraps
        {0x2000, {}},
        {0x2607, {}},  // the hide bit wins over any lines
    };
    for (const auto& c : cases) {
        const auto lines = platform::cursorScanLines(c.shape);
        std::vector<int> got;
        for (int y = 0; y < 16; ++y)
            if (lines[y]) got.push_back(y);
        EXPECT_EQ(got, c.lines) << std::hex << c.shape;
    }
}

TEST(Render, TheCursorIsDrawnInTheCellsForegroundWhileItsBlinkIsOn) {
    Screen s;
    s.put(10, 5, ' ', 0x1E);
    Display d = s.display();
    d.cursorCol = 10;
    d.cursorRow = 5;
    d.cursorShape = 0x0607;
    Image on, off, hidden;
    platform::renderDisplay(d, kOn, on);
    platform::renderDisplay(d, BlinkPhase{true, false}, off);
    // The same cursor with only the hide bit 0x2000 added.
    d.cursorShape = 0x2607;
    platform::renderDisplay(d, kOn, hidden);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 9; ++x) {  // the whole 9-dot cell
            // Column 10, row 5 counted from zero: the cell starts at pixel 81, 64.
            const int px = 9 * 9 + x, py = 4 * 16 + y;
            EXPECT_EQ(on.at(px, py), y >= 12 ? 0xFFFF55u : 0x0000AAu) << x << "," << y;
            EXPECT_EQ(off.at(px, py), 0x0000AAu);
            EXPECT_EQ(hidden.at(px, py), 0x0000AAu);
        }
    // Either a visible cursor or a cell with attribute bit 7 makes a display blink. This one has
    // neither, the next has only the cursor, and the last only the cell with 0x87.
    EXPECT_TRUE(platform::displayBlinks(s.display()) == false);
    d.cursorShape = 0x0607;
    EXPECT_TRUE(platform::displayBlinks(d));
    s.put(1, 1, 'b', 0x87);
    EXPECT_TRUE(platform::displayBlinks(s.display()));
}

TEST(Render, GraphicsShowTheFramebufferInTheDefaultPalette) {
    for (const auto& [w, h] : {std::pair{640, 480}, {640, 350}, {640, 200}}) {
        std::vector<uint8_t> px(static_cast<size_t>(w) * h);
        // The i / w term makes rows differ: 640 * 7 = 4480 is a multiple of 16, so without it
        // every row would have the same colours and a mix-up of rows would go unseen. Values above
        // 15 check that only the low four bits choose the colour.
        for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 7 + i / w);
        Display d;
        d.mode = platform::VideoMode::Graphics;
        d.pixels = px.data();
        d.width = w;
        d.height = h;
        Image img;
        platform::renderDisplay(d, kOn, img);
        ASSERT_EQ(img.width, w);
        ASSERT_EQ(img.height, h);
        // A step of 97 shares no factor with 640, so the samples wander over all columns.
        for (size_t i = 0; i < px.size(); i += 97) ASSERT_EQ(img.pixels[i], kVgaPalette[px[i] & 15]) << i;
        EXPECT_FALSE(platform::displayBlinks(d));
    }
}

TEST(Render, TheMainMenuBarIsLightGreyBehindBlackText) {
    testing_support::TempDir dir;
    platform::Headless h;
    Image img;
    // The picture is taken inside the callback, so img has to live until run(h) returns and is
    // looked at only after that.
    h.then([&] {
        Display d;
        d.cells = h.cells().data();
        platform::renderDisplay(d, kOn, img);
    });
    testing_support::run(h);
    ASSERT_EQ(img.width, 720);
    // " Get on with the Poker Game" is the highlighted entry on row 14.
    for (int col = 22; col < 22 + 27; ++col) {
        // The cast drops the attribute byte. The colours are checked against fixed values, not
        // against what the cell says.
        const uint8_t ch = static_cast<uint8_t>(h.cells()[13 * 80 + col - 1]);
        expectCell(img, col, 14, ch, 0x000000, 0xAAAAAA);
    }
}

TEST(Render, EveryGlyphInItsColoursMatchesTheReviewedImage) {
    // All 256 characters, each row in other colours, blinking and steady, with
    // a block cursor: what the window shows, pixel for pixel.
    Screen s;
    for (int ch = 0; ch < 256; ++ch) {
        // 32 characters to a row with blank cells between them: 0xDB is 219, so row 2 + 6 * 2 = 14
        // and column 4 + 27 * 2 = 58.
        const int row = 2 + ch / 32 * 2, col = 4 + ch % 32 * 2;
        // Background n goes with foreground 15 - n, and every 64th character blinks: 63 gets 0x10
        // | 14 | 0x80 = 0x9E.
        const uint8_t attr = static_cast<uint8_t>(((ch / 32) << 4) | (15 - ch / 32) | (ch % 64 == 63 ? 0x80 : 0));
        s.put(col, row, static_cast<uint8_t>(ch), attr);
    }
    const char* frame = "\xC9\xCD\xCD\xCD\xBB";
    // The grid above leaves gaps, so these five neighbouring cells show how line characters join.
    for (int i = 0; frame[i]; ++i) s.put(70 + i, 20, static_cast<uint8_t>(frame[i]), 0x1F);
    Display d = s.display();
    d.cursorCol = 72;
    d.cursorRow = 22;
    d.cursorShape = 0x0007;
    for (const auto& [name, phase] :
         {std::pair{"text_glyphs", kOn}, {"text_glyphs_blink_off", BlinkPhase{false, false}}}) {
        Image img;
        platform::renderDisplay(d, phase, img);
        testing_support::IndexedImage indexed{img.width, img.height, {}};
        for (uint32_t p : img.pixels) {
            // Turns each colour back into its palette index for the stored image. A colour outside
            // the palette stops the test here, before a meaningless index could be pushed.
            const auto* at = std::find(kVgaPalette.begin(), kVgaPalette.end(), p);
            ASSERT_NE(at, kVgaPalette.end()) << std::hex << p;
            indexed.pixels.push_back(static_cast<uint8_t>(at - kVgaPalette.begin()));
        }
        EXPECT_TRUE(testing_support::matchesGolden(name, indexed));
    }
}
