// The box routine on the text screen: a box as it looks, its colours, what it
// leaves behind, and a box of more lines than the screen holds scrolled.
#include "console/panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/console_fixture.h"
#include "tests/support/screen_text.h"

using testing_support::attrRegion;
using testing_support::boxOnScreen;
using testing_support::ConsoleTest;
using testing_support::looksLike;
using testing_support::Picture;
using testing_support::screenRegion;
namespace scan = console::scan;

namespace {

using Panel = console::Panel;

// The fields are the title, the lines, the closing line and the keys that close the box. The lines
// are numbered so that a scrolled box shows which part is in sight.
Panel listOf(int count) {
    Panel p{"List", {}, "Esc closes", {console::keyEsc}};
    for (int i = 1; i <= count; ++i) p.lines.push_back("Line " + std::to_string(i));
    return p;
}

// A 14-wide box of lines from...to of listOf, with the scroll marks given
// for its first and last rows.
Picture listBox(int from, int to, const char* firstMark, const char* lastMark) {
    // Between the side bars stand 12 cells: a blank, the text padded to 10 and one cell for the
    // scroll mark. The frame, the blank row and the closing line add four rows, so 21 lines make a
    // picture of 25.
    Picture p{"╔═══ List ═══╗"};
    for (int i = from; i <= to; ++i) {
        std::string text = "Line " + std::to_string(i);
        text.resize(10, ' ');
        p.push_back("║ " + text + (i == from ? firstMark : i == to ? lastMark : " ") + "║");
    }
    p.push_back("║            ║");
    p.push_back("║ Esc closes ║");
    p.push_back("╚════════════╝");
    return p;
}

}  // namespace

TEST_F(ConsoleTest, ABoxShowsItsTitleLinesAndClosingLineAndLeavesAllAsItWas) {
    // Each row is filled with its own letter, from b in row 1 to z in row 25, so a row put back in
    // the wrong place cannot go unnoticed.
    for (int r = 1; r <= 25; ++r) console::writeAt(1, r, std::string(80, static_cast<char>('a' + r % 26)));
    // A window smaller than the screen, with the cursor off its corner, shows whether the box
    // restores them and not just defaults.
    console::setWindow(3, 2, 78, 24);
    console::gotoCell(5, 6);
    console::textAttr = 0x1E;
    // A cell holds character and colour together, so comparing this copy later checks both.
    const std::vector<uint16_t> before(console::videoMemory.begin(), console::videoMemory.end());
    uint8_t closedWith = 0;
    h.type("x").key(scan::Down).key(scan::F3);  // none of them closes it, nor scrolls it
    // Runs after the three keys that must not close the box, so it also shows that the box is
    // still open. The longest text, 10 characters, plus 4 gives a width of 14; centring puts the
    // left edge at (80 - 14) / 2 + 1 = 34 and the top at (25 - 6) / 2 + 1 = 10, rounded down.
    h.then([&] {
        // Centred: 14 wide, 6 high.
        EXPECT_TRUE(looksLike(screenRegion(h, 34, 10, 14, 6), {
                                                                  "╔═══ Odds ═══╗",
                                                                  "║ One        ║",
                                                                  "║ Two lines  ║",
                                                                  "║            ║",
                                                                  "║ Esc closes ║",
                                                                  "╚════════════╝",
                                                              }));
        // The box in the message colours, its closing line in the highlight.
        EXPECT_TRUE(looksLike(attrRegion(h, 34, 10, 14, 6, {{0x70, 'm'}, {0x0F, 'H'}}), {
                                                                                            "mmmmmmmmmmmmmm",
                                                                                            "mmmmmmmmmmmmmm",
                                                                                            "mmmmmmmmmmmmmm",
                                                                                            "mmmmmmmmmmmmmm",
                                                                                            "mHHHHHHHHHHHHm",
                                                                                            "mmmmmmmmmmmmmm",
                                                                                        }));
        EXPECT_FALSE(h.cursorShown());
    });
    // The closing key has to be queued before showPanel is called, because the call returns only
    // when it reads one.
    h.type("\x1b");
    closedWith = console::showPanel({"Odds", {"One", "Two lines"}, "Esc closes", {console::keyEsc}});
    EXPECT_EQ(closedWith, console::keyEsc);
    EXPECT_EQ(std::vector<uint16_t>(console::videoMemory.begin(), console::videoMemory.end()), before);
    EXPECT_EQ(console::windowLeft(), 3);
    EXPECT_EQ(console::windowBottom(), 24);
    EXPECT_EQ(console::cursorCol(), 5);
    EXPECT_EQ(console::cursorRow(), 6);
    EXPECT_EQ(console::textAttr, 0x1E);
    EXPECT_TRUE(h.scriptDone());
}

