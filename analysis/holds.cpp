/*
 * Counts, values and ranks the 32 ways to hold five cards. A hold is a mask whose bit p keeps the
 * card at place p, and the arrays of an Advice are indexed by it. adviseHand runs the whole path:
 * countHolds derives exact outcome counts from the shared completion tables, then rankHolds turns
 * them into EVs under the given pays and sorts them. The counts do not depend on the pays, so they
 * can be valued again under other rules without counting anew.
 */
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "analysis/analysis.h"
#include "analysis/rows.h"
#include "analysis/tables.h"
#include "engine/evaluate.h"
#include "engine/payout.h"

namespace analysis {

using detail::binom;

// The class is in the high four bits and the rank in the low four: 0x2C is class 2, a pair, of
// rank 12, Kings. Pairs keep their rank as separate outcomes, because the rules decide which of
// them pay.
int outcomeOfPacked(uint8_t packed) {
    const int cls = packed >> 4;
    const int rank = packed & 15;
    if (cls == engine::OnePair) return kPairOfTwos + std::clamp(rank, 1, 13) - 1;
    if (cls >= engine::TwoPairs && cls <= engine::Jackpot) return kTwoPairs + cls - engine::TwoPairs;
    return kHighCard;
}

int handClassOfOutcome(int outcome) {
    if (outcome <= kHighCard) return engine::HighCard;
    if (outcome <= kPairOfAces) return engine::OnePair;
    return engine::TwoPairs + outcome - kTwoPairs;
}

std::string outcomeName(int outcome) {
    if (outcome <= kHighCard || outcome >= kOutcomes) return "High card";
    if (outcome <= kPairOfAces) {
        const int rank = outcome - kPairOfTwos + 1;
        // Rank 5 is the Six, the one name whose plural takes "es".
        return std::string("Pair of ") + engine::rankName[rank] + (rank == 5 ? "es" : "s");
    }
    std::string name = rules::payoffRowName[outcome - kTwoPairs];
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

Pays paysOf(const rules::TableRules& r, int coins) {
    Pays p;
    p.payoffs = r.payoffs;
    p.minPairRank = r.minPairRank;
    p.jackpotBonus = r.jackpotBonus;
    p.coinValue = r.coinValue;
    p.coins = coins;
    return p;
}

int64_t coinsPerCoin(const Pays& pays, int outcome) {
    if (outcome <= kHighCard || outcome >= kOutcomes) return 0;
    if (outcome <= kPairOfAces) {
        const int rank = outcome - kPairOfTwos + 1;  // 1 = Two .. 13 = Ace
        // handPays wants class times 100 plus rank, so a pair of Kings is 212; a paying pair gives
        // back the coin bet.
        return engine::handPays(200 + rank, pays.minPairRank) ? 1 : 0;
    }
    return pays.payoffs[static_cast<size_t>(outcome - kTwoPairs)];
}

double bonusPerCoin(const Pays& pays) {
    if (pays.coins != 5 || !(pays.coinValue > 0)) return 0;
    // Spreads the dollars over the five coins bet: a bonus of 4700 with coins of 0.25 is 4700 /
    // 1.25 = 3760 coins per coin.
    return pays.jackpotBonus / (5 * pays.coinValue);
}

int cardsDrawn(unsigned mask) { return 5 - detail::kCardsIn[mask & 31u]; }

// 48 cards remain of 53 after the deal: holding two and drawing three gives 17296 draws.
uint32_t drawsOfHold(unsigned mask) { return binom.c[48][cardsDrawn(mask)]; }

bool isValidHand(const engine::Card* five) {
    bool seen[53] = {};
    for (int p = 0; p < 5; ++p) {
        const engine::Card& c = five[p];
        const bool joker = c.rank == engine::kJokerRank && c.suit == engine::kJokerSuit;
        // Checked before cardIndex, so that a card out of range cannot index past seen.
        if (!joker && (c.rank < 1 || c.rank > 13 || c.suit < 3 || c.suit > 6)) return false;
        const int n = engine::cardIndex(c);
        if (seen[n]) return false;
        seen[n] = true;
    }
    return true;
}

// The subtraction takes one card at a time. For two cards the row of the empty hold becomes f0 -
// f1 - f2 + f3: hands with both cards are taken off twice and so added back once.
void countHolds(const engine::Card* five, std::array<OutcomeCounts, kHolds>& byMask) {
    const detail::CompletionTables& t = detail::tables();
    // The cards in ascending number, remembering their places.
    int x[5], place[5];
    for (int p = 0; p < 5; ++p) {
        int n = engine::cardIndex(five[p]), i = p;
        for (; i > 0 && x[i - 1] > n; --i) {
            x[i] = x[i - 1];
            place[i] = place[i - 1];
        }
        x[i] = n;
        place[i] = p;
    }
    // f[s]: outcomes over every hand containing s, whatever else it holds.
    detail::Row f[kHolds];
    detail::loadSubsetRows(t, x, f);
    // Inclusion-exclusion over the hand's other cards leaves, for each s,
    // only the hands that contain s and none of the cards thrown away: the
    // draws of that hold.
    for (unsigned bit = 1; bit < kHolds; bit <<= 1)
        for (unsigned s = 0; s < kHolds; ++s)
            if (!(s & bit))
                for (int i = 0; i < detail::kLanes; ++i) f[s].v[i] -= f[s | bit].v[i];
    unsigned maskOf[kHolds];
    maskOf[0] = 0;
    for (unsigned s = 1; s < kHolds; ++s) {
        const int top = 31 - std::countl_zero(s);
        // Bits of s count cards in sorted order, while callers use places in the hand. The subset
        // without its top card is smaller than s, so its mask is already known.
        maskOf[s] = maskOf[s & ~(1u << top)] | 1u << place[top];
        std::memcpy(byMask[maskOf[s]].data(), f[s].v, sizeof f[s].v);
    }
    std::memcpy(byMask[0].data(), f[0].v, sizeof f[0].v);
}

HoldValue valueOfCounts(const OutcomeCounts& counts, unsigned mask, const Pays& pays) {
    return detail::valueWith(counts, mask & 31, detail::payRowOf(pays));
}

void valueHolds(const std::array<OutcomeCounts, kHolds>& counts, const Pays& pays,
                std::array<HoldValue, kHolds>& values) {
    const detail::PayRow pay = detail::payRowOf(pays);
    for (unsigned m = 0; m < kHolds; ++m) values[m] = detail::valueWith(counts[m], m, pay);
}

// Needs a.counts filled in; sets the values, the order and the tie data from them.
void rankHolds(Advice& a, const Pays& pays) {
    valueHolds(a.counts, pays, a.value);
    // Highest EV first; an insertion sort from the tie-break order is
    // stable, so equal EVs stay in that order.
    uint8_t* o = a.order.data();
    for (int i = 0; i < kHolds; ++i) {
        const uint8_t m = detail::kTieOrder.mask[i];
        const double ev = a.value[m].perCoin;
        int j = i;
        for (; j > 0 && a.value[o[j - 1]].perCoin < ev; --j) o[j] = o[j - 1];
        o[j] = m;
    }
    // Groups of EVs within the tie margin of the group's highest, each group
    // in tie-break order.
    int group = 0;
    for (int i = 0; i < kHolds;) {
        int j = i + 1;
        while (j < kHolds && a.value[o[i]].perCoin - a.value[o[j]].perCoin <= detail::kTie) ++j;
        // Runs after the group's end is found, because the margin is measured from the highest EV,
        // which must still stand at o[i].
        for (int k = i + 1; k < j; ++k) {
            const uint8_t m = o[k];
            int at = k;
            for (; at > i && detail::kTieOrder.rank[o[at - 1]] > detail::kTieOrder.rank[m]; --at) o[at] = o[at - 1];
            o[at] = m;
        }
        for (int k = i; k < j; ++k) a.tieGroup[o[k]] = static_cast<uint8_t>(group);
        if (group == 0) a.bestCount = j - i;
        ++group;
        i = j;
    }
    // The inverse of order, taken last because the tie groups still move holds about.
    for (int i = 0; i < kHolds; ++i) a.position[o[i]] = static_cast<uint8_t>(i);
}

Advice adviseHand(const engine::Card* five, const Pays& pays) {
    Advice a;
    countHolds(five, a.counts);
    rankHolds(a, pays);
    return a;
}

double Advice::costPerCoin(unsigned mask) const {
    // A hold tied for best costs exactly 0, even if its EV is lower by an amount within the tie
    // margin.
    if (isBest(mask)) return 0;
    return value[best()].perCoin - value[mask & 31].perCoin;
}

double evOfHold(const engine::Card* five, unsigned mask, const Pays& pays) {
    std::array<OutcomeCounts, kHolds> counts;
    // All 32 holds are counted even for one, since they come out of the same subtraction; for
    // several holds of a hand, adviseHand does that work once.
    countHolds(five, counts);
    return valueOfCounts(counts[mask & 31], mask & 31, pays).perCoin;
}

void prepareTables() { detail::tables(); }

size_t tableBytes() {
    const detail::CompletionTables& t = detail::tables();
    size_t shapes = 0;
    for (const auto& s : t.shapeOf) shapes += s.size() * sizeof(s[0]);
    return t.four.size() * sizeof(t.four[0]) + t.three.size() * sizeof(t.three[0]) + t.two.size() * sizeof(t.two[0]) +
           t.one.size() * sizeof(t.one[0]) + sizeof(t.none) + shapes + t.outcomeOfKey.size();
}

}  // namespace analysis
