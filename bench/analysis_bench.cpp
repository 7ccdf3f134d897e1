// Costs of the exact analysis: the one-time completion tables, the 32 holds
// of one hand after them, the sweep over every deal for one table or many,
// the risk of ruin. A thread count of 0 is every processor this process may
// use.
#include <benchmark/benchmark.h>

#include <array>
#include <initializer_list>
#include <random>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/paytable.h"
#include "analysis/ruin.h"
#include "analysis/tables.h"
#include "engine/cards.h"
#include "engine/evaluate.h"
#include "platform/processors.h"
#include "rules/rules.h"

namespace {

unsigned threadsOf(const benchmark::State& state) {
    return state.range(0) == 0 ? platform::usableProcessors() : static_cast<unsigned>(state.range(0));
}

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

// The tables, with state.range(0) threads.
void BM_BuildCompletionTables(benchmark::State& state) {
    for (auto _ : state) {
        analysis::detail::CompletionTables t;
        analysis::detail::buildTables(t, threadsOf(state));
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
// state.range(0) threads.
void BM_AnalyzeTable(benchmark::State& state) {
    analysis::prepareTables();
    analysis::dealClasses();
    rules::ApplyGenerous();
    const analysis::Pays pays = analysis::paysOf(rules::tableRules, 5);
    for (auto _ : state) {
        const analysis::TableReturn r = analysis::analyzeTable(pays, threadsOf(state));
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
        const auto r = analysis::analyzeTables(pays, threadsOf(state));
        benchmark::DoNotOptimize(r.data());
    }
}
BENCHMARK(BM_AnalyzeTableBothBets)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Tables in one sweep on one thread, state.range(0) of them, each a little
// different, each with the bets given: the cost per deal class and table.
void sweepTables(benchmark::State& state, std::initializer_list<int> bets) {
    analysis::prepareTables();
    analysis::dealClasses();
    rules::ApplyGenerous();
    std::vector<analysis::Pays> pays;
    for (int i = 0; i < state.range(0); ++i)
        for (int coins : bets) {
            analysis::Pays p = analysis::paysOf(rules::tableRules, coins);
            p.payoffs[0] += i % 3;
            p.payoffs[9] += i;
            pays.push_back(p);
        }
    for (auto _ : state) {
        const auto r = analysis::analyzeTables(pays, 1);
        benchmark::DoNotOptimize(r.data());
    }
    state.counters["ns_per_class_and_table"] =
        benchmark::Counter(static_cast<double>(analysis::dealClasses().size()) * static_cast<double>(state.range(0)) *
                               static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SweepTables(benchmark::State& state) { sweepTables(state, {5}); }
BENCHMARK(BM_SweepTables)->Arg(1)->Arg(2)->Arg(8)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with each table's other bet, as --analyze asks: five coins with
// the jackpot bonus and one coin without it.
void BM_SweepTablesBothBets(benchmark::State& state) { sweepTables(state, {5, 1}); }
BENCHMARK(BM_SweepTablesBothBets)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every hold of every deal class under one table, as the strategy charts
// read them.
void BM_ValueClassHolds(benchmark::State& state) {
    analysis::prepareTables();
    analysis::dealClasses();
    rules::ApplyGenerous();
    const analysis::Pays pays = analysis::paysOf(rules::tableRules, 5);
    for (auto _ : state) {
        const analysis::ClassHolds h = analysis::valueClassHolds(pays, threadsOf(state));
        benchmark::DoNotOptimize(h.holds.data());
    }
}
BENCHMARK(BM_ValueClassHolds)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {

std::vector<analysis::HandResult> generousResults() {
    analysis::prepareTables();
    rules::ApplyGenerous();
    return analysis::handResults(analysis::analyzeTable(analysis::paysOf(rules::tableRules, 5), 2));
}

}  // namespace

// Every bankroll's chance of being lost within state.range(0) hands at the
// generous table (no hand loses more than its bet: the series).
void BM_RuinWithin(benchmark::State& state) {
    const auto results = generousResults();
    for (auto _ : state) {
        const analysis::RuinWithin r = analysis::ruinWithin(results, state.range(0));
        benchmark::DoNotOptimize(r.curve.chance.data());
    }
}
BENCHMARK(BM_RuinWithin)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same followed hand by hand, as where a hand can lose more than its bet.
void BM_RuinWithinByWalk(benchmark::State& state) {
    const auto results = generousResults();
    for (auto _ : state) {
        const analysis::RuinWithin r = analysis::ruinWithin(results, state.range(0), analysis::RuinMethod::walk);
        benchmark::DoNotOptimize(r.curve.chance.data());
    }
}
BENCHMARK(BM_RuinWithinByWalk)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
