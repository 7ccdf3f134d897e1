// F3 in a whole-program run: the advice box on the text table's hold phase,
// the exact odds in the strategy tester, the return on the adjust screen.
// Each opens, shows its figures and closes on Esc or F3 with the screen, the
// hand, the holds and the stake as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "advice/advice.h"
#include "analysis/analysis.h"
#include "console/screen.h"
#include "engine/cards.h"
#include "engine/evaluate.h"
#include "platform/cp437.h"
#include "rules/rules.h"
#include "tests/graphics/framebuffer_view.h"
#include "tests/support/harness.h"
#include "tests/support/screen_text.h"

using testing_support::run;
using testing_support::screenShows;
using testing_support::TempDir;

namespace scan = console::scan;

TEST(AdviceKeys, TheTextTablesAdviceBoxShowsTheBestHoldsAndClosesLeavingAllAsItWas) {
    TempDir dir;
    platform::Headless h;
    std::string before, after;
    engine::Hand handBefore{}, handAfter{};
    double stakeBefore = 0;
    std::vector<std::string> expected;
    h.type("g3\r");  // three coins, deal
    h.type("d");     // the first card to be drawn
    h.then([&] {
        before = h.dump();
        handBefore = engine::hand;
        stakeBefore = rules::tableRules.stake;
        expected = advice::HoldAdviceLines(engine::hand, 3, rules::tableRules);
    });
    h.key(scan::F3);
    h.then([&] {
        EXPECT_TRUE(screenShows(h, "Exact advice"));
        EXPECT_TRUE(screenShows(h, "Esc or F3 closes"));
        for (const auto& line : expected) EXPECT_TRUE(screenShows(h, platform::cp437ToUtf8(line))) << line;
    });
    h.type("h");  // not a closing key: nothing happens
    h.then([&] { EXPECT_TRUE(screenShows(h, "Exact advice")); });
    h.key(scan::F3);  // closes
    h.then([&] {
        after = h.dump();
        handAfter = engine::hand;
        EXPECT_DOUBLE_EQ(rules::tableRules.stake, stakeBefore);
    });
    h.key(scan::F3);
    h.type("\x1b");  // Esc closes too
    h.then([&] { EXPECT_EQ(h.dump(), before); });
    h.type("\x1b");  // leave the table
    h.type("q");
    EXPECT_EQ(run(h, {"--seed=5", "-T", "-N"}), 0);
    EXPECT_TRUE(h.scriptDone());
    EXPECT_EQ(after, before);
    EXPECT_EQ(handAfter.place, handBefore.place);
    ASSERT_EQ(expected.size(), 12u);
    EXPECT_EQ(expected[10].rfind("Your hold:", 0), 0u);
}

TEST(AdviceKeys, TheGraphicsTableShowsTheBoxOnTheTextScreenAndComesBackTheSame) {
    TempDir dir;
    platform::Headless h;
    testing_support::IndexedImage before;
    engine::Hand handBefore{};
    h.type("g\rd");  // one coin, deal, the first card to be drawn
    h.then([&] {
        ASSERT_TRUE(h.inGraphics());
        before = testing_support::screen();
        handBefore = engine::hand;
    });
    h.key(scan::F3);
    h.then([&] {
        EXPECT_FALSE(h.inGraphics());
        EXPECT_TRUE(screenShows(h, "Exact advice"));
        EXPECT_TRUE(screenShows(h, "Your hold:"));
    });
    h.key(scan::F3);
    h.then([&] {
        ASSERT_TRUE(h.inGraphics());
        const testing_support::IndexedImage after = testing_support::screen();
        ASSERT_EQ(after.pixels.size(), before.pixels.size());
        int differing = 0;
        for (size_t i = 0; i < after.pixels.size(); ++i) differing += after.pixels[i] != before.pixels[i];
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(engine::hand.place, handBefore.place);
    });
    h.type("\x1b");
    h.type("q");
    EXPECT_EQ(run(h, {"--seed=4", "-N"}), 0);
    EXPECT_TRUE(h.scriptDone());
}

