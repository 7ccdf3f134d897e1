// Test hands per second of the strategy tester: one thread once a holding's
// outcomes are known (the steady state of a long run), a cold first run, runs
// on several threads, and a billion hands through the tester screen itself.
#include <benchmark/benchmark.h>

#include "console/boxes.h"
#include "console/console.h"
#include "console/screen.h"
#include "engine/cards.h"
#include "engine/payout.h"
#include "platform/headless.h"
#include "rules/rules.h"
#include "tester/simulate.h"
#include "tester/tester.h"

namespace {

// A dealt hand with its first `held` cards held.
void dealHand(int held) {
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
}

void BM_TesterOneThread(benchmark::State& state) {
    platform::Headless h;
    platform::setBackend(&h);
    dealHand(static_cast<int>(state.range(0)));
    tester::Simulation sim;
    tester::prepareSimulation(sim, engine::hand, 5);
    engine::RandomStream stream = engine::splitStream(7, 0);
    tester::Counts warm;
    tester::dealTestHands(sim, stream, 4000000, warm);  // every outcome known
    constexpr uint64_t kHands = 4000000;
    for (auto _ : state) {
        tester::Counts c;
        tester::dealTestHands(sim, stream, kHands, c);
        benchmark::DoNotOptimize(c.won);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kHands));
    platform::setBackend(nullptr);
}
BENCHMARK(BM_TesterOneThread)->ArgName("held")->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// A fresh holding each time: the outcome table is filled, then 10 M hands.
void BM_TesterColdRun(benchmark::State& state) {
    platform::Headless h;
    platform::setBackend(&h);
    dealHand(0);
    constexpr uint64_t kHands = 10000000;
    for (auto _ : state) {
        tester::Simulation sim;
        tester::prepareSimulation(sim, engine::hand, 5);
        const tester::Counts c = tester::runTestHands(sim, kHands, 11, 1, nullptr);
        benchmark::DoNotOptimize(c.won);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kHands));
    platform::setBackend(nullptr);
}
BENCHMARK(BM_TesterColdRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// Nothing held, on N threads (0: every core), outcomes known.
void BM_TesterThreads(benchmark::State& state) {
    platform::Headless h;
    platform::setBackend(&h);
    dealHand(0);
    tester::Simulation sim;
    tester::prepareSimulation(sim, engine::hand, 5);
    const int threads = state.range(0) == 0 ? tester::coreCount() : static_cast<int>(state.range(0));
    constexpr uint64_t kHands = uint64_t{1} << 30;
    tester::runTestHands(sim, tester::kChunkHands * 2, 3, 1, nullptr);  // fills the table
    uint64_t seed = 5;
    for (auto _ : state) {
        const tester::Counts c = tester::runTestHands(sim, kHands, seed++, threads, nullptr);
        benchmark::DoNotOptimize(c.won);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kHands));
    state.counters["threads"] = threads;
    platform::setBackend(nullptr);
}
BENCHMARK(BM_TesterThreads)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A billion test hands with nothing held through the tester screen, as a
// player runs them (F2, the count, Enter), on every core or on one.
void BM_TesterScreenBillion(benchmark::State& state) {
    platform::Headless h;
    platform::setBackend(&h);
    tester::setTestThreads(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        dealHand(0);
        engine::coinsPlayed = 5;
        tester::clearPreviousTest();
        platform::Headless run;
        platform::setBackend(&run);
        console::resetConsole();
        console::resetScreenToolkit();
        console::resetBoxes();
        console::fillColourScheme(true, false);
        run.key(0x3C).type("1000000000\r").type("\x1b");  // F2, the count, then Esc to leave
        state.ResumeTiming();
        tester::OpenTester();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 1000000000));
    tester::setTestThreads(0);
    platform::setBackend(nullptr);
}
BENCHMARK(BM_TesterScreenBillion)
    ->ArgName("threads")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
