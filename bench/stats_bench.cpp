// What the statistics cost after every hand: the file's text made and read
// back, and the whole save (temporary file, flush to the disk, rename).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "stats/stats.h"

namespace {

stats::Figures someFigures() {
    stats::Figures f;
    f.hands = 123456;
    f.abandoned = 12;
    f.bet = 456789.25;
    f.paid = 443210.5;
    // Whole-number division gives each class a different count: 20000 for 2, 5714 for 7 and 3333
    // for 12.
    for (int c = 2; c <= 12; ++c) f.wins[static_cast<size_t>(c)] = static_cast<uint64_t>(40000 / c);
    f.evPlayed = 440123.456789;
    f.evBest = 445678.123456;
    f.misplays = 2345;
    f.misplayCost = 5554.666667;
    return f;
}

void BM_StatsEncodeAndDecode(benchmark::State& state) {
    const stats::Figures f = someFigures();
    for (auto _ : state) {
        // Fresh figures in each pass keep decoding from starting on the previous result.
        stats::Figures back;
        std::string why;
        const bool ok = stats::decodeFile(stats::encodeFile(f), back, why);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_StatsEncodeAndDecode);

void BM_StatsSaveAfterAHand(benchmark::State& state) {
    const auto previous = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "gemdraw-bench-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so from here on pattern holds the real
    // directory name.
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary directory");
        return;
    }
    std::filesystem::current_path(pattern);
    stats::Figures f = someFigures();
    for (auto _ : state) {
        // A changed hand count gives each save new contents, as after a real hand.
        ++f.hands;
        benchmark::DoNotOptimize(stats::saveFile(f));
    }
    // The old directory is restored before the temporary one goes, so the process is not left in a
    // removed directory. Passing ec keeps a failed removal from throwing.
    std::filesystem::current_path(previous);
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
}
BENCHMARK(BM_StatsSaveAfterAHand)->Unit(benchmark::kMicrosecond);

}  // namespace
