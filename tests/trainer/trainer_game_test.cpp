// The trainer's key and notices on both tables, run as whole games.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/screen.h"
#include "engine/cards.h"
#include "graphics/bgi.h"
#include "platform/cp437.h"
#include "rules/rules.h"
#include "stats/stats.h"
#include "tests/stats/stats_box.h"
#include "tests/support/harness.h"
#include "tests/support/screen_text.h"
#include "texttable/layout.h"
#include "trainer/trainer.h"

using testing_support::handNow;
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

using console::scan::F3;
using console::scan::F5;

std::vector<uint8_t> frame() {
    const auto fb = graphics::framebuffer();
    return {fb.pixels, fb.pixels + fb.width * fb.height};
}

// The stake the rules file holds; nullopt when there is no whole file.
std::optional<double> savedStake() {
    std::ifstream f(rules::kRulesFileName, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(f), {}};
    rules::TableRules r;
    if (!rules::decodeRecord(bytes.data(), bytes.size(), r)) return std::nullopt;
    return r.stake;
}

}  // namespace

TEST(TrainerGame, F4TurnsTheTrainerOnAndOffWithANoticeOnTheKeyLine) {
    // Off, on by the exact EV, by the beginner, intermediate and expert
    // chart, off: what each F4 leaves, and the notice it gives.
    struct Step {
        bool on;
        uint8_t judges;
        const char* notice;
    };
    const Step cycle[] = {{true, rules::kJudgeByEv, "Trainer on: a misplay"},
                          {true, rules::kJudgeByBeginnerChart, "judged by the beginner chart"},
                          {true, rules::kJudgeByIntermediateChart, "judged by the intermediate chart"},
                          {true, rules::kJudgeByExpertChart, "judged by the expert chart"},
                          {false, rules::kJudgeByExpertChart, "Trainer off"}};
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
        h.then([&] { EXPECT_EQ(trainer::trainerOn(), startOn); });
        // --trainer starts on by the exact EV: the cycle from its second step.
        for (size_t k = startOn ? 1 : 0; k < std::size(cycle); ++k) {
            h.key(console::scan::F4);
            h.then([&, k] {
                EXPECT_EQ(trainer::trainerOn(), cycle[k].on) << k;
                EXPECT_EQ(rules::tableRules.trainerJudges, cycle[k].judges) << k;
                EXPECT_EQ(h.inGraphics(), graphics);
                if (!graphics) {
                    EXPECT_NE(h.row(25).find(cycle[k].notice), std::string::npos) << h.row(25);
                }
            });
            h.key(console::scan::Right);
            h.then([&] {
                if (!graphics) {
                    EXPECT_EQ(keyLine(h), holdLine);
                }
            });
        }
        // The setting is kept for the run: the table opened again has it.
        h.type("\x1bg\r");
        h.then([&] { EXPECT_FALSE(trainer::trainerOn()); });
        h.type("\x1b\x1bq");
        EXPECT_EQ(
            run(h, argsFor(graphics, startOn ? std::vector<std::string>{"--trainer"} : std::vector<std::string>{})), 0);
        // And from one run to the next, in the rules file "Q" wrote.
        std::ifstream f(rules::kRulesFileName, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(f), {}};
        rules::TableRules saved;
        ASSERT_TRUE(rules::decodeRecord(bytes.data(), bytes.size(), saved));
        EXPECT_EQ(saved.trainerOn, 0);
        EXPECT_EQ(saved.trainerJudges, rules::kJudgeByExpertChart);
    }
}

