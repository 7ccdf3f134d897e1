// F3 in a whole-program run: the advice box on the text table's hold phase,
// the exact odds in the strategy tester, the return on the adjust screen.
// Each opens, shows its figures and closes on Esc or F3 with the screen, the
// hand, the holds and the stake as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "advice/advice.h"
#include "analysis/analysis.h"
#include "console/screen.h"
#include "engine/cards.h"
#include "engine/evaluate.h"
#include "engine/hand_text.h"
#include "graphics/cards.h"
#include "platform/cp437.h"
#include "rules/rules.h"
#include "tests/graphics/framebuffer_view.h"
#include "tests/support/harness.h"
#include "tests/support/screen_text.h"

using testing_support::run;
using testing_support::screenShows;
using testing_support::TempDir;

namespace scan = console::scan;

TEST(AdviceKeys, TheTextTablesAdviceBoxShowsEveryHoldScrollingAndClosesLeavingAllAsItWas) {
    TempDir dir;
    platform::Headless h;
    std::string before, after;
    engine::Hand handBefore{}, handAfter{};
    double stakeBefore = 0;
    std::vector<std::string> expected;
    auto shows = [&](const std::string& line) { return screenShows(h, platform::cp437ToUtf8(line)); };
    h.type("g3\r");  // three coins, deal
    h.type("d");     // the first card to be drawn
    h.then([&] {
        before = h.dump();
        handBefore = engine::hand;
        stakeBefore = rules::tableRules.stake;
        expected = advice::holdAdviceLines(engine::hand, 3, rules::tableRules);
    });
    h.key(scan::F3);
    h.then([&] {
        ASSERT_EQ(expected.size(), 37u);  // the rules, your hold and its cost, a heading, 32 holds
        EXPECT_TRUE(screenShows(h, "Exact advice"));
        EXPECT_TRUE(screenShows(h, "Esc or F3 closes"));
        for (size_t i = 0; i < 15; ++i) EXPECT_TRUE(shows(expected[i])) << expected[i];
        EXPECT_FALSE(shows(expected.back())) << "the worst hold is below, out of sight";
    });
    h.type("h");  // not a closing key: nothing happens
    h.then([&] { EXPECT_TRUE(screenShows(h, "Exact advice")); });
    h.key(scan::End);  // the box scrolls to its last hold
    h.then([&] {
        EXPECT_TRUE(shows(expected.back())) << h.dump();
        EXPECT_FALSE(shows(expected[1]));
    });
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
}

