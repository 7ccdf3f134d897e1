// The whole game's return under best play: the suit classes of deals against
// every deal of the pack, and the threaded sweep against a plain sum over the
// classes that plays each one through the per-hand analysis.
#include "analysis/paytable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <thread>
#include <vector>

#include "analysis/analysis.h"
#include "engine/cards.h"
#include "engine/evaluate.h"

using namespace analysis;

namespace {

// Numbers run in suit blocks of thirteen with the joker last. 27 gives rank 27 % 13 + 1 = 2 and
// suit 27 / 13 + 3 = 5.
engine::Card cardOfNumber(int n) {
    return n == 52 ? engine::Card{engine::kJokerRank, engine::kJokerSuit, 0}
                   : engine::Card{static_cast<uint8_t>(n % 13 + 1), static_cast<uint8_t>(n / 13 + 3), 0};
}

// Takes the array by value, so the sort leaves the caller's cards alone. It is needed because
// renaming suits can put the numbers out of order, while the table's hands are walked with their
// cards ascending.
uint32_t indexOfNumbers(std::array<int, 5> x) {
    std::sort(x.begin(), x.end());
    return engine::comboIndex(x.data());
}

// Suit s becomes perm[s]; the joker stays.
int renamed(int n, const std::array<int, 4>& perm) { return n == 52 ? 52 : perm[n / 13] * 13 + n % 13; }

// Multiplying before dividing keeps each division exact, since v is a whole binomial coefficient
// after every step: for k = 2 it goes 48, then 48 * 47 / 2 = 1128.
uint64_t choose48(int k) {
    uint64_t v = 1;
    for (int i = 0; i < k; ++i) v = v * (48 - i) / (i + 1);
    return v;
}

// The payoffs are deliberately uneven, with a 6 before a 4 and a negative entry, so agreement
// cannot rest on better hands paying more.
Pays customPays(int coins) {
    Pays p;
    p.payoffs = {1, 2, 6, 4, 10, -3, 60, 150, 90, 300};
    p.minPairRank = 10;  // Jacks or better
    p.jackpotBonus = 1111.0;
    p.coinValue = 0.5;
    p.coins = coins;
    return p;
}

}  // namespace

// Applies all 24 suit renamings to each class's deal and marks every distinct result. The class
// weight must equal the number of distinct results, and no deal may turn up under two classes.
TEST(AnalysisDeals, SuitClassesCoverEveryDealOnceWithTheirSizes) {
    const auto& classes = dealClasses();
    std::vector<uint8_t> seen(kDeals, 0);
    size_t natural = 0;
    std::array<int, 4> perm = {0, 1, 2, 3};
    for (const DealClass& d : classes) {
        // The cards of a class ascend, as checked below, so the joker (52) can only stand in the
        // last place.
        natural += d.card[4] != 52;
        std::vector<uint32_t> images;
        // next_permutation reaches all 24 orders only when it starts from the ascending one.
        std::sort(perm.begin(), perm.end());
        do {
            std::array<int, 5> x;
            for (int i = 0; i < 5; ++i) x[static_cast<size_t>(i)] = renamed(d.card[i], perm);
            images.push_back(indexOfNumbers(x));
        } while (std::next_permutation(perm.begin(), perm.end()));
        std::sort(images.begin(), images.end());
        // Different renamings can give the same deal: five cards of one suit have 24 renamings but
        // only 4 distinct images, so their weight must be 4.
        images.erase(std::unique(images.begin(), images.end()), images.end());
        ASSERT_EQ(images.size(), d.weight);
        // The post-increment yields the mark from before this visit, so a deal already claimed by
        // an earlier class fails here.
        for (uint32_t i : images) ASSERT_EQ(seen[i]++, 0) << "deal " << i << " in two classes";
        for (int i = 1; i < 5; ++i) ASSERT_LT(d.card[i - 1], d.card[i]);
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), static_cast<long>(kDeals));
    EXPECT_EQ(natural, 134459u);
}

// Equality under each swap, checked for every hand, carries over to any chain of swaps, so three
// images per hand stand for all 24 renamings.
TEST(AnalysisDeals, RenamingTheSuitsNeverChangesWhatAHandIs) {
    // The three swaps of neighbouring suits make every renaming.
    const std::array<int, 4> swaps[3] = {{1, 0, 2, 3}, {0, 2, 1, 3}, {0, 1, 3, 2}};
    const uint8_t* table = engine::handTableData();
    long differ = 0;
    // Advances once per hand in the innermost loop, so it is the table index only while the loops
    // keep this nesting, with the highest card outermost.
    uint32_t index = 0;
    for (int e = 4; e < 53; ++e)
        for (int d = 3; d < e; ++d)
            for (int c = 2; c < d; ++c)
                for (int b = 1; b < c; ++b)
                    for (int a = 0; a < b; ++a, ++index)
                        for (const auto& p : swaps) {
                            const std::array<int, 5> x = {renamed(a, p), renamed(b, p), renamed(c, p), renamed(d, p),
                                                          renamed(e, p)};
                            differ += table[indexOfNumbers(x)] != table[index];
                        }
    EXPECT_EQ(differ, 0);
}