TEST(TrainerGame, F3F4AndF5WhileBettingOpenTheirBoxesInsteadOfDealing) {
    for (const bool graphics : {false, true}) {
        SCOPED_TRACE(graphics ? "graphics table" : "text table");
        TempDir dir;
        writeRules(graphics);
        platform::Headless h;
        std::vector<uint8_t> table;
        auto boxUp = [&](const char* title) {
            if (graphics) return frame() != table;
            return testing_support::screenShows(h, std::string(" ") + title + " ");
        };
        h.type("g\r\r");  // one hand dealt and drawn: the table is betting again
        h.then([&] {
            EXPECT_EQ(stats::session.hands, 1u);
            if (graphics) table = frame();
        });
        h.key(F3);  // the last hand
        h.then([&] { EXPECT_TRUE(boxUp("Last hand")); });
        h.key(F3).key(console::scan::F4);  // the trainer's settings: T turns it on
        h.then([&] { EXPECT_TRUE(boxUp("Trainer")); });
        h.type("ta");
        h.then([&] {
            EXPECT_TRUE(trainer::trainerOn());
            EXPECT_TRUE(rules::tableRules.trainerAfterDraw);
            if (!graphics) {
                EXPECT_TRUE(testing_support::screenShows(h, "its box comes after the draw") ||
                            testing_support::screenShows(h, "Its box comes after the draw"));
            }
        });
        h.key(console::scan::F4).key(F5);
        h.then([&] { EXPECT_TRUE(boxUp("Statistics")); });
        h.key(F5);
        h.then([&] {
            // Nothing was dealt, and the table is as it was.
            EXPECT_EQ(stats::session.hands, 1u);
            if (graphics) {
                EXPECT_TRUE(frame() == table);
            }
        });
        // With its box after the draw, a misplay draws at once and is told
        // with the cards in sight; the hand counts once the box is closed.
        std::array<engine::Card, 5> dealt{};
        h.type("\r");
        h.then([&] { dealt = handNow(); });
        h.type("ddddd\r");  // drawing five: a misplay with this deal
        h.then([&] {
            EXPECT_NE(handNow(), dealt);
            EXPECT_TRUE(boxUp("Trainer"));
            if (!graphics) {
                EXPECT_TRUE(testing_support::screenShows(h, "Enter or Esc closes"));
            }
            EXPECT_EQ(stats::session.hands, 1u);
        });
        h.type("\r");
        h.then([&] { EXPECT_EQ(stats::session.hands, 2u); });
        h.type("\x1bq");
        EXPECT_EQ(run(h, argsFor(graphics)), 0);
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
            if (!graphics && h.row(25).find("Statistics unreadable, kept as GEMDRAW.STA.bad") != std::string::npos)
                ++told;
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

// The same seed and the same holds with the trainer on (every misplay drawn
// anyway from its box, F3 and F5 opened and closed on each hand) and off:
// hand for hand the same cards, the same pay, the same figures.
TEST(TrainerGame, TheTrainerAndTheBoxesNeverChangeTheCardsThePayOrTheFigures) {
    const std::vector<std::string> holds = {"hhhhh", "ddddd", "hdddd", "ddhhd", "hhhhh", "dhdhd", "hhhhh", "ddddh"};
    struct Hand {
        std::array<engine::Card, 5> dealt, final;
        double stake;
        uint64_t misplays;
        bool operator==(const Hand&) const = default;
    };
    for (const bool graphics : {false, true}) {
        SCOPED_TRACE(graphics ? "graphics table" : "text table");
        std::vector<Hand> off, on;
        int boxes = 0;
        for (const bool trainer : {false, true}) {
            TempDir dir;
            writeRules(graphics);
            platform::Headless h;
            std::vector<Hand>& hands = trainer ? on : off;
            auto before = std::make_shared<std::vector<uint8_t>>();
            h.type("g");
            for (size_t i = 0; i < holds.size(); ++i) {
                h.type(i == 0 ? "\r" : std::to_string(1 + i % 5) + " ");
                h.then([&hands] { hands.push_back({handNow(), {}, 0, 0}); });
                if (trainer) {
                    h.key(F5).type("\x1b").key(F3).type("\x1b");
                    h.then([&hands] { EXPECT_EQ(handNow(), hands.back().dealt); });
                }
                h.type(holds[i]);
                if (trainer) {
                    h.then([before, graphics] {
                        if (graphics) *before = frame();
                    });
                }
                h.type("\r");
                // Without the trainer the hand ends here; off's run says
                // whether this one was a misplay, and then the trainer's box
                // is up until Enter: F3 opens the exact advice from it and
                // closes it again, F5 does nothing there.
                if (trainer && i < off.size() && off[i].misplays > (i == 0 ? 0 : off[i - 1].misplays)) {
                    h.then([&h, &boxes, before, graphics] {
                        const bool up = graphics ? frame() != *before : testing_support::screenShows(h, " Trainer ");
                        EXPECT_TRUE(up);
                        boxes += up;
                    });
                    h.key(F3).key(F3).key(F5).type("\r");
                }
                h.then([&hands] {
                    hands.back().final = handNow();
                    hands.back().stake = rules::tableRules.stake;
                    hands.back().misplays = stats::session.misplays;
                });
            }
            h.type("\x1b\x1bq");
            // This seed deals hands where some of these holds are the best.
            std::vector<std::string> args = {"--seed=1", "-N"};
            if (!graphics) args.push_back("-T");
            if (trainer) args.push_back("--trainer");
            EXPECT_EQ(run(h, args), 0);
            EXPECT_EQ(stats::session.hands, holds.size());
        }
        EXPECT_EQ(on, off);
        EXPECT_GE(boxes, 2);
        EXPECT_LT(boxes, static_cast<int>(holds.size()));  // some holds were the best
    }
}

// A hangup while a box waits for its answer (the trainer's, F3's, F5's, or
// F5 over F3's place on the graphics table) ends the game as Esc does: the
// hand given up and counted, the stake saved, exit code 0.
TEST(TrainerGame, AHangupWithABoxOpenGivesTheHandUpCountsItAndSaves) {
    struct Case {
        const char* box;
        std::vector<uint8_t> keys;  // 13: Enter
    } cases[] = {{"the trainer's", {13}}, {"F3's", {F3}}, {"F5's", {F5}}, {"F3's then F5's", {F3, 27, F5}}};
    for (const bool graphics : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.box) + (graphics ? " on the graphics table" : " on the text table"));
            TempDir dir;
            writeRules(graphics);
            platform::Headless h;
            double stake = 0;
            auto before = std::make_shared<std::vector<uint16_t>>();
            h.type("g3\rhhhhh");  // standing pat: this seed deals a hand that does not pay
            auto pixelsBefore = std::make_shared<std::vector<uint8_t>>();
            h.then([&] {
                stake = rules::tableRules.stake;
                *before = h.cells();
                if (graphics) *pixelsBefore = frame();
            });
            for (const uint8_t k : c.keys) {
                if (k == F3 || k == F5) h.key(k);
                else h.type(std::string(1, static_cast<char>(k)));
            }
            h.then([&] {
                // The box is up, over the table it was opened on.
                if (graphics) EXPECT_TRUE(frame() != *pixelsBefore);
                else EXPECT_NE(h.cells(), *before);
                EXPECT_EQ(stats::session.hands, 0u);
            });
            h.hangUp();
            EXPECT_EQ(run(h, argsFor(graphics, {"--trainer"})), 0);
            EXPECT_EQ(savedStake(), stake);
            const stats::Loaded l = stats::loadFile();
            EXPECT_EQ(l.result, stats::LoadResult::Loaded);
            EXPECT_EQ(l.figures.hands, 1u);
            EXPECT_EQ(l.figures.abandoned, 1u);
        }
    }
}

