// Two rule sets' charts of one tier side by side: the patterns one has and
// the other has not, those that stand in another order, and what each
// change is worth to a player who knows the first chart and plays under the
// second rules.
#pragma once

#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "strategy/chart.h"

namespace strategy {

struct Change {
    enum class Kind : uint8_t { added, removed, moved };
    Kind kind = Kind::added;
    int section = 0;
    std::string name;    // the pattern, as its own line would read
    std::string after;   // the second chart's pattern it follows there ("" at the top)
    int fromPlace = -1;  // among the first chart's patterns of its section (-1: added)
    int toPlace = -1;    // among the second's (-1: removed)
    double effect = 0;   // per coin under the second rules: the first chart with only this change, less the first chart
};

struct Comparison {
    analysis::Pays fromPays, toPays;
    Tier tier = Tier::intermediate;
    double fromBest = 0, fromChart = 0;  // per coin, under the first rules
    double toBest = 0, toChart = 0;      // per coin, under the second
    double fromUnderTo = 0;              // the first chart played under the second rules
    std::vector<Change> changes;         // by section, then in the second chart's order (removed ones last)
};

Comparison compareCharts(const Chart& from, const Chart& to, unsigned threads = 0);

}  // namespace strategy
