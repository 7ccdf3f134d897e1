// A game killed at any moment (kill -9, as a power cut would end it) leaves
// files that read, and the next start takes back a stake that agrees with
// the statistics and the hand history hand for hand: never a half-written
// file, never a hand the stake has and the statistics or the history lack,
// or the other way round.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "analysis/analysis.h"
#include "history/store.h"
#include "platform/journal.h"
#include "rules/rules.h"
#include "stats/stats.h"
#include "tests/support/harness.h"

using testing_support::TempDir;

namespace {

constexpr double kStartingStake = 500;
constexpr int kTries = 200;

// Hand after hand of one coin, from a start that dismisses the notice of a
// stake taken back (or beeps at the menu): deal, draw, deal again ... (more
// than any try lasts: a longer script only makes the start slower). It
// tells the test through ready: 'm' at the menu, 'h' after each hand drawn.
[[noreturn]] void playUntilKilled(int seed, int ready) {
    platform::Headless h;
    auto say = [&h, ready](char c) {
        h.then([ready, c] {
            if (::write(ready, &c, 1) != 1) ::_exit(3);
        });
    };
    say('m');
    h.type("\x1bg\r");
    for (int i = 0; i < 100; ++i) {
        h.type("\r ");
        say('h');
    }
    testing_support::run(h, {"--seed=" + std::to_string(seed), "-T", "-N"});
    ::_exit(0);
}

}  // namespace

TEST(StatsFile, AGameKilledAtAnyMomentKeepsTheStakeTheStatisticsAndTheHistoryHandForHand) {
    TempDir dir;
    rules::TableRules r;
    r.payoffs = {2, 3, 5, 8, 20, 35, 100, 400, 200, 800};
    r.coinValue = 1;
    r.stake = kStartingStake;
    r.delayFactor = 0;
    testing_support::writeRulesFile(r);

    // The analysis tables every game builds at its first draw are built here
    // once; each game forked below starts with them.
    analysis::prepareTables();

    std::mt19937 rng(20261222);
    // The moment of the kill: one try in four at random in the start-up
    // (taking back the last game's stake included); the others after none
    // to three hands once the game is at the menu, then at random within a
    // few milliseconds. The game sets the pace, so that the kills come among
    // the hands however slow the build or the machine.
    uint64_t lastHands = 0;
    int counted = 0;
    for (int kill = 0; kill < kTries; ++kill) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) playUntilKilled(kill, ready[1]);
        ::close(ready[1]);
        char c = 0;
        const bool inStartUp = kill % 4 == 0;
        if (!inStartUp) {
            ASSERT_EQ(::read(ready[0], &c, 1), 1) << "the game did not start";
            for (int hands = std::uniform_int_distribution<int>(0, 3)(rng); hands > 0; --hands)
                ASSERT_EQ(::read(ready[0], &c, 1), 1) << "the game stopped playing";
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(rng)));
        ::kill(child, SIGKILL);
        ::close(ready[0]);
        int status = 0;
        waitpid(child, &status, 0);

        // The next start: what the killed game left is finished, its stake
        // taken back (none before its first hand: the rules file's).
        const platform::Arrival arrival = platform::enterFolder();
        rules::TableRules back = r;
        if (!arrival.recovered.empty()) {
            ASSERT_TRUE(rules::decodeRecord(arrival.recovered.data(), arrival.recovered.size(), back));
        }
        const stats::Loaded l = stats::loadFile();
        const history::LoadedHistory kept = history::loadHistory();
        platform::leaveFolder();
        ASSERT_TRUE(l.result == stats::LoadResult::Fresh || l.result == stats::LoadResult::Loaded)
            << "after kill " << kill << ": " << l.why;
        // Every dollar bet and paid in the statistics is in the stake, and no other.
        ASSERT_EQ(back.stake, kStartingStake - l.figures.bet + l.figures.paid)
            << "after kill " << kill << ", " << l.figures.hands << " hands";
        // The history keeps the same hands, whole and numbered on.
        ASSERT_TRUE(kept.result == history::Load::Fresh || kept.result == history::Load::Loaded)
            << "after kill " << kill << ": " << kept.why;
        // (the last 10,000 or so: the oldest go in whole blocks)
        const uint64_t last = kept.hands.empty() ? 0 : kept.hands.back().number;
        ASSERT_EQ(last, l.figures.hands) << "after kill " << kill;
        for (size_t i = 0; i < kept.hands.size(); ++i)
            ASSERT_EQ(kept.hands[i].number, last - kept.hands.size() + i + 1);
        // The figures only ever grow: each game goes on from the last one's.
        ASSERT_GE(l.figures.hands, lastHands);
        counted += l.figures.hands > lastHands;
        lastHands = l.figures.hands;
    }
    // Enough of the kills came among the hands to show something.
    EXPECT_GE(counted, kTries / 4);
    EXPECT_FALSE(std::filesystem::exists(dir.file("GEMDRAW.STA.bad")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("GEMDRAW.JNL.bad")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("GEMDRAW.HIS.bad")));
}
