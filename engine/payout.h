// The money of a hand: bets taken from the stake, the payout of a hand.
#pragma once

#include <cstdint>

#include "rules/money.h"

namespace engine {

extern int16_t coinsPlayed;
extern rules::Money payout;

void TakeFromStake(rules::Money amount);
void ComputePayout();
void CreditPayout();

}  // namespace engine
