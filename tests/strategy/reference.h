// An evaluator of strategy charts written apart from the generator, from
// the language as docs/STRATEGY.md states it: each hold described afresh
// from its cards, each line's patterns matched field by field, each class
// played by the first line it has with the analysis's EVs.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/analysis.h"
#include "strategy/chart.h"

namespace reference {

// The hold's description, every field filled in.
strategy::Pattern describe(const uint8_t* card, unsigned mask, int minPairRank);
bool matches(const strategy::Pattern& hold, const strategy::Pattern& line);

// Every hold's EV per coin of every deal class, as the analysis values it
// (valueClassHolds, the per-hand analysis's figures for every class).
struct ClassValues {
    std::vector<std::array<double, analysis::kHolds>> ev;
};
ClassValues analyseEveryClass(const analysis::Pays& pays);

struct Result {
    double cost = 0;        // per coin, over every deal
    size_t unresolved = 0;  // classes no line takes
    std::vector<int> line;  // by class: the deciding line (-1 none)
};
// Each chart played on every class. With ownBestLoss, also what each class
// loses to a list made of its own best hold's description (as the
// generator describes it), over every deal.
std::vector<Result> play(const std::vector<const std::array<strategy::Section, 2>*>& charts, const ClassValues& values,
                         int minPairRank, double* ownBestLoss = nullptr);

}  // namespace reference
