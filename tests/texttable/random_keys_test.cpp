// A long seeded stream of random keys through the whole program: menu, table,
// help and back. Nothing may crash, and the money must add up at every key.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <string>

#include "console/screen.h"
#include "engine/evaluate.h"
#include "engine/payout.h"
#include "platform/cp437.h"
#include "rules/rules.h"
#include "tests/support/harness.h"
#include "tests/support/scan_codes.h"
#include "tests/texttable/table_fixture.h"
#include "texttable/layout.h"

using testing_support::cents;
using testing_support::expectedPayout;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kKeys = 20000;  // a few seconds under the sanitizers
#else
constexpr int kKeys = 40000;
#endif

std::string centred(const char* cp437) {
    const std::string text = platform::cp437ToUtf8(cp437);
    const size_t len = std::string(cp437).size();
    std::string row(static_cast<size_t>((80 - len) / 2), ' ');
    row += text;
    row += std::string(80 - (80 - len) / 2 - len, ' ');
    return row;
}

enum class Phase { Menu, Bet, Hold, Other };

}  // namespace

TEST(RandomKeys, NeverCrashAndTheMoneyAddsUpAtEveryKey) {
    testing_support::TempDir dir;
    {
        // Quarters, so that a lost or doubled cent would show.
        rules::TableRules r;
        r.payoffs = {2, 3, 5, 8, 20, 35, 100, 400, 200, 800};
        r.jackpotBonus = 10000;
        r.coinValue = 0.25;
        r.stake = 100;
        r.delayFactor = 3;
        r.minPairRank = 12;
        testing_support::writeRulesFile(r);
    }
    platform::Headless h;
    h.patienceMs = 1000000;
    const std::string betRow = centred(texttable::kBetStatus);
    const std::string holdRow = centred(texttable::kHoldStatus);

    // The ledger: what the stake must be with nothing bet, and what was seen at
    // the last key read in a known phase.
    double settled = 100;
    Phase lastPhase = Phase::Menu;
    int lastCoins = 0;
    int hands = 0, paidHands = 0, checks = 0;
    auto phaseNow = [&] {
        const std::string bottom = h.row(25);
        // A box over the table (F3, F4 or F5 while betting) may hide its money row.
        const bool tableInView = h.row(24).find("Stake $") != std::string::npos;
        if (bottom == betRow) return tableInView ? Phase::Bet : Phase::Other;
        if (bottom == holdRow && h.text(11, 25, 8) == "Esc=Exit") return tableInView ? Phase::Hold : Phase::Other;
        if (h.text(23, 14, 26) == "Get on with the Poker Game") return Phase::Menu;
        return Phase::Other;  // help, tester and whatever they show
    };
    // A drill (F8) or a hand dealt again from the history (F7) plays practice
    // hands, which take and pay nothing: the key line says so, and the ledger
    // starts again from what the table holds once it is back to real play.
    bool practised = false;
    auto check = [&] {
        const Phase now = phaseNow();
        if (now == Phase::Other) {  // those screens leave the money alone
            practised = practised || h.row(25).find("Drill") != std::string::npos ||
                        h.row(25).find("Practice") != std::string::npos;
            return;
        }
        const double coin = rules::tableRules.coinValue;
        if (practised) {
            practised = false;
            settled = rules::tableRules.stake + (now == Phase::Menu ? 0 : engine::coinsPlayed) * coin;
            lastPhase = now;
            lastCoins = now == Phase::Menu ? 0 : engine::coinsPlayed;
            return;
        }
        if (lastPhase == Phase::Hold && now != Phase::Hold) {
            // The hand ended: drawn and perhaps paid, or abandoned with Esc.
            settled -= lastCoins * coin;
            ++hands;
            if (now == Phase::Bet && engine::evaluation.winner) {
                settled += expectedPayout(engine::evaluation.handValue, lastCoins);
                ++paidHands;
            }
        }
        const int coins = now == Phase::Menu ? 0 : engine::coinsPlayed;
        ASSERT_EQ(cents(rules::tableRules.stake), cents(settled - coins * coin)) << "after " << checks << " keys";
        if (now != Phase::Menu) {
            // What the table shows agrees with what it holds.
            ASSERT_EQ(h.text(texttable::layout.stakePos.col, 24, 9), rules::FormatMoney(rules::tableRules.stake, 9));
            ASSERT_EQ(h.text(texttable::layout.coinCountPos.col, 24, 1), std::to_string(engine::coinsPlayed));
        }
        lastPhase = now;
        lastCoins = coins;
        ++checks;
    };

    std::mt19937 rng(4242);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Every key but the menu's other letters and the bar's moves (those open
    // screens that change the rules, or quit).
    std::string plain;
    for (int c = 1; c < 256; ++c) {
        const char u = static_cast<char>(console::upperKey(static_cast<uint8_t>(c)));
        if (std::string("SUARQ").find(u) != std::string::npos) continue;
        if (c == 5 || c == 24 || c == 18 || c == 3 || c == 23 || c == 26) continue;
        plain += static_cast<char>(c);
    }
    const std::string common = "g\r\r\r  hdHDt+++-12345iI\x1b";
    namespace scan = testing_support::scan;
    // Not F6: it works out the strategy charts, a second for each rule set,
    // and has tests of its own.
    const uint8_t scans[] = {scan::F1,  scan::F2,        scan::F3,   scan::F4,   scan::F5,    scan::F7,
                             scan::F8,  scan::F9,        scan::F10,  scan::Left, scan::Right, scan::Ins,
                             scan::Del, scan::shiftF(1), scan::AltX, 171 /* no key */};
    for (int k = 0; k < kKeys; ++k) {
        h.then(check);
        const int kind = pick(10);
        if (kind < 6) {
            h.type(std::string(1, common[static_cast<size_t>(pick(static_cast<int>(common.size())))]));
        } else if (kind < 9) {
            h.type(std::string(1, plain[static_cast<size_t>(pick(static_cast<int>(plain.size())))]));
        } else {
            h.key(scans[pick(static_cast<int>(sizeof scans))]);
        }
    }
    h.then(check);
    // Printing from the help goes to a file of the test, never to a spooler.
    const int rc = testing_support::run(h, {"--seed=77", "-T", "--printer=" + dir.file("LPT1.TXT").string()});
    EXPECT_EQ(rc, 143);  // the script ran out, as a SIGTERM would end it
    EXPECT_TRUE(h.scriptDone());
    EXPECT_GT(hands, kKeys / 100);
    EXPECT_GT(paidHands, 0);
    EXPECT_GT(checks, kKeys / 2);
}
