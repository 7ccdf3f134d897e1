/*
 * Checks the money side of a hand: what ComputePayout pays, how coins and winnings move the stake,
 * and how amounts are printed. ComputePayout takes its input from the globals evaluation.handValue
 * and coinsPlayed and from the table rules, and leaves the result in payout. CreditPayout then
 * adds that to the stake, so it has to come after ComputePayout.
 */
#include "engine/payout.h"

#include <gtest/gtest.h>

#include "engine/evaluate.h"
#include "rules/money.h"
#include "rules/rules.h"

using namespace engine;
using rules::FormatMoney;
using rules::Money;

namespace {

struct PayoutTest : ::testing::Test {
    void SetUp() override {
        rules::resetRules();
        resetCards();
        // Applied after resetRules, which would otherwise undo it. Coin value and lowest paying
        // pair are set last, so the expected sums do not depend on what either call puts there.
        rules::ApplyGenerous();
        rules::tableRules.coinValue = 1.00;
        rules::tableRules.minPairRank = 12;
    }
    // Sets the hand value directly, without cards or the evaluator, so a payout can be tested for
    // any class and rank.
    Money payFor(int handValue, int coins) {
        evaluation.handValue = static_cast<int16_t>(handValue);
        coinsPlayed = static_cast<int16_t>(coins);
        payout = -1;  // must be overwritten
        ComputePayout();
        return payout;
    }
};

}  // namespace

TEST_F(PayoutTest, TheTableOfPayouts) {
    struct Case {
        int handValue, coins, minPair;
        double coinValue, expected;
        const char* what;
    };
    const Case cases[] = {
        {1213, 5, 12, 1.00, 14000.00, "natural royal, five coins: 800 x 5 + bonus"},
        {1213, 4, 12, 1.00, 3200.00, "natural royal, four coins: no bonus"},
        {1113, 5, 12, 1.00, 1000.00, "royal with the joker never has the bonus"},
        {212, 3, 12, 0.25, 0.75, "a pair of the minimum rank gives the bet back"},
        {211, 3, 12, 0.25, 0.00, "a pair below the minimum"},
        {303, 2, 13, 1.00, 4.00, "two pairs pay whatever the minimum pair"},
        {113, 5, 1, 1.00, 0.00, "high card never pays"},
        {201, 1, 1, 1.00, 1.00, "pair of Twos with minimum Two"},
        {1001, 5, 12, 0.50, 1000.00, "fives: 400 x 2.50"},
        {912, 1, 12, 2.00, 200.00, "straight flush: 100 x 2.00"},
    };
    for (const auto& c : cases) {
        // Both rules are set for each case, so no row inherits them from the row before.
        rules::tableRules.minPairRank = static_cast<uint8_t>(c.minPair);
        rules::tableRules.coinValue = c.coinValue;
        EXPECT_DOUBLE_EQ(payFor(c.handValue, c.coins), c.expected) << c.what;
    }
}

TEST_F(PayoutTest, APairOfTheMinimumRankLeavesTheStakeWhereItWas) {
    rules::tableRules.coinValue = 0.25;
    rules::tableRules.stake = 10.00;
    for (int i = 0; i < 3; ++i) TakeFromStake(rules::tableRules.coinValue);
    EXPECT_DOUBLE_EQ(rules::tableRules.stake, 9.25);
    payFor(212, 3);
    // Three coins took the stake from 10.00 to 9.25; the pair of Kings pays 1 x 3 x 0.25 = 0.75,
    // which brings it back.
    CreditPayout();
    EXPECT_DOUBLE_EQ(rules::tableRules.stake, 10.00);
}

TEST_F(PayoutTest, TheStakeMayGoBelowZeroAndKeepsItsSign) {
    rules::tableRules.stake = 1.00;
    rules::tableRules.coinValue = 0.75;
    TakeFromStake(0.75);
    TakeFromStake(0.75);
    TakeFromStake(-0.75);  // a coin taken back
    // The stake runs 1.00, 0.25, -0.50, then 0.25 after the coin comes back, and 1.50 less makes
    // -1.25.
    TakeFromStake(2 * 0.75);
    EXPECT_DOUBLE_EQ(rules::tableRules.stake, -1.25);
    EXPECT_EQ(FormatMoney(rules::tableRules.stake, 9), "    -1.25");
    auto record = rules::encodeRecord(rules::tableRules);
    rules::TableRules back;
    ASSERT_TRUE(rules::decodeRecord(record.data(), record.size(), back));
    EXPECT_DOUBLE_EQ(back.stake, -1.25);
}

TEST(FormatMoney, TwoDecimalsRightAligned) {
    struct Case {
        double amount;
        int width;
        const char* text;
    };
    // Halves of a cent round away from zero as the decimal is written, though 1.005 is stored
    // slightly below that as a double. An amount that rounds to zero loses its minus sign, and
    // 1e20 is more than a 64-bit count of cents could hold.
    const Case cases[] = {
        {500, 9, "   500.00"},
        {1.5, 6, "  1.50"},
        {0, 4, "0.00"},
        {-3.2, 7, "  -3.20"},
        {14000, 6, "14000.00"},  // longer than the width: not cut
        {1.005, 0, "1.01"},
        {2.675, 0, "2.68"},
        {-0.004, 5, " 0.00"},
        {-0.005, 0, "-0.01"},
        {0.125, 0, "0.13"},
        {123456789.99, 12, "123456789.99"},
        {0.00499999, 0, "0.00"},
        {-9999999.995, 0, "-10000000.00"},
        {9999999.985, 0, "9999999.99"},
        {1e20, 0, "100000000000000000000.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatMoney(c.amount, c.width), c.text) << c.amount;
}
