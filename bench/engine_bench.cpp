// Costs of the engine: one evaluation, a sweep of every hand, a shuffled deal.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/cards.h"
#include "engine/evaluate.h"
#include "rules/rules.h"

using namespace engine;

namespace {

// A few thousand dealt hands to cycle through.
std::vector<std::array<Card, 5>> sampleHands() {
    // The same seed on every call gives the benchmarks that use these samples the same hands, so
    // their times can be compared.
    setFixedSeed(true, 99);
    NewPack();
    // The size is a power of two because the callers wrap their counter with & 4095: 4095 reads
    // the last hand and 4096 comes back to hand 0. Change the size and the masks together.
    std::vector<std::array<Card, 5>> hands(4096);
    for (auto& h : hands) {
        StartHand();
        for (int p = 1; p <= 5; ++p) {
            DealCard(p);
            // Places count from 1 and the array from 0, so place 1 goes to h[0] and place 5 to
            // h[4].
            h[p - 1] = hand.place[p];
        }
    }
    return hands;
}

void BM_EvaluateHand(benchmark::State& state) {
    const auto hands = sampleHands();
    size_t i = 0;
    for (auto _ : state) {
        const auto& h = hands[i++ & 4095];
        // EvaluateHand takes no arguments and works on the shared hand, so the sample is copied in
        // first; that copy is part of the time measured.
        for (int p = 1; p <= 5; ++p) hand.place[p] = h[p - 1];
        hand.dealtCount = 5;
        EvaluateHand();
        benchmark::DoNotOptimize(evaluation.handValue);
    }
}
BENCHMARK(BM_EvaluateHand);

void BM_HandValueOfCards(benchmark::State& state) {
    const auto hands = sampleHands();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(handValueOfCards(hands[i++ & 4095].data()));
}
BENCHMARK(BM_HandValueOfCards);

void BM_ClassOfCardsLookup(benchmark::State& state) {
    const auto hands = sampleHands();
    // Built before the timed loop, so the loop measures lookups and not the building of the table.
    buildHandTable();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(classOfCards(hands[i++ & 4095].data()));
}
BENCHMARK(BM_ClassOfCardsLookup);

void BM_SweepAllHands(benchmark::State& state) {
    // Indexes 0 to 51 run through the ranks suit by suit, and 52 is the joker. Index 0 gives rank
    // 1 of suit 3, 13 gives rank 1 of suit 4, and 51 gives rank 13 of suit 6.
    auto cardOf = [](int index) {
        return index == 52 ? Card{kJokerRank, kJokerSuit, 1}
                           : Card{static_cast<uint8_t>(index % 13 + 1), static_cast<uint8_t>(index / 13 + 3), 1};
    };
    hand.dealtCount = 5;
    for (auto _ : state) {
        long sum = 0;
        // Keeping a < b < c < d < e visits each set of five from the 53 cards once, whatever their
        // order: 2,869,685 hands, starting with 0, 1, 2, 3, 4.
        for (int e = 4; e < 53; ++e)
            for (int d = 3; d < e; ++d)
                for (int c = 2; c < d; ++c)
                    for (int b = 1; b < c; ++b)
                        for (int a = 0; a < b; ++a) {
                            hand.place[1] = cardOf(a);
                            hand.place[2] = cardOf(b);
                            hand.place[3] = cardOf(c);
                            hand.place[4] = cardOf(d);
                            hand.place[5] = cardOf(e);
                            EvaluateHand();
                            sum += evaluation.handValue;
                        }
        benchmark::DoNotOptimize(sum);
    }
    // One iteration is a whole sweep, so counting kHandCount items for each makes the reported
    // rate hands per second.
    state.SetItemsProcessed(state.iterations() * kHandCount);
}
BENCHMARK(BM_SweepAllHands)->Unit(benchmark::kMillisecond);

// Every hand through the lookup from cards.
void BM_SweepClassOfCards(benchmark::State& state) {
    // Cards copied whole, as callers hold them.
    std::array<Card, 53> pack;
    // Filled ahead of the timing, so that inside the sweep a card costs only a copy.
    for (int i = 0; i < 53; ++i) pack[i] = packCard(i);
    auto cardOf = [&](int index) { return pack[index]; };
    buildHandTable();
    Card cards[5];
    for (auto _ : state) {
        long sum = 0;
        for (int e = 4; e < 53; ++e) {
            // Each card is stored in the loop that changes its index, so the innermost step writes
            // only cards[0] before its lookup, where BM_SweepAllHands writes all five places for
            // every hand.
            cards[4] = cardOf(e);
            for (int d = 3; d < e; ++d) {
                cards[3] = cardOf(d);
                for (int c = 2; c < d; ++c) {
                    cards[2] = cardOf(c);
                    for (int b = 1; b < c; ++b) {
                        cards[1] = cardOf(b);
                        for (int a = 0; a < b; ++a) {
                            cards[0] = cardOf(a);
                            sum += classOfCards(cards);
                        }
                    }
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kHandCount);
}
BENCHMARK(BM_SweepClassOfCards)->Unit(benchmark::kMillisecond);

// Every hand read from the lookup table by its combination index.
void BM_SweepTableByIndex(benchmark::State& state) {
    buildHandTable();
    for (auto _ : state) {
        long sum = 0;
        for (int e = 4; e < 53; ++e)
            for (int d = 3; d < e; ++d)
                for (int c = 2; c < d; ++c)
                    for (int b = 1; b < c; ++b)
                        for (int a = 0; a < b; ++a) {
                            // The loop bounds already put the indexes in rising order, so no
                            // sorting is timed here.
                            const int idx[5] = {a, b, c, d, e};
                            sum += packedValueOfIndex(comboIndex(idx));
                        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kHandCount);
}
BENCHMARK(BM_SweepTableByIndex)->Unit(benchmark::kMillisecond);

void BM_StartHandAndDeal(benchmark::State& state) {
    setFixedSeed(true, 7);
    // The pack is made once, outside the timing; each iteration starts its hand from the state the
    // one before left.
    NewPack();
    for (auto _ : state) {
        StartHand();
        for (int p = 1; p <= 5; ++p) DealCard(p);
        benchmark::DoNotOptimize(hand.place[5]);
    }
}
BENCHMARK(BM_StartHandAndDeal);

}  // namespace
namespace {
void BM_HandIndexOnly(benchmark::State& state) {
    const auto hands = sampleHands();
    size_t i = 0;
    // Only the index is worked out, with no class read, so this benchmark does not call
    // buildHandTable first.
    for (auto _ : state) benchmark::DoNotOptimize(handIndexOfCards(hands[i++ & 4095].data()));
}
BENCHMARK(BM_HandIndexOnly);
}  // namespace
