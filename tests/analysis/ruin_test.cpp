// The chance of losing a bankroll: the dynamic programme and the root of the
// generating function against simulated sessions (a fixed seed; the stated
// tolerance is five standard errors of the simulated share) and, where one
// exists, against a closed form.
#include "analysis/ruin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "analysis/paytable.h"
#include "rules/rules.h"

using namespace analysis;

namespace {

// Share of `sessions` simulated sessions from `bets` that fall below one bet
// within `hands` hands (or, with hands < 0, before reaching `safe` bets).
double simulatedRuin(const std::vector<HandResult>& results, int64_t bets, int64_t hands, int64_t safe, int sessions,
                     uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::vector<double> cumulative;
    double sum = 0;
    for (const HandResult& r : results) cumulative.push_back(sum += r.probability);
    std::uniform_real_distribution<double> u(0.0, sum);
    int lost = 0;
    for (int s = 0; s < sessions; ++s) {
        int64_t b = bets;
        for (int64_t n = 0; hands < 0 ? b < safe : n < hands; ++n) {
            const double x = u(rng);
            size_t i = 0;
            while (i + 1 < cumulative.size() && cumulative[i] <= x) ++i;
            b += results[i].bets;
            if (b < 1) {
                ++lost;
                break;
            }
        }
    }
    return static_cast<double>(lost) / sessions;
}

double tolerance(double p, int sessions) { return 5 * std::sqrt(std::max(p * (1 - p), 1e-4) / sessions); }

}  // namespace

TEST(AnalysisRuin, EverAgreesWithTheClosedFormAndASimulation) {
    // Lose one bet at 0.6, win two at 0.4: 0.6/r + 0.4 r^2 = 1 has the root
    // r = (sqrt(1.12) - 0.4) / 0.8, and the chance from b bets is r^b.
    const std::vector<HandResult> walk = {{-1, 0.6}, {2, 0.4}};
    const EverRuin e = everRuin(walk);
    const double r = (std::sqrt(1.12) - 0.4) / 0.8;
    EXPECT_TRUE(e.exact);
    for (int b : {1, 5, 40}) EXPECT_NEAR(e.chance(b) / std::pow(r, b), 1.0, 1e-12) << b;
    const double simulated = simulatedRuin(walk, 5, -1, 160, 20000, 11);  // r^160 < 1e-13
    EXPECT_NEAR(e.chance(5), simulated, tolerance(simulated, 20000));

    // A game that does not favour the player takes every bankroll in the end.
    EXPECT_EQ(everRuin({{-1, 0.5}, {1, 0.5}}).chance(1000), 1.0);
    EXPECT_FALSE(everRuin({{-3, 0.1}, {1, 0.9}}).exact);
}

TEST(AnalysisRuin, WithinHandsAgreesWithSimulatedSessionsAtTheTable) {
    rules::ApplyGenerous();
    const TableReturn table = analyzeTable(paysOf(rules::tableRules, 5));
    const std::vector<HandResult> results = handResults(table);
    double total = 0, mean = 0;
    for (const HandResult& r : results) {
        total += r.probability;
        mean += r.probability * static_cast<double>(r.bets);
    }
    EXPECT_NEAR(total, 1.0, 1e-12);
    EXPECT_NEAR(mean, table.returnPerCoin - 1, 1e-12);  // the bonus is 2000 whole bets here

    const int64_t hands = 400;
    const int64_t most = mostLostIn(results, hands);
    EXPECT_EQ(most, hands);
    const std::vector<double> within = ruinWithin(results, hands, most, 1);
    EXPECT_EQ(ruinWithin(results, hands, most, 3), within) << "the same with more threads";
    for (int64_t bets : {10, 40, 120}) {
        const double simulated = simulatedRuin(results, bets, hands, 0, 20000, 100 + static_cast<uint64_t>(bets));
        EXPECT_NEAR(within[static_cast<size_t>(bets)], simulated, tolerance(simulated, 20000)) << bets << " bets";
    }
    // 400 losing hands in a row lose 400 bets, never one more.
    EXPECT_GT(within[static_cast<size_t>(most)], 0.0);
    EXPECT_EQ(ruinWithin(results, hands, most + 1, 1)[static_cast<size_t>(most + 1)], 0.0);

    // The bankroll for a chance: the first whose chance is at most it.
    for (double chance : {0.01, 0.05, 0.10}) {
        const int64_t b = bankrollFor(within, chance);
        ASSERT_GT(b, 0);
        EXPECT_LE(within[static_cast<size_t>(b)], chance);
        EXPECT_GT(within[static_cast<size_t>(b - 1)], chance);
    }
}
