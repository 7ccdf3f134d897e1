// Start-up to the first main menu frame, on the headless back end: switches,
// adapter detection, presets and the rules file, the opening show (its pauses
// cost no real time on the virtual clock), and the menu drawn up to its first
// key read. With no keys scripted, that read ends the run like a SIGTERM.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "shell/program.h"

namespace {

// Runs in an empty directory of its own, so that no rules file lying about
// changes what is measured.
class EmptyDirectory {
public:
    EmptyDirectory() {
        previous_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "gemdraw-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            dir_ = pattern;
            std::filesystem::current_path(dir_);
        }
    }
    ~EmptyDirectory() {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

private:
    std::filesystem::path previous_, dir_;
};

void runToFirstMenuFrame(benchmark::State& state, const std::vector<std::string>& args) {
    EmptyDirectory dir;
    for (auto _ : state) {
        platform::Headless h;
        platform::setBackend(&h);
        const int rc = shell::runProgram(args);
        platform::setBackend(nullptr);
        benchmark::DoNotOptimize(rc);
        if (h.presents == 0) state.SkipWithError("nothing was shown");
    }
}

void BM_StartupToFirstMenuFrame(benchmark::State& state) { runToFirstMenuFrame(state, {}); }
void BM_StartupToFirstMenuFrameTextOnly(benchmark::State& state) { runToFirstMenuFrame(state, {"-T", "-N"}); }

}  // namespace

BENCHMARK(BM_StartupToFirstMenuFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupToFirstMenuFrameTextOnly)->Unit(benchmark::kMillisecond);
