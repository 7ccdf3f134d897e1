// Costs of the exact analysis: the one-time completion tables, the 32 holds
// of one hand after them.
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/paytable.h"
#include "analysis/tables.h"
#include "engine/cards.h"
#include "engine/evaluate.h"
#include "rules/rules.h"

namespace {

std::vector<std::array<engine::Card, 5>> randomHands() {
    std::mt19937 rng(7);
    std::vector<std::array<engine::Card, 5>> hands(4096);
    for (auto& h : hands) {
        std::array<int, 53> pack;
        for (int i = 0; i < 53; ++i) pack[static_cast<size_t>(i)] = i;
        for (int p = 0; p < 5; ++p) {
            std::uniform_int_distribution<int> pick(p, 52);
            std::swap(pack[static_cast<size_t>(p)], pack[static_cast<size_t>(pick(rng))]);
            const int n = pack[static_cast<size_t>(p)];
            h[static_cast<size_t>(p)] =
                n == 52 ? engine::Card{engine::kJokerRank, engine::kJokerSuit, 0}
                        : engine::Card{static_cast<uint8_t>(n % 13 + 1), static_cast<uint8_t>(n / 13 + 3), 0};
        }
    }
    return hands;
}

// The tables from the engine's hand table (built before timing), with
// state.range(0) threads; 0 is every core.
void BM_BuildCompletionTables(benchmark::State& state) {
    engine::buildHandTable();
    for (auto _ : state) {
        analysis::detail::CompletionTables t;
        analysis::detail::buildTables(t, static_cast<unsigned>(state.range(0)));
        benchmark::DoNotOptimize(t.none.data());
    }
}
BENCHMARK(BM_BuildCompletionTables)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Counts of all 32 holds of one hand.
void BM_CountHolds(benchmark::State& state) {
    analysis::prepareTables();
    const auto hands = randomHands();
    std::array<analysis::OutcomeCounts, analysis::kHolds> counts;
    size_t i = 0;
    for (auto _ : state) {
        analysis::countHolds(hands[i++ & 4095].data(), counts);
        benchmark::DoNotOptimize(counts.data());
    }
}
BENCHMARK(BM_CountHolds);

// The counts and EVs of all 32 holds of one hand.
void BM_EvOfAllHolds(benchmark::State& state) {
    analysis::prepareTables();
    rules::ApplyGenerous();
    const analysis::Pays pays = analysis::paysOf(rules::tableRules, 5);
    const auto hands = randomHands();
    std::array<analysis::OutcomeCounts, analysis::kHolds> counts;
    std::array<analysis::HoldValue, analysis::kHolds> values;
    size_t i = 0;
    for (auto _ : state) {
        analysis::countHolds(hands[i++ & 4095].data(), counts);
        analysis::valueHolds(counts, pays, values);
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_EvOfAllHolds);

// The counts, EVs and ranking of all 32 holds of one hand.
void BM_AdviseHand(benchmark::State& state) {
    analysis::prepareTables();
    rules::ApplyGenerous();
    const analysis::Pays pays = analysis::paysOf(rules::tableRules, 5);
    const auto hands = randomHands();
    size_t i = 0;
    for (auto _ : state) {
        const analysis::Advice a = analysis::adviseHand(hands[i++ & 4095].data(), pays);
        benchmark::DoNotOptimize(a.order.data());
    }
}
BENCHMARK(BM_AdviseHand);

}  // namespace

// The whole game's return under best play, after the tables, with
// state.range(0) threads (0: every core).
void BM_AnalyzeTable(benchmark::State& state) {
    analysis::prepareTables();
    analysis::dealClasses();
    rules::ApplyGenerous();
    const analysis::Pays pays = analysis::paysOf(rules::tableRules, 5);
    for (auto _ : state) {
        const analysis::TableReturn r = analysis::analyzeTable(pays, static_cast<unsigned>(state.range(0)));
        benchmark::DoNotOptimize(r.returnPerCoin);
    }
}
BENCHMARK(BM_AnalyzeTable)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Five coins and fewer in one sweep, as the adjust screen asks.
void BM_AnalyzeTableBothBets(benchmark::State& state) {
    analysis::prepareTables();
    analysis::dealClasses();
    rules::ApplyGenerous();
    const std::vector<analysis::Pays> pays = {analysis::paysOf(rules::tableRules, 5),
                                              analysis::paysOf(rules::tableRules, 1)};
    for (auto _ : state) {
        const auto r = analysis::analyzeTables(pays, static_cast<unsigned>(state.range(0)));
        benchmark::DoNotOptimize(r.data());
    }
}
BENCHMARK(BM_AnalyzeTableBothBets)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
