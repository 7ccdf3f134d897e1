#include "history/deals.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "analysis/paytable.h"

namespace history {

namespace {

uint32_t packedKey(const uint8_t* card) {
    uint32_t key = 0;
    for (int j = 0; j < 5; ++j) key = key << 6 | card[j];
    return key;
}

// Every class's cards as one number, sorted, with the class they stand for.
struct ClassKeys {
    std::vector<uint64_t> keyAndIndex;  // key << 32 | index
};

const ClassKeys& classKeys() {
    static ClassKeys keys;
    static std::once_flag once;
    std::call_once(once, [] {
        const auto& classes = analysis::dealClasses();
        keys.keyAndIndex.reserve(classes.size());
        for (size_t i = 0; i < classes.size(); ++i)
            keys.keyAndIndex.push_back(uint64_t{packedKey(classes[i].card)} << 32 | i);
        std::sort(keys.keyAndIndex.begin(), keys.keyAndIndex.end());
    });
    return keys;
}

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
    // The suits in the order of their rank sets, largest first, as the
    // canonical deals give them out.
    std::array<uint16_t, 4> ranks{};
    for (const engine::Card& c : dealt)
        if (c.rank != engine::kJokerRank)
            ranks[c.suit - 3] = static_cast<uint16_t>(ranks[c.suit - 3] | 1u << (c.rank - 1));
    std::array<int, 4> bySize = {0, 1, 2, 3};
    std::stable_sort(bySize.begin(), bySize.end(), [&](int a, int b) { return ranks[a] > ranks[b]; });
    std::array<int, 4> newSuit{};
    for (int k = 0; k < 4; ++k) newSuit[bySize[k]] = k;
    // The renamed cards ascending, each with its place.
    std::array<std::pair<uint8_t, uint8_t>, 5> renamed{};
    for (size_t p = 0; p < 5; ++p) {
        const engine::Card& c = dealt[p];
        const int n = c.rank == engine::kJokerRank ? 52 : 13 * newSuit[c.suit - 3] + c.rank - 1;
        renamed[p] = {static_cast<uint8_t>(n), static_cast<uint8_t>(p)};
    }
    std::sort(renamed.begin(), renamed.end());
    DealInClass d;
    uint8_t card[5];
    for (size_t j = 0; j < 5; ++j) {
        card[j] = renamed[j].first;
        d.place[j] = renamed[j].second;
    }
    const auto& keys = classKeys().keyAndIndex;
    const uint64_t key = uint64_t{packedKey(card)} << 32;
    const auto it = std::lower_bound(keys.begin(), keys.end(), key);
    d.index = it != keys.end() && (*it >> 32) == (key >> 32) ? static_cast<uint32_t>(*it & 0xFFFFFFFFu) : kNoClass;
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
    const analysis::DealClass& c = analysis::dealClasses()[index];
    std::array<int, 4> suitOf = {0, 1, 2, 3};
    for (int k = 3; k > 0; --k) std::swap(suitOf[k], suitOf[rng.below(static_cast<uint32_t>(k + 1))]);
    std::array<uint8_t, 5> place = {0, 1, 2, 3, 4};
    for (int k = 4; k > 0; --k) std::swap(place[k], place[rng.below(static_cast<uint32_t>(k + 1))]);
    std::array<engine::Card, 5> hand{};
    for (int j = 0; j < 5; ++j) {
        const int n = c.card[j];
        hand[place[j]] = cardOfNumber(n == 52 ? 52 : 13 * suitOf[n / 13] + n % 13);
    }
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
            std::sort(h.begin() + s, h.begin() + e);
            s = e;
        }
        return h;
    };
    return held(a) == held(b);
}

}  // namespace history
