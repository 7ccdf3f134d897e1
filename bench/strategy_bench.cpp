// Costs of the strategy charts for full pay (1,2,3,5,7,20,50,200,100,800,
// Kings or better, five coins): every tier from the hold values, one tier,
// and one exact evaluation of a chart over every deal class. The analysis's
// completion tables are built before timing; the hold values are not.
#include <benchmark/benchmark.h>

#include "analysis/analysis.h"
#include "strategy/chart.h"
#include "strategy/values.h"

namespace {

analysis::Pays fullPay() {
    analysis::Pays p;
    p.payoffs = {1, 2, 3, 5, 7, 20, 50, 200, 100, 800};
    p.minPairRank = 12;
    p.coins = 5;
    return p;
}

// All three tiers, on state.range(0) threads; the descriptions of every
// hold (kept from one call to the next for the same lowest pair) built
// afresh each time when state.range(1) is 1.
void BM_StrategyAllTiers(benchmark::State& state) {
    analysis::prepareTables();
    const unsigned threads = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        if (state.range(1)) {
            state.PauseTiming();
            strategy::detail::forgetKeyTables();
            state.ResumeTiming();
        }
        const auto charts = strategy::buildCharts(fullPay(), threads);
        benchmark::DoNotOptimize(charts[2].chartReturn);
    }
}
BENCHMARK(BM_StrategyAllTiers)->Args({2, 1})->Args({2, 0})->Args({1, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StrategyOneTier(benchmark::State& state) {
    analysis::prepareTables();
    const auto tier = static_cast<strategy::Tier>(state.range(0));
    for (auto _ : state) {
        const strategy::Chart chart = strategy::buildChart(fullPay(), tier, 2);
        benchmark::DoNotOptimize(chart.chartReturn);
    }
}
BENCHMARK(BM_StrategyOneTier)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The play of the intermediate chart over every class, once the hold
// values are at hand, on one thread.
void BM_StrategyEvaluateChart(benchmark::State& state) {
    analysis::prepareTables();
    const strategy::Chart chart = strategy::buildChart(fullPay(), strategy::Tier::intermediate, 2);
    const auto values = strategy::detail::makeValues(fullPay(), 2);
    for (auto _ : state) {
        const strategy::detail::Played played = strategy::detail::playSections(*values, chart.sections, 1);
        benchmark::DoNotOptimize(strategy::detail::returnOf(played.ev));
    }
}
BENCHMARK(BM_StrategyEvaluateChart)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
