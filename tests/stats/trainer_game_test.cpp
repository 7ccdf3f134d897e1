// The trainer's key and notices on both tables, run as whole games.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/screen.h"
#include "platform/cp437.h"
#include "rules/rules.h"
#include "stats/stats.h"
#include "stats/trainer.h"
#include "tests/support/harness.h"
#include "texttable/layout.h"

using testing_support::run;
using testing_support::TempDir;

namespace {

void writeRules(bool graphics) {
    rules::TableRules r;
    r.graphicsOn = graphics ? 1 : 0;
    r.payoffs = {2, 3, 5, 8, 20, 35, 100, 400, 200, 800};
    r.jackpotBonus = 10000;
    r.coinValue = 1;
    r.delayFactor = 0;
    r.minPairRank = 12;
    testing_support::writeRulesFile(r);
}

std::vector<std::string> argsFor(bool graphics, std::vector<std::string> more = {}) {
    std::vector<std::string> a = {"--seed=3", "-N"};
    if (!graphics) a.push_back("-T");
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

// The text table's key line, as the screen shows it.
std::string keyLine(const platform::Headless& h) { return h.text(11, 25, 60); }

}  // namespace

TEST(TrainerGame, F4TurnsTheTrainerOnAndOffWithANoticeOnTheKeyLine) {
    for (int c = 0; c < 4; ++c) {
        const bool graphics = c >= 2, startOn = c % 2 == 1;
        SCOPED_TRACE(startOn ? "--trainer" : "without --trainer");
        SCOPED_TRACE(graphics ? "graphics table" : "text table");
        TempDir dir;
        writeRules(graphics);
        platform::Headless h;
        h.patienceMs = 500;  // the key after F4 comes while the notice shows
        const std::string holdLine = platform::cp437ToUtf8(texttable::kHoldStatus);
        h.type("g\r");
        h.then([&] { EXPECT_EQ(stats::trainerOn, startOn); });
        h.key(62);  // F4
        h.then([&] {
            EXPECT_EQ(stats::trainerOn, !startOn);
            EXPECT_EQ(h.inGraphics(), graphics);
            if (!graphics) {
                EXPECT_NE(h.row(25).find(startOn ? "Trainer off" : "Trainer on"), std::string::npos) << h.row(25);
            }
        });
        h.key(console::scan::Right);
        h.then([&] {
            if (!graphics) {
                EXPECT_EQ(keyLine(h), holdLine);
            }
        });
        h.key(62);
        h.then([&] { EXPECT_EQ(stats::trainerOn, startOn); });
        // The setting is kept for the run: the table opened again has it.
        h.type("\x1bg\r");
        h.then([&] { EXPECT_EQ(stats::trainerOn, startOn); });
        h.type("\x1b\x1bq");
        EXPECT_EQ(run(h, argsFor(graphics, startOn ? std::vector<std::string>{"--trainer"} : std::vector<std::string>{})), 0);
    }
}

TEST(TrainerGame, F4AndF5WhileBettingDealAsAnyOtherKey) {
    for (const bool graphics : {false, true}) {
        SCOPED_TRACE(graphics ? "graphics table" : "text table");
        for (const uint8_t scan : {uint8_t{62}, uint8_t{63}}) {
            TempDir dir;
            writeRules(graphics);
            platform::Headless h;
            h.type("g\r\r");  // one hand dealt and drawn: the table is betting again
            h.then([&] { EXPECT_EQ(stats::session.hands, 1u); });
            h.key(scan);
            h.then([&] {
                // Dealt: the trainer did not change, and the hand is in play.
                EXPECT_FALSE(stats::trainerOn);
                EXPECT_EQ(h.inGraphics(), graphics);
            });
            h.type("\r");
            h.then([&] { EXPECT_EQ(stats::session.hands, 2u); });
            h.type("\x1bq");
            EXPECT_EQ(run(h, argsFor(graphics)), 0);
        }
    }
}

TEST(TrainerGame, ADamagedFileIsToldOnceOnTheKeyLineAndTheLineComesBack) {
    for (const bool graphics : {false, true}) {
        SCOPED_TRACE(graphics ? "graphics table" : "text table");
        TempDir dir;
        writeRules(graphics);
        std::ofstream(stats::kStatsFileName) << "hands 12\n";
        platform::Headless h;
        h.patienceMs = 500;
        int told = 0;
        auto noticeShown = [&] {
            // The graphics key line is in pixels: the notice is known to be
            // up when the file has been set aside before the first hand.
            if (!graphics && h.row(25).find("Statistics unreadable, kept as GEMDRAW.STA.bad") != std::string::npos) ++told;
        };
        h.type("g\r");
        h.then(noticeShown);
        h.type("\r");  // the hand is drawn
        h.type(" ");
        h.then(noticeShown);
        h.type("\r\x1bq");
        EXPECT_EQ(run(h, argsFor(graphics)), 0);
        if (!graphics) {
            EXPECT_EQ(told, 1);
        }
        EXPECT_TRUE(std::filesystem::exists("GEMDRAW.STA.bad"));
        // Counting started afresh and the new file reads.
        const stats::Loaded l = stats::loadFile();
        EXPECT_EQ(l.result, stats::LoadResult::Loaded);
        EXPECT_EQ(l.figures.hands, 2u);
    }
}
