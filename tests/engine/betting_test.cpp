/*
 * Runs countUpFigures over a table of start, target and step amounts and compares how many figures
 * come back, and each figure, with the arithmetic series from the start.
 */
#include "engine/betting.h"

#include <gtest/gtest.h>

#include <vector>

#include "rules/money.h"

using engine::countUpFigures;
using rules::Money;

TEST(CountUp, OneBetAStepAtMost21AndNeverPastTheStake) {
    struct Case {
        const char* what;
        Money from, to, step;
        int figures;  // each one bet more than the one before
    };
    const std::vector<Case> cases = {
        {"two pairs of three coins: two steps", 100, 106, 3, 2},
        {"35 bets: 21 steps, the final figure is left to the caller", 100, 135, 1, 21},
        {"dimes whose sum binary fractions miss still reach the stake", 0, 0.30, 0.10, 3},
        {"a step that would pass the stake is not shown", 10, 10.25, 0.50, 0},
        {"a paying pair: one step", 99.75, 100.50, 0.75, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Money> figures = countUpFigures(c.from, c.to, c.step);
        ASSERT_EQ(static_cast<int>(figures.size()), c.figures);
        // The start itself is not among the figures: 100 to 106 by 3 gives 103 and 106, so figure
        // k is from + (k + 1) * step.
        for (size_t k = 0; k < figures.size(); ++k)
            EXPECT_NEAR(figures[k], c.from + static_cast<double>(k + 1) * c.step, 1e-9);
    }
}