TEST(AdviceKeys, TheTesterShowsTheExactOddsBesideItsCounts) {
    TempDir dir;
    platform::Headless h;
    std::string tester;
    h.type("g5\rdd");  // five coins, deal, the first two cards to be drawn
    h.key(scan::F2);
    h.key(scan::F2).type("2000\r");  // a run of test hands
    h.then([&] { tester = h.dump(); });
    h.key(scan::F3);
    h.then([&] {
        EXPECT_TRUE(screenShows(h, "Exact odds"));
        EXPECT_TRUE(screenShows(h, "Counted"));
        EXPECT_TRUE(screenShows(h, "Win a hand: exact $"));
        EXPECT_FALSE(screenShows(h, "counted ...")) << "2000 hands were counted";
    });
    h.type("\x1b");
    h.then([&] { EXPECT_EQ(h.dump(), tester); });
    h.type("\x1b");  // close the tester
    h.type("\x1b");
    h.type("q");
    EXPECT_EQ(run(h, {"--seed=8", "-T", "-N"}), 0);
    EXPECT_TRUE(h.scriptDone());
}

TEST(AdviceKeys, TheAdjustScreensBoxTakesTheLineBeingEdited) {
    TempDir dir;
    platform::Headless h;
    std::string screen;
    std::vector<std::string> expected;
    rules::TableRules edited;
    // With -T the list starts at the delay factor.
    h.type("a");
    h.then([&] { screen = h.dump(); });
    h.key(scan::F3);  // nothing edited yet: the rules as they are
    h.then([&] {
        EXPECT_TRUE(screenShows(h, "Best play returns"));
        for (const auto& line : advice::TableReturnLines(rules::tableRules))
            EXPECT_TRUE(screenShows(h, platform::cp437ToUtf8(line))) << line;
    });
    h.type("\x1b");
    h.then([&] { EXPECT_EQ(h.dump(), screen); });
    h.type("\x18\x18");  // down past the delay factor and the sound
    h.type(
        "\x19"
        "9");  // the field emptied, two pairs pay 9, not yet taken
    h.key(scan::F3);
    h.then([&] {
        edited = rules::tableRules;
        EXPECT_EQ(edited.payoffs[0], 9) << "F3 takes the line";
        for (const auto& line : advice::TableReturnLines(edited))
            EXPECT_TRUE(screenShows(h, platform::cp437ToUtf8(line))) << line;
    });
    h.key(scan::F3);
    h.type("\x1b");  // leave the adjust screen
    h.type("q");
    EXPECT_EQ(run(h, {"-T", "-N"}), 0);
    EXPECT_TRUE(h.scriptDone());
}

TEST(AdviceLines, ThePlayersFiguresStandUnderThoseOfTheBestHolds) {
    // Each hand is held as its best play, so the player's line and the
    // first of the best holds carry the same figures: they must end in the
    // same columns, whatever the length of the hold's text.
    struct Case {
        const char* what;
        std::array<engine::Card, 5> cards;
        unsigned held;
        const char* shown;  // the hold, as the table labels the cards
    };
    using engine::Card;
    const Card joker{engine::kJokerRank, engine::kJokerSuit, 0};
    const Case cases[] = {
        {"four Tens and the joker, the longest cards",
         {Card{9, 3}, Card{9, 4}, Card{9, 5}, Card{9, 6}, joker},
         31,
         "10\x03 10\x04 10\x05 10\x06 JKR"},
        {"nothing worth keeping: draw five",
         {Card{9, 6}, Card{3, 4}, Card{8, 4}, Card{7, 3}, Card{4, 3}},
         0,
         "nothing (draw five)"},
    };
    rules::resetRules();
    rules::ApplyGenerous();
    for (const Case& c : cases) {
        engine::Hand hand{};
        for (int p = 1; p <= 5; ++p) {
            hand.place[static_cast<size_t>(p)] = c.cards[static_cast<size_t>(p - 1)];
            hand.place[static_cast<size_t>(p)].held = c.held >> (p - 1) & 1;
        }
        const std::vector<std::string> lines = advice::HoldAdviceLines(hand, 5, rules::tableRules);
        ASSERT_EQ(lines.size(), 12u) << c.what;
        const std::string& best = lines[3];
        const std::string& yours = lines[10];
        ASSERT_EQ(yours.rfind("Your hold:", 0), 0u) << c.what;
        EXPECT_EQ(yours.substr(11, std::string(c.shown).size() + 1), std::string(c.shown) + " ") << c.what;
        ASSERT_EQ(lines[11].find("Rank 1 of 32"), 0u) << c.what << ": the hold must be the best";
        // The two figures, EV a bet and dollars, at the ends of both lines.
        auto figures = [](const std::string& line) {
            const size_t dollars = line.find_last_not_of(' ');
            const size_t gap = line.find_last_of(' ', dollars);
            const size_t ev = line.find_last_not_of(' ', gap);
            return std::pair{ev, dollars};
        };
        EXPECT_EQ(figures(yours), figures(best)) << c.what << "\n" << best << "\n" << yours;
        EXPECT_EQ(yours.substr(figures(yours).first - 10), best.substr(figures(best).first - 10)) << c.what;
        EXPECT_EQ(lines[2].find("EV a bet") + 7, figures(best).first) << c.what << ": the heading above its figures";
    }
    rules::resetRules();
}

