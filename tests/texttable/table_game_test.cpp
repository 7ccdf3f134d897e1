// Whole games on the text table: the program run headless with a fixed seed.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/screen.h"
#include "rules/money.h"
#include "rules/rules.h"
#include "tests/support/harness.h"

using testing_support::run;
using testing_support::TempDir;

namespace {

// Fields not set here keep the defaults of TableRules. The payoffs are multiples of the bet, from
// two pairs at index 0, and five of a kind is index 7: five $1 coins pay 400 * 5 = $2000, five
// quarters 400 * 1.25 = $500.
void writeRules(const TempDir& dir, double coin, double stake = 500) {
    rules::TableRules r;
    r.payoffs = {2, 3, 5, 8, 20, 35, 100, 400, 200, 800};
    r.jackpotBonus = 10000;
    r.coinValue = coin;
    r.stake = stake;
    r.delayFactor = 3;
    r.minPairRank = 12;
    testing_support::writeRulesFile(r, dir.file("GEMDRAW.PKR"));
}

// Reads back the rules the program left on disk, so call it after run() has returned. A record
// that does not decode fails the test without stopping it, and the caller then compares whatever r
// holds.
rules::TableRules readRules(const TempDir& dir) {
    std::ifstream f(dir.file("GEMDRAW.PKR"), std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(f), {}};
    rules::TableRules r;
    EXPECT_TRUE(rules::decodeRecord(bytes.data(), bytes.size(), r));
    return r;
}

// The fixed seed makes each run deal the same cards.
const std::vector<std::string> kArgs = {"--seed=7", "-T", "-N"};

}  // namespace

// The calls on h build a script that is played inside run(). The checks run when the script
// reaches them, so what they capture must outlive run(), as stakeShown does. No rules file is
// written first, so the game starts from its defaults: $1 coins and a stake of 500.
TEST(TextTableGame, OneHandFromTheMenuAndBack) {
    TempDir dir;
    platform::Headless h;
    std::string stakeShown;
    h.type("g");
    h.then([&] {
        EXPECT_EQ(h.text(1, 1, 30), "╔═Payoffs════════════════════╤");
        EXPECT_EQ(h.text(10, 13, 59), "Esc=Exit  F1=Help  1..5/i/+=Insert coin  Any other key=Deal");
        EXPECT_EQ(h.text(10, 14, 16), "It's your bet ► ");
        EXPECT_TRUE(h.cursorShown());
        EXPECT_EQ(h.text(10, 24, 62), "Play $1 Coins  Coins Played 0 Credit $  0.00  Stake $   500.00");
        EXPECT_EQ(h.text(11, 25, 59), "Esc=Exit  F1=Help  1..5/i/+=Insert coin  Any other key=Deal");
    });
    // Two coins leave the bet at once: the credit shows 2.00 and the stake 500 - 2 = 498.
    h.type("2");
    h.type("\r");
    h.then([&] {
        // The hold phase: five faces, all held, the buck under card 1, the hint.
        EXPECT_EQ(h.text(11, 25, 60), "Esc=Exit F1=Help ◄─ ─►/SpaceBar=Move buck F2=Test ◄─┘/+=Deal");
        // The cards stand 13 columns apart, with left edges at 10, 23, 36, 49 and 62.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(h.text(10 + 13 * i, 11, 8), "┌──────┐");
            EXPECT_EQ(h.attr(10 + 13 * i, 19), 0x70);  // "Hold" chosen
        }
        EXPECT_EQ(h.text(10, 21, 10), " H↑=Hold  ");
        EXPECT_NE(h.row(17).find("Before draw:  "), std::string::npos);
        EXPECT_EQ(h.text(38, 24, 1), "2");
        EXPECT_EQ(h.text(48, 24, 6), "  2.00");
        EXPECT_EQ(h.text(63, 24, 9), "   498.00");
        EXPECT_FALSE(h.cursorShown());
        // The payoff column for n coins begins at 32 + 10 * (n - 1), so two coins light up column
        // 42 while 52, for three coins, keeps its plain colour.
        EXPECT_EQ(h.attr(42, 2), 0x70);  // coin column 2 highlighted
        EXPECT_EQ(h.attr(52, 2), 0x20);
    });
    // No card was discarded, so this draw keeps all five. Either result is accepted, but its
    // colour must match the word.
    h.type("\r");
    h.then([&] {
        // The result stays on the table while the next bet is taken.
        const std::string result = h.text(35, 21, 10);
        EXPECT_TRUE(result == " Winner   " || result == " Loser    ") << result;
        EXPECT_EQ(h.attr(35, 21), result == " Winner   " ? 0xF0 : 0x70);
        EXPECT_EQ(h.text(11, 25, 59), "Esc=Exit  F1=Help  1..5/i/+=Insert coin  Any other key=Deal");
        EXPECT_EQ(h.text(38, 24, 1), "0");
        stakeShown = h.text(63, 24, 9);
    });
    h.type("\x1b");
    h.then([&] { EXPECT_EQ(h.text(23, 14, 26), "Get on with the Poker Game"); });
    h.type("q");
    EXPECT_EQ(run(h, kArgs), 0);
    // Win or lose, the stake saved on leaving must be the one last shown, so the text on the
    // screen is the expected value.
    EXPECT_EQ(rules::FormatMoney(readRules(dir).stake, 9), stakeShown);
}

