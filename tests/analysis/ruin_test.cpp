// The chance of losing a bankroll: the series against the hand-by-hand walk
// on a table of games (below, at and above an even game, huge wins, the
// tables of the game), the walk against a plain dynamic programme written
// here where hands can lose more than their bet, both against simulated
// sessions and, where one exists, a closed form.
#include "analysis/ruin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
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

// Every bankroll up to `top` after `hands` hands, one array a hand: the
// chance of being lost from each.
std::vector<double> plainWalk(const std::vector<HandResult>& results, int64_t hands, int64_t top) {
    int64_t up = 0, down = 0;
    for (const HandResult& r : results) {
        up = std::max(up, r.bets);
        down = std::max(down, -r.bets);
    }
    const int64_t size = top + hands * up + 1;
    std::vector<double> chance(static_cast<size_t>(size + 1), 0.0), next(chance.size());
    for (int64_t h = 0; h < hands; ++h) {
        for (int64_t b = 1; b <= size; ++b) {
            double sum = 0;
            for (const HandResult& r : results) {
                const int64_t to = b + r.bets;
                sum += r.probability * (to <= 0 ? 1.0 : to > size ? 0.0 : chance[static_cast<size_t>(to)]);
            }
            next[static_cast<size_t>(b)] = sum;
        }
        std::swap(chance, next);
    }
    chance.resize(static_cast<size_t>(top + 1));
    chance[0] = 1;
    return chance;
}

Pays paysWith(rules::PayoffTable payoffs, double bonus, int coins) {
    Pays p;
    p.payoffs = payoffs;
    p.minPairRank = 12;
    p.jackpotBonus = bonus;
    p.coinValue = 1;
    p.coins = coins;
    return p;
}

std::vector<HandResult> tableResults(const Pays& pays) { return handResults(analyzeTable(pays, 2)); }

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

    // A game that does not favour the player takes every bankroll in the end,
    // certainly, even where a hand can lose more than its bet.
    EXPECT_EQ(everRuin({{-1, 0.5}, {1, 0.5}}).chance(1000), 1.0);
    EXPECT_TRUE(everRuin({{-3, 0.5}, {1, 0.5}}).exact);
    EXPECT_FALSE(everRuin({{-3, 0.1}, {1, 0.9}}).exact);
}

// The series where no hand loses more than its bet, the walk everywhere:
// they must agree on every bankroll, the smallest chances included.
TEST(AnalysisRuin, TheSeriesAgreesWithTheWalkOnATableOfGames) {
    rules::ApplyGenerous();
    const rules::PayoffTable generous = rules::tableRules.payoffs;
    struct Case {
        std::string what;
        std::vector<HandResult> results;
    };
    const std::vector<Case> cases = {
        {"lose one or win two, above even", {{-1, 0.6}, {2, 0.4}}},
        {"an even coin", {{-1, 0.5}, {1, 0.5}}},
        {"below even, with pushes", {{-1, 0.55}, {0, 0.2}, {1, 0.25}}},
        {"a rare huge win", {{-1, 0.9}, {0, 0.0995}, {5000, 0.0005}}},
        {"nothing ever lost", {{0, 0.5}, {3, 0.5}}},
        {"the generous table, five coins (above 100 %)", tableResults(paysWith(generous, 4000, 5))},
        {"the generous table, one coin", tableResults(paysWith(generous, 4000, 1))},
        {"a stingy table", tableResults(paysWith({1, 2, 3, 4, 6, 20, 40, 100, 200, 500}, 0, 5))},
    };
    for (const Case& c : cases) {
        for (int64_t hands : {1, 2, 7, 65, 700}) {
            const RuinWithin series = ruinWithin(c.results, hands, RuinMethod::series);
            const RuinWithin walk = ruinWithin(c.results, hands, RuinMethod::walk);
            ASSERT_FALSE(series.refused || walk.refused);
            int64_t most = 0;
            for (const HandResult& r : c.results) most = std::max(most, -r.bets);
            for (int64_t b = 0; b <= most * hands + 2; ++b) {
                const double w = walk.curve.at(b), s = series.curve.at(b);
                ASSERT_NEAR(s, w, 1e-12 + 1e-9 * w) << c.what << ", " << hands << " hands, " << b << " bets";
            }
            EXPECT_EQ(series.curve.at(most * hands + 1), 0.0) << c.what << ": more than the hands can lose";
        }
    }
}

