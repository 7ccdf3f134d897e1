// Test hands for the strategy tester: the held cards of the player's hand stay,
// the other places are filled from the 48 cards not dealt in that hand.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/cards.h"
#include "rules/money.h"

namespace tester {

// What a test hand comes to: 0 does not pay (a high card or a pair below the
// minimum), 2 a paying pair, 3..12 the hand classes from Two Pairs up.
constexpr int kResults = 13;

struct Simulation {
    int drawCount = 0;                    // places to fill, 0..5
    std::array<int, 5> drawPlaces{};      // hand places (1..5) to fill, in order
    std::array<engine::Card, 6> held{};   // the player's hand, 1-based
    std::array<engine::Card, 48> pool{};  // the cards not dealt in the hand
    // By combination index of the drawn cards' pool positions (each index is
    // one set of drawCount cards); -1 until evaluated.
    std::vector<int8_t> outcomeOf;
    bool allKnown = false;
    std::array<rules::Money, kResults> payoutOf{};
};

struct Counts {
    uint64_t hands = 0;
    uint64_t won = 0;
    std::array<uint64_t, kResults> outcomes{};
    Counts& operator+=(const Counts& o);
    bool operator==(const Counts&) const = default;
};

// Sets up test hands for the hand as it stands (its held flags decide what is
// kept), betting `coins` coins under the current rules.
void prepareSimulation(Simulation& sim, const engine::Hand& hand, int coins);

// Deals `count` test hands from `stream` on this thread and adds what they
// came to. Each is one uniform draw among all sets of cards to fill.
void dealTestHands(Simulation& sim, engine::RandomStream& stream, uint64_t count, Counts& into);
// The same with a stream drawn from the game's generator.
void dealTestHands(Simulation& sim, uint64_t count, Counts& into);

// A run of `hands` test hands on `threads` threads (one: the calling thread
// alone, as in a build without threads). The run is cut into chunks
// of kChunkHands, chunk c dealt from splitStream(seed, c), so the seed alone
// decides the figures whatever the number of threads. `poll` runs on the
// calling thread every few ms once hands have been dealt, with the counts so
// far; it returns true to stop the run (the threads stop within a fraction of
// a chunk). Returns the counts of the hands dealt.
constexpr uint64_t kChunkHands = uint64_t{1} << 18;
Counts runTestHands(Simulation& sim, uint64_t hands, uint64_t seed, int threads,
                    const std::function<bool(const Counts&)>& poll);

// Threads for long runs: every processor this process may use unless set
// (1 .. that many).
int coreCount();
void setTestThreads(int n);
int testThreads();

// The outcome of five cards (1-based places 1..5), by the evaluator and the
// current minimum paying pair.
int outcomeOfCards(const std::array<engine::Card, 6>& cards);

// What the test stake gains over these counts with this bet (may be negative).
rules::Money gainOf(const Simulation& sim, const Counts& counts, rules::Money bet);

}  // namespace tester
