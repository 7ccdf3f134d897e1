/*
 * Moves money between the stake and the coins of a hand: startBetting opens the phase, pressBetKey
 * applies its keys, takeBetForDeal settles the bet and payWinningHand credits a win. The stake in
 * rules::tableRules and the global coinsPlayed change together, so a coin counted is taken from
 * the stake at once. BetState holds what must outlast a single key: the last bet, for a repeat,
 * and the stake that Esc restores.
 */
#include "engine/betting.h"

#include <cmath>

#include "console/console.h"
#include "console/screen.h"
#include "engine/cards.h"
#include "engine/payout.h"
#include "rules/table_rules.h"

namespace engine {

namespace {

constexpr int kMaxCoins = 5;
constexpr int kMaxCountUpSteps = 21;

void takeCoins(int coins) { TakeFromStake(coins * rules::tableRules.coinValue); }

long long cents(rules::Money m) { return std::llround(m * 100.0); }

}  // namespace

void startBetting(BetState& bet) {
    bet.stakeAtStart = rules::tableRules.stake;
    coinsPlayed = 0;
}

BetMove pressBetKey(BetState& bet, uint8_t key) {
    if (key == 'I' || key == '+') {
        if (coinsPlayed >= kMaxCoins) return BetMove::Refused;
        ++coinsPlayed;
        takeCoins(1);
        return BetMove::AddCoin;
    }
    if (key == '-') {
        // Stops at one coin: "-" never takes the last coin out.
        if (coinsPlayed > 1) {
            --coinsPlayed;
            takeCoins(-1);
        } else if (bet.lastCoinsPlayed > 1) {
            // A repeated bet would be more than one coin: it becomes exactly one.
            if (coinsPlayed == 0) {
                coinsPlayed = 1;
                takeCoins(1);
            }
            bet.lastCoinsPlayed = 1;
        } else {
            return BetMove::Refused;
        }
        return BetMove::LowerBet;
    }
    if (key >= '1' && key <= '5') {
        const int coins = key - '0';
        // With 2 coins in, "5" takes 3 more from the stake and "1" gives 1 back.
        const int difference = coins - coinsPlayed;  // negative gives coins back
        coinsPlayed = static_cast<int16_t>(coins);
        takeCoins(difference);
        return BetMove::SetCoins;
    }
    if (key == console::keyF1) return BetMove::Help;
    // The keys the help names for the table open their boxes between hands too.
    if (key == console::keyF3) return BetMove::Advice;
    if (key == console::keyF4) return BetMove::Trainer;
    if (key == console::keyF5) return BetMove::Statistics;
    if (key == console::keyF6) return BetMove::Chart;
    if (key == console::keyF7) return BetMove::History;
    if (key == console::keyF8) return BetMove::Drills;
    if (key == console::keyEsc) {
        // Only the stake is put back; coinsPlayed keeps its count until startBetting clears it.
        rules::tableRules.stake = bet.stakeAtStart;
        return BetMove::Leave;
    }
    return BetMove::Deal;
}

void namedBetSounds(int coins) {
    for (int k = 1; k <= coins; ++k) {
        CoinSound();
        if (k < coins) console::delayMs(100);
    }
}

bool betOneCoinIfNone() {
    if (coinsPlayed != 0) return false;
    coinsPlayed = 1;
    takeCoins(1);
    return true;
}

bool takeBetForDeal(BetState& bet) {
    // A new record has lastCoinsPlayed 0, so a repeat would bet nothing; betOneCoinIfNone has to
    // run before the first deal.
    const bool repeated = coinsPlayed < 1 || coinsPlayed > kMaxCoins;
    if (repeated) {
        coinsPlayed = bet.lastCoinsPlayed;
        takeCoins(coinsPlayed);
    }
    bet.lastCoinsPlayed = static_cast<uint8_t>(coinsPlayed);
    return repeated;
}

std::vector<rules::Money> payWinningHand() {
    // Read before CreditPayout changes the stake, as the count-up starts from here.
    const rules::Money before = rules::tableRules.stake;
    ComputePayout();
    CreditPayout();
    if (!rules::delaysOn) return {};
    return countUpFigures(before, rules::tableRules.stake, coinsPlayed * rules::tableRules.coinValue);
}

void countUpPause() {
    PayoutTick();
    console::delayMs(250);
}

void payAndCountUp(void (*showStakeValue)(rules::Money amount)) {
    // The payout is credited in full before the first figure shows, so a key that breaks the loop
    // cuts short the display and not the money.
    for (const rules::Money shown : payWinningHand()) {
        if (console::keyWaiting()) break;
        showStakeValue(shown);
        countUpPause();
    }
}

std::vector<rules::Money> countUpFigures(rules::Money from, rules::Money to, rules::Money step) {
    std::vector<rules::Money> figures;
    rules::Money shown = from;
    // From 10.00 to 10.25 by 0.10 gives 10.10 and 10.20, so the last figure can fall short of the
    // new stake. The step limit also ends the loop for a step of zero.
    while (static_cast<int>(figures.size()) < kMaxCountUpSteps && cents(shown + step) <= cents(to)) {
        shown += step;
        figures.push_back(shown);
    }
    return figures;
}

}  // namespace engine
