#include "tester/simulate.h"

#include <algorithm>

#include "engine/evaluate.h"
#include "engine/payout.h"
#include "rules/rules.h"

namespace tester {

namespace {

// binomial[n][k] for n < 49, k <= 5
struct Binomials {
    uint32_t c[49][6] = {};
    Binomials() {
        for (int n = 0; n < 49; ++n) {
            c[n][0] = 1;
            for (int k = 1; k <= 5; ++k) c[n][k] = n == 0 ? 0 : c[n - 1][k - 1] + c[n - 1][k];
        }
    }
};
const Binomials binomial;

}  // namespace

int outcomeOfCards(const std::array<engine::Card, 6>& cards) {
    // The evaluator works on the player's hand; lend it the test hand.
    const engine::Hand saved = engine::hand;
    engine::hand.place = cards;
    engine::hand.dealtCount = 5;
    engine::EvaluateHand();
    engine::hand = saved;
    const int value = engine::evaluation.handValue;
    if (!engine::evaluation.winner) return 0;
    return value < 300 ? 2 : value / 100;
}

void prepareSimulation(Simulation& sim, const engine::Hand& hand, int coins) {
    sim = Simulation{};
    sim.held = hand.place;
    for (int i = 1; i <= 5; ++i)
        if (hand.place[static_cast<size_t>(i)].held == 0) sim.drawPlaces[static_cast<size_t>(sim.drawCount++)] = i;

    // The 48 cards of the pack that are not in the hand.
    engine::Deck full;
    const engine::Deck savedDeck = engine::deck;
    engine::FillPack();
    full = engine::deck;
    engine::deck = savedDeck;
    int n = 0;
    for (int i = 1; i <= 53 && n < 48; ++i) {
        engine::Card c = full.cards[static_cast<size_t>(i)];
        bool inHand = false;
        for (int p = 1; p <= 5; ++p) {
            const engine::Card& h = hand.place[static_cast<size_t>(p)];
            inHand = inHand || (h.rank == c.rank && h.suit == c.suit);
        }
        if (!inHand) {
            c.held = 1;
            sim.pool[static_cast<size_t>(n++)] = c;
        }
    }
    for (int i = 0; i < 48; ++i) sim.order[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    sim.outcomeOf.assign(binomial.c[48][sim.drawCount], -1);

    // What each outcome pays, worked out by the payout rules themselves.
    const int16_t savedCoins = engine::coinsPlayed;
    const engine::Money savedPayout = engine::payout;
    const int16_t savedValue = engine::evaluation.handValue;
    engine::coinsPlayed = static_cast<int16_t>(coins);
    for (int o = 2; o < kOutcomes; ++o) {
        engine::evaluation.handValue = static_cast<int16_t>(o == 2 ? 213 : o * 100 + 13);
        engine::ComputePayout();
        sim.payoutOf[static_cast<size_t>(o)] = engine::payout;
    }
    engine::coinsPlayed = savedCoins;
    engine::payout = savedPayout;
    engine::evaluation.handValue = savedValue;
}

void dealTestHands(Simulation& sim, uint64_t count, Counts& into) {
    const int k = sim.drawCount;
    std::array<engine::Card, 6> cards = sim.held;
    for (uint64_t h = 0; h < count; ++h) {
        // A uniform k-card subset of the pool: a partial shuffle of the order.
        uint32_t picked[5];
        for (int i = 0; i < k; ++i) {
            const uint32_t j = static_cast<uint32_t>(i) + engine::randomBelow(static_cast<uint32_t>(48 - i));
            std::swap(sim.order[static_cast<size_t>(i)], sim.order[j]);
            picked[i] = sim.order[static_cast<size_t>(i)];
        }
        std::sort(picked, picked + k);
        uint32_t index = 0;
        for (int i = 0; i < k; ++i) index += binomial.c[picked[i]][i + 1];
        int8_t& outcome = sim.outcomeOf[index];
        if (outcome < 0) {
            for (int i = 0; i < k; ++i) cards[static_cast<size_t>(sim.drawPlaces[static_cast<size_t>(i)])] = sim.pool[picked[i]];
            outcome = static_cast<int8_t>(outcomeOfCards(cards));
        }
        ++into.outcomes[static_cast<size_t>(outcome)];
        if (outcome) ++into.won;
    }
    into.hands += count;
}

engine::Money gainOf(const Simulation& sim, const Counts& counts, engine::Money bet) {
    engine::Money gain = -static_cast<engine::Money>(counts.hands) * bet;
    for (int o = 2; o < kOutcomes; ++o)
        gain += static_cast<engine::Money>(counts.outcomes[static_cast<size_t>(o)]) * sim.payoutOf[static_cast<size_t>(o)];
    return gain;
}

}  // namespace tester
