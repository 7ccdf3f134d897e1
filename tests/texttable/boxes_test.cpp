// The boxes the text table and the screens over it open look alike: the exact
// advice (F3), the trainer's box on a misplay (F4 turns it on), the
// statistics (F5), the tester's exact odds and the adjust screen's returns
// (F3 there): one frame with the title in its top edge, the lines in a blank
// margin, a blank row, the closing line centred in the highlight, all else in
// the message colours, centred on the screen (the trainer's at the top, clear
// of the cards).
#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"
#include "platform/headless.h"
#include "stats/stats.h"
#include "tests/support/harness.h"
#include "tests/support/screen_text.h"

using testing_support::boxOnScreen;
using testing_support::looksLike;
using testing_support::Picture;
using testing_support::run;
using testing_support::Spot;
using testing_support::TempDir;
namespace scan = console::scan;

namespace {

int cells(const std::string& utf8) {
    int n = 0;
    for (char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

// The box titled title, as every box of the game stands.
::testing::AssertionResult looksLikeTheHouseBox(const platform::Headless& h, const std::string& title,
                                                const std::string& closing, bool atTop) {
    Spot at;
    const Picture box = boxOnScreen(h, title, &at);
    if (box.empty()) return ::testing::AssertionFailure() << "no box titled " << title << "\n" << h.dump();
    const int width = cells(box[0]), height = static_cast<int>(box.size());
    auto fail = [&](const std::string& what) {
        std::string shown;
        for (const auto& l : box) shown += "  |" + l + "|\n";
        return ::testing::AssertionFailure() << title << ": " << what << "\n" << shown;
    };
    if (at.col != (80 - width) / 2 + 1) return fail("not centred across the screen");
    if (at.row != (atTop ? 2 : (25 - height) / 2 + 1)) return fail(atTop ? "not at the top" : "not centred");
    const std::string titleText = " " + title + " ";
    if (box[0].find(titleText) == std::string::npos ||
        h.text(at.col + (width - cells(titleText)) / 2, at.row, cells(titleText)) != titleText)
        return fail("the title is not centred in the top edge");
    // The right margin holds the marks of a box that scrolls.
    for (int r = 1; r < height - 1; ++r) {
        const std::string right = h.text(at.col + width - 2, at.row + r, 2);
        if (h.text(at.col, at.row + r, 2) != "║ " || (right != " ║" && right != "↑║" && right != "↓║"))
            return fail("row " + std::to_string(r) + " has no blank margin");
    }
    if (h.text(at.col + 1, at.row + height - 3, width - 2) != std::string(static_cast<size_t>(width - 2), ' '))
        return fail("no blank row above the closing line");
    const std::string closingText = " " + closing + " ";
    const int closingCol = at.col + (width - cells(closingText)) / 2, closingRow = at.row + height - 2;
    if (h.text(closingCol, closingRow, cells(closingText)) != closingText)
        return fail("the closing line is not \"" + closing + "\", centred");
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            const bool inClosing =
                at.row + r == closingRow && at.col + c >= closingCol && at.col + c < closingCol + cells(closingText);
            if (h.attr(at.col + c, at.row + r) != (inClosing ? 0x0F : 0x70))
                return fail("the colour at row " + std::to_string(r) + ", cell " + std::to_string(c));
        }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(Boxes, TheAdviceTheTrainerAndTheStatisticsLookAlike) {
    TempDir dir;
    platform::Headless h;
    h.type("g3\rdddhh");  // three coins; the last two cards held (a misplay with this deal)
    h.key(scan::F3);
    h.then([&] { EXPECT_TRUE(looksLikeTheHouseBox(h, "Exact advice", "Esc or F3 closes", false)); });
    h.key(scan::F3);
    h.key(scan::F5);
    h.then([&] { EXPECT_TRUE(looksLikeTheHouseBox(h, "Statistics", "Esc or F5 closes", false)); });
    h.key(scan::F5);  // closes it as Esc does
    h.then([&] { EXPECT_FALSE(testing_support::screenShows(h, " Statistics ")); });
    h.key(scan::F4);  // the trainer on
    h.type("\r");
    h.then([&] {
        EXPECT_TRUE(looksLikeTheHouseBox(h, "Trainer",
                                         "Enter=Draw with your hold anyway  Esc=Back to holding  F3=All holds", true));
    });
    h.type("\x1b");  // back to holding
    h.key(scan::F2);
    h.key(scan::F2).type("500\r");
    h.key(scan::F3);
    h.then([&] { EXPECT_TRUE(looksLikeTheHouseBox(h, "Exact odds", "Esc or F3 closes", false)); });
    h.type("\x1b\x1b\x1b");  // the box, the tester, the table
    h.type("a");
    h.key(scan::F3);
    h.then([&] { EXPECT_TRUE(looksLikeTheHouseBox(h, "Best play returns", "Esc or F3 closes", false)); });
    h.type("\x1b\x1bq");
    EXPECT_EQ(run(h, {"--seed=5", "-T", "-N"}), 0);
    EXPECT_TRUE(h.scriptDone());
}

// The boxes of the history and the drills, and those F3, F4 and F5 open
// between hands, look like the others.
TEST(Boxes, TheHistoryTheDrillsAndTheBoxesBetweenHandsLookAlike) {
    TempDir dir;
    platform::Headless h;
    h.type("g3\rdddhh");
    h.key(scan::F4).type("\r\r");  // the trainer on; its box, and the draw anyway
    h.key(scan::F3);               // betting now: the last hand
    h.then([&] { EXPECT_TRUE(looksLikeTheHouseBox(h, "Last hand", "Esc or F3 closes", false)); });
    h.key(scan::F3).key(scan::F4);
    h.then([&] { EXPECT_TRUE(looksLikeTheHouseBox(h, "Trainer", "T or A changes it   Esc or F4 closes", false)); });
    h.key(scan::F4).key(scan::F5);
    h.then([&] { EXPECT_TRUE(looksLikeTheHouseBox(h, "Statistics", "Esc or F5 closes", false)); });
    h.key(scan::F5).key(scan::F7).type("\r");  // the history, its last hand opened
    h.then([&] {
        EXPECT_TRUE(looksLikeTheHouseBox(h, "Hand 1", "R=Deal these cards again (a practice hand)  Esc=Close", false));
    });
    h.type("\x1b\x1b").key(scan::F8);
    h.then([&] { EXPECT_TRUE(looksLikeTheHouseBox(h, "Drills", "Esc=No drill", false)); });
    h.type("c \r");  // a close call dealt and held
    h.then([&] { EXPECT_TRUE(looksLikeTheHouseBox(h, "Drill", "Enter or Esc draws", true)); });
    h.type("\r").key(scan::F8);
    h.then([&] { EXPECT_TRUE(looksLikeTheHouseBox(h, "Drill", "Enter=Go on", false)); });
    h.type("\r\x1bq");
    EXPECT_EQ(run(h, {"--seed=5", "-T", "-N"}), 0);
    EXPECT_TRUE(h.scriptDone());
}

TEST(Boxes, TheStatisticsBoxShowsTheSessionBesideAllTime) {
    TempDir dir;
    stats::Figures ever;
    ever.hands = 12;
    ever.abandoned = 1;
    ever.bet = 30;
    ever.paid = 27.5;
    ever.evPlayed = 9;
    ever.evBest = 10;
    ever.misplays = 2;
    ever.misplayCost = 1;
    ever.wins[2] = 3;
    ever.wins[3] = 1;
    ASSERT_TRUE(stats::saveFile(ever));
    platform::Headless h;
    h.type("g\r");
    h.key(scan::F5);
    h.then([&] {
        // Nothing counted this session yet: the hand in play counts when it ends.
        EXPECT_TRUE(looksLike(boxOnScreen(h, "Statistics"),
                              {
                                  "╔═════════════════════════════════ Statistics ═════════════════════════════════╗",
                                  "║                        Session    All time  Paying hands    Session All time ║",
                                  "║ Hands played                 0          12  Paying pair           0        3 ║",
                                  "║ Hands given up               0           1  Two Pairs             0        1 ║",
                                  "║ Dollars bet               0.00       30.00  Three of a kind       0        0 ║",
                                  "║ Dollars paid              0.00       27.50  Straight              0        0 ║",
                                  "║ Net                       0.00       -2.50  Flush                 0        0 ║",
                                  "║ Return                       -      91.67%  Full House            0        0 ║",
                                  "║ EV of holds played        0.00        9.00  Four of a kind        0        0 ║",
                                  "║ EV of best holds          0.00       10.00  Straight Flush        0        0 ║",
                                  "║ Play accuracy                -      90.00%  Five of a kind        0        0 ║",
                                  "║ Misplays                     0           2  Royal w/ Joker        0        0 ║",
                                  "║ Cost of misplays          0.00        1.00  Royal Flush           0        0 ║",
                                  "║                                                                              ║",
                                  "║                               Esc or F5 closes                               ║",
                                  "╚══════════════════════════════════════════════════════════════════════════════╝",
                              }));
    });
    h.type("\x1b\x1bq");
    EXPECT_EQ(run(h, {"--seed=4", "-N", "-T"}), 0);
    EXPECT_TRUE(h.scriptDone());
}
