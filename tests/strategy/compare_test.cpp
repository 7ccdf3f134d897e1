// Two charts compared: what changed, and what each change is worth.
#include "strategy/compare.h"

#include <gtest/gtest.h>

using namespace strategy;

namespace {

Line lineOf(Family f, bool joker, int high = -1) {
    Pattern p;
    p.family = f;
    p.joker = joker;
    p.high = static_cast<int8_t>(high);
    return Line{{p}, patternName(p), {}};
}

}  // namespace

// Under one set of rules a chart that lists two lines the other way round
// differs by one move, worth what the second chart returns more; a chart
// compared with itself has no change.
TEST(StrategyCompare, AMoveIsWorthTheDifferenceItMakes) {
    analysis::Pays pays;
    pays.payoffs = {1, 2, 3, 5, 7, 20, 50, 200, 100, 800};
    std::array<Section, 2> first, second;
    first[0].lines = {lineOf(Family::pair, false, 0), lineOf(Family::single, false, 1), lineOf(Family::nothing, false)};
    second[0].lines = {lineOf(Family::single, false, 1), lineOf(Family::pair, false, 0),
                       lineOf(Family::nothing, false)};
    for (std::array<Section, 2>* s : {&first, &second})
        (*s)[1].lines = {lineOf(Family::pair, true), lineOf(Family::nothing, true)};
    const Chart a = chartOf(pays, Tier::beginner, first);
    const Chart b = chartOf(pays, Tier::beginner, second);
    const Comparison c = compareCharts(a, b);
    EXPECT_NEAR(c.fromUnderTo, a.chartReturn, 1e-15);
    ASSERT_EQ(c.changes.size(), 1u);
    EXPECT_EQ(c.changes[0].kind, Change::Kind::moved);
    EXPECT_EQ(c.changes[0].section, 0);
    EXPECT_NEAR(c.changes[0].effect, b.chartReturn - a.chartReturn, 1e-15);
    // Low pairs below a high card lose: the move is worth less than nothing.
    EXPECT_LT(c.changes[0].effect, 0);
    const Comparison same = compareCharts(a, a);
    EXPECT_TRUE(same.changes.empty());
}
