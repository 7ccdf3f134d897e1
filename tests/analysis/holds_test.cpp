// The 32 holds of a hand against a brute force that walks every five-card
// hand of the pack: each one is exactly one hold of the dealt hand (the dealt
// cards it contains) followed by one draw (its other cards, all unseen), so
// one pass counts every draw of every hold. The game's own payout prices each
// final hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/tables.h"
#include "engine/cards.h"
#include "engine/evaluate.h"
#include "engine/payout.h"
#include "rules/rules.h"

using namespace engine;

namespace {

Card cardOfNumber(int n) {
    return n == 52 ? Card{kJokerRank, kJokerSuit, 0}
                   : Card{static_cast<uint8_t>(n % 13 + 1), static_cast<uint8_t>(n / 13 + 3), 0};
}

// "AS KD JK": the cards, in order.
std::array<Card, 5> handOf(const std::string& text) {
    std::istringstream in(text);
    std::array<Card, 5> h{};
    std::string t;
    for (int p = 0; p < 5 && in >> t; ++p) {
        if (t == "JK") {
            h[p] = Card{kJokerRank, kJokerSuit, 0};
            continue;
        }
        h[p].rank = static_cast<uint8_t>(std::string("23456789TJQKA").find(t[0]) + 1);
        h[p].suit = static_cast<uint8_t>(std::string("HDCS").find(t[1]) + 3);
    }
    return h;
}

// Final hands by hold mask and by packed hand value (class << 4 | rank).
struct Reference {
    std::array<std::array<uint32_t, 256>, 32> byValue{};
};

Reference bruteForce(const std::array<Card, 5>& dealt) {
    unsigned bitOf[53] = {};
    for (int p = 0; p < 5; ++p) bitOf[cardIndex(dealt[p])] = 1u << p;
    const uint8_t* table = handTableData();
    Reference ref;
    uint32_t index = 0;  // the loops walk the hands in the order of the table
    for (int e = 4; e < 53; ++e)
        for (int d = 3; d < e; ++d)
            for (int c = 2; c < d; ++c)
                for (int b = 1; b < c; ++b) {
                    const unsigned upper = bitOf[e] | bitOf[d] | bitOf[c] | bitOf[b];
                    for (int a = 0; a < b; ++a) ++ref.byValue[upper | bitOf[a]][table[index++]];
                }
    return ref;
}

int popcount5(unsigned m) {
    int n = 0;
    for (int p = 0; p < 5; ++p) n += m >> p & 1;
    return n;
}

double choose48(int k) {
    double v = 1;
    for (int i = 0; i < k; ++i) v = v * (48 - i) / (i + 1);
    return v;
}

// What the game pays, in dollars, for a final hand under the rules in force.
double gamePays(int packed, int coins) {
    evaluation.handValue = static_cast<int16_t>((packed >> 4) * 100 + (packed & 15));
    coinsPlayed = static_cast<int16_t>(coins);
    payout = 0;
    if (evaluation.handValue >= 200 + rules::tableRules.minPairRank) ComputePayout();
    return payout;
}

// The outcome class the analysis should file a packed value under.
int expectedOutcome(int packed) {
    const int cls = packed >> 4, rank = packed & 15;
    if (cls == OnePair) return analysis::kPairOfTwos + rank - 1;
    if (cls >= TwoPairs) return analysis::kTwoPairs + (cls - TwoPairs);
    return analysis::kHighCard;
}

struct RuleSet {
    const char* name;
    rules::PayoffTable payoffs;
    int minPair;
    double bonus, coinValue;
    int coins;
};
const RuleSet kRuleSets[] = {
    {"Generous, five coins", {2, 3, 5, 8, 20, 35, 100, 400, 200, 800}, 12, 10000, 1.00, 5},
    {"Generous, four coins", {2, 3, 5, 8, 20, 35, 100, 400, 200, 800}, 12, 10000, 1.00, 4},
    {"Stingy, one quarter", {2, 3, 4, 5, 7, 15, 50, 200, 100, 400}, 12, 4700, 0.25, 1},
    {"odd table: negative pays, Twos pay", {-1, 0, 7, 3, 9, -20, 1000, 1, 5000, 2}, 1, 123.45, 0.05, 5},
};

void useRules(const RuleSet& rs) {
    rules::tableRules.payoffs = rs.payoffs;
    rules::tableRules.minPairRank = static_cast<uint8_t>(rs.minPair);
    rules::tableRules.jackpotBonus = rs.bonus;
    rules::tableRules.coinValue = rs.coinValue;
}

// Counts of the analysis against the reference, hold by hold; the EV of
// every hold against the game's own payout of each final hand; the best hold
// against the highest of those EVs.
void checkHand(const std::array<Card, 5>& dealt, const Reference& ref, const std::string& what) {
    std::array<analysis::OutcomeCounts, 32> counts;
    analysis::countHolds(dealt.data(), counts);
    for (unsigned m = 0; m < 32; ++m) {
        analysis::OutcomeCounts expected{};
        for (int v = 0; v < 256; ++v)
            if (ref.byValue[m][v]) expected[static_cast<size_t>(expectedOutcome(v))] += ref.byValue[m][v];
        ASSERT_EQ(counts[m], expected) << what << ", hold " << m;
    }
    for (const RuleSet& rs : kRuleSets) {
        useRules(rs);
        const analysis::Pays pays = analysis::paysOf(rules::tableRules, rs.coins);
        const analysis::Advice advice = analysis::adviseHand(dealt.data(), pays);
        double bestDollars = -1e300;
        for (unsigned m = 0; m < 32; ++m) {
            double dollars = 0;
            for (int v = 0; v < 256; ++v)
                if (ref.byValue[m][v]) dollars += ref.byValue[m][v] * gamePays(v, rs.coins);
            dollars /= choose48(5 - popcount5(m));
            bestDollars = std::max(bestDollars, dollars);
            const double bet = rs.coins * rs.coinValue;
            EXPECT_NEAR(advice.value[m].dollars, dollars, 1e-9 * std::max(1.0, std::fabs(dollars)))
                << what << ", " << rs.name << ", hold " << m;
            EXPECT_NEAR(advice.value[m].perCoin, dollars / bet, 1e-9 * std::max(1.0, std::fabs(dollars / bet)))
                << what << ", " << rs.name << ", hold " << m;
        }
        EXPECT_NEAR(advice.value[advice.best()].dollars, bestDollars, 1e-9 * std::max(1.0, std::fabs(bestDollars)))
            << what << ", " << rs.name;
    }
}

struct AnalysisHolds : ::testing::Test {
    void SetUp() override { rules::resetRules(); }
    void TearDown() override { rules::resetRules(); }
};

}  // namespace

