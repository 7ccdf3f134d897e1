// A game killed at any moment (kill -9) leaves a hand history and a review
// queue that read: every hand the statistics count, never half a hand.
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
#include "rules/rules.h"
#include "stats/stats.h"
#include "tests/support/harness.h"

using testing_support::TempDir;

TEST(HistoryFile, AGameKilledAtAnyMomentLeavesAHistoryThatReads) {
    TempDir dir;
    rules::TableRules r;
    r.payoffs = {2, 3, 5, 8, 20, 35, 100, 400, 200, 800};
    r.coinValue = 1;
    r.delayFactor = 0;
    testing_support::writeRulesFile(r);
    analysis::prepareTables();

    std::mt19937 rng(20270103);
    std::uniform_int_distribution<int> waitMs(1, 40);
    const auto start = std::chrono::steady_clock::now();
    size_t lastHands = 0;
    uint64_t lastNumber = 0;
    int kills = 0, kept = 0, missed = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(1) || kept < 5) {
        ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Hand after hand, each stood pat: most are misplays, so the
            // queue is written too.
            platform::Headless h;
            h.type("g\r");
            for (int i = 0; i < 20000; ++i) h.type("\r ");
            testing_support::run(h, {"--seed=" + std::to_string(kills), "-T", "-N"});
            _exit(0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs(rng) + 20 * missed));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ++kills;

        const history::LoadedHistory l = history::loadHistory();
        ASSERT_NE(l.result, history::Load::SetAside) << "after kill " << kills << ": " << l.why;
        ASSERT_NE(l.result, history::Load::Unreadable);
        const history::LoadedQueue q = history::loadQueue();
        ASSERT_NE(q.result, history::Load::SetAside) << "after kill " << kills << ": " << q.why;
        // Each game goes on from the last one's hands, numbered on.
        ASSERT_GE(l.hands.size(), lastHands);
        for (size_t i = 0; i < l.hands.size(); ++i) ASSERT_EQ(l.hands[i].number, i + 1);
        // Kept in one step with the statistics: the two agree hand for hand.
        const stats::Loaded s = stats::loadFile();
        ASSERT_TRUE(s.result == stats::LoadResult::Loaded || s.result == stats::LoadResult::Fresh) << s.why;
        ASSERT_EQ(s.figures.hands, l.hands.size()) << "after kill " << kills;
        if (!l.hands.empty() && l.hands.back().number > lastNumber) {
            ++kept;
            missed = 0;
        } else {
            ++missed;
        }
        lastHands = l.hands.size();
        lastNumber = l.hands.empty() ? 0 : l.hands.back().number;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("GEMDRAW.HIS.bad")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("GEMDRAW.REV.bad")));
}
