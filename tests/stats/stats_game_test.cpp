// The statistics of whole games: every hand counted on both tables, the F5
// box and the file equal to a ledger the test keeps of the hands it played.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "console/screen.h"
#include "engine/cards.h"
#include "engine/evaluate.h"
#include "graphics/bgi.h"
#include "rules/money.h"
#include "rules/rules.h"
#include "stats/stats.h"
#include "tests/stats/stats_box.h"
#include "tests/support/harness.h"
#include "trainer/trainer.h"

using testing_support::boxFigure;
using testing_support::money;
using testing_support::percent;
using testing_support::run;
using testing_support::TempDir;

namespace {

constexpr double kCoin = 0.25;

void writeRules(bool graphics) {
    rules::TableRules r;
    r.graphicsOn = graphics ? 1 : 0;
    r.payoffs = {2, 3, 5, 8, 20, 35, 100, 400, 200, 800};
    r.jackpotBonus = 10000;
    r.coinValue = kCoin;
    r.stake = 100;
    r.delayFactor = 0;  // no count-up: every key goes where the test sends it
    r.minPairRank = 12;
    testing_support::writeRulesFile(r);
}

// What the test saw of the hands it played, worked out on its own.
struct Ledger {
    int hands = 0, abandoned = 0;
    double bet = 0, paid = 0;
    std::array<int, 13> wins{};

    void drawn(int coins) {
        std::array<engine::Card, 5> five;
        for (int i = 0; i < 5; ++i) five[static_cast<size_t>(i)] = engine::hand.place[static_cast<size_t>(i + 1)];
        const int value = engine::handValueOfCards(five.data());
        const double stake = coins * kCoin;
        ++hands;
        bet += stake;
        if (value < 200 + 12) return;  // below a pair of Kings nothing pays
        const int cls = value / 100;
        ++wins[static_cast<size_t>(cls)];
        static const int payoffs[] = {2, 3, 5, 8, 20, 35, 100, 400, 200, 800};
        double pay = cls == 2 ? stake : payoffs[cls - 3] * stake;
        if (cls == 12 && coins == 5) pay += 10000;
        paid += pay;
    }
    void givenUp(int coins) {
        ++hands;
        ++abandoned;
        bet += coins * kCoin;
    }
    Ledger plus(const Ledger& o) const {
        Ledger a = *this;
        a.hands += o.hands;
        a.abandoned += o.abandoned;
        a.bet += o.bet;
        a.paid += o.paid;
        for (size_t c = 0; c < 13; ++c) a.wins[c] += o.wins[c];
        return a;
    }
};

long long cents(double m) { return std::llround(m * 100.0); }

std::vector<uint8_t> frame() {
    const auto fb = graphics::framebuffer();
    return {fb.pixels, fb.pixels + fb.width * fb.height};
}

// One visit to a table: the hands with these bets (the first one
// coin at the prompt), some cards drawn, then F5, then Esc to leave the last
// hand; the ledger follows every hand.
void playVisit(platform::Headless& h, Ledger& ledger, const std::vector<int>& bets, bool graphics,
               const std::function<void()>& atBox) {
    auto shown = std::make_shared<std::vector<uint16_t>>();
    auto pixels = std::make_shared<std::vector<uint8_t>>();
    h.type("g");
    for (size_t i = 0; i < bets.size(); ++i) {
        if (i == 0) h.type("\r");
        else h.type(std::to_string(bets[i]) + " ");
        // Draw the last two cards: the final hand differs from the dealt one.
        h.key(console::scan::Right).key(console::scan::Right).key(console::scan::Right);
        h.type("dd\r");
        const int coins = bets[i];
        h.then([&ledger, coins] { ledger.drawn(coins); });
    }
    h.type("2 ");
    h.then([&h, graphics, shown, pixels] {
        EXPECT_EQ(h.inGraphics(), graphics);
        *shown = h.cells();
        *pixels = frame();
    });
    h.key(console::scan::F5);
    h.then([&h, graphics, shown, pixels, atBox] {
        if (graphics) EXPECT_TRUE(frame() != *pixels);
        else EXPECT_NE(h.cells(), *shown);
        atBox();
    });
    h.type("\x1b");
    h.then([&h, graphics, shown, pixels] {
        // The box has gone and everything under it is back.
        if (graphics) EXPECT_TRUE(frame() == *pixels);
        else EXPECT_EQ(h.cells(), *shown);
    });
    h.type("\x1b");  // the hand is given up
    h.then([&ledger] { ledger.givenUp(2); });
}

}  // namespace

