// Two games in one folder, each a process of its own: however their hands
// interleave (in lock-step, or at random), every hand of both is in the
// statistics; the second says so at start-up, and the one that quits last
// does not write over the other's stake without the player's word.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "analysis/analysis.h"
#include "platform/journal.h"
#include "rules/rules.h"
#include "stats/stats.h"
#include "tests/support/harness.h"

using testing_support::TempDir;

namespace {

constexpr int kHands = 60;
const char* const kSecondGame = "Another game is playing in this folder.";
const char* const kAsked = "Another game in this folder saved its stake in GEMDRAW.PKR since this";

// What a game tells the test when it is over.
struct Report {
    uint64_t hands = 0;
    double stake = 0;
    bool toldOfTheOther = false;  // at start-up
    bool asked = false;           // on "Q"
};

bool shows(const platform::Headless& h, const char* text) {
    for (int r = 1; r <= 25; ++r)
        if (h.row(r).find(text) != std::string::npos) return true;
    return false;
}

// A pipe each way between the two games: both go on only once both are at
// the same point.
struct Barrier {
    int mine[2] = {-1, -1};    // the other writes, this one reads
    int theirs[2] = {-1, -1};  // this one writes, the other reads
    void meet(bool first) const {
        char c = 'x';
        const int out = first ? theirs[1] : mine[1];
        const int in = first ? mine[0] : theirs[0];
        if (::write(out, &c, 1) != 1 || ::read(in, &c, 1) != 1) ::_exit(5);
    }
};

enum class Pace { LockStep, Random };

// One game: dismisses a notice (or beeps at the menu), opens the table,
// plays kHands hands of one coin, quits and answers "N" should it be asked.
pid_t startGame(bool first, Pace pace, const Barrier& barrier, int reportFd, int readyFd) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    std::mt19937 rng(first ? 1 : 2);
    Report report;
    platform::Headless h;
    h.then([&] {
        report.toldOfTheOther = shows(h, kSecondGame);
        char c = 'r';
        if (readyFd >= 0 && ::write(readyFd, &c, 1) != 1) ::_exit(6);
    });
    h.type("\x1bg\r");
    for (int i = 0; i < kHands; ++i) {
        h.then([&] {
            if (pace == Pace::LockStep) barrier.meet(first);
            else std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
        });
        h.type("\r ");  // the draw counts the hand; the next key deals again
    }
    h.type("\x1b");
    if (pace == Pace::LockStep) h.then([&] { barrier.meet(first); });
    h.type("q");
    h.then([&] { report.asked = shows(h, kAsked); });
    h.type("n");
    testing_support::run(h, {"--seed=" + std::to_string(first ? 11 : 12), "-T", "-N"});
    report.hands = stats::session.hands;
    report.stake = rules::tableRules.stake;
    if (::write(reportFd, &report, sizeof report) != sizeof report) ::_exit(7);
    ::_exit(0);
}

Report reportOf(int fd) {
    Report r;
    EXPECT_EQ(::read(fd, &r, sizeof r), static_cast<ssize_t>(sizeof r));
    return r;
}

}  // namespace

TEST(TwoGames, NoHandIsLostAndNoStakeIsWrittenOverUnasked) {
    analysis::prepareTables();  // built once, before the games fork
    for (const Pace pace : {Pace::LockStep, Pace::Random}) {
        SCOPED_TRACE(pace == Pace::LockStep ? "in lock-step" : "at random");
        TempDir dir;
        rules::TableRules r;
        r.payoffs = {2, 3, 5, 8, 20, 35, 100, 400, 200, 800};
        r.delayFactor = 0;
        testing_support::writeRulesFile(r);
        Barrier barrier;
        int reports[2], ready[2];
        ASSERT_EQ(::pipe(barrier.mine), 0);
        ASSERT_EQ(::pipe(barrier.theirs), 0);
        ASSERT_EQ(::pipe(reports), 0);
        ASSERT_EQ(::pipe(ready), 0);
        // The second starts once the first plays in the folder.
        const pid_t first = startGame(true, pace, barrier, reports[1], ready[1]);
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        const pid_t second = startGame(false, pace, barrier, reports[1], -1);
        Report a = reportOf(reports[0]), b = reportOf(reports[0]);
        for (const pid_t pid : {first, second}) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        for (int fd : {barrier.mine[0], barrier.mine[1], barrier.theirs[0], barrier.theirs[1], reports[0], reports[1],
                       ready[0], ready[1]})
            ::close(fd);
        if (b.toldOfTheOther) std::swap(a, b);  // a: the second to start

        EXPECT_TRUE(a.toldOfTheOther);
        EXPECT_FALSE(b.toldOfTheOther);
        // Each drew kHands and gave up the one it dealt last.
        EXPECT_EQ(a.hands, kHands + 1u);
        EXPECT_EQ(b.hands, kHands + 1u);
        const stats::Loaded l = stats::loadFile();
        ASSERT_EQ(l.result, stats::LoadResult::Loaded) << l.why;
        EXPECT_EQ(l.figures.hands, a.hands + b.hands);
        EXPECT_EQ(l.figures.abandoned, 2u);
        // The one that quit last was asked, said no: the first one's stake stays.
        EXPECT_NE(a.asked, b.asked);
        rules::ReadRulesFile();
        EXPECT_EQ(rules::tableRules.stake, a.asked ? b.stake : a.stake);
        // Both quit as they should: nothing is taken over at the next start.
        EXPECT_TRUE(platform::enterFolder().recovered.empty());
        platform::leaveFolder();
    }
}
