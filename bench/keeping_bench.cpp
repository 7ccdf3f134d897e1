// What keeping a hand costs (the step under the folder's lock: the journal
// with the rules in force, then the statistics, each flushed to the disk),
// and a long run of kills at random moments, as the test makes a short one:
// the counters say in how many tries the stake taken back disagreed with
// the statistics (there must be none).
//
// The folder is TMPDIR's (else /tmp): run it with TMPDIR on the disk the
// player's files are on to see what the disk's flushes cost.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "analysis/analysis.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/journal.h"
#include "rules/rules.h"
#include "shell/program.h"
#include "stats/stats.h"

namespace {

// A fresh folder of the player's files for one benchmark, left afterwards.
class Folder {
public:
    Folder() : previous_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "gemdraw-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        path_ = pattern;
        std::filesystem::current_path(path_);
    }
    ~Folder() {
        std::filesystem::current_path(previous_);
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    bool ok() const { return !path_.empty(); }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

void BM_KeepAHand(benchmark::State& state) {
    Folder folder;
    if (!folder.ok()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    stats::resetStats();
    platform::enterFolder();
    stats::startCounting();
    stats::HandResult hand;
    hand.bet = 5;
    hand.paid = 10;
    hand.finalClass = 3;
    hand.paying = true;
    hand.evPlayed = hand.evBest = 4.9;
    for (auto _ : state) {
        rules::tableRules.stake += 5;
        stats::countHand(hand);
    }
    state.counters["unsaved"] = static_cast<double>(!stats::unsavedReport().empty());
    stats::resetStats();
    platform::leaveFolder();
}
BENCHMARK(BM_KeepAHand)->Unit(benchmark::kMicrosecond);

// One try: a game playing hand after hand, killed at a random moment; then
// the next start takes its stake back, which must equal the starting stake
// less what the statistics say was bet, plus what they say was paid.
void BM_KillAtRandomMoments(benchmark::State& state) {
    Folder folder;
    if (!folder.ok()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    rules::TableRules rules;
    rules.payoffs = {2, 3, 5, 8, 20, 35, 100, 400, 200, 800};
    rules.stake = 500;
    rules.delayFactor = 0;
    rules::tableRules = rules;
    rules::WriteRulesFile();
    analysis::prepareTables();
    std::mt19937 rng(7);
    int tries = 0, disagreed = 0, unreadable = 0;
    uint64_t lastHands = 0;
    for (auto _ : state) {
        // One try in four at random in the start-up, the others among the
        // first hands once the game is at the menu (as the test does).
        int ready[2];
        if (::pipe(ready) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            platform::Headless h;
            h.then([&] {
                const char c = 'r';
                if (::write(ready[1], &c, 1) != 1) ::_exit(3);
            });
            h.type("\x1bg\r");
            for (int i = 0; i < 2000; ++i) h.type("\r ");
            platform::setBackend(&h);
            shell::runProgram({"--seed=" + std::to_string(tries), "-T", "-N"});
            ::_exit(0);
        }
        ::close(ready[1]);
        char c = 0;
        if (tries % 4 != 0 && ::read(ready[0], &c, 1) != 1) ++unreadable;
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(rng)));
        ::kill(child, SIGKILL);
        ::close(ready[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ++tries;
        const platform::Arrival arrival = platform::enterFolder();
        rules::TableRules back = rules;
        if (!arrival.recovered.empty()) rules::decodeRecord(arrival.recovered.data(), arrival.recovered.size(), back);
        const stats::Loaded l = stats::loadFile();
        platform::leaveFolder();
        if (l.result != stats::LoadResult::Fresh && l.result != stats::LoadResult::Loaded) ++unreadable;
        if (back.stake != rules.stake - l.figures.bet + l.figures.paid) ++disagreed;
        lastHands = l.figures.hands;
    }
    state.counters["tries"] = tries;
    state.counters["disagreed"] = disagreed;
    state.counters["unreadable"] = unreadable;
    state.counters["hands"] = static_cast<double>(lastHands);
}
BENCHMARK(BM_KillAtRandomMoments)->Iterations(2000)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The statistics file replaced on its own (a temporary file flushed and
// renamed, the folder flushed): what a hand cost before it went through the
// journal with the rules in force.
void BM_ReplaceTheStatisticsAlone(benchmark::State& state) {
    Folder folder;
    if (!folder.ok()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    stats::Figures f;
    for (auto _ : state) {
        ++f.hands;
        const std::string text = stats::encodeFile(f);
        benchmark::DoNotOptimize(platform::writeFileAtomically(
            stats::kStatsFileName, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}));
    }
}
BENCHMARK(BM_ReplaceTheStatisticsAlone)->Unit(benchmark::kMicrosecond);

// One small file flushed to the disk (a write and fsync): the unit of what
// keeping a hand costs on a real disk (the journal: file and folder; the
// statistics: file).
void BM_FlushOneSmallFile(benchmark::State& state) {
    Folder folder;
    if (!folder.ok()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string text(600, 'x');
    const int fd = ::open("flushed", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (auto _ : state) {
        benchmark::DoNotOptimize(::pwrite(fd, text.data(), text.size(), 0));
        ::fsync(fd);
    }
    ::close(fd);
}
BENCHMARK(BM_FlushOneSmallFile)->Unit(benchmark::kMicrosecond);

}  // namespace
