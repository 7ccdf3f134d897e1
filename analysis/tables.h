// The completion tables behind the analysis: for every set of at most four
// cards of the pack, how many of the five-card hands that contain it end in
// each outcome. They do not depend on the pay table. A hand's 32 holds then
// come from inclusion-exclusion over the 32 subsets of the hand.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "analysis/analysis.h"
#include "engine/binomial.h"

namespace analysis::detail {

using engine::binom;

// Cards in a subset of the five: a table, as the machine may have no
// instruction for it.
inline constexpr uint8_t kCardsIn[32] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4,
                                         1, 2, 2, 3, 2, 3, 3, 4, 2, 3, 3, 4, 3, 4, 4, 5};

// The colex index of k ascending card numbers among the k-sets: the same
// numbering the engine's hand table uses for five cards.
inline uint32_t subsetIndex(const int* ascending, int k) {
    uint32_t index = 0;
    for (int j = 0; j < k; ++j) index += binom.c[ascending[j]][j + 1];
    return index;
}

// Largest counts: 49 completions of four cards fit a byte, C(51,3) of two
// cards and 1225 of three fit 16 bits, C(52,4) of one card needs 32.
struct CompletionTables {
    std::vector<std::array<uint8_t, kOutcomes>> four;    // C(53,4) sets
    std::vector<std::array<uint16_t, kOutcomes>> three;  // C(53,3)
    std::vector<std::array<uint16_t, kOutcomes>> two;    // C(53,2)
    std::vector<std::array<uint32_t, kOutcomes>> one;    // 53
    std::array<uint32_t, kOutcomes> none{};              // the empty set: every hand
    std::array<uint8_t, 256> outcomeOf{};                // packed hand value -> outcome
    const uint8_t* hands = nullptr;                      // the engine's hand table
};

// Builds the tables with the given number of threads (0: every core). The
// result does not depend on the thread count.
void buildTables(CompletionTables& t, unsigned threads);

// The tables of the program, built on first use.
const CompletionTables& tables();

// Threads to use for bulk work: every core, at least one.
unsigned defaultThreads();

}  // namespace analysis::detail
