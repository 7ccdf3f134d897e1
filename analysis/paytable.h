// The whole game under best play: every deal of the pack, each played with
// its best hold (ties broken as in analysis.h, the deal's cards taken in
// ascending order of card number after its suits are renamed to the deal's
// canonical form), every draw of that hold counted. Deals that differ only by
// a renaming of the suits play alike, so one deal of each such class is
// analysed and weighted by the size of its class. The sums are integers, so
// the result is the same whatever the number of threads.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "analysis/analysis.h"

namespace analysis {

constexpr uint64_t kDeals = 2869685;            // C(53,5)
constexpr uint64_t kDrawDenominator = 8561520;  // lcm of C(48,0) .. C(48,5)

struct TableReturn {
    Pays pays;
    // Exact: each deal weighs kDrawDenominator, shared over the draws of its
    // best hold; weight[o] is the total that ends in outcome o, out of
    // kDeals * kDrawDenominator.
    std::array<uint64_t, kOutcomes> weight{};
    double returnPerCoin = 0;                      // coins back per coin bet (1.0 is even)
    std::array<double, kOutcomes> probability{};   // of each outcome after the draw
    std::array<double, kOutcomes> contribution{};  // coins per coin from each outcome; they add up to the return
    double variance = 0;                           // of one hand's return, in bets squared
    double standardDeviation = 0;                  // in bets
};

// What one outcome returns per coin bet, bonus included.
double outcomeValue(const Pays& pays, int outcome);

// Several pay tables in one sweep (each with its own best play, tables
// that play alike swept once); threads 0: defaultThreads(). progress, if
// given, hears the share done (0..1) now and then, from the calling thread.
std::vector<TableReturn> analyzeTables(const std::vector<Pays>& pays, unsigned threads = 0,
                                       const std::function<void(double)>& progress = {});
TableReturn analyzeTable(const Pays& pays, unsigned threads = 0);

// The figures from exact weights (what analyzeTables does at the end).
void finishTableReturn(TableReturn& r);

// One deal of each suit class: its cards as numbers 0..52 ascending (suit
// s, rank r is 13 * s + r - 1; the joker 52) and how many deals it stands for.
struct DealClass {
    uint8_t card[5];
    uint8_t weight;
};
const std::vector<DealClass>& dealClasses();

// Every hold of every deal class valued under one pay table: what strategy
// charts are built from. holds[i][m] is the EV per coin (as adviseHand gives
// it, bonus included) of hold m of dealClasses()[i], bit j of m holding the
// class's card[j]; the same doubles the sweep compares to pick its best hold.
struct ClassHolds {
    std::vector<std::array<double, kHolds>> holds;  // by class, then mask
};
ClassHolds valueClassHolds(const Pays& pays, unsigned threads = 0);

}  // namespace analysis