TEST_F(AnalysisHolds, ChosenHandsAgreeWithEveryDraw) {
    const char* hands[] = {
        "AS KS QS JS TS",  // natural royal: stand pat, or break it?
        "KH QH JH TH JK",  // royal with the joker
        "AH KH QH JH 3C",  // four to the royal
        "JK 2C 7D 9S KH",  // joker and a high card
        "JK JH 5C 5D 5S",  // made hand with the joker
        "8H 8D 8C 8S JK",  // five of a kind
        "2H 5H 9H KH 3C",  // four-flush
        "9C TD JH QS 3C",  // open straight draw
        "5H 5D 8C 9S KC",  // hearts and diamonds interchangeable: tied holds
        "KC KD 4H 4S 9D",  // two pairs
        "2C 3D 4H 6S 8C",  // nothing
        "AC 2D 3H 4S JK",  // wheel with the joker
    };
    std::vector<Reference> refs(std::size(hands));
    std::vector<std::thread> pool;
    for (size_t i = 0; i < std::size(hands); ++i) pool.emplace_back([&, i] { refs[i] = bruteForce(handOf(hands[i])); });
    for (auto& t : pool) t.join();
    for (size_t i = 0; i < std::size(hands); ++i) checkHand(handOf(hands[i]), refs[i], hands[i]);
}

TEST_F(AnalysisHolds, RandomHandsAgreeWithEveryDrawOnEveryHold) {
    std::mt19937 rng(20261222);
    constexpr int kHands = 200;
    std::vector<std::array<Card, 5>> dealt(kHands);
    for (auto& h : dealt) {
        std::vector<int> pack(53);
        for (int i = 0; i < 53; ++i) pack[static_cast<size_t>(i)] = i;
        std::shuffle(pack.begin(), pack.end(), rng);
        for (int p = 0; p < 5; ++p) h[static_cast<size_t>(p)] = cardOfNumber(pack[static_cast<size_t>(p)]);
    }
    std::vector<Reference> refs(kHands);
    const unsigned threads = std::max(2u, std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            for (size_t i = t; i < kHands; i += threads) refs[i] = bruteForce(dealt[i]);
        });
    for (auto& t : pool) t.join();
    for (int i = 0; i < kHands; ++i) {
        std::array<analysis::OutcomeCounts, 32> counts;
        analysis::countHolds(dealt[static_cast<size_t>(i)].data(), counts);
        for (unsigned m = 0; m < 32; ++m) {
            analysis::OutcomeCounts expected{};
            for (int v = 0; v < 256; ++v)
                if (refs[static_cast<size_t>(i)].byValue[m][v])
                    expected[static_cast<size_t>(expectedOutcome(v))] += refs[static_cast<size_t>(i)].byValue[m][v];
            ASSERT_EQ(counts[m], expected) << "random hand " << i << ", hold " << m;
        }
    }
}