TEST(AnalysisPayTable, SweepAgreesWithEachClassPlayedThroughTheHandAnalysis) {
    const std::vector<Pays> pays = {customPays(5), customPays(1)};
    const auto& classes = dealClasses();
    // The plain sum: every class's best hold from adviseHand, its counts
    // weighted by the class size and brought to the common denominator.
    std::vector<std::array<std::array<uint64_t, kOutcomes>, 2>> part(std::max(2u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    // Thread t takes every part.size()-th class from t on and adds only to part[t], so no lock is
    // needed; the parts are summed after the join.
    for (size_t t = 0; t < part.size(); ++t)
        pool.emplace_back([&, t] {
            for (size_t i = t; i < classes.size(); i += part.size()) {
                engine::Card five[5];
                for (int k = 0; k < 5; ++k) five[k] = cardOfNumber(classes[i].card[k]);
                std::array<OutcomeCounts, kHolds> counts;
                countHolds(five, counts);
                for (size_t p = 0; p < 2; ++p) {
                    Advice a;
                    // The counts depend on the cards alone, so one count serves both pay tables
                    // and only the ranking is redone.
                    a.counts = counts;
                    rankHolds(a, pays[p]);
                    const unsigned best = a.best();
                    // Holds that draw different numbers of cards have different numbers of draws.
                    // Scaling each draw by kDrawDenominator / C(48, drawn) makes any hold of a
                    // deal add up to kDrawDenominator; holding four cards, each of the 48 draws
                    // counts kDrawDenominator / 48 times. The quotient must be whole, or the
                    // integer division would lose weight.
                    const uint64_t scale = classes[i].weight * (kDrawDenominator / choose48(cardsDrawn(best)));
                    for (int o = 0; o < kOutcomes; ++o) part[t][p][static_cast<size_t>(o)] += scale * counts[best][o];
                }
            }
        });
    for (auto& th : pool) th.join();

    const auto swept = analyzeTables(pays, 3);
    const auto alone = analyzeTables(pays, 1);
    for (size_t p = 0; p < 2; ++p) {
        std::array<uint64_t, kOutcomes> expected{};
        for (const auto& q : part)
            for (int o = 0; o < kOutcomes; ++o) expected[static_cast<size_t>(o)] += q[p][static_cast<size_t>(o)];
        EXPECT_EQ(swept[p].weight, expected) << "coins " << pays[p].coins;
        EXPECT_EQ(alone[p].weight, swept[p].weight) << "one thread against three";

        // The figures from those weights, worked out here in long double.
        long double total = 0, mean = 0, square = 0;
        for (int o = 0; o < kOutcomes; ++o) total += expected[static_cast<size_t>(o)];
        // Class weights add up to kDeals and every deal contributes kDrawDenominator whichever
        // hold is best, so a lost or doubled class shows here.
        EXPECT_EQ(total, static_cast<long double>(kDeals) * kDrawDenominator);
        for (int o = 0; o < kOutcomes; ++o) {
            long double v = coinsPerCoin(pays[p], o);
            // The bonus is in dollars, so it is divided by the five-coin bet: 1111 / (5 * 0.5) =
            // 444.4 per coin played.
            if (o == kJackpot && pays[p].coins == 5) v += pays[p].jackpotBonus / (5 * pays[p].coinValue);
            mean += expected[static_cast<size_t>(o)] / total * v;
            square += expected[static_cast<size_t>(o)] / total * v * v;
        }
        EXPECT_NEAR(swept[p].returnPerCoin, static_cast<double>(mean), 1e-12);
        EXPECT_NEAR(swept[p].variance, static_cast<double>(square - mean * mean), 1e-9);
        double contributions = 0;
        for (double c : swept[p].contribution) contributions += c;
        EXPECT_NEAR(contributions, swept[p].returnPerCoin, 1e-12);
    }
    // The bonus only counts with five coins, and then best play may differ.
    EXPECT_GT(swept[0].returnPerCoin, swept[1].returnPerCoin);
}

// The values every strategy chart is built from: each hold of a spread of
// classes, with and without a bonus, as the per-hand analysis values it.
TEST(AnalysisClassHolds, EveryHoldOfAClassIsValuedAsTheHandAnalysisValuesIt) {
    Pays plain = customPays(4);
    Pays bonus = customPays(5);
    for (const Pays& pays : {plain, bonus}) {
        const ClassHolds all = valueClassHolds(pays, 3);
        const auto& classes = dealClasses();
        ASSERT_EQ(all.holds.size(), classes.size());
        for (size_t i = 0; i < classes.size(); i += 97) {
            std::array<engine::Card, 5> five;
            for (int j = 0; j < 5; ++j) five[static_cast<size_t>(j)] = cardOfNumber(classes[i].card[j]);
            const Advice a = adviseHand(five.data(), pays);
            for (unsigned m = 0; m < kHolds; ++m)
                ASSERT_NEAR(all.holds[i][m], a.value[m].perCoin, 1e-12) << "class " << i << " mask " << m;
        }
    }
}

// A batch of tables goes through the sweep side by side in vector lanes, and
// tables that play alike are swept once: every table's weights must be what
// it gets swept alone, on one thread, two, or every one there is.
TEST(AnalysisPayTable, ManyTablesInOneSweepAreEachAsAloneOnAnyNumberOfThreads) {
    std::vector<Pays> pays;
    for (int coins : {5, 1, 3}) pays.push_back(customPays(coins));  // 1 and 3 coins: one game
    Pays generous = customPays(5);
    generous.payoffs = {2, 3, 5, 8, 20, 35, 100, 400, 200, 800};
    generous.minPairRank = 12;
    generous.jackpotBonus = 10000;
    generous.coinValue = 1;
    pays.push_back(generous);
    Pays negative = generous;
    negative.payoffs = {-2, 3, -5, 8, 20, -35, 100, 400, 200, 800};
    pays.push_back(negative);
    Pays huge = generous;  // EVs so large that the tie margin is wide
    huge.payoffs = {1, 2, 3, 4, 5, 6, 7, 2147483647, 8, 2147483647};
    pays.push_back(huge);
    Pays nothing;  // every hold ties
    nothing.payoffs = {};
    nothing.minPairRank = 14;
    pays.push_back(nothing);

    std::vector<TableReturn> alone;
    for (const Pays& p : pays) alone.push_back(analyzeTables({p}, 1).front());
    const unsigned every = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned threads : {1u, 2u, every}) {
        const std::vector<TableReturn> together = analyzeTables(pays, threads);
        ASSERT_EQ(together.size(), pays.size());
        for (size_t i = 0; i < pays.size(); ++i) {
            EXPECT_EQ(together[i].weight, alone[i].weight) << "table " << i << ", " << threads << " threads";
            EXPECT_EQ(together[i].returnPerCoin, alone[i].returnPerCoin) << "table " << i;
            EXPECT_EQ(together[i].pays.coins, pays[i].coins);
        }
    }
    // The games differ where they should.
    EXPECT_NE(alone[0].weight, alone[1].weight);  // the bonus plays with five coins only
    EXPECT_EQ(alone[1].weight, alone[2].weight);

    // Every hold's value to the last bit, on one thread and on several.
    for (const Pays& p : {pays[0], huge}) {
        const ClassHolds one = valueClassHolds(p, 1), many = valueClassHolds(p, every);
        ASSERT_EQ(one.holds.size(), many.holds.size());
        EXPECT_TRUE(std::memcmp(one.holds.data(), many.holds.data(), one.holds.size() * sizeof one.holds[0]) == 0);
    }
}

// Tables that differ only in the jackpot bonus share a row of the sweep and
// are decided together: the first bonus in full, the others from it where
// no royal hold comes near the best. Each must still be what it is alone,
// in groups of one, two and four rows, with rows of unequal bonus counts.
TEST(AnalysisPayTable, BonusesOfOneRowAreEachAsAlone) {
    auto withBonus = [](Pays p, double dollars, int coins) {
        p.jackpotBonus = dollars;
        p.coins = coins;
        return p;
    };
    Pays generous = customPays(5);
    generous.payoffs = {2, 3, 5, 8, 20, 35, 100, 400, 200, 800};
    generous.minPairRank = 12;
    const Pays plain = customPays(5);
    Pays third = plain;
    third.payoffs[4] = 9;
    const std::vector<std::vector<Pays>> batches = {
        // two rows, three bonuses and one; a bonus so large that the royal
        // holds often win
        {withBonus(plain, 1111, 5), withBonus(generous, 4700, 5), withBonus(plain, 0, 2), withBonus(plain, 1e7, 5)},
        // three rows: the fourth lane repeats the first
        {withBonus(generous, 0, 1), withBonus(plain, 250, 5), withBonus(generous, 1e6, 5), withBonus(plain, 0, 1),
         withBonus(third, 10, 5)},
    };
    const unsigned every = std::max(2u, std::thread::hardware_concurrency());
    for (size_t b = 0; b < batches.size(); ++b) {
        const std::vector<Pays>& pays = batches[b];
        std::vector<TableReturn> alone;
        for (const Pays& p : pays) alone.push_back(analyzeTables({p}, 1).front());
        for (unsigned threads : {1u, every}) {
            const std::vector<TableReturn> together = analyzeTables(pays, threads);
            for (size_t i = 0; i < pays.size(); ++i)
                EXPECT_EQ(together[i].weight, alone[i].weight) << "batch " << b << " table " << i << ", " << threads;
        }
        if (b == 0) {
            // The bonuses play differently, or the test would show nothing.
            EXPECT_NE(alone[0].weight, alone[2].weight);
            EXPECT_NE(alone[0].weight, alone[3].weight);
        }
    }
}