TEST(TextTableGame, TheCoinFromTheRulesFileSetsThePanels) {
    struct Case {
        double coin;
        const char* twoPairs;  // first money cell
        const char* fives;     // five of a kind, five coins
        const char* panel;
        int betCol;
    };
    // betCol follows the width of the coin's name: "$1" puts the credit at column 48, while "$.25"
    // and "$100" are two characters longer and move it to 50.
    const Case cases[] = {
        {1.00, "$      2", "$   2000", "Play $1 Coins  Coins Played 0 Credit $  0.00  Stake $   500.00", 48},
        {0.25, "$   0.50", "$ 500.00", "Play $.25 Coins  Coins Played 0 Credit $  0.00  Stake $   500.00", 50},
        {100.0, "$    200", "$ 200000", "Play $100 Coins  Coins Played 0 Credit $  0.00  Stake $   500.00", 50},
    };
    for (const auto& c : cases) {
        TempDir dir;
        writeRules(dir, c.coin);
        platform::Headless h;
        h.type("g");
        h.then([&] {
            EXPECT_EQ(h.text(32, 2, 8), c.twoPairs) << c.coin;
            EXPECT_EQ(h.text(72, 9, 8), c.fives) << c.coin;
            // The panel text is plain ASCII, so its size in bytes is also its width in columns.
            EXPECT_EQ(h.text(10, 24, static_cast<int>(std::string(c.panel).size())), c.panel) << c.coin;
        });
        // With no coin put in, Enter at a newly opened table bets one coin and deals.
        h.type("\r");
        h.then([&] {
            // One coin bet: the credit shows the coin value.
            EXPECT_EQ(h.text(c.betCol, 24, 6), rules::FormatMoney(c.coin, 6)) << c.coin;
        });
        h.type("\x1b\x1bq");
        EXPECT_EQ(run(h, kArgs), 0);
    }
}

// Enter on an empty bet repeats the last bet at this table, and reopening the table sets that back
// to one coin.
TEST(TextTableGame, RepeatedBetsAndTheFirstBetAfterReopening) {
    TempDir dir;
    platform::Headless h;
    std::vector<std::string> coins;  // "Coins Played" during each hold phase
    auto note = [&] { h.then([&] { coins.push_back(h.text(38, 24, 1) + "/" + h.text(48, 24, 6)); }); };
    h.type("g5\r");  // five coins
    note();
    h.type("\r\r");  // draw; deal again at once: five again
    note();
    h.type("\r-\r");  // draw; "-" first: one coin
    note();
    h.type("\r\r");  // and the next hand repeats one coin
    note();
    h.type("\r5\r");  // five again
    note();
    h.type("\r\x1b");  // draw, then leave from the bet
    h.type("g\r");     // reopened: Enter bets one coin
    note();
    h.type("\x1b");  // leave from the hold phase
    h.type("q");
    EXPECT_EQ(run(h, kArgs), 0);
    // Comparing the whole list also catches a hold phase that was not reached, since its entry
    // would be missing.
    EXPECT_EQ(coins,
              (std::vector<std::string>{"5/  5.00", "5/  5.00", "1/  1.00", "1/  1.00", "5/  5.00", "1/  1.00"}));
}

