// The money of a hand: bets taken from the stake, the payout of a hand.
#pragma once

#include <cstdint>

#include "rules/money.h"

namespace engine {

extern int16_t coinsPlayed;
extern rules::Money payout;

// Whether a hand of this value pays: a pair of at least the lowest paying rank,
// or any better hand.
inline bool handPays(int handValue, int minPairRank) { return handValue >= 200 + minPairRank; }

void TakeFromStake(rules::Money amount);
void ComputePayout();
void CreditPayout();

}  // namespace engine
