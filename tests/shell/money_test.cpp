// The money of both tables adds up: every bet taken, every payout credited,
// every coin given back, to the cent, over many random hands and random keys.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen.h"
#include "engine/cards.h"
#include "engine/evaluate.h"
#include "graphics/bgi.h"
#include "graphics/play.h"
#include "rules/rules.h"
#include "tests/texttable/table_fixture.h"
#include "texttable/play.h"

using testing_support::cents;
using testing_support::expectedPayout;

namespace {

// The betting rules as the player sees them, kept by the test.
struct BetModel {
    int last = 1;
    int coins = 0;
    double taken = 0;  // coin values taken in this betting phase
    void key(char k, double coin) {
        if (k == '+' || k == 'i' || k == 'I') {
            if (coins < 5) {
                ++coins;
                taken += coin;
            }
        } else if (k == '-') {
            if (coins > 1) {
                --coins;
                taken -= coin;
            } else if (last > 1) {
                if (coins == 0) {
                    coins = 1;
                    taken += coin;
                }
                last = 1;
            }
        } else if (k >= '1' && k <= '5') {
            taken += (k - '0' - coins) * coin;
            coins = k - '0';
        }
    }
};

// A table as the test plays it.
struct Table {
    const char* name;
    int lastBetAtStart;  // the table's remembered bet before its first hand of the run
    int hands;           // fewer on the graphics table, which draws far more per hand
    void (*visit)();     // opens the table and plays until Esc
};

void PrintTo(const Table& table, std::ostream* os) { *os << table.name; }

class MoneyTest : public testing_support::TableTest, public ::testing::WithParamInterface<Table> {
protected:
    void SetUp() override {
        TableTest::SetUp();
        graphics::resetCardImages();
        graphics::RegisterBGIdriver(graphics::builtinEgaVgaDriver());
        graphics::RegisterBGIfont(graphics::builtinTriplexFont());
        // The money is the same on every adapter; the smallest screen draws quickest.
        console::adapterSetting.adapter = console::Adapter::EGA64;
        engine::setFixedSeed(true, 2024);
        engine::NewPack();
        h.patienceMs = 1000000;
    }
    void TearDown() override {
        console::adapterSetting = {};  // later tests of this process expect the default
        TableTest::TearDown();
    }
};

}  // namespace

TEST_P(MoneyTest, RandomHandsAddUpToTheCent) {
    rules::tableRules.coinValue = 0.25;
    const int kHands = GetParam().hands;
    std::mt19937 rng(99);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const std::string betKeys = "+i-12345";
    const std::vector<std::string> holdKeys = {"h",
                                               "d",
                                               " ",
                                               "H",
                                               "D",
                                               "t",
                                               "r",
                                               std::string{'\0', console::scan::Left},
                                               std::string{'\0', console::scan::Right},
                                               std::string{'\0', console::scan::Up},
                                               std::string{'\0', console::scan::Down},
                                               std::string{'\0', console::scan::Ins},
                                               std::string{'\0', console::scan::Del},
                                               "z"};
    const double start = rules::tableRules.stake;
    double bets = 0;  // every bet that went into a dealt hand
    double paid = 0;  // every payout, as worked out from the final hands
    int hands = 0, winners = 0, visits = 0;
    BetModel model;
    model.last = GetParam().lastBetAtStart;

    auto typeKey = [&](const std::string& k) {
        if (k.size() == 2 && k[0] == '\0') h.key(static_cast<uint8_t>(k[1]));
        else h.type(k);
    };
    while (hands < kHands) {
        ++visits;
        bool first = true;
        bool open = true;
        while (open && hands < kHands) {
            // Before the first key of a betting phase the last hand is settled.
            const double betsSoFar = bets;
            h.then([&, betsSoFar] {
                EXPECT_EQ(cents(rules::tableRules.stake), cents(start - betsSoFar + paid)) << "hand " << hands;
            });
            model.coins = 0;
            model.taken = 0;
            for (int n = pick(4); n > 0; --n) {
                const char k = betKeys[static_cast<size_t>(pick(static_cast<int>(betKeys.size())))];
                model.key(k, 0.25);
                h.type(std::string(1, k));
            }
            if (pick(200) == 0) {
                h.type("\x1b");  // leave from the bet: the coins come back
                open = false;
                break;
            }
            h.type(pick(2) ? "\r" : "x");
            if (model.coins == 0) model.coins = first ? 1 : model.last;
            model.last = model.coins;
            first = false;
            const int coins = model.coins;
            bets += coins * 0.25;
            ++hands;
            for (int n = pick(7); n > 0; --n)
                typeKey(holdKeys[static_cast<size_t>(pick(static_cast<int>(holdKeys.size())))]);
            if (pick(150) == 0) {
                h.type("\x1b");  // leave from the hold phase: the bet is lost
                open = false;
                break;
            }
            h.type(pick(2) ? "\r" : "+");
            // After the draw and the payout, before the next key.
            h.then([&, coins] {
                const double pay = engine::evaluation.winner ? expectedPayout(engine::evaluation.handValue, coins) : 0;
                EXPECT_EQ(engine::evaluation.winner != 0,
                          engine::evaluation.handValue >= 200 + rules::tableRules.minPairRank);
                paid += pay;
                winners += pay > 0;
            });
        }
        if (open) h.type("\x1b");
        GetParam().visit();
        EXPECT_EQ(cents(rules::tableRules.stake), cents(start - bets + paid)) << "visit " << visits;
    }
    EXPECT_TRUE(h.scriptDone());
    EXPECT_EQ(cents(rules::tableRules.stake), cents(start - bets + paid));
    EXPECT_GT(winners, kHands / 10);  // the hands were really played and paid
    EXPECT_GT(visits, 10);
}

INSTANTIATE_TEST_SUITE_P(BothTables, MoneyTest,
                         ::testing::Values(Table{"TextTable", 1, 10000, texttable::PlayTextTable},
                                           Table{"GraphicsTable", 0, 1000, graphics::PlayGraphicsTable}),
                         [](const auto& info) { return std::string(info.param.name); });