TEST(TextTableGame, EscInTheHoldPhaseLosesTheBetAndEscAtTheBetReturnsIt) {
    TempDir dir;
    platform::Headless h;
    h.type("g3\r");
    h.type("\x1b");  // hold phase: the three coins stay lost
    h.type("g");
    h.then([&] { EXPECT_EQ(h.text(63, 24, 9), "   497.00"); });
    // The bet stops at five coins, so "+" adds nothing and "-" leaves four: 497 - 4 = 493.
    h.type("5+-");
    h.then([&] { EXPECT_EQ(h.text(63, 24, 9), "   493.00"); });
    h.type("\x1b");  // at the first bet: the coins come back
    h.type("q");
    EXPECT_EQ(run(h, kArgs), 0);
    // The four coins are back and the three from the abandoned hand are gone: 500 - 3 = 497.
    EXPECT_DOUBLE_EQ(readRules(dir).stake, 497.0);
}

TEST(TextTableGame, CardTextWithTheVSwitch) {
    TempDir dir;
    platform::Headless h;
    h.type("g\r");
    h.then([&] {
        for (int i = 0; i < 5; ++i) {
            // One column inside the card's left edge, where its text begins.
            const int col = 11 + 13 * i;
            EXPECT_EQ(h.attr(col, 13), 0x70);
            const std::string of = h.text(col, 14, 3);
            const std::string first = h.text(col, 13, 5);
            // Both forms of card text pass, so the check does not depend on which cards the seed
            // deals.
            EXPECT_TRUE(of == "of " || first == "Marsh") << i << ": " << first << "/" << of;
        }
    });
    h.type("d");
    h.then([&] { EXPECT_EQ(h.text(11, 13, 6), "░░░░░░"); });
    // Without this step "h" would act on another card and card 1 would stay covered.
    h.key(console::scan::Left);  // back to card 1
    h.type("h");
    h.then([&] {
        const std::string line = h.text(11, 14, 3);
        EXPECT_TRUE(line == "of " || h.text(11, 13, 5) == "Marsh") << line;
    });
    h.type("\x1b");
    h.type("q");
    std::vector<std::string> args = kArgs;
    args.push_back("-V");
    EXPECT_EQ(run(h, args), 0);
}

TEST(TextTableGame, HelpOpensAtThePhasesTopicAndGivesTheScreenBack) {
    TempDir dir;
    platform::Headless h;
    std::vector<std::string> before;
    // Queues a check of the open help screen and then the Esc that closes it. The topic is
    // captured by value because the parameter is gone by the time the check runs.
    auto helpAt = [&](const char* topic) {
        h.then([&h, topic] {
            EXPECT_EQ(h.text(1, 1, 5), " Help");
            bool found = false;
            for (int r = 2; r <= 24; ++r) found = found || h.row(r).find(topic) != std::string::npos;
            EXPECT_TRUE(found) << topic;
        });
        h.type("\x1b");
    };
    h.type("g");
    h.key(console::scan::F1);  // at the bet
    helpAt("PLAYING");
    h.type("\r");
    h.then([&] {
        // Filled while the script plays, before F1 is read, so the comparison queued further down
        // finds all 25 rows. Screen rows count from 1 and the vector from 0.
        for (int r = 1; r <= 25; ++r) before.push_back(h.row(r));
    });
    h.key(console::scan::F1);  // in the hold phase
    helpAt("BUCK");
    h.then([&] {
        for (int r = 1; r <= 25; ++r) EXPECT_EQ(h.row(r), before[static_cast<size_t>(r - 1)]) << r;
    });
    h.type("\x1b");
    h.type("q");
    EXPECT_EQ(run(h, kArgs), 0);
}