TEST_F(AnalysisHolds, TiesAreGroupedAndBrokenByFewerDrawsThenLeftmost) {
    // Nothing pays: all 32 holds tie, in tie-break order.
    analysis::Pays nothing;
    nothing.payoffs = {};
    nothing.minPairRank = 14;
    const auto dealt = handOf("5H 5D 8C 9S KC");
    const analysis::Advice flat = analysis::adviseHand(dealt.data(), nothing);
    EXPECT_EQ(flat.bestCount, 32);
    const unsigned expectedOrder[32] = {
        31,                                      // stand pat
        15, 23, 27, 29, 30,                      // draw one: places 1-4, 1-3+5, ...
        7,  11, 19, 13, 21, 25, 14, 22, 26, 28,  // draw two
        3,  5,  9,  17, 6,  10, 18, 12, 20, 24,  // draw three
        1,  2,  4,  8,  16,                      // draw four
        0,                                       // draw five
    };
    for (int i = 0; i < 32; ++i) EXPECT_EQ(flat.order[static_cast<size_t>(i)], expectedOrder[i]) << "position " << i;

    // Generous: the Five of hearts and of diamonds are interchangeable, so
    // holding either (with or without the Eight) is an exact tie, the left
    // card first; the pair is the one best hold.
    rules::ApplyGenerous();
    const analysis::Advice a = analysis::adviseHand(dealt.data(), analysis::paysOf(rules::tableRules, 5));
    EXPECT_EQ(a.best(), 3u);
    EXPECT_EQ(a.bestCount, 1);
    for (const auto& [left, right] : {std::pair{1u, 2u}, std::pair{5u, 6u}, std::pair{17u, 18u}}) {
        EXPECT_EQ(a.value[left].perCoin, a.value[right].perCoin);
        EXPECT_EQ(a.tieGroup[left], a.tieGroup[right]);
        EXPECT_EQ(a.position[left] + 1, a.position[right]) << left << " before " << right;
    }
    // Ranked best first, each group below the one before.
    for (int i = 1; i < 32; ++i) {
        const unsigned up = a.order[static_cast<size_t>(i - 1)], down = a.order[static_cast<size_t>(i)];
        EXPECT_LE(a.value[down].perCoin, a.value[up].perCoin + 1e-12);
        EXPECT_GE(a.tieGroup[down], a.tieGroup[up]);
    }
    EXPECT_EQ(a.costPerCoin(1), a.value[3].perCoin - a.value[1].perCoin);
    EXPECT_EQ(a.costPerCoin(3), 0.0);
    EXPECT_EQ(a.rankOf(3), 1);
    EXPECT_EQ(analysis::evOfHold(dealt.data(), 6, analysis::paysOf(rules::tableRules, 5)), a.value[6].perCoin);
}

TEST_F(AnalysisHolds, HandsThatAreNotFiveDistinctCardsAreRefused) {
    EXPECT_TRUE(analysis::isValidHand(handOf("AS KS QS JS JK").data()));
    EXPECT_FALSE(analysis::isValidHand(handOf("AS KS QS JS AS").data()));
    EXPECT_FALSE(analysis::isValidHand(handOf("JK KS QS JS JK").data()));
    auto blank = handOf("AS KS QS JS TS");
    blank[2] = Card{};
    EXPECT_FALSE(analysis::isValidHand(blank.data()));
}

TEST(AnalysisTables, TheSameWhateverTheNumberOfThreads) {
    analysis::detail::CompletionTables one, several;
    analysis::detail::buildTables(one, 1);
    analysis::detail::buildTables(several, 3);
    EXPECT_EQ(one.none, several.none);
    EXPECT_TRUE(one.one == several.one && one.two == several.two);
    EXPECT_TRUE(one.three == several.three && one.four == several.four);
    // Every hand of the pack, once: the empty set's row adds up to them all.
    uint64_t hands = 0;
    for (uint32_t n : one.none) hands += n;
    EXPECT_EQ(hands, kHandCount);
}
