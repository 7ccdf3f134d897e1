// The statistics of strategy chart lines: counted hand by hand, kept in the
// file and read back, refused when damaged, shown in the F5 box's rows.
#include <gtest/gtest.h>

#include <string>

#include "stats/stats.h"

namespace {

stats::HandResult judged(const char* line, bool miss, double cost) {
    stats::HandResult h;
    h.bet = 5;
    h.chartLine = stats::ChartLineKey{"intermediate", "joker", line};
    h.chartMiss = miss;
    h.chartCost = cost;
    return h;
}

}  // namespace

TEST(StatsChartLines, CountedKeptReadBackAndShown) {
    stats::Figures f;
    stats::addHand(f, judged("Jkr + pair", false, 0));
    stats::addHand(f, judged("Jkr + pair", true, 0.25));
    stats::addHand(f, judged("Jkr + one card: A, K", true, -0.5));
    stats::HandResult given = judged("Jkr + pair", true, 9);
    given.abandoned = true;  // given up before the draw: no line decided
    stats::addHand(f, given);
    const stats::LineTally& pair = f.byLine.at({"intermediate", "joker", "Jkr + pair"});
    EXPECT_EQ(pair.decided, 2u);
    EXPECT_EQ(pair.misses, 1u);
    EXPECT_EQ(pair.cost, 0.25);

    const std::string text = stats::encodeFile(f);
    EXPECT_NE(text.find("chart-line intermediate joker 1 1 -0.5 Jkr + one card: A, K\n"), std::string::npos) << text;
    stats::Figures back;
    std::string why;
    ASSERT_TRUE(stats::decodeFile(text, back, why)) << why;
    EXPECT_EQ(back, f);

    // A damaged line makes the file damaged.
    const std::string good = "chart-line intermediate joker 2 1 0.25 Jkr + pair\n";
    ASSERT_NE(text.find(good), std::string::npos);
    for (const std::string bad : {"chart-line intermediate joker 2 3 0.25 Jkr + pair\n",  // more misses than hands
                                  "chart-line easy joker 2 1 0.25 Jkr + pair\n",          // no such tier
                                  "chart-line intermediate joker 2 1 0.25\n",             // no name
                                  "chart-line intermediate joker 9 1 0.25 Jkr + pair\n",  // more than the hands
                                  "chart-line intermediate joker 1 1 -0.5 Jkr + one card: A, K\n"}) {  // twice
        std::string damaged = text;
        damaged.replace(damaged.find(good), good.size(), bad);
        stats::Figures ignored;
        EXPECT_FALSE(stats::decodeFile(damaged, ignored, why)) << bad;
    }

    const std::vector<std::string> rows = stats::chartLineRows(f, false);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].substr(0, 38), "By the intermediate chart, joker dealt");
    EXPECT_NE(rows[2].find("Jkr + pair"), std::string::npos);
    EXPECT_NE(rows[2].find(" 50.0%"), std::string::npos) << rows[2];
    const std::vector<std::string> tsv = stats::chartLineRows(f, true);
    ASSERT_EQ(tsv.size(), 3u);
    EXPECT_EQ(tsv[2], "chart_line\tintermediate\tjoker\t2\t1\t50.00\t0.25\tJkr + pair");
}
