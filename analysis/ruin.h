// The chance of losing a bankroll under best play, from the exact
// distribution of one hand's result: by dynamic programming over the
// bankroll in whole bets for a number of hands, and, for play without end,
// from the root of the distribution's generating function.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "analysis/paytable.h"

namespace analysis {

// One hand's net result in whole bets (what it returns less the bet) and
// its chance.
struct HandResult {
    int64_t bets = 0;
    double probability = 0;
};

// The distinct results of one hand under the table's best play, lowest
// first. The jackpot bonus is counted in whole bets, rounded down.
std::vector<HandResult> handResults(const TableReturn& table);

// within[b]: the chance that a bankroll of b bets (b = 0..maxBets) falls
// below one bet within `hands` hands. A bankroll is lost when it can no
// longer cover the bet. Threads 0: every core; the result is the same for
// any number. progress hears the share done now and then.
std::vector<double> ruinWithin(const std::vector<HandResult>& results, int64_t hands, int64_t maxBets,
                               unsigned threads = 0, const std::function<void(double)>& progress = {});

// The largest bankroll (in bets) that `hands` hands can lose: what
// ruinWithin needs to see every bankroll that can be lost.
int64_t mostLostIn(const std::vector<HandResult>& results, int64_t hands);

// The smallest bankroll, in bets, whose chance in `within` is at most
// `chance`; -1 when no bankroll there is enough.
int64_t bankrollFor(const std::vector<double>& within, double chance);

struct EverRuin {
    // The root r of E[r^result] = 1 in (0, 1), kept as 1 - r so that a root
    // very near 1 keeps its digits; 0 (r = 1) when the game does not favour
    // the player, who then loses any bankroll in the end.
    double oneLessRoot = 0;
    bool exact = true;  // false when a hand can lose more than one bet: r^b is then an upper bound
    double root() const { return 1 - oneLessRoot; }
    double chance(int64_t bets) const;  // of ever losing a bankroll of that many bets: r^b
};
EverRuin everRuin(const std::vector<HandResult>& results);

}  // namespace analysis
