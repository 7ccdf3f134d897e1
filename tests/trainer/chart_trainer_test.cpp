// The trainer judging by a strategy chart, in a seeded session on both tables
// (and F6 opening the chart there): every other hand played as the chart
// says, the others not; the box comes up exactly where the hold is not the
// chart's, and the statistics count each line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "console/screen.h"
#include "engine/cards.h"
#include "rules/rules.h"
#include "stats/stats.h"
#include "strategy/chart.h"
#include "tests/stats/stats_box.h"
#include "tests/support/harness.h"
#include "trainer/trainer.h"

using testing_support::handNow;
using testing_support::run;
using testing_support::TempDir;

namespace {

rules::TableRules chartRules(bool graphics) {
    rules::TableRules r;
    r.graphicsOn = graphics ? 1 : 0;
    r.payoffs = {1, 2, 3, 5, 7, 20, 50, 200, 100, 800};
    r.jackpotBonus = 0;
    r.coinValue = 1;
    r.delayFactor = 0;
    r.minPairRank = 12;
    r.trainerOn = 1;
    r.trainerJudges = rules::kJudgeByIntermediateChart;
    return r;
}

// The keys that leave exactly `mask` held, the buck starting on card 1.
std::string holdKeys(unsigned mask) {
    std::string keys;
    for (int p = 0; p < 5; ++p) keys += (mask >> p & 1) ? "H" : "D";
    return keys;
}

}  // namespace

TEST(TrainerByChart, TheBoxComesUpExactlyWhereTheHoldIsNotTheChartsOnBothTables) {
    constexpr int kHands = 12;
    for (const bool graphics : {false, true}) {
        SCOPED_TRACE(graphics ? "graphics table" : "text table");
        TempDir dir;
        const rules::TableRules rulesInFile = chartRules(graphics);
        testing_support::writeRulesFile(rulesInFile);
        const analysis::Pays pays = analysis::paysOf(rulesInFile, 5);
        const auto chart = strategy::chartFor(pays, strategy::Tier::intermediate);
        platform::Headless h;
        int hand = 0, boxes = 0, misses = 0;
        uint64_t countedBefore = 0;
        bool boxExpected = false;
        // F6 while betting shows the chart for these rules, at the tier the
        // trainer judges by; Esc comes back to the table.
        h.type("g");
        h.key(console::scan::F6);
        h.then([&] {
            EXPECT_FALSE(h.inGraphics());
            EXPECT_EQ(h.text(1, 1, 15), " Strategy chart");
            EXPECT_EQ(h.text(1, 2, 29), "Strategy chart, intermediate ");
        });
        h.type("\x1b");
        h.then([&] { EXPECT_EQ(h.inGraphics(), graphics); });
        h.type("5\r");  // five coins, dealt
        // Each hand: the chart's hold, or on every other hand another one.
        std::function<void()> atHold = [&] {
            const std::array<engine::Card, 5> dealt = handNow();
            const strategy::Play play = strategy::playOf(*chart, dealt.data());
            const analysis::Advice advice = analysis::adviseHand(dealt.data(), pays);
            unsigned mask = play.hold;
            if (hand % 2 == 1) mask = play.hold == 31 ? 0 : 31;
            boxExpected = std::fabs(advice.value[mask].perCoin - advice.value[play.hold].perCoin) > 1e-12;
            misses += boxExpected;
            countedBefore = stats::session.hands;
            h.type(holdKeys(mask) + "\r");
            h.then([&, play] {
                // The box waits before the draw; without one the hand is in.
                const bool waiting = stats::session.hands == countedBefore;
                EXPECT_EQ(waiting, boxExpected) << "hand " << hand;
                if (waiting) {
                    ++boxes;
                    EXPECT_TRUE(trainer::state.judged.byChart);
                    EXPECT_EQ(trainer::state.judged.chartLine, play.line);
                    if (!graphics) {
                        std::string screen;
                        for (int r = 1; r <= 25; ++r) screen += h.row(r);
                        EXPECT_NE(screen.find("The intermediate chart, line " + std::to_string(play.line + 1)),
                                  std::string::npos)
                            << screen;
                    }
                    h.type("\r");  // draw with the hold anyway
                }
                ++hand;
                if (hand < kHands) {
                    h.type("\r");  // the same bet again, dealt
                    h.then(atHold);
                } else {
                    h.type("\x1b\x1bq");
                }
            });
        };
        h.then(atHold);
        std::vector<std::string> args = {"--seed=11", "-N"};
        if (!graphics) args.push_back("-T");
        EXPECT_EQ(run(h, args), 0);
        EXPECT_EQ(hand, kHands);
        EXPECT_EQ(boxes, misses);
        EXPECT_GT(misses, 0);
        // Every hand counted on the line that decided it, and its misses.
        uint64_t decided = 0, missed = 0;
        for (const auto& [line, t] : stats::session.byLine) {
            EXPECT_EQ(line.tier, "intermediate");
            decided += t.decided;
            missed += t.misses;
        }
        EXPECT_EQ(decided, static_cast<uint64_t>(kHands));
        EXPECT_EQ(missed, static_cast<uint64_t>(misses));
    }
}

