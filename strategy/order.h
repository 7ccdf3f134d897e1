// The search for a chart's order: lines read from the top, each deal class
// played by the first line it has, and an order scored by the value it loses
// against best play over every class.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace strategy::detail {

constexpr uint32_t kNone = UINT32_MAX;

// One section of a chart as numbers: for each class the lines (atoms) it
// has, each with the weighted EV of its best hold there.
struct Problem {
    int atoms = 0;
    int catchAll = -1;            // the line every class has: always last
    std::vector<uint32_t> start;  // by class, into the entries; one more at the end
    std::vector<int32_t> atom;    // by entry
    std::vector<double> value;    // by entry: class size * EV per coin
    std::vector<double> best;     // by class: class size * best EV per coin
    std::vector<double> size;     // by class: the deals it stands for
    // By atom, the entries that name it (filled by indexAtoms).
    std::vector<uint32_t> atomStart;
    std::vector<uint32_t> atomClass;  // by atom entry (atomStart order): its class
    std::vector<double> atomValue;    // by atom entry: its value
    void indexAtoms();
};

// The loss of an order (atoms listed first to last; atoms not listed are
// skipped): sum over classes of best - value of the first listed atom.
double orderLoss(const Problem& p, const std::vector<int>& order);

// Starts for the search. The lines by their average EV where they can be
// held, those that do worse on average than the catch-all below it; or a
// coarser tier's order, each atom where its parent (by atom, the coarser
// atom; -1 none) stood, ties by average EV.
std::vector<int> averageStart(const Problem& p);
std::vector<int> startFrom(const Problem& p, const std::vector<int>& coarse, const std::vector<int>& parent,
                           int coarseAtoms, int coarseCatchAll);

// Moves each line to its best place until no move helps. An optional line
// (by atom) that is not on the list comes onto it only where that gains
// more than `price`.
void improveOrder(const Problem& p, std::vector<int>& order, const std::vector<char>* optional = nullptr,
                  double price = 0);

// The same decisions in every class, with the lines of one group brought
// together where nothing they decide stands in the way, each group's lines in
// reading order where they are free to be; lines that decide nothing are
// left out.
std::vector<int> regroup(const Problem& p, const std::vector<int>& order, const std::vector<uint32_t>& group,
                         const std::vector<uint64_t>& reading);
// Printed lines: runs of one group.
int runsOf(const std::vector<int>& order, const std::vector<uint32_t>& group);

// One section's order with its atoms' groups and reading keys.
struct Listing {
    const Problem* problem = nullptr;
    std::vector<int> order;
    std::vector<uint32_t> group;
    std::vector<uint64_t> reading;
};
// Regroups each part, then, while they print more than `cap` lines in all,
// leaves out a run or moves a line to others of its group, whichever gives
// up least per line saved.
void fitLineBudget(std::vector<Listing>& parts, int cap);

}  // namespace strategy::detail
