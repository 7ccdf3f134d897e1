// The money of a hand as both tables take and pay it: the betting keys, the
// bet of the deal, the payout and its count-up, over the coins played, the
// stake and each table's own betting record. Nothing here draws: the tables
// show what changed, with the sounds and pauses below in between.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/money.h"

namespace engine {

// One table's betting record; each table keeps its own for the whole run.
struct BetState {
    uint8_t lastCoinsPlayed = 0;    // the previous hand's bet, repeated by a deal key with no coin in
    rules::Money stakeAtStart = 0;  // the stake as this betting phase found it: Esc gives it back
};

// What a key of the betting phase did.
enum class BetMove {
    Deal,        // any key that is not a betting key: the betting ends and the hand is dealt
    Leave,       // Esc: the betting ends, the coins of this phase are back in the stake
    Help,        // F1: nothing changes; the phase goes on
    Advice,      // F3: the last hand's advice; the phase goes on
    Trainer,     // F4: the trainer's settings
    Statistics,  // F5: the player's statistics
    Chart,       // F6: the strategy chart for the rules; the phase goes on
    History,     // F7: the hand history; the phase goes on
    Drills,      // F8: the drills; the phase goes on
    Refused,     // a sixth coin, or "-" with nothing to take away: the error beep
    AddCoin,     // "I" or "+": one coin more (its sound comes before the coins are shown)
    LowerBet,    // "-": one coin back, or a repeated bet of more than one coin made one coin
    SetCoins,    // "1".."5": the count of coins set (one sound a coin, after they are shown)
};

// Starts a betting phase: remembers the stake, no coin in.
void startBetting(BetState& bet);

// Applies one upper-cased key of the betting phase to the coins and the stake.
BetMove pressBetKey(BetState& bet, uint8_t key);

// True while the phase goes on after this move.
inline bool bettingGoesOn(BetMove move) { return move != BetMove::Deal && move != BetMove::Leave; }
// True when the move changed the coins or the stake: the table shows them again.
inline bool changesBet(BetMove move) {
    return move == BetMove::AddCoin || move == BetMove::LowerBet || move == BetMove::SetCoins;
}

// The sound of a bet of this many coins named at once: one coin sound each,
// 100 ms apart.
void namedBetSounds(int coins);

// After the first betting phase of a visit ended with a deal key: one coin
// when none is in, whatever the last bet was. True when it put the coin in.
bool betOneCoinIfNone();

// The bet the deal plays: the coins put in, or, when none, the last hand's bet
// again (then taken from the stake, and the result is true). Either way it is
// remembered as the last bet.
bool takeBetForDeal(BetState& bet);

// Pays the evaluated final hand (the caller has found that it pays): the
// payout is worked out and added to the stake. Returns the figures the stake
// field counts through, one bet a step from the stake before the payout, at
// most 21 and never past the new stake; none with real-time delays off.
std::vector<rules::Money> payWinningHand();

// After each figure of the count-up: the payout tick and a quarter of a second.
void countUpPause();

// A table's payout: payWinningHand, then its figures shown one by one with
// showStakeValue, each followed by countUpPause. A waiting key ends the count
// and stays for the next bet.
void payAndCountUp(void (*showStakeValue)(rules::Money amount));

// The count-up itself: from + step, from + 2 step, ... while it does not pass
// to, at most 21 figures. Compared in whole cents, so that a coin such as 0.10,
// whose sums binary fractions cannot hold exactly, still counts its last step.
std::vector<rules::Money> countUpFigures(rules::Money from, rules::Money to, rules::Money step);

}  // namespace engine
