// The money of a hand: bets taken from the stake, the payout of a hand.
#pragma once

#include <cstdint>

#include "engine/money.h"

namespace engine {

extern int16_t coinsPlayed;
extern Money payout;

void TakeFromStake(Money amount);
void ComputePayout();
void CreditPayout();

}  // namespace engine
