/*
 * Works out what the evaluated hand wins and moves money in and out of the stake. ComputePayout
 * has to run before CreditPayout, which adds the stored payout again at each call.
 */
#include "engine/payout.h"

#include "engine/evaluate.h"
#include "rules/table_rules.h"

namespace engine {

int16_t coinsPlayed = 0;
rules::Money payout = 0;

void TakeFromStake(rules::Money amount) { rules::tableRules.stake -= amount; }

void ComputePayout() {
    const auto& r = rules::tableRules;
    payout = 0;
    const int value = evaluation.handValue;
    if (!handPays(value, r.minPairRank)) return;
    const rules::Money bet = coinsPlayed * r.coinValue;
    if (value < 300) {
        payout = bet;  // a paying pair gives the bet back
        return;
    }
    // Two pairs (3xx) give index 0, Jackpot (12xx) index 9.
    const int i = value / 100 - 3;
    if (i < 0 || i > 9) return;
    payout = r.payoffs[static_cast<size_t>(i)] * bet;
    if (i == 9 && coinsPlayed == 5) payout += r.jackpotBonus;
}

void CreditPayout() { rules::tableRules.stake += payout; }

}  // namespace engine