// Statistics that cannot be saved: the player is told once, with why, and
// plays on; the hands not in the file are told after the game. The journal
// keeps them, and the next game's first hand puts them in the file.
TEST(TrainerGame, AStatisticsFileThatCannotBeWrittenIsToldOnceAndTheGameGoesOn) {
    TempDir dir;
    writeRules(false);
    // It stands for a file in a folder that is not there.
    std::filesystem::create_symlink("gone/GEMDRAW.STA", stats::kStatsFileName);
    platform::Headless h;
    h.patienceMs = 500;
    int told = 0;
    auto count = [&] {
        told += h.row(25).find("Statistics could not be saved in GEMDRAW.STA: no such file or directory") !=
                std::string::npos;
    };
    h.type("g\r");
    h.then(count);
    for (int i = 0; i < 3; ++i) {
        h.type("\r ");
        h.then(count);
    }
    h.then([] {
        EXPECT_EQ(stats::unsavedReport(),
                  "GEMDRAW.STA could not be written: no such file or directory; the last 3 "
                  "hands wait in GEMDRAW.JNL for the next game");
    });
    h.type("\x1bq");
    EXPECT_EQ(run(h, argsFor(false)), 0);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(stats::session.hands, 4u);
    EXPECT_EQ(stats::allTime.hands, 4u);
    EXPECT_EQ(stats::unsavedReport(),
              "GEMDRAW.STA could not be written: no such file or directory; the last 4 "
              "hands wait in GEMDRAW.JNL for the next game");
    // Once the folder is there, the next game's hand is saved with those four, and nothing is told.
    std::filesystem::create_directory("gone");
    platform::Headless again;
    again.type("g\r\r\x1bq");  // one hand
    EXPECT_EQ(run(again, argsFor(false)), 0);
    EXPECT_EQ(stats::unsavedReport(), "");
    EXPECT_EQ(stats::loadFile().figures.hands, 5u);
}