// Hands that lose more than their bet: the walk against a plain programme
// over every bankroll, and the case of a payoff so low that one hand takes
// any bankroll below it, against its closed form.
TEST(AnalysisRuin, WhereAHandLosesMoreTheWalkAgreesWithEveryBankrollFollowed) {
    const std::vector<std::vector<HandResult>> games = {
        {{-3, 0.1}, {-1, 0.5}, {2, 0.4}},
        {{-2, 0.3}, {0, 0.3}, {1, 0.4}},
        tableResults(paysWith({-2, 3, 4, 5, 8, 25, 50, 250, 400, 800}, 0, 5)),
    };
    for (size_t g = 0; g < games.size(); ++g) {
        for (int64_t hands : {1, 5, 40}) {
            const RuinWithin walk = ruinWithin(games[g], hands);
            ASSERT_FALSE(walk.refused);
            const std::vector<double> plain = plainWalk(games[g], hands, 4 * hands + 2);
            for (int64_t b = 0; b < static_cast<int64_t>(plain.size()); ++b)
                ASSERT_NEAR(walk.curve.at(b), plain[static_cast<size_t>(b)], 1e-13)
                    << "game " << g << ", " << hands << " hands, " << b << " bets";
        }
    }

    // Two pairs pay -100,000,000 a coin: one of them in ten hands takes any
    // bankroll below 100,000,001 bets less what the other hands may win, two
    // any below twice that.
    const Pays pays = paysWith({-100000000, 3, 5, 8, 20, 35, 100, 400, 200, 800}, 4000, 5);
    const TableReturn table = analyzeTable(pays, 2);
    const std::vector<HandResult> results = handResults(table);
    const double twoPairs = table.probability[kTwoPairs];
    const RuinWithin walk = ruinWithin(results, 10);
    ASSERT_FALSE(walk.refused);
    const double none = std::pow(1 - twoPairs, 10), one = 10 * twoPairs * std::pow(1 - twoPairs, 9);
    for (int64_t b : {int64_t{100}, int64_t{1999998}, int64_t{2000001}, int64_t{99900000}})
        EXPECT_NEAR(walk.curve.at(b), 1 - none, 1e-15) << b << " bets";
    EXPECT_NEAR(walk.curve.at(100000100), 1 - none - one, 1e-15);
    EXPECT_EQ(walk.curve.at(1000000020), 0.0);
}

TEST(AnalysisRuin, AQuestionTooBigForTheWalkIsRefusedWithTheHandsThatFit) {
    const std::vector<HandResult> game = {{-2, 0.5}, {1, 0.5}};
    const RuinLimits small{.runs = 500, .work = 1000000};
    const RuinWithin refused = ruinWithin(game, 100000, RuinMethod::automatic, {}, small);
    EXPECT_TRUE(refused.refused);
    ASSERT_GT(refused.mostHands, 10);
    EXPECT_FALSE(ruinWithin(game, refused.mostHands, RuinMethod::automatic, {}, small).refused);
    // Refused at once where the work grows far past the limit, not after it.
    int64_t sinceRefused = 0;
    const RuinWithin early = ruinWithin(
        game, 100000, RuinMethod::automatic, [&](double share) { sinceRefused = static_cast<int64_t>(share * 100000); },
        RuinLimits{.runs = 1 << 20, .work = 200000000});
    EXPECT_TRUE(early.refused);
    EXPECT_LT(sinceRefused, 2000);
    EXPECT_GT(early.mostHands, 1000);
    // The series does not apply there.
    EXPECT_TRUE(ruinWithin(game, 100, RuinMethod::series).refused);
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
    const RuinCurve curve = ruinWithin(results, hands).curve;
    for (int64_t bets : {10, 40, 120}) {
        const double simulated = simulatedRuin(results, bets, hands, 0, 20000, 100 + static_cast<uint64_t>(bets));
        EXPECT_NEAR(curve.at(bets), simulated, tolerance(simulated, 20000)) << bets << " bets";
    }
    // 400 losing hands in a row lose 400 bets, never one more.
    EXPECT_GT(curve.at(hands), 0.0);
    EXPECT_EQ(curve.at(hands + 1), 0.0);

    // The bankroll for a chance: the first whose chance is at most it, even
    // where that is more than the hands can lose.
    for (double chance : {0.01, 0.05, 0.10}) {
        const int64_t b = curve.bankrollFor(chance);
        ASSERT_GT(b, 0);
        EXPECT_LE(curve.at(b), chance);
        EXPECT_GT(curve.at(b - 1), chance);
    }
    const RuinCurve one = ruinWithin(results, 1).curve;
    EXPECT_EQ(one.bankrollFor(0.01), 2);
}
