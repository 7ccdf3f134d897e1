// What the hand history costs after every hand: the hand's line made and read
// back, and the whole addition to GEMDRAW.HIS (its end read, the line added
// and flushed to the disk), with the file's oldest block dropped every
// thousand hands counted in.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "analysis/analysis.h"
#include "engine/evaluate.h"
#include "engine/hand_text.h"
#include "history/record.h"
#include "history/store.h"

namespace {

history::HandRecord aHand() {
    history::HandRecord h;
    h.at = "2026-01-05T10:25:03+01:00";
    analysis::Pays pays;
    pays.payoffs = {2, 3, 5, 8, 20, 35, 100, 400, 200, 800};
    pays.jackpotBonus = 10000;
    history::setRules(h, pays);
    std::string error;
    engine::parseHandText("KH KS 9D 2C JK", h.dealt, error);
    h.heldMask = 0b10011;
    history::setJudgement(h, analysis::adviseHand(h.dealt.data(), pays));
    h.final = h.dealt;
    engine::parseCardText("4D", h.final[2]);
    engine::parseCardText("7C", h.final[3]);
    h.finalClass = static_cast<uint8_t>(engine::classOfCards(h.final.data()));
    h.paid = 15;
    h.stakeAfter = 512.5;
    return h;
}

void BM_HistoryLineEncodeAndDecode(benchmark::State& state) {
    const history::HandRecord h = aHand();
    for (auto _ : state) {
        history::HandRecord back;
        std::string why;
        benchmark::DoNotOptimize(history::decodeRecord(history::encodeRecord(h), back, why));
    }
}
BENCHMARK(BM_HistoryLineEncodeAndDecode);

void BM_HistoryAddAHand(benchmark::State& state) {
    const auto previous = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "gemdraw-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary directory");
        return;
    }
    std::filesystem::current_path(pattern);
    // A file as full as it gets before its oldest block goes.
    history::HandRecord h = aHand();
    {
        std::ofstream f(history::kHistoryFileName, std::ios::binary);
        f << history::kHistoryVersionLine << '\n';
        for (uint64_t n = 1; n < history::kKeepHands + history::kDropBlock; ++n) {
            h.number = n;
            f << history::encodeRecord(h) << '\n';
        }
    }
    for (auto _ : state) benchmark::DoNotOptimize(history::addHand(h).number);
    std::filesystem::current_path(previous);
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
}
BENCHMARK(BM_HistoryAddAHand)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
