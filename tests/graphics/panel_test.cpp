// The box routine over the graphics table: the text screen's box in pixels,
// cell for cell the same size, its closing line the other way round; the
// pixels come back when it closes, and a long box scrolls.
#include "console/panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen.h"
#include "graphics/panel.h"
#include "tests/graphics/bgi_fixture.h"

using namespace graphics;
using testing_support::GraphicsTest;

namespace {

// How many pixels of the screen rectangle show colour c.
int countIn(int x1, int y1, int x2, int y2, int c) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += testing_support::shown(x, y) == c;
    return n;
}

}  // namespace

TEST_F(GraphicsTest, ABoxIsTheTextScreensBoxInCellsOfTheFontAndComesAndGoes) {
    open(EGA, EGAHi);  // 640x350
    SetFillStyle(SolidFill, Green);
    Bar(0, 0, GetMaxX(), GetMaxY());
    const testing_support::IndexedImage before = testing_support::screen();
    const console::Panel p{"Odds", {"One", "Two lines"}, "Esc closes", {console::keyEsc}};
    // On the text screen: 14 cells wide, 6 rows high.
    const console::PanelPlace cells = console::panelPlace(p);
    ASSERT_EQ(cells.width, 14);
    ASSERT_EQ(cells.height, 6);
    h.then([&] {
        const auto box = testing_support::boxOf([](int c) { return c != Green; });
        EXPECT_EQ(box.right - box.left + 1, 14 * 8);
        EXPECT_EQ(box.bottom - box.top + 1, 6 * 10);
        EXPECT_EQ(box.left, (640 - 14 * 8) / 2);
        EXPECT_EQ(box.top, (350 - 6 * 10) / 2);
        // The closing line (the fifth row, cells 1 to 12) is ink with black
        // letters; a body row the other way round.
        const int closingTop = box.top + 4 * 10, lineTop = box.top + 10;
        const int closingInk = countIn(box.left + 8, closingTop, box.left + 13 * 8 - 1, closingTop + 9, White);
        const int lineInk = countIn(box.left + 16, lineTop, box.left + 12 * 8 - 1, lineTop + 9, White);
        EXPECT_GT(closingInk, 12 * 8 * 10 / 2);
        EXPECT_GT(lineInk, 0);
        EXPECT_LT(lineInk, 10 * 8 * 10 / 4);
    });
    h.type("x\x1b");  // x is not a closing key
    EXPECT_EQ(graphics::showPanel(p), console::keyEsc);
    EXPECT_TRUE(testing_support::screen().pixels == before.pixels);
    EXPECT_TRUE(h.scriptDone());
}

TEST_F(GraphicsTest, ABoxOfMoreLinesThanTheScreenHoldsScrolls) {
    open(EGA, EGAHi);  // 35 rows of 10 pixels: 31 lines show
    console::Panel p{"List", {}, "Esc closes", {console::keyEsc}};
    for (int i = 1; i <= 40; ++i) p.lines.push_back("Line " + std::to_string(i));
    std::vector<uint8_t> top, scrolled;
    h.then([&] { top = testing_support::screen().pixels; });
    h.key(console::scan::Down);
    h.then([&] {
        scrolled = testing_support::screen().pixels;
        EXPECT_TRUE(scrolled != top);
    });
    h.key(console::scan::End);
    h.then([&] { EXPECT_TRUE(testing_support::screen().pixels != scrolled); });
    h.key(console::scan::Home);
    h.then([&] { EXPECT_TRUE(testing_support::screen().pixels == top); });
    h.type("\x1b");
    EXPECT_EQ(graphics::showPanel(p), console::keyEsc);
    EXPECT_TRUE(h.scriptDone());
}