TEST(StatsGame, TheBoxAndTheFileAddUpTheHandsOfEverySessionOnBothTables) {
    TempDir dir;
    Ledger ever;
    const std::vector<int> bets = {1, 3, 5, 2, 4, 1, 5, 5};
    for (const bool graphics : {false, true}) {
        SCOPED_TRACE(graphics ? "graphics table" : "text table");
        writeRules(graphics);
        platform::Headless h;
        Ledger now;
        auto atBox = [&] {
            if (graphics) return;  // its box is in pixels: playVisit checks that it came and went
            EXPECT_NE(h.row(5).find(" Statistics "), std::string::npos);
            // This session and all of them, after the hand in play was dealt
            // (it is not counted until it ends).
            const Ledger all = ever.plus(now);
            EXPECT_EQ(boxFigure(h, "Hands played"),
                      std::make_pair(std::to_string(now.hands), std::to_string(all.hands)));
            EXPECT_EQ(boxFigure(h, "Dollars bet"), std::make_pair(money(now.bet), money(all.bet)));
            EXPECT_EQ(boxFigure(h, "Dollars paid"), std::make_pair(money(now.paid), money(all.paid)));
            EXPECT_EQ(boxFigure(h, "Net"), std::make_pair(money(now.paid - now.bet), money(all.paid - all.bet)));
            EXPECT_EQ(boxFigure(h, "Return"),
                      std::make_pair(percent(100 * now.paid / now.bet), percent(100 * all.paid / all.bet)));
            EXPECT_EQ(boxFigure(h, "Hands given up"),
                      std::make_pair(std::to_string(now.abandoned), std::to_string(all.abandoned)));
            EXPECT_EQ(boxFigure(h, "Paying pair"),
                      std::make_pair(std::to_string(now.wins[2]), std::to_string(all.wins[2])));
            EXPECT_EQ(boxFigure(h, "Two Pairs"),
                      std::make_pair(std::to_string(now.wins[3]), std::to_string(all.wins[3])));
            EXPECT_EQ(boxFigure(h, "Three of a kind"),
                      std::make_pair(std::to_string(now.wins[4]), std::to_string(all.wins[4])));
        };
        playVisit(h, now, bets, graphics, atBox);
        h.type("q");
        const std::vector<std::string> args =
            graphics ? std::vector<std::string>{"--seed=11", "-N"} : std::vector<std::string>{"--seed=11", "-N", "-T"};
        ASSERT_EQ(run(h, args), 0);
        ever = ever.plus(now);

        // The file holds all time, hand for hand.
        const stats::Loaded l = stats::loadFile();
        ASSERT_EQ(l.result, stats::LoadResult::Loaded);
        EXPECT_EQ(l.figures.hands, static_cast<uint64_t>(ever.hands));
        EXPECT_EQ(l.figures.abandoned, static_cast<uint64_t>(ever.abandoned));
        EXPECT_EQ(cents(l.figures.bet), cents(ever.bet));
        EXPECT_EQ(cents(l.figures.paid), cents(ever.paid));
        for (int c = 2; c <= 12; ++c)
            EXPECT_EQ(l.figures.wins[static_cast<size_t>(c)], static_cast<uint64_t>(ever.wins[c])) << c;
    }
    // Both sessions were counted, and the hands were not all alike.
    EXPECT_EQ(ever.hands, 2 * 9);
    EXPECT_GT(ever.paid, 0);
}

TEST(StatsGame, EachHandIsAddedToTheFileAsItIsNowAfterAnotherGameOrAReset) {
    TempDir dir;
    writeRules(false);
    platform::Headless h;
    h.type("g\r\r");  // one hand
    h.then([] {
        EXPECT_EQ(stats::loadFile().figures.hands, 1u);
        // Another game in this directory has counted 99 more meanwhile.
        stats::Figures other;
        other.hands = 100;
        ASSERT_TRUE(stats::saveFile(other));
    });
    h.type(" \r");
    h.then([] {
        EXPECT_EQ(stats::loadFile().figures.hands, 101u);
        EXPECT_EQ(stats::allTime.hands, 101u);
        EXPECT_EQ(stats::session.hands, 2u);
        // gemdraw --stats --reset while this game runs.
        std::filesystem::rename(stats::kStatsFileName, "GEMDRAW.STA.old");
    });
    h.type(" \r");
    h.then([] {
        EXPECT_EQ(stats::loadFile().figures.hands, 1u);
        EXPECT_EQ(stats::session.hands, 3u);
    });
    h.type("\x1bq");
    EXPECT_EQ(run(h, {"--seed=4", "-N", "-T"}), 0);
}

// Large all-time figures stay apart from the session's in the box.
TEST(StatsGame, TheBoxKeepsLargeAllTimeAmountsApartFromTheSessions) {
    TempDir dir;
    writeRules(false);
    stats::Figures ever;
    ever.hands = 4000000;
    ever.bet = 12345678.50;
    ever.paid = 2469135.25;  // a net of -9876543.25
    ASSERT_TRUE(stats::saveFile(ever));
    platform::Headless h;
    h.type("g\r");
    h.key(console::scan::F5);
    h.then([&] {
        EXPECT_EQ(boxFigure(h, "Hands played"), std::make_pair(std::string("0"), std::string("4000000")));
        EXPECT_EQ(boxFigure(h, "Dollars bet"), std::make_pair(std::string("0.00"), std::string("12345678.50")));
        EXPECT_EQ(boxFigure(h, "Net"), std::make_pair(std::string("0.00"), std::string("-9876543.25")));
    });
    h.type("\x1b\x1bq");
    EXPECT_EQ(run(h, {"--seed=4", "-N", "-T"}), 0);
}
