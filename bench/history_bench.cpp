// What the hand history costs after every hand: the hand's line made and
// read back, and the statistics' step after a hand with the history's part
// and without it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "analysis/analysis.h"
#include "engine/evaluate.h"
#include "engine/hand_text.h"
#include "engine/payout.h"
#include "history/keeping.h"
#include "history/practice.h"
#include "history/record.h"
#include "history/store.h"
#include "platform/journal.h"
#include "stats/stats.h"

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

// The statistics' step after a hand, as the game makes it, with the
// history's part (the hand's line added, the file as full as it gets before
// its oldest block goes, and that block dropped once a thousand hands) and
// without it: the difference is what the history costs a hand.
void keepTheHistory(platform::FileStep& step, const std::vector<stats::HandResult>& hands) {
    history::keepInStep(step, hands.size());
}

void keepHands(benchmark::State& state, bool withHistory) {
    const auto previous = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "gemdraw-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary directory");
        return;
    }
    std::filesystem::current_path(pattern);
    history::HandRecord h = aHand();
    {
        std::ofstream f(history::kHistoryFileName, std::ios::binary);
        f << history::kHistoryVersionLine << '\n';
        for (uint64_t n = 1; n < history::kKeepHands + history::kDropBlock / 2; ++n) {
            h.number = n;
            f << history::encodeRecord(h) << '\n';
        }
    }
    const analysis::Advice advice = analysis::adviseHand(h.dealt.data(), history::paysOfRecord(h));
    stats::resetStats();
    history::resetPractice();
    stats::startCounting();
    stats::handStepHook = nullptr;
    if (withHistory) stats::handStepHook = keepTheHistory;
    // The table's hand after the draw, as the history reads it.
    for (size_t p = 0; p < 5; ++p) engine::hand.place[p + 1] = h.final[p];
    engine::evaluation.handValue = static_cast<int16_t>(100 * h.finalClass);
    engine::coinsPlayed = h.coins;
    stats::HandResult result;
    result.bet = 5;
    result.finalClass = 4;
    for (auto _ : state) {
        if (withHistory) history::prepareHand(h.dealt, h.heldMask, &advice, false);
        stats::countHand(result);
    }
    stats::handStepHook = nullptr;
    stats::resetStats();
    history::resetPractice();
    std::filesystem::current_path(previous);
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
}

void BM_HandKeptWithoutTheHistory(benchmark::State& state) { keepHands(state, false); }
BENCHMARK(BM_HandKeptWithoutTheHistory)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_HandKeptWithTheHistory(benchmark::State& state) { keepHands(state, true); }
BENCHMARK(BM_HandKeptWithTheHistory)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