TEST_F(ConsoleTest, ABoxAtTheTopStandsFromTheSecondRowAndReturnsTheKeyThatClosedIt) {
    // With an empty closing line the box has neither that row nor the blank row above it, so one
    // line makes three rows. The keys that close it are given in upper case.
    Panel p{"T", {"a much longer line than the title"}, "", {console::keyEnter, console::keyEsc, 'Y'}};
    p.atTop = true;
    h.type("y");  // letters are taken upper case
    h.then([&] {
        EXPECT_TRUE(looksLike(boxOnScreen(h, "T"), {
                                                       "╔═══════════════ T ═══════════════╗",
                                                       "║ a much longer line than the title ║",
                                                       "╚═══════════════════════════════════╝",
                                                   }));
        // Only the frame's corner is searched for, since the row matters here and the column
        // follows from the width.
        EXPECT_EQ(testing_support::findOnScreen(h, "╔").row, 2);
    });
    EXPECT_EQ(console::showPanel(p), 'Y');
}

// The script is laid out in full first, with a check after each key; showPanel then works through
// it in one call.
TEST_F(ConsoleTest, MoreLinesThanTheScreenHoldsScrollWithTheArrowsAndThePageKeys) {
    // 30 lines: 21 fit between the frame and the closing line of 25 rows.
    const Panel p = listOf(30);
    // Builds a check to be run later. The four values are captured by copy, because the call that
    // received them has returned by the time the check runs inside showPanel.
    auto shows = [&](int from, int to, const char* firstMark, const char* lastMark) {
        return [&, from, to, firstMark, lastMark] {
            EXPECT_TRUE(looksLike(screenRegion(h, 34, 1, 14, 25), listBox(from, to, firstMark, lastMark)));
        };
    };
    h.then(shows(1, 21, " ", "↓"));
    // At the top the key must change nothing, and the first row must not gain an up mark.
    h.key(scan::Up);  // already at the top
    h.then(shows(1, 21, " ", "↓"));
    h.key(scan::Down);
    h.then(shows(2, 22, "↑", "↓"));
    h.key(scan::PgDn);  // a page keeps one line in sight: to the end
    h.then(shows(10, 30, "↑", " "));
    h.key(scan::Down);  // already at the end
    h.then(shows(10, 30, "↑", " "));
    h.key(scan::PgUp);
    h.then(shows(1, 21, " ", "↓"));
    h.key(scan::End);
    h.then(shows(10, 30, "↑", " "));
    h.key(scan::Home);
    h.then(shows(1, 21, " ", "↓"));
    h.type("\x1b");
    EXPECT_EQ(console::showPanel(p), console::keyEsc);
    EXPECT_TRUE(h.scriptDone());
}

TEST(PanelShape, AScreenOfFewRowsShowsWhatFitsAndScrollsTheRest) {
    struct Case {
        int lines, gridRows;
        int shown, height;
        bool scrolls;
    };
    for (const Case c : {Case{3, 25, 3, 7, false}, Case{21, 25, 21, 25, false}, Case{22, 25, 21, 25, true},
                         Case{30, 18, 14, 18, true}}) {
        // Four rows go to the frame, the blank row and the closing line, which leaves 21 of 25 and
        // 14 of 18. Exactly 21 lines still fit without scrolling; the 22nd makes the box scroll
        // while its height stays at 25.
        const console::PanelShape s = console::panelShape(listOf(c.lines), c.gridRows);
        EXPECT_EQ(s.shownLines, c.shown) << c.lines << " lines on " << c.gridRows << " rows";
        EXPECT_EQ(s.height, c.height) << c.lines << " lines on " << c.gridRows << " rows";
        EXPECT_EQ(s.scrolls, c.scrolls) << c.lines << " lines on " << c.gridRows << " rows";
    }
}
