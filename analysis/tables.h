// The completion tables behind the analysis: for every set of at most four
// cards of the pack, how many of the five-card hands that contain it end in
// each outcome. They do not depend on the pay table. A hand's 32 holds then
// come from inclusion-exclusion over the 32 subsets of the hand.
//
// Sets that differ only by a renaming of the suits complete alike, so the
// tables keep one row per such class of sets, its "shape", and map every set
// to its shape by its colex index: some 17,000 rows of four cards instead of
// 292,825, which fit the cache.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "analysis/analysis.h"
#include "engine/binomial.h"
#include "engine/cards.h"
#include "engine/evaluate.h"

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

// Shapes are numbered once over all sizes, for arrays that hold a figure per
// shape (what a pay table makes of each row): size k's shapes from
// firstShape[k], and after the sets of four, one number per outcome standing
// for the five-card hands that end in it.
struct CompletionTables {
    // Largest counts: 49 completions of four cards fit a byte, C(51,3) of two
    // cards and 1225 of three fit 16 bits, C(52,4) of one card needs 32.
    std::vector<std::array<uint8_t, kOutcomes>> four;    // by shape
    std::vector<std::array<uint16_t, kOutcomes>> three;  // by shape
    std::vector<std::array<uint16_t, kOutcomes>> two;    // by shape
    std::vector<std::array<uint32_t, kOutcomes>> one;    // by shape: a rank, or the joker
    std::array<uint32_t, kOutcomes> none{};              // the empty set: every hand
    std::vector<uint16_t> shapeOf[5];                    // [k][colex index of a k-set]: its number, k = 1..4
    std::array<uint32_t, 6> firstShape{};                // by set size
    uint32_t shapes = 0;                                 // the numbers in all, the outcomes included
    std::vector<uint8_t> outcomeOfKey;                   // five cards: by engine::handkey::indexOf
    engine::Card card[53] = {};                          // by number
};

// Builds the tables with the given number of threads (at least one). The
// result does not depend on the thread count.
void buildTables(CompletionTables& t, unsigned threads);

// The tables of the program, built on first use with defaultThreads().
const CompletionTables& tables();

// The outcome of five cards given by number (any order).
inline int outcomeOfNumbers(const CompletionTables& t, const int* five) {
    const engine::Card hand[5] = {t.card[five[0]], t.card[five[1]], t.card[five[2]], t.card[five[3]], t.card[five[4]]};
    return t.outcomeOfKey[engine::handkey::indexOf(hand)];
}

// Threads for bulk work when the caller names none: what setThreads chose,
// else one. The program sets it at start-up from the processors it may use;
// this floor does not ask the system.
unsigned defaultThreads();

// Every set of `naturals` natural cards (and the joker when `joker`), one of
// each shape: the rank sets of the four suits in descending order (so no
// renaming of the suits gives another set of the list). The sets come in
// groups by the first suit's rank set; group g holds those with
// shapeGroups(...)[g] there, in the order the whole walk gives them.
std::vector<uint16_t> shapeGroups(int naturals);
// visit(cards ascending, count, renamings that give other sets) for each set
// of one group.
void forEachShape(int naturals, bool joker, uint16_t firstSuit, const std::function<void(const int*, int, int)>& visit);

}  // namespace analysis::detail
