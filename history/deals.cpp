#include "history/deals.h"

#include <algorithm>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/paytable.h"
#include "strategy/chart.h"

namespace history {

namespace {

// Each suit's ranks (bit r-1 for rank r) of the class's cards.
std::array<uint16_t, 4> ranksBySuit(const analysis::DealClass& d) {
    std::array<uint16_t, 4> ranks{};
    for (int j = 0; j < 5; ++j)
        if (d.card[j] != 52)
            ranks[d.card[j] / 13] = static_cast<uint16_t>(ranks[d.card[j] / 13] | 1u << (d.card[j] % 13));
    return ranks;
}

}  // namespace

int cardNumber(const engine::Card& c) { return c.rank == engine::kJokerRank ? 52 : 13 * (c.suit - 3) + c.rank - 1; }

engine::Card cardOfNumber(int n) {
    return n == 52 ? engine::Card{engine::kJokerRank, engine::kJokerSuit, 0}
                   : engine::Card{static_cast<uint8_t>(n % 13 + 1), static_cast<uint8_t>(n / 13 + 3), 0};
}

DealInClass classOfDeal(const std::array<engine::Card, 5>& dealt) {
    DealInClass d;
    if (!analysis::isValidHand(dealt.data())) return d;
    // The charts' own lookup; its places run the other way (hand card to
    // class card).
    const strategy::ClassOfHand c = strategy::classOfHand(dealt.data());
    d.index = c.index;
    for (uint8_t p = 0; p < 5; ++p) d.place[c.place[p]] = p;
    return d;
}

uint8_t holdInClass(uint8_t handMask, const DealInClass& d) {
    uint8_t m = 0;
    for (int j = 0; j < 5; ++j)
        if (handMask >> d.place[j] & 1) m = static_cast<uint8_t>(m | 1u << j);
    return m;
}

uint8_t holdInHand(uint8_t classMask, const DealInClass& d) {
    uint8_t m = 0;
    for (int j = 0; j < 5; ++j)
        if (classMask >> j & 1) m = static_cast<uint8_t>(m | 1u << d.place[j]);
    return m;
}

std::array<engine::Card, 5> dealOfClass(uint32_t index, engine::RandomStream& rng, DealInClass* where) {
    std::array<int, 4> suitOf = {0, 1, 2, 3};
    for (int k = 3; k > 0; --k) std::swap(suitOf[k], suitOf[rng.below(static_cast<uint32_t>(k + 1))]);
    std::array<uint8_t, 5> place = {0, 1, 2, 3, 4};
    for (int k = 4; k > 0; --k) std::swap(place[k], place[rng.below(static_cast<uint32_t>(k + 1))]);
    const std::array<engine::Card, 5> renamed = strategy::cardsOfClass(index, suitOf);
    std::array<engine::Card, 5> hand{};
    for (size_t j = 0; j < 5; ++j) hand[place[j]] = engine::Card{renamed[j].rank, renamed[j].suit, 0};
    if (where) {
        where->index = index;
        where->place = place;
    }
    return hand;
}

bool samePattern(uint32_t index, uint8_t a, uint8_t b) {
    const analysis::DealClass& c = analysis::dealClasses()[index];
    const std::array<uint16_t, 4> dealt = ranksBySuit(c);
    // For each mask: the held ranks of each suit. Suits dealt the same ranks
    // may be swapped, so within each such group the held sets are compared as
    // a sorted list.
    auto held = [&](uint8_t mask) {
        std::array<uint16_t, 5> h{};  // [4]: the joker
        for (int j = 0; j < 5; ++j) {
            if (!(mask >> j & 1)) continue;
            if (c.card[j] == 52) h[4] = 1;
            else h[c.card[j] / 13] = static_cast<uint16_t>(h[c.card[j] / 13] | 1u << (c.card[j] % 13));
        }
        // Canonical suits come with their rank sets in descending order, so
        // equal sets are neighbours.
        for (int s = 0; s < 4;) {
            int e = s + 1;
            while (e < 4 && dealt[e] == dealt[s]) ++e;
            // A few elements: sorted in place (std::sort over part of this
            // array draws a false -Warray-bounds from GCC 12 at -O3).
            for (int i = s + 1; i < e; ++i)
                for (int j = i; j > s && h[j - 1] > h[j]; --j) std::swap(h[j - 1], h[j]);
            s = e;
        }
        return h;
    };
    return held(a) == held(b);
}

}  // namespace history
