// Test hands per second of the strategy tester, once a holding's outcomes are
// known (the steady state of a long run).
#include <benchmark/benchmark.h>

#include "engine/cards.h"
#include "platform/headless.h"
#include "rules/rules.h"
#include "tester/simulate.h"

namespace {

void runTester(benchmark::State& state, int held) {
    platform::Headless h;
    platform::setBackend(&h);
    rules::resetRules();
    rules::ApplyGenerous();
    rules::ApplyDefaults();
    engine::resetCards();
    engine::setFixedSeed(true, 1);
    engine::NewPack();
    engine::StartHand();
    for (int i = 1; i <= 5; ++i) engine::DealCard(i);
    engine::hand.dealtCount = 5;
    for (int i = 1; i <= 5; ++i) engine::hand.place[static_cast<size_t>(i)].held = i <= held ? 1 : 0;
    tester::Simulation sim;
    tester::prepareSimulation(sim, engine::hand, 5);
    tester::Counts warm;
    tester::dealTestHands(sim, 4000000, warm);  // most outcomes known
    for (auto _ : state) {
        tester::Counts c;
        tester::dealTestHands(sim, 1000000, c);
        benchmark::DoNotOptimize(c.won);
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
    platform::setBackend(nullptr);
}

void BM_TesterNothingHeld(benchmark::State& s) { runTester(s, 0); }
void BM_TesterTwoHeld(benchmark::State& s) { runTester(s, 2); }
void BM_TesterFourHeld(benchmark::State& s) { runTester(s, 4); }

}  // namespace

BENCHMARK(BM_TesterNothingHeld)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TesterTwoHeld)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TesterFourHeld)->Unit(benchmark::kMillisecond);
