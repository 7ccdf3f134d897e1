// One rule set's hold values as the charts read them, and the exact play of
// a chart's sections over every deal class: what the charts are built and
// scored from.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/paytable.h"
#include "strategy/chart.h"
#include "strategy/pattern.h"

namespace strategy::detail {

constexpr uint16_t kNoWords = UINT16_MAX;
constexpr double kTie = 1e-12;  // EVs per coin closer than this are ties, as in the analysis

// Masks in the order ties are broken: more cards kept first, then the hold
// whose first differing card is kept.
const std::array<uint8_t, analysis::kHolds>& tieOrder();

// The exact description of every hold of every class, for one lowest paying
// rank: distinct descriptions numbered in order of first appearance.
struct KeyTable {
    int minPairRank = 0;
    std::vector<uint16_t> fineOf;  // class * 32 + mask -> description, kNoWords for none
    std::vector<Pattern> pattern;  // by description
};
// Kept for the last rank asked for.
std::shared_ptr<const KeyTable> keyTableFor(int minPairRank, unsigned threads);
void forgetKeyTables();  // for measuring

// For each class, the best hold of each description that has words.
struct Values {
    analysis::Pays pays;
    std::shared_ptr<const KeyTable> keys;
    std::vector<uint32_t> start;  // by class, into the entries; one more at the end
    std::vector<uint16_t> fine;   // by entry
    std::vector<double> ev;       // by entry, per coin
    std::vector<uint8_t> mask;    // by entry
    std::vector<double> best;     // by class, per coin
    std::vector<uint8_t> bestMask;
    std::vector<std::array<double, analysis::kHolds>> all;  // every hold of every class
};
std::shared_ptr<const Values> makeValues(const analysis::Pays& pays, unsigned threads);

inline bool jokerDealt(const analysis::DealClass& d) { return d.card[4] == 52; }

// How sections of lines play every class: the deciding line, the hold it
// picks and its EV per coin. A class no line takes is not resolved (its EV
// then that of drawing five).
struct Played {
    std::vector<uint16_t> line;
    std::vector<uint8_t> hold;
    std::vector<double> ev;
    std::vector<uint8_t> resolved;
};
Played playSections(const Values& v, const std::array<Section, 2>& sections, unsigned threads);

// The return per coin of EVs by class.
double returnOf(const std::vector<double>& evByClass);

unsigned threadsOf(unsigned threads);  // 0: the analysis's (the processors the game may use)

}  // namespace strategy::detail
