// A game killed at any moment (kill -9) leaves a statistics file that reads:
// the hands counted before the kill, never a half-written file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "analysis/analysis.h"
#include "rules/rules.h"
#include "stats/stats.h"
#include "tests/support/harness.h"

using testing_support::TempDir;

TEST(StatsFile, AGameKilledAtAnyMomentLeavesAFileThatReads) {
    TempDir dir;
    rules::TableRules r;
    r.payoffs = {2, 3, 5, 8, 20, 35, 100, 400, 200, 800};
    r.coinValue = 1;
    r.delayFactor = 0;
    testing_support::writeRulesFile(r);

    // The analysis tables every game builds at its first draw are built here
    // once; each game forked below starts with them.
    analysis::prepareTables();

    std::mt19937 rng(20261222);
    std::uniform_int_distribution<int> waitMs(1, 40);
    const auto start = std::chrono::steady_clock::now();
    uint64_t lastHands = 0;
    int kills = 0, counted = 0, missed = 0;
    // A second or so of kills, and enough of them after hands were counted to
    // show something; a slow machine gets longer, but never without end.
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(1) || counted < 5) {
        ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Hand after hand: deal one coin, draw, deal again ...
            platform::Headless h;
            h.type("g\r");
            for (int i = 0; i < 20000; ++i) h.type("\r ");
            testing_support::run(h, {"--seed=" + std::to_string(kills), "-T", "-N"});
            _exit(0);
        }
        // Kills that came before a hand was counted make the next wait longer,
        // so a slow (sanitized, loaded) machine still gets hands counted.
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs(rng) + 20 * missed));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ++kills;

        const stats::Loaded l = stats::loadFile();
        ASSERT_NE(l.result, stats::LoadResult::SetAside) << "after kill " << kills << ": " << l.why;
        ASSERT_NE(l.result, stats::LoadResult::Unreadable);
        // The file only ever grows: each game goes on from the last one's count.
        EXPECT_GE(l.figures.hands, lastHands);
        if (l.figures.hands > lastHands) {
            ++counted;
            missed = 0;
        } else {
            ++missed;
        }
        lastHands = l.figures.hands;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("GEMDRAW.STA.bad")));
}