// On the graphics table the box is drawn over the payoffs, the cards in view,
// and the picture comes back whole.
TEST(AdviceKeys, TheGraphicsTableShowsTheBoxOverItsPictureWithTheCardsInView) {
    TempDir dir;
    platform::Headless h;
    testing_support::IndexedImage before;
    engine::Hand handBefore{};
    auto rowsDiffering = [&](int from, int to) {
        const testing_support::IndexedImage now = testing_support::screen();
        int n = 0;
        for (int y = from; y < to; ++y)
            for (int x = 0; x < now.width; ++x)
                n += now.pixels[static_cast<size_t>(y * now.width + x)] !=
                     before.pixels[static_cast<size_t>(y * now.width + x)];
        return n;
    };
    h.type("g\rd");  // one coin, deal, the first card to be drawn
    h.then([&] {
        ASSERT_TRUE(h.inGraphics());
        before = testing_support::screen();
        handBefore = engine::hand;
    });
    h.key(scan::F3);
    h.then([&] {
        ASSERT_TRUE(h.inGraphics());
        const int cardTop = graphics::cardGeometry.cardTop;
        EXPECT_GT(rowsDiffering(0, cardTop), 0) << "no box over the payoffs";
        EXPECT_EQ(rowsDiffering(cardTop, cardTop + graphics::cardGeometry.cardPixelHeight), 0)
            << "the cards are covered";
    });
    h.key(scan::PgDn);  // it scrolls: all 32 holds do not fit above the cards
    h.then([&] { EXPECT_EQ(rowsDiffering(graphics::cardGeometry.cardTop, before.height), 0); });
    h.key(scan::F3);
    h.then([&] {
        ASSERT_TRUE(h.inGraphics());
        EXPECT_EQ(rowsDiffering(0, before.height), 0);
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

// Every hold, best first, each with what it gives up against the best in
// bets and in dollars to the cent, worked out here from the analysis's values;
// the player's hold marked and summed up at the top.
TEST(AdviceLines, EveryHoldWithWhatItGivesUpAgainstTheBest) {
    struct Case {
        const char* what;
        std::array<engine::Card, 5> cards;
        unsigned held;
        const char* shown;  // the hold, as the table labels the cards
        int coins;
    };
    using engine::Card;
    const Card joker{engine::kJokerRank, engine::kJokerSuit, 0};
    const Case cases[] = {
        {"four Tens and the joker held, the longest cards",
         {Card{9, 3}, Card{9, 4}, Card{9, 5}, Card{9, 6}, joker},
         31,
         "10\x03 10\x04 10\x05 10\x06 JKR",
         5},
        {"a pair of Kings thrown away: draw five",
         {Card{12, 6}, Card{12, 4}, Card{8, 4}, Card{7, 3}, Card{4, 3}},
         0,
         "nothing (draw five)",
         3},
    };
    rules::resetRules();
    rules::ApplyGenerous();
    const rules::TableRules& r = rules::tableRules;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Hand hand{};
        for (int p = 1; p <= 5; ++p) {
            hand.place[static_cast<size_t>(p)] = c.cards[static_cast<size_t>(p - 1)];
            hand.place[static_cast<size_t>(p)].held = c.held >> (p - 1) & 1;
        }
        const analysis::Advice a = analysis::adviseHand(c.cards.data(), analysis::paysOf(r, c.coins));
        const unsigned best = a.order[0];
        auto cost = [&](unsigned m) {
            char buf[96];
            const double bets = a.value[best].perCoin - a.value[m].perCoin;
            std::snprintf(buf, sizeof buf, "%.2f bets ($%.2f) less", bets, a.value[best].dollars - a.value[m].dollars);
            return std::string(buf);
        };
        const std::vector<std::string> lines = advice::holdAdviceLines(hand, c.coins, r);
        ASSERT_EQ(lines.size(), 37u);
        EXPECT_EQ(lines[1].rfind(std::string("Your hold: ") + c.shown + ", rank ", 0), 0u) << lines[1];
        if (a.isBest(c.held)) EXPECT_EQ(lines[2], "It is the best hold.");
        else
            EXPECT_EQ(lines[2],
                      "It returns " + cost(c.held).substr(0, cost(c.held).size() - 5) + " less than the best.");
        const std::string& heading = lines[4];
        const size_t evEnd = heading.find("EV a bet") + 7, dollarsEnd = heading.find("$ a hand") + 7;
        const size_t againstAt = heading.find("Against the best");
        std::set<std::string> holds;
        double lastEv = 1e300;
        int marked = 0;
        for (size_t i = 5; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            const unsigned m = a.order[i - 5];
            const std::string hold = engine::holdText(c.cards.data(), m, engine::CardNames::Table);
            EXPECT_EQ(line.substr(5, hold.size()), hold) << line;
            holds.insert(hold);
            char ev[32], dollars[32];
            std::snprintf(ev, sizeof ev, "%9.4f", a.value[m].perCoin);
            std::snprintf(dollars, sizeof dollars, "%11.2f", a.value[m].dollars);
            EXPECT_EQ(line.substr(evEnd - 8, 9), ev) << line;
            EXPECT_EQ(line.substr(dollarsEnd - 10, 11), dollars) << line;
            EXPECT_EQ(line.substr(againstAt), a.isBest(m) ? "the best" : cost(m)) << line;
            EXPECT_LE(a.value[m].perCoin, lastEv);
            lastEv = a.value[m].perCoin;
            marked += line[3] == '\x10';
            if (line[3] == '\x10') {
                EXPECT_EQ(m, c.held);
            }
        }
        EXPECT_EQ(holds.size(), 32u);
        EXPECT_EQ(marked, 1);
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
    const std::vector<std::string> lines = advice::exactOddsLines(hand, coins, r, counted);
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
