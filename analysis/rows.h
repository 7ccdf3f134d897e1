// Pieces shared by the per-hand analysis and the sweep over every deal: the
// rows of outcome counts worked four lanes at a time, the pay table as a row,
// and the order that breaks ties between holds.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "analysis/analysis.h"
#include "analysis/tables.h"

namespace analysis::detail {

// Four counts at a time: the outcome rows are 24 wide, six of these.
typedef int32_t Lanes __attribute__((vector_size(16)));
typedef uint8_t Bytes4 __attribute__((vector_size(4)));
typedef uint16_t Shorts4 __attribute__((vector_size(8)));
constexpr int kLanes = kOutcomes / 4;
struct Row {
    Lanes v[kLanes];
};

template <typename T>
inline void loadRow(Row& row, const T* from) {
    for (int i = 0; i < kLanes; ++i) {
        if constexpr (sizeof(T) == 1) {
            Bytes4 b;
            std::memcpy(&b, from + 4 * i, sizeof b);
            row.v[i] = __builtin_convertvector(b, Lanes);
        } else if constexpr (sizeof(T) == 2) {
            Shorts4 b;
            std::memcpy(&b, from + 4 * i, sizeof b);
            row.v[i] = __builtin_convertvector(b, Lanes);
        } else {
            std::memcpy(&row.v[i], from + 4 * i, sizeof row.v[i]);
        }
    }
}

// The colex indexes of all 32 subsets of five cards given in ascending
// number: bit i of a subset is x[i]. The subsets with top card i are those
// below 2^i with x[i] added as their last card.
inline void subsetIndexes(const int* x, uint32_t* index) {
    index[0] = 0;
#pragma GCC unroll 5
    for (int top = 0; top < 5; ++top) {
        const uint32_t* term = binom.c[x[top]];
        const unsigned below = 1u << top;
#pragma GCC unroll 16
        for (unsigned s = 0; s < below; ++s) index[below + s] = index[s] + term[kCardsIn[s] + 1];
    }
}

// The subsets of five places, smallest first.
struct SubsetsBySize {
    uint8_t subset[kHolds] = {};
    uint8_t first[7] = {};  // by size; first[6] ends the list
    constexpr SubsetsBySize() {
        int at = 0;
        for (int k = 0; k <= 5; ++k) {
            first[k] = static_cast<uint8_t>(at);
            for (int s = 0; s < kHolds; ++s)
                if (kCardsIn[s] == k) subset[at++] = static_cast<uint8_t>(s);
        }
        first[6] = static_cast<uint8_t>(at);
    }
};
inline constexpr SubsetsBySize kSubsetsBySize;

// The shapes of all 32 subsets of five cards given in ascending number, in
// the numbering over all sizes (CompletionTables::firstShape): the whole
// hand's is its outcome's number.
inline void subsetShapes(const CompletionTables& t, const int* x, uint16_t* shape) {
    uint32_t index[kHolds];
    subsetIndexes(x, index);
    shape[0] = 0;
#pragma GCC unroll 4
    for (int k = 1; k <= 4; ++k) {
        const uint16_t* of = t.shapeOf[k].data();
#pragma GCC unroll 10
        for (int i = kSubsetsBySize.first[k]; i < kSubsetsBySize.first[k + 1]; ++i) {
            const unsigned s = kSubsetsBySize.subset[i];
            shape[s] = of[index[s]];
        }
    }
    shape[kHolds - 1] = static_cast<uint16_t>(t.firstShape[5] + static_cast<uint32_t>(outcomeOfNumbers(t, x)));
}

// The row of a shape of k cards (its number among all sizes).
inline void loadShapeRow(const CompletionTables& t, int k, uint32_t shape, Row& row) {
    const uint32_t local = shape - t.firstShape[k];
    switch (k) {
        case 0: loadRow(row, t.none.data()); break;
        case 1: loadRow(row, t.one[local].data()); break;
        case 2: loadRow(row, t.two[local].data()); break;
        case 3: loadRow(row, t.three[local].data()); break;
        case 4: loadRow(row, t.four[local].data()); break;
        default: {
            alignas(16) int32_t one[kOutcomes] = {};
            one[local] = 1;
            loadRow(row, one);
            break;
        }
    }
}

// The rows of all 32 subsets of five cards given in ascending number.
inline void loadSubsetRows(const CompletionTables& t, const int* x, Row* f) {
    uint16_t shape[kHolds];
    subsetShapes(t, x, shape);
    for (unsigned s = 0; s < kHolds; ++s) loadShapeRow(t, kCardsIn[s], shape[s], f[s]);
}

// The pay table as a row of coins per coin, for the dot products. Doubles
// are exact here: a hold has at most C(48,5) < 2^21 draws and a payoff is at
// most 2^31 coins, so every partial sum is an integer below 2^52.
struct PayRow {
    double coins[kOutcomes];
    double bonusPerCoin;
    double bet;
    double bonusDollars;
};

inline PayRow payRowOf(const Pays& pays) {
    PayRow r;
    for (int o = 0; o < kOutcomes; ++o) r.coins[o] = static_cast<double>(coinsPerCoin(pays, o));
    r.bonusPerCoin = bonusPerCoin(pays);
    r.bet = pays.coins * pays.coinValue;
    r.bonusDollars = pays.coins == 5 ? pays.jackpotBonus : 0;
    return r;
}

inline HoldValue valueWith(const OutcomeCounts& counts, unsigned mask, const PayRow& pay) {
    // Four running sums: the order of exact integer sums does not matter.
    double sum[4] = {};
    for (int o = 0; o < kOutcomes; o += 4)
        for (int i = 0; i < 4; ++i) sum[i] += static_cast<int32_t>(counts[o + i]) * pay.coins[o + i];
    const double coins = (sum[0] + sum[1]) + (sum[2] + sum[3]);
    const double draws = drawsOfHold(mask);
    const double jackpots = counts[kJackpot];
    // One rounding for the EV per coin, so holds whose exact EVs are equal
    // get equal doubles whenever the bonus plays no part.
    const double perCoin = (coins + jackpots * pay.bonusPerCoin) / draws;
    const double dollars = pay.bonusPerCoin > 0 || pay.bonusDollars == 0
                               ? perCoin * pay.bet
                               : (coins * pay.bet + jackpots * pay.bonusDollars) / draws;
    return HoldValue{perCoin, dollars};
}

inline constexpr double kTie = 1e-12;  // EVs per coin closer than this are ties

// Masks in tie-break order: fewer cards drawn first, then the hold whose
// first differing place is held (place 1 weighs most).
struct TieOrder {
    uint8_t mask[kHolds] = {};
    uint8_t rank[kHolds] = {};
    constexpr TieOrder() {
        int at = 0;
        for (int drawn = 0; drawn <= 5; ++drawn)
            for (int w = 31; w >= 0; --w) {
                unsigned m = 0;
                for (int p = 0; p < 5; ++p)
                    if (w & (16 >> p)) m |= 1u << p;
                int held = 0;
                for (int p = 0; p < 5; ++p) held += (m >> p) & 1;
                if (5 - held != drawn) continue;
                mask[at] = static_cast<uint8_t>(m);
                rank[m] = static_cast<uint8_t>(at);
                ++at;
            }
    }
};
inline constexpr TieOrder kTieOrder;

}  // namespace analysis::detail