TEST(AdviceLines, TheTestersExactOddsAreEachPayingHandsShareOfTheDraws) {
    // Four cards held: the 48 draws worked out here one by one with the
    // game's evaluator, each final hand filed under the tester's rows (2 a
    // paying pair, then the classes) and paid by the pay table.
    using engine::Card;
    rules::resetRules();
    rules::ApplyGenerous();
    const rules::TableRules& r = rules::tableRules;
    const int coins = 5;
    const std::array<Card, 5> dealt = {Card{12, 3}, Card{11, 3}, Card{3, 5}, Card{10, 3}, Card{9, 3}};  // K Q 4 J T
    engine::Hand hand{};
    for (int p = 1; p <= 5; ++p) {
        hand.place[static_cast<size_t>(p)] = dealt[static_cast<size_t>(p - 1)];
        hand.place[static_cast<size_t>(p)].held = p != 3;
    }
    std::array<int, 13> exact{};
    double paid = 0;
    const double bet = coins * r.coinValue;
    for (int n = 0; n < 53; ++n) {
        const Card c = n == 52 ? Card{engine::kJokerRank, engine::kJokerSuit, 0}
                               : Card{static_cast<uint8_t>(n % 13 + 1), static_cast<uint8_t>(n / 13 + 3), 0};
        if (std::find_if(dealt.begin(), dealt.end(),
                         [&](const Card& d) { return d.rank == c.rank && d.suit == c.suit; }) != dealt.end())
            continue;
        Card five[5] = {dealt[0], dealt[1], c, dealt[3], dealt[4]};
        const int value = engine::handValueOfCards(five), cls = value / 100;
        if (value < 200 + r.minPairRank) continue;
        ++exact[static_cast<size_t>(cls)];
        paid += cls == 2 ? bet : r.payoffs[static_cast<size_t>(cls - 3)] * bet + (cls == 12 ? r.jackpotBonus : 0);
    }
    advice::CountedTest counted;
    counted.hands = 1000;
    counted.occurrences[6] = 20;  // flushes: 49 to 1
    counted.gain = -1234.5;
    counted.bet = bet;
    const std::vector<std::string> lines = advice::ExactOddsLines(hand, coins, r, counted);
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_NE(lines[0].find("(48 draws)"), std::string::npos) << lines[0];
    for (int cls = 2; cls <= 12; ++cls) {
        const std::string& line = lines[static_cast<size_t>(3 + cls - 2)];
        char chance[32];
        std::snprintf(chance, sizeof chance, "%15.10f", exact[static_cast<size_t>(cls)] / 48.0);
        EXPECT_EQ(line.substr(16, 15), chance) << "class " << cls << ": " << line;
        if (cls >= 3) {
            EXPECT_EQ(line.rfind(rules::payoffRowName[static_cast<size_t>(cls - 3)], 0), 0u) << line;
        }
    }
    EXPECT_EQ(lines[7].substr(lines[7].size() - 6), " 49.00") << lines[7];  // the flush row
    char win[96];
    std::snprintf(win, sizeof win, "Win a hand: exact $%.4f, counted $%.4f", paid / 48 - bet, -1.2345);
    EXPECT_EQ(lines[15], win);
    rules::resetRules();
}
