// The tester opened from the text table's hold phase in a whole-program run:
// closing it leaves the table, the hand and the pack exactly as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "console/screen.h"
#include "engine/cards.h"
#include "rules/rules.h"
#include "tests/support/harness.h"

using testing_support::run;
using testing_support::TempDir;
namespace scan = console::scan;

namespace {

struct AfterDraw {
    std::vector<std::string> rows;  // the cards, hold labels and result
    std::array<engine::Card, 6> hand{};
    int nextCard = 0;
    double stake = 0;
    std::array<engine::Card, 6> nextHand{};  // the deal of the hand after
};

// One hand: three coins, cards 1 and 3 to be drawn, optionally a look into
// the tester (a run of test hands included) before the draw.
AfterDraw playOneHand(bool openTester) {
    TempDir dir;
    platform::Headless h;
    AfterDraw after;
    std::string beforeTester, afterTester;
    h.type("g3\r");
    h.type("d d");
    if (openTester) {
        h.then([&] { beforeTester = h.dump(); });
        h.key(scan::F2);  // the tester
        h.then([&] { EXPECT_EQ(h.text(21, 25, 40), "Esc=Exit  F1=Help  F2=Run Test  F9=Clear"); });
        h.key(scan::F2).type("3000\r");
        h.then([&] { EXPECT_EQ(h.text(22, 19, 10), "      3000"); });
        h.key(scan::F1);  // into the help at the tester's topic, and back
        h.then([&] {
            EXPECT_EQ(h.text(1, 1, 5), " Help");
            bool found = false;
            for (int r = 2; r <= 24; ++r) found = found || h.row(r).find("TESTER") != std::string::npos;
            EXPECT_TRUE(found);
        });
        h.type("\x1b");
        h.type("\x1b");  // close the tester
        h.then([&] { afterTester = h.dump(); });
    }
    h.type("\r");  // draw
    h.then([&] {
        for (int r = 11; r <= 21; ++r) after.rows.push_back(h.row(r));
        after.hand = engine::hand.place;
        after.nextCard = engine::deck.nextCard;
        after.stake = rules::tableRules.stake;
    });
    h.type("\r");  // the next hand, the same bet
    h.then([&] { after.nextHand = engine::hand.place; });
    h.type("\x1b");
    h.type("q");
    EXPECT_EQ(run(h, {"--seed=11", "-T", "-N"}), 0);
    EXPECT_TRUE(h.scriptDone());
    if (openTester) {
        EXPECT_FALSE(beforeTester.empty());
        EXPECT_EQ(afterTester, beforeTester);
    }
    return after;
}

}  // namespace

TEST(TesterInTheGame, ClosingRestoresTheTableAndTheDrawTakesTheSameCards) {
    const AfterDraw plain = playOneHand(false);
    const AfterDraw tested = playOneHand(true);
    ASSERT_EQ(plain.rows.size(), 11u);
    EXPECT_EQ(tested.rows, plain.rows);
    EXPECT_EQ(tested.nextCard, plain.nextCard);
    EXPECT_EQ(tested.nextCard, 8);
    EXPECT_DOUBLE_EQ(tested.stake, plain.stake);  // five dealt, two drawn
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(tested.hand[static_cast<size_t>(i)].rank, plain.hand[static_cast<size_t>(i)].rank) << i;
        EXPECT_EQ(tested.hand[static_cast<size_t>(i)].suit, plain.hand[static_cast<size_t>(i)].suit) << i;
        EXPECT_EQ(tested.nextHand[static_cast<size_t>(i)], plain.nextHand[static_cast<size_t>(i)]) << i;
        EXPECT_NE(tested.nextHand[static_cast<size_t>(i)].rank, 0) << i;
    }
}

TEST(TesterInTheGame, ThePreviousTestLastsUntilTheTableIsOpenedAgain) {
    TempDir dir;
    platform::Headless h;
    h.type("g3\r");
    h.type("d d");  // cards 1 and 3 to be drawn
    h.key(scan::F2).key(scan::F2).type("100\r");
    h.type("\x1b");
    h.key(scan::F2);  // open again: the current test starts afresh, the previous stays
    h.then([&] {
        EXPECT_EQ(h.text(22, 19, 10), "         0");
        EXPECT_EQ(h.text(58, 19, 10), "       100");
        const std::string hand = h.text(47, 18, 30);
        EXPECT_EQ(hand.substr(0, 15), "Previous Test .");
        EXPECT_EQ(std::count(hand.begin(), hand.end(), '.'), 2) << hand;
    });
    h.type("\x1b");
    h.type("\x1b");  // leave the table from the hold phase
    h.type("g\r");
    h.key(scan::F2);
    h.then([&] {
        EXPECT_EQ(h.text(47, 18, 19), "Previous Test .....");
        EXPECT_EQ(h.text(58, 19, 10), "         0");
        EXPECT_EQ(h.text(48, 22, 20), "Gain $          0.00");
    });
    h.type("\x1b\x1b");
    h.type("q");
    EXPECT_EQ(run(h, {"--seed=5", "-T", "-N"}), 0);
    EXPECT_TRUE(h.scriptDone());
}
