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

namespace {

int outcomeOfValue(int value) {
    if (!engine::HandPays(value, rules::tableRules.minPairRank)) return 0;
    return value < 300 ? 2 : value / 100;
}

}  // namespace

int outcomeOfCards(const std::array<engine::Card, 6>& cards) {
    return outcomeOfValue(engine::handValueOfCards(&cards[1]));
}

void prepareSimulation(Simulation& sim, const engine::Hand& hand, int coins) {
    sim = Simulation{};
    sim.held = hand.place;
    for (int i = 1; i <= 5; ++i)
        if (hand.place[static_cast<size_t>(i)].held == 0) sim.drawPlaces[static_cast<size_t>(sim.drawCount++)] = i;

    // The 48 cards of the pack that are not in the hand.
    // Filling a pack also empties the tester's copy of the table's pack; both stay.
    engine::Deck full;
    const engine::Deck savedDeck = engine::deck;
    const engine::Deck testersCopy = engine::savedDeck;
    engine::FillPack();
    full = engine::deck;
    engine::deck = savedDeck;
    engine::savedDeck = testersCopy;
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
    sim.outcomeOf.assign(binomial.c[48][sim.drawCount], -1);

    // What each outcome pays, worked out by the payout rules themselves.
    const int16_t savedCoins = engine::coinsPlayed;
    const rules::Money savedPayout = engine::payout;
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

namespace {

// Works out every draw at once from the engine's table of all hands: cheaper
// than one at a time when a run deals many more hands than there are draws.
void fillAllOutcomes(Simulation& sim) {
    const int k = sim.drawCount;
    std::array<engine::Card, 6> cards = sim.held;
    int idx[5] = {0, 1, 2, 3, 4};
    for (;;) {
        uint32_t index = 0;
        for (int i = 0; i < k; ++i) {
            cards[static_cast<size_t>(sim.drawPlaces[static_cast<size_t>(i)])] = sim.pool[static_cast<size_t>(idx[i])];
            index += binomial.c[idx[i]][i + 1];
        }
        if (sim.outcomeOf[index] < 0) sim.outcomeOf[index] = static_cast<int8_t>(outcomeOfValue(engine::tableValueOfCards(&cards[1])));
        int i = k - 1;
        while (i >= 0 && idx[i] == 48 - k + i) --i;
        if (i < 0) break;
        ++idx[i];
        for (int j = i + 1; j < k; ++j) idx[j] = idx[j - 1] + 1;
    }
    sim.allKnown = true;
}

}  // namespace

void dealTestHands(Simulation& sim, uint64_t count, Counts& into) {
    const int k = sim.drawCount;
    if (!sim.allKnown && count >= 2 * sim.outcomeOf.size()) fillAllOutcomes(sim);
    std::array<engine::Card, 6> cards = sim.held;
    // Draws are made a batch at a time and looked up afterwards, so that the
    // table reads of a batch overlap instead of waiting one after another.
    constexpr int kBatch = 256;
    uint32_t indices[kBatch];
    uint64_t left = count;
    while (left > 0) {
        const int n = static_cast<int>(std::min<uint64_t>(left, kBatch));
        for (int h = 0; h < n; ++h) {
            // A uniform k-card subset of the pool, as a mask: draw again on a
            // card already taken. Its combination index comes from the set
            // bits in ascending order, with no sorting.
            uint64_t mask = 0;
            for (int i = 0; i < k; ++i) {
                uint64_t bit;
                do {
                    bit = uint64_t{1} << engine::randomBelow(48);
                } while (mask & bit);
                mask |= bit;
            }
            uint32_t index = 0;
            for (int i = 1; i <= k; ++i) {
                index += binomial.c[__builtin_ctzll(mask)][i];
                mask &= mask - 1;
            }
            indices[h] = index;
        }
        for (int h = 0; h < n; ++h) {
            int8_t& outcome = sim.outcomeOf[indices[h]];
            if (outcome < 0) {
                // Not met yet: decode the draw from its index and evaluate it.
                uint32_t rest = indices[h];
                for (int i = k - 1; i >= 0; --i) {
                    int x = i;
                    while (binomial.c[x + 1][i + 1] <= rest) ++x;
                    rest -= binomial.c[x][i + 1];
                    cards[static_cast<size_t>(sim.drawPlaces[static_cast<size_t>(i)])] = sim.pool[static_cast<size_t>(x)];
                }
                outcome = static_cast<int8_t>(outcomeOfCards(cards));
            }
            ++into.outcomes[static_cast<size_t>(outcome)];
        }
        left -= static_cast<uint64_t>(n);
    }
    into.hands += count;
    into.won = into.hands - into.outcomes[0];
}

rules::Money gainOf(const Simulation& sim, const Counts& counts, rules::Money bet) {
    rules::Money gain = -static_cast<rules::Money>(counts.hands) * bet;
    for (int o = 2; o < kOutcomes; ++o)
        gain += static_cast<rules::Money>(counts.outcomes[static_cast<size_t>(o)]) * sim.payoutOf[static_cast<size_t>(o)];
    return gain;
}

}  // namespace tester
