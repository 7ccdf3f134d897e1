// Drills and hands dealt again, played as whole games on both tables: the
// practice hands are what the drill deals, the box after the hold says right
// or wrong, and nothing the player keeps changes by a byte: not the stake,
// the rules file or the statistics.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "advice/advice.h"
#include "analysis/paytable.h"
#include "engine/payout.h"
#include "graphics/bgi.h"
#include "history/drill.h"
#include "history/practice.h"
#include "history/store.h"
#include "platform/cp437.h"
#include "rules/rules.h"
#include "stats/stats.h"
#include "tests/stats/stats_box.h"
#include "tests/support/harness.h"

using testing_support::handNow;
using testing_support::run;
using testing_support::TempDir;

namespace {

constexpr uint8_t F3 = 61, F7 = 65, F8 = 66;

rules::TableRules fullPay(bool graphics) {
    rules::TableRules r;
    r.graphicsOn = graphics ? 1 : 0;
    r.payoffs = {1, 2, 3, 5, 7, 20, 50, 200, 100, 800};
    r.coinValue = 1;
    r.delayFactor = 0;
    r.minPairRank = 12;
    return r;
}

std::vector<std::string> argsFor(bool graphics) {
    std::vector<std::string> a = {"--seed=5", "-N"};
    if (!graphics) a.push_back("-T");
    return a;
}

bool screenShows(const platform::Headless& h, const std::string& what) {
    for (int r = 1; r <= 25; ++r)
        if (h.row(r).find(what) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(PracticeGame, ACloseCallDrillDealsCloseCallsAndLeavesEverythingKeptAsItWas) {
    // The close calls of the rules at five coins, worked out once (the
    // graphics flag aside, the rules of both tables are alike).
    const analysis::Pays pays = analysis::paysOf(fullPay(false), 5);
    const history::ClassPool pool = history::closeCalls(analysis::valueClassHolds(pays));
    const std::set<uint32_t> close(pool.classes.begin(), pool.classes.end());
    for (const bool graphics : {false, true}) {
        SCOPED_TRACE(graphics ? "graphics table" : "text table");
        // The same real hand, once with a drill after it and once without.
        std::string rulesFile[2], statsFile[2];
        for (const bool drill : {false, true}) {
            TempDir dir;
            testing_support::writeRulesFile(fullPay(graphics));
            platform::Headless h;
            std::string statsBefore, historyBefore;
            size_t queueBefore = 0;
            double stakeBefore = 0;
            int rightBoxes = 0, wrongBoxes = 0, drillLines = 0;
            std::set<std::string> dealt;
            h.type("g\r\r");  // a real hand, dealt and drawn
            if (drill) {
                h.then([&] {
                    statsBefore = testing_support::fileText(stats::kStatsFileName);
                    historyBefore = testing_support::fileText(history::kHistoryFileName);
                    queueBefore = history::reviewQueue().items.size();  // the real hand's misplay folded in
                    stakeBefore = rules::tableRules.stake;
                });
                h.key(F8);
                h.then([&] {
                    if (!graphics) {
                        EXPECT_TRUE(screenShows(h, "Close calls")) << h.dump();
                    }
                });
                h.type("c");
                for (int i = 0; i < 6; ++i) {
                    h.type("5 ");  // five coins, and deal
                    h.then([&] {
                        EXPECT_TRUE(history::inPracticeHand());
                        EXPECT_EQ(close.count(history::classOfDeal(handNow()).index), 1u);
                        EXPECT_EQ(rules::tableRules.stake, stakeBefore);
                        std::string cards;
                        for (const auto& c : handNow())
                            cards += std::to_string(c.rank) + "/" + std::to_string(c.suit) + " ";
                        dealt.insert(cards);
                        if (!graphics) drillLines += h.row(25).find("Drill: close calls") != std::string::npos;
                    });
                    h.type(i % 2 ? "\r" : "ddddd\r");  // stand pat, or draw five: then the box
                    h.then([&] {
                        if (graphics) return;
                        rightBoxes += screenShows(h, "Right: your hold is the best.");
                        wrongBoxes += screenShows(h, "Wrong: the best hold returns");
                        EXPECT_TRUE(screenShows(h, "EV per bet")) << h.dump();
                    });
                    h.type("\r");  // the box closes and the cards are drawn; nothing is paid
                    h.then([&] { EXPECT_EQ(rules::tableRules.stake, stakeBefore); });
                }
                h.then([&] {
                    EXPECT_EQ(history::practice.figures.hands, 6u);
                    // Wrong holds went into the review queue.
                    EXPECT_EQ(history::loadQueue().queue.items.size(),
                              queueBefore + 6 - history::practice.figures.right);
                });
                h.key(F8);  // the drill ends with its figures
                h.then([&] {
                    if (!graphics) {
                        EXPECT_TRUE(screenShows(h, "Hands dealt         6")) << h.dump();
                    }
                    EXPECT_FALSE(history::drillOn());
                });
                h.type("\r");
                h.then([&] {
                    EXPECT_EQ(testing_support::fileText(stats::kStatsFileName), statsBefore);
                    EXPECT_EQ(testing_support::fileText(history::kHistoryFileName), historyBefore);
                    EXPECT_FALSE(historyBefore.empty());
                });
            }
            h.type("\x1bq");
            ASSERT_EQ(run(h, argsFor(graphics)), 0);
            if (drill) {
                EXPECT_EQ(dealt.size(), 6u);
                if (!graphics) {
                    EXPECT_EQ(rightBoxes + wrongBoxes, 6);
                    EXPECT_EQ(drillLines, 6);
                }
            }
            rulesFile[drill] = testing_support::fileText(rules::kRulesFileName);
            statsFile[drill] = testing_support::fileText(stats::kStatsFileName);
        }
        EXPECT_EQ(rulesFile[1], rulesFile[0]);
        EXPECT_EQ(statsFile[1], statsFile[0]);
    }
}

TEST(PracticeGame, AHandDealtAgainFromTheHistoryShowsTheSameCardsAndTheSameAdvice) {
    for (const bool graphics : {false, true}) {
        SCOPED_TRACE(graphics ? "graphics table" : "text table");
        TempDir dir;
        testing_support::writeRulesFile(fullPay(graphics));
        platform::Headless h;
        std::array<engine::Card, 5> dealt{};
        std::vector<std::string> advice[2];
        double stake = 0;
        // The advice box as it shows: the text screen, or over the graphics
        // table its lines and the top three quarters of the picture (the key
        // line aside: it says the hand is a practice hand).
        auto screenText = [&] {
            std::vector<std::string> rows;
            if (graphics) {
                rows = advice::holdAdvicePanel().lines;
                const auto fb = graphics::framebuffer();
                rows.emplace_back(reinterpret_cast<const char*>(fb.pixels), fb.width * fb.height * 3 / 4);
                return rows;
            }
            for (int r = 1; r <= 24; ++r) rows.push_back(h.row(r));
            return rows;
        };
        h.type("g3\r");  // three coins on the first hand
        h.then([&] { dealt = handNow(); });
        h.key(F3);
        h.then([&] { advice[0] = screenText(); });
        h.type(
            "\x1b"
            "dhdhd\r");  // a hold, and the draw
        std::string statsBefore, historyBefore;
        h.then([&] {
            stake = rules::tableRules.stake;
            EXPECT_EQ(history::loadHistory().hands.size(), 1u);
            statsBefore = testing_support::fileText(stats::kStatsFileName);
            historyBefore = testing_support::fileText(history::kHistoryFileName);
        });
        h.key(F7);  // the history, the hand opened, and R
        h.then([&] {
            if (!graphics) {
                EXPECT_TRUE(screenShows(h, "Hand History")) << h.dump();
            }
        });
        h.type("\r");
        h.then([&] {
            if (!graphics) {
                EXPECT_TRUE(screenShows(h, "R=Deal these cards again")) << h.dump();
            }
        });
        h.type("r");
        h.then([&] {
            if (!graphics) {
                EXPECT_NE(h.row(25).find("Practice next: hand 1 again"), std::string::npos) << h.row(25);
            }
        });
        h.type("5 ");  // whatever is bet now, the hand is dealt as it was bet
        h.then([&] {
            EXPECT_TRUE(history::inPracticeHand());
            EXPECT_EQ(handNow(), dealt);
            EXPECT_EQ(engine::coinsPlayed, 3);
            EXPECT_EQ(rules::tableRules.stake, stake);
        });
        h.key(F3);
        h.then([&] { advice[1] = screenText(); });
        h.type("\x1b\r\r");  // the practice box, then the draw
        h.then([&] {
            EXPECT_FALSE(history::inPracticeHand());
            EXPECT_EQ(rules::tableRules.stake, stake);
            EXPECT_EQ(history::loadHistory().hands.size(), 1u);  // a practice hand is not kept
            EXPECT_EQ(testing_support::fileText(stats::kStatsFileName), statsBefore);
            EXPECT_EQ(testing_support::fileText(history::kHistoryFileName), historyBefore);
        });
        h.type("\x1bq");
        ASSERT_EQ(run(h, argsFor(graphics)), 0);
        ASSERT_FALSE(advice[0].empty());
        EXPECT_TRUE(std::find_if(advice[0].begin(), advice[0].end(), [](const std::string& r) {
                        return r.find("Your holding") != std::string::npos || r.find("EV") != std::string::npos;
                    }) != advice[0].end());
        EXPECT_EQ(advice[1], advice[0]);
    }
}

TEST(PracticeGame, AReviewDrillDealsTheMisplaysOfThisVeryGame) {
    // The queue is read when a drill is first asked about; misplays made
    // after that must still be there when the review drill starts.
    for (const bool graphics : {false, true}) {
        SCOPED_TRACE(graphics ? "graphics table" : "text table");
        TempDir dir;
        testing_support::writeRulesFile(fullPay(graphics));
        platform::Headless h;
        std::set<uint32_t> misplayed;
        std::string statsBefore, historyBefore;
        double stakeBefore = 0;
        int reviewed = 0;
        h.type("g");
        h.key(F8);  // the drills asked about before any hand: the queue is read now
        h.type("\x1b");
        for (int i = 0; i < 3; ++i) {
            h.type(" ");
            h.then([&] {
                const analysis::Advice a =
                    analysis::adviseHand(handNow().data(), analysis::paysOf(rules::tableRules, engine::coinsPlayed));
                if (!a.isBest(0)) misplayed.insert(history::classOfDeal(handNow()).index);
            });
            h.type("ddddd\r");  // draw five: nearly always a misplay
        }
        h.then([&] {
            ASSERT_FALSE(misplayed.empty());
            statsBefore = testing_support::fileText(stats::kStatsFileName);
            historyBefore = testing_support::fileText(history::kHistoryFileName);
            stakeBefore = rules::tableRules.stake;
        });
        h.key(F8);
        h.then([&] {
            if (!graphics) {
                EXPECT_TRUE(screenShows(h, "(" + std::to_string(misplayed.size()) + " in the queue")) << h.dump();
            }
        });
        h.type("r");
        h.then([&] { EXPECT_TRUE(history::drillOn()) << history::practice.notice; });
        for (int i = 0; i < 3; ++i) {
            h.type(" ");
            h.then([&] {
                EXPECT_TRUE(history::inPracticeHand());
                // Dealt for an item of these misplays (as its own class, or,
                // where a chart is made, one its pair of lines decides).
                const int item = history::practice.deal.item;
                ASSERT_GE(item, 0);
                EXPECT_EQ(misplayed.count(history::reviewQueue().items[static_cast<size_t>(item)].classIndex), 1u);
                reviewed += history::inPracticeHand();
                if (!graphics) {
                    EXPECT_NE(h.row(25).find("Drill: review"), std::string::npos) << h.row(25);
                }
            });
            h.type("\r\r");  // stand pat; the box closes and the cards are drawn
            h.then([&] { EXPECT_EQ(rules::tableRules.stake, stakeBefore); });
        }
        h.key(F8);
        h.type("\r");
        h.then([&] {
            EXPECT_EQ(testing_support::fileText(stats::kStatsFileName), statsBefore);
            EXPECT_EQ(testing_support::fileText(history::kHistoryFileName), historyBefore);
        });
        h.type("\x1bq");
        ASSERT_EQ(run(h, argsFor(graphics)), 0);
        EXPECT_EQ(reviewed, 3);
    }
}
