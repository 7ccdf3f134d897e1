// The chance of losing a bankroll under best play, from the exact
// distribution of one hand's result: within a number of hands, for every
// bankroll at once, and, for play without end, from the root of the
// distribution's generating function.
//
// Within n hands. A bankroll is lost when it can no longer cover the bet,
// at 0 bets or below. Where no hand loses more than its bet, a bankroll of b
// bets is lost when the walk of the results first goes b below its start,
// and the chance of that within n hands, for every b at once, is a
// coefficient of one power series (Lagrange's inversion of the generating
// function of the first passage one bet down):
//     chance(b) = [s^(n-b)]  Phi(s)^n (Phi(s) - s Phi'(s)) / (Phi(s) - s),
// Phi the generating function of the bets a hand returns. The series is
// worked out term by term in O(n) from recurrences of a few terms each
// (Phi is a sum of a dozen powers), in numbers with an exponent of their
// own, as its first terms lie far below what a double holds. Where the
// game favours the player, the series is that of the conjugate game (each
// result weighted by r to the bets it wins, r the root of Phi(r) = r), so
// that the division by Phi(s) - s stays stable; the chance is then r^b times
// the conjugate's. Where a hand can lose more than its bet, the hands are
// followed one by one over the bankrolls, kept as runs of equal chances.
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

// The chance of losing each bankroll: runs of equal chances, run i for the
// bankrolls from from[i] bets up to the next run's; every bankroll of 0 bets
// or less is lost (chance 1), and the last run's chance holds for all larger
// bankrolls.
struct RuinCurve {
    std::vector<int64_t> from;
    std::vector<double> chance;
    double at(int64_t bets) const;
    // The smallest bankroll whose chance is at most `c` (there is always one:
    // no bankroll above what the hands can lose is ever lost).
    int64_t bankrollFor(double c) const;
};

// What a question about n hands may take where the hands are followed one
// by one, beyond which it is refused: the runs followed at once, and the
// work (runs times results, over all hands).
struct RuinLimits {
    int64_t runs = int64_t{4} << 20;  // 16 bytes a run: 64 MB
    int64_t work = int64_t{5} << 29;  // some ten seconds
};

struct RuinWithin {
    RuinCurve curve;
    bool refused = false;
    int64_t mostHands = 0;  // when refused: the hands that fit (or, refused early, should)
};

enum class RuinMethod {
    automatic,  // the series where it applies and is faster, else the walk
    series,     // only where no hand loses more than its bet
    walk,
};

// The chance of losing each bankroll within `hands` hands. progress hears
// the share done now and then.
RuinWithin ruinWithin(const std::vector<HandResult>& results, int64_t hands, RuinMethod method = RuinMethod::automatic,
                      const std::function<void(double)>& progress = {}, const RuinLimits& limits = {});

struct EverRuin {
    // The root r of E[r^result] = 1 in (0, 1), kept as 1 - r so that a root
    // very near 1 keeps its digits; 0 (r = 1) when the game does not favour
    // the player, who then loses any bankroll in the end.
    double oneLessRoot = 0;
    // false when a hand can lose more than one bet and the chance is not
    // certain: r^b is then an upper bound.
    bool exact = true;
    double root() const { return 1 - oneLessRoot; }
    double chance(int64_t bets) const;  // of ever losing a bankroll of that many bets: r^b
};
EverRuin everRuin(const std::vector<HandResult>& results);

}  // namespace analysis