// F6 on the adjust screen: the chart for the rules as they stand, the line
// being edited taken first; Esc comes back to the screen as it was.
TEST(TrainerByChart, TheAdjustScreensChartIsForTheRulesAsTheyStand) {
    TempDir dir;
    testing_support::writeRulesFile(chartRules(false));
    platform::Headless h;
    std::string before;
    h.type("a");
    h.key(console::scan::End);  // the lowest paying pair
    h.type("J");
    h.then([&] { before = h.row(24); });
    h.key(console::scan::F6);
    h.then([&] {
        EXPECT_EQ(h.text(1, 1, 15), " Strategy chart");
        EXPECT_EQ(h.text(1, 2, 29), "Strategy chart, intermediate ");
        EXPECT_NE(h.row(3).find("Jacks or better; 5 coins"), std::string::npos) << h.row(3);
    });
    h.type("\x1b");
    h.then([&] { EXPECT_EQ(h.row(24), before); });
    h.type("\x1bq");
    EXPECT_EQ(run(h, {"--seed=11", "-N", "-T"}), 0);
}

// While F6 works out the chart (a second or so the first time for the
// rules), the viewer's frame says so, on both tables and the adjust screen;
// then the chart takes its place.
TEST(TrainerByChart, F6SaysTheChartIsBeingWorkedOutUntilItShows) {
    struct Place {
        const char* name;
        const char* keys;
        bool graphics;
    };
    for (const Place& place :
         {Place{"text table", "g", false}, Place{"graphics table", "g", true}, Place{"adjust screen", "a", false}}) {
        SCOPED_TRACE(place.name);
        TempDir dir;
        // The same rules each time: the chart is worked out once, and the
        // notice stands in the frame however long that takes.
        testing_support::writeRulesFile(chartRules(place.graphics));
        platform::Headless h;
        h.recordFrames = true;
        h.type(place.keys);
        h.key(console::scan::F6);
        h.then([&] { EXPECT_EQ(h.text(1, 2, 29), "Strategy chart, intermediate "); });
        h.type("\x1b\x1bq");
        std::vector<std::string> args = {"--seed=11", "-N"};
        if (!place.graphics) args.push_back("-T");
        EXPECT_EQ(run(h, args), 0);
        auto rowOf = [](const platform::Headless::Frame& f, int row) {
            std::string text;
            for (int c = 0; c < 80; ++c) text += static_cast<char>(f.cells[(row - 1) * 80 + c] & 0xFF);
            return text;
        };
        size_t notice = h.frames.size(), chart = h.frames.size();
        for (size_t k = 0; k < h.frames.size(); ++k) {
            if (notice == h.frames.size() && rowOf(h.frames[k], 3) == " Working it out..." + std::string(62, ' ') &&
                rowOf(h.frames[k], 1).find("Strategy chart") != std::string::npos)
                notice = k;
            if (chart == h.frames.size() && rowOf(h.frames[k], 2).find("Strategy chart, intermediate") == 0) chart = k;
        }
        ASSERT_LT(notice, h.frames.size()) << "no notice";
        ASSERT_LT(chart, h.frames.size());
        EXPECT_LT(notice, chart);
    }
}

// The trainer judging by a chart not yet made for the rules and the coins
// played: the draw key says on the key line that the chart is being worked
// out, then the hand goes on as ever; the next hand of those coins does not
// wait again.
TEST(TrainerByChart, TheFirstDrawKeySaysTheChartIsBeingWorkedOut) {
    for (const bool graphics : {false, true}) {
        SCOPED_TRACE(graphics ? "graphics table" : "text table");
        TempDir dir;
        rules::TableRules r = chartRules(graphics);
        r.payoffs[0] = graphics ? 3 : 4;  // rules no other test has made a chart for
        testing_support::writeRulesFile(r);
        platform::Headless h;
        h.recordFrames = true;
        std::vector<bool> waits;
        size_t framesBefore = 0;
        uint64_t countedBefore = 0;
        h.type("g5\r");  // five coins, dealt
        h.then([&] {
            waits.push_back(trainer::chartToWorkOut());
            framesBefore = h.frames.size();
            countedBefore = stats::session.hands;
        });
        h.type("\r");  // the draw
        h.then([&] {
            EXPECT_TRUE(trainer::state.judged.byChart);
            if (stats::session.hands == countedBefore) h.type("\r");  // the trainer's box: draw anyway
            h.type("\r");                                             // the same bet, the next hand dealt
            h.then([&] {
                waits.push_back(trainer::chartToWorkOut());
                h.type("\x1b\x1bq");
            });
        });
        std::vector<std::string> args = {"--seed=11", "-N"};
        if (!graphics) args.push_back("-T");
        EXPECT_EQ(run(h, args), 0);
        EXPECT_EQ(waits, (std::vector<bool>{true, false}));
        if (graphics) continue;  // its key line is drawn in the picture
        bool notice = false;
        for (size_t k = framesBefore; k < h.frames.size() && !notice; ++k) {
            std::string row;
            for (int c = 0; c < 80; ++c) row += static_cast<char>(h.frames[k].cells[24 * 80 + c] & 0xFF);
            notice = row.find(trainer::kChartNotice) != std::string::npos;
        }
        EXPECT_TRUE(notice);
    }
}
