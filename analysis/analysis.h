// Exact analysis of a hand: for each of the 32 holds, how many of the draws
// from the 48 unseen cards end in each outcome, and what that returns under a
// pay table. Everything is counted exactly in integers; doubles appear only in
// the final quotients.
//
// Conventions used throughout:
// - A hand is five distinct cards of the 53-card pack (the joker allowed), in
//   the order of its places. A hold is a mask of five bits: bit p-1 set means
//   place p is held. Mask 0 draws five cards, mask 31 stands pat.
// - Outcome classes do not depend on the pay table, so one set of counts
//   serves every pay table and every minimum pair: high card, a pair of each
//   rank Two..Ace, then two pairs up to the natural royal flush.
// - "Per coin" is what a hold returns for each coin bet, in coins: a paying
//   pair 1, a class its payoff, the jackpot bonus (five coins, natural royal
//   flush) at its value in coins shared over the five coins. So 1.0 is an even
//   game. "Dollars" is what the whole bet returns, as the game pays it.
// - Holds are ranked by EV per coin, best first. EVs within 1e-12 of each
//   other are ties; among ties the hold that draws fewer cards comes first,
//   then the one whose held cards are further left.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/cards.h"
#include "rules/money.h"
#include "rules/table_rules.h"

namespace analysis {

// ---------------------------------------------------------------------------
// Outcome classes.

enum Outcome : int {
    kHighCard = 0,
    kPairOfTwos = 1,  // kPairOfTwos + rank - 1 for a pair of rank 1..13
    kPairOfAces = 13,
    kTwoPairs = 14,  // then one per hand class up to the natural royal flush
    kTrips,
    kStraight,
    kFlush,
    kFullHouse,
    kFours,
    kStraightFlush,
    kFives,
    kRoyalJoker,
    kJackpot,  // the natural royal flush
};
constexpr int kOutcomes = 24;

// The outcome of a hand from the engine's packed value (class << 4 | rank).
int outcomeOfPacked(uint8_t packed);
// The hand class (engine::HandClass) of an outcome.
int handClassOfOutcome(int outcome);
// "High card", "Pair of Sixes", "Two Pairs", "Three of a kind" .. "Royal Flush".
std::string outcomeName(int outcome);

using OutcomeCounts = std::array<uint32_t, kOutcomes>;

// ---------------------------------------------------------------------------
// What the table pays.

struct Pays {
    rules::PayoffTable payoffs{};  // coins per coin, index = hand class - 3
    int minPairRank = 12;          // 1 = Two .. 13 = Ace
    rules::Money jackpotBonus = 0;
    rules::Money coinValue = 1.0;
    int coins = 5;  // 1..5
};

// The rules as they stand (payoffs, bonus, coin, minimum pair) with a bet.
Pays paysOf(const rules::TableRules& rules, int coins);

// Coins paid per coin bet for an outcome, the bonus left out: the payoff of
// its class, 1 for a pair of the minimum rank or better, else 0.
int64_t coinsPerCoin(const Pays& pays, int outcome);
// The jackpot bonus in coins per coin bet: only with five coins, and only
// when a coin is worth something.
double bonusPerCoin(const Pays& pays);

// ---------------------------------------------------------------------------
// The 32 holds of one hand.

constexpr int kHolds = 32;

// Draws a hold has: C(48, cards drawn).
uint32_t drawsOfHold(unsigned mask);
int cardsDrawn(unsigned mask);

// Counts of every outcome over all draws, for each hold (indexed by mask).
// The hand must be five distinct cards.
void countHolds(const engine::Card* five, std::array<OutcomeCounts, kHolds>& byMask);

struct HoldValue {
    double perCoin = 0;  // coins returned per coin bet
    double dollars = 0;  // dollars returned for the whole bet
};
HoldValue valueOfCounts(const OutcomeCounts& counts, unsigned mask, const Pays& pays);
// All 32 at once (the pay table prepared once).
void valueHolds(const std::array<OutcomeCounts, kHolds>& counts, const Pays& pays,
                std::array<HoldValue, kHolds>& values);

struct Advice {
    std::array<OutcomeCounts, kHolds> counts{};  // by mask
    std::array<HoldValue, kHolds> value{};       // by mask
    std::array<uint8_t, kHolds> order{};         // masks, best first
    std::array<uint8_t, kHolds> position{};      // by mask: index in order (0 = best)
    std::array<uint8_t, kHolds> tieGroup{};      // by mask: 0 = tied with the best, 1 the next EV, ...
    int bestCount = 1;                           // holds tied for the best

    unsigned best() const { return order[0]; }
    bool isBest(unsigned mask) const { return tieGroup[mask & 31] == 0; }
    int rankOf(unsigned mask) const { return position[mask & 31] + 1; }  // 1..32
    // EV per coin lost by playing this hold rather than the best (0 for ties).
    double costPerCoin(unsigned mask) const;
};

// Every hold of the hand valued and ranked under the pay table.
Advice adviseHand(const engine::Card* five, const Pays& pays);
// Ranks holds whose counts are already known (as adviseHand does).
void rankHolds(Advice& advice, const Pays& pays);

// EV per coin of one hold.
double evOfHold(const engine::Card* five, unsigned mask, const Pays& pays);

// True when the five cards are valid and distinct (what countHolds needs).
bool isValidHand(const engine::Card* five);

// ---------------------------------------------------------------------------
// The one-time tables: built on first use, or up front here.

// The threads bulk work uses where the caller names none (one until set):
// the program sets it at start-up from the processors it may use.
void setDefaultThreads(unsigned threads);
void prepareTables();
// Bytes the analysis's own tables take (the engine's hand table not counted).
size_t tableBytes();

}  // namespace analysis
