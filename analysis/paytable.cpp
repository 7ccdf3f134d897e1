#include "analysis/paytable.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>

#include "analysis/parallel.h"
#include "analysis/rows.h"
#include "analysis/tables.h"

namespace analysis {

using detail::binom;

namespace {

// A deal's suit class is the shape of its five cards (tables.h): one deal of
// each, the natural ones first. The walk goes in groups, by the rank set of
// the first suit, a thread to a group.
std::vector<DealClass> makeDealClasses(unsigned threads) {
    struct Group {
        int naturals;
        uint16_t firstSuit;
    };
    std::vector<Group> groups;
    for (int naturals : {5, 4})
        for (uint16_t g : detail::shapeGroups(naturals)) groups.push_back({naturals, g});
    std::vector<std::vector<DealClass>> parts(groups.size());
    detail::parallelFor(threads, groups.size(), [&](size_t i, unsigned) {
        // Gathered apart and moved in whole: the lists' ends lie side by
        // side, and threads growing neighbours would fight over their line.
        std::vector<DealClass> part;
        detail::forEachShape(groups[i].naturals, groups[i].naturals == 4, groups[i].firstSuit,
                             [&](const int* cards, int, int renamings) {
                                 DealClass d{};
                                 for (int k = 0; k < 5; ++k) d.card[k] = static_cast<uint8_t>(cards[k]);
                                 d.weight = static_cast<uint8_t>(renamings);
                                 part.push_back(d);
                             });
        parts[i] = std::move(part);
    });
    std::vector<DealClass> out;
    size_t total = 0;
    for (const auto& p : parts) total += p.size();
    out.reserve(total);
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<DealClass> classes;
std::once_flag classesOnce;

}  // namespace

const std::vector<DealClass>& dealClasses() {
    std::call_once(classesOnce, [] { classes = makeDealClasses(detail::defaultThreads()); });
    return classes;
}

double outcomeValue(const Pays& pays, int outcome) {
    return static_cast<double>(coinsPerCoin(pays, outcome)) + (outcome == kJackpot ? bonusPerCoin(pays) : 0.0);
}

void finishTableReturn(TableReturn& r) {
    const double total = static_cast<double>(kDeals) * static_cast<double>(kDrawDenominator);
    // The table's part exactly in 128 bits; the bonus, a dollar amount, in
    // double at the end.
    __int128 coins = 0, squares = 0;
    for (int o = 0; o < kOutcomes; ++o) {
        const __int128 pay = coinsPerCoin(r.pays, o);
        if (o == kJackpot) continue;
        coins += pay * r.weight[o];
        squares += pay * pay * r.weight[o];
    }
    const double jackpot = r.weight[kJackpot] / total;
    const double jackpotValue = outcomeValue(r.pays, kJackpot);
    r.returnPerCoin = static_cast<double>(coins) / total + jackpot * jackpotValue;
    const double meanSquare = static_cast<double>(squares) / total + jackpot * jackpotValue * jackpotValue;
    r.variance = std::max(0.0, meanSquare - r.returnPerCoin * r.returnPerCoin);
    r.standardDeviation = std::sqrt(r.variance);
    for (int o = 0; o < kOutcomes; ++o) {
        r.probability[o] = r.weight[o] / total;
        r.contribution[o] = r.probability[o] * outcomeValue(r.pays, o);
    }
}

namespace {

// Kernels that gain from wider vectors are built twice on x86-64, the wide
// copy chosen at run time where the processor has it. Both give the same
// bits: every sum is of whole numbers below 2^53, and the one rounding left,
// a quotient, is the same on any IEEE machine.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
#define GEM_WIDE_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define GEM_WIDE_KERNEL
#endif

using detail::CompletionTables;
using detail::kCardsIn;

// Per hold: the draws and, to pick candidates, one over them.
struct Draws {
    double draws[kHolds];
    double inverse[kHolds];
    uint64_t scale[kHolds];  // to the common denominator
    constexpr Draws() : draws{}, inverse{}, scale{} {
        const double c48[6] = {1, 48, 1128, 17296, 194580, 1712304};
        for (int s = 0; s < kHolds; ++s) {
            draws[s] = c48[5 - kCardsIn[s]];
            inverse[s] = 1 / draws[s];
            scale[s] = kDrawDenominator / static_cast<uint64_t>(draws[s]);
        }
    }
};
constexpr Draws kDraws;

// What one pay table makes of every shape: the coins that all the hands
// containing a set of that shape pay (exact in double, as in valueWith).
std::vector<double> foldShapes(const CompletionTables& t, const detail::PayRow& pay) {
    std::vector<double> f(t.shapes);
    auto fold = [&](const auto& rows, uint32_t first) {
        for (size_t i = 0; i < rows.size(); ++i) {
            double sum[4] = {};
            for (int o = 0; o < kOutcomes; o += 4)
                for (int k = 0; k < 4; ++k) sum[k] += static_cast<int32_t>(rows[i][o + k]) * pay.coins[o + k];
            f[first + i] = (sum[0] + sum[1]) + (sum[2] + sum[3]);
        }
    };
    fold(std::vector<std::array<uint32_t, kOutcomes>>{t.none}, t.firstShape[0]);
    fold(t.one, t.firstShape[1]);
    fold(t.two, t.firstShape[2]);
    fold(t.three, t.firstShape[3]);
    fold(t.four, t.firstShape[4]);
    for (int o = 0; o < kOutcomes; ++o) f[t.firstShape[5] + o] = pay.coins[o];
    return f;
}

// By card number: the suit of the royal flush it belongs to, else 4.
struct RoyalSuit {
    uint8_t of[53] = {};
    constexpr RoyalSuit() {
        for (int n = 0; n < 53; ++n) of[n] = static_cast<uint8_t>(n < 52 && n % 13 >= 8 ? n / 13 : 4);
    }
};
constexpr RoyalSuit kRoyalSuit;

// The larger subsets of each hold, split by the parity of the cards they add
// (those that add an even number count for a hold's draws, the others
// against them).
struct Supersets {
    uint8_t even[kHolds][16] = {}, odd[kHolds][16] = {};
    uint8_t evens[kHolds] = {}, odds[kHolds] = {};
    constexpr Supersets() {
        for (unsigned b = 0; b < kHolds; ++b) {
            const unsigned rest = ~b & 31u;
            for (unsigned u = rest;; u = (u - 1) & rest) {
                if (kCardsIn[u] & 1) odd[b][odds[b]++] = static_cast<uint8_t>(b | u);
                else even[b][evens[b]++] = static_cast<uint8_t>(b | u);
                if (u == 0) break;
            }
        }
    }
};
constexpr Supersets kSupersets;

// Deal classes taken a few hundred at a time: what does not depend on the
// pay table is worked out once for all of them.
constexpr size_t kChunk = 256;
constexpr int kWide = 4;  // lanes of the sweep's vectors
struct ClassChunk {
    size_t count = 0;
    uint16_t shape[kChunk][kHolds];
    // The bonus's part: a natural royal flush is a draw of exactly one hold,
    // the one that keeps the deal's cards of it, so at most four holds have
    // any, each its count of them.
    uint8_t royalHolds[kChunk];
    uint8_t royalHold[kChunk][4];
    uint8_t royals[kChunk][4];
    uint8_t weight[kChunk];
    size_t steps = 0;  // count rounded up to whole vectors; the classes added weigh nothing
};

void prepareChunk(const CompletionTables& t, const std::vector<DealClass>& deals, size_t from, ClassChunk& c) {
    c.count = std::min(kChunk, deals.size() - from);
    for (size_t i = 0; i < c.count; ++i) {
        const DealClass& d = deals[from + i];
        const int x[5] = {d.card[0], d.card[1], d.card[2], d.card[3], d.card[4]};
        detail::subsetShapes(t, x, c.shape[i]);
        c.weight[i] = d.weight;
        // The deal's cards of each suit's royal flush (Ten to Ace).
        unsigned royal[5] = {};
        for (int j = 0; j < 5; ++j) royal[kRoyalSuit.of[x[j]]] |= 1u << j;
        // The suits' cards are apart, so the holds of the suits that have
        // some in the deal differ; the others all give hold 0.
        int holds = 0, none = 0;
        for (int suit = 0; suit < 4; ++suit) {
            if (royal[suit] == 0) {
                ++none;
                continue;
            }
            c.royalHold[i][holds] = static_cast<uint8_t>(royal[suit]);
            c.royals[i][holds++] = 1;
        }
        if (none) {
            c.royalHold[i][holds] = 0;
            c.royals[i][holds++] = static_cast<uint8_t>(none);
        }
        c.royalHolds[i] = static_cast<uint8_t>(holds);
    }
    c.steps = (c.count + kWide - 1) / kWide * kWide;
    for (size_t i = c.count; i < c.steps; ++i) {
        std::memcpy(c.shape[i], c.shape[0], sizeof c.shape[i]);
        c.royalHolds[i] = 0;
        c.weight[i] = 0;
    }
}

// Inclusion-exclusion over the five cards on one sum per subset, in place:
// afterwards a[s] counts only what holds s and none of the other cards.
template <typename T>
[[gnu::always_inline]] inline void excludeOthers(T* a) {
#pragma GCC unroll 5
    for (unsigned bit = 1; bit < kHolds; bit <<= 1)
#pragma GCC unroll 32
        for (unsigned s = 0; s < kHolds; ++s)
            if (!(s & bit)) a[s] -= a[s | bit];
}

// The sweep works in the four lanes of a vector: four rows of one class,
// two rows of two classes, or one row of four classes, so that a single
// table keeps every lane busy as a batch does. Lane p stands for row p % G
// of class p / G of each step. A row is what a table pays without the
// bonus; the bonus only adds to the few holds that keep a royal flush's
// cards, so each row's games (its bonuses, none among them) share
// everything up to that.
typedef double Doubles __attribute__((vector_size(8 * kWide)));
typedef int64_t Ints __attribute__((vector_size(8 * kWide)));

// One game: a row and a bonus in coins per coin.
struct Game {
    size_t row;
    size_t variant;  // its place among the row's bonuses
};

template <int G>
struct RowGroup {
    std::vector<double> folded;  // [shape][row]
    int rows = 0;                // in use; the others repeat row 0
    int variants = 0;            // the most bonuses of any of its rows; a row with fewer repeats its last
    // By variant, in the lanes of a step: the bonus, and how far below the
    // best product a hold may be and still be the best quotient, or tie
    // with it: the tie margin, and room for the roundings of the product
    // and the quotient (within 3 units of the last place of an EV, and no EV
    // is larger than the largest payoff).
    std::vector<std::array<double, kWide>> bonus;  // (kept as doubles: a vector of vectors may be less aligned)
    std::vector<std::array<double, kWide>> margin;
    std::vector<char> anyBonus;  // by variant
    bool bonusAnywhere = false;
    // Where a class's multiples go: slot 0 when every game of the row plays
    // it alike, else slot 1 + v for variant v (only slot 0 for one variant).
    size_t slots() const { return variants > 1 ? static_cast<size_t>(variants) + 1 : 1; }
    size_t slotOf(int variant) const { return variants > 1 ? static_cast<size_t>(variant) + 1 : 0; }
};

template <int G>
RowGroup<G> groupOf(const CompletionTables& t, const std::vector<Pays>& rows,
                    const std::vector<std::vector<double>>& bonuses, size_t first) {
    RowGroup<G> g;
    g.rows = static_cast<int>(std::min<size_t>(G, rows.size() - first));
    auto rowOf = [&](int lane) { return first + static_cast<size_t>(lane < g.rows ? lane : 0); };
    for (int lane = 0; lane < G; ++lane)
        g.variants = std::max(g.variants, static_cast<int>(bonuses[rowOf(lane)].size()));
    g.folded.resize(size_t{t.shapes} * G);
    g.bonus.resize(static_cast<size_t>(g.variants));
    g.margin.resize(static_cast<size_t>(g.variants));
    g.anyBonus.assign(static_cast<size_t>(g.variants), 0);
    for (int lane = 0; lane < G; ++lane) {
        const Pays& p = rows[rowOf(lane)];
        const std::vector<double> f = foldShapes(t, detail::payRowOf(p));
        for (uint32_t k = 0; k < t.shapes; ++k) g.folded[size_t{k} * G + static_cast<size_t>(lane)] = f[k];
        double largest = 0;
        for (int o = 0; o < kOutcomes; ++o)
            if (o != kJackpot) largest = std::max(largest, std::fabs(static_cast<double>(coinsPerCoin(p, o))));
        const std::vector<double>& b = bonuses[rowOf(lane)];
        for (size_t v = 0; v < g.bonus.size(); ++v) {
            const double bonus = b[std::min(v, b.size() - 1)];
            const double jackpot = std::fabs(static_cast<double>(coinsPerCoin(p, kJackpot)) + bonus);
            for (int q = lane; q < kWide; q += G) {
                g.bonus[v][static_cast<size_t>(q)] = bonus;
                g.margin[v][static_cast<size_t>(q)] =
                    detail::kTie * 1.000001 + (std::max(largest, jackpot) + 1) * 1e-14;
            }
            g.anyBonus[v] = g.anyBonus[v] || bonus != 0;
            g.bonusAnywhere = g.bonusAnywhere || bonus != 0;
        }
    }
    // One margin for all the variants of a row, the widest: more candidates
    // than needed only cost divisions, never change the best hold.
    for (size_t q = 0; q < kWide; ++q) {
        double widest = 0;
        for (const auto& m : g.margin) widest = std::max(widest, m[q]);
        for (auto& m : g.margin) m[q] = widest;
    }
    return g;
}

// Of the holds in `candidates`, the one rankHolds puts first: the highest
// quotient, ties within kTie to the hold first in tie-break order.
unsigned bestOf(const Doubles* n, int lane, unsigned candidates) {
    double ev[kHolds];
    double top = -INFINITY;
    for (unsigned m = candidates; m; m &= m - 1) {
        const int s = std::countr_zero(m);
        ev[s] = n[s][lane] / kDraws.draws[s];
        top = std::max(top, ev[s]);
    }
    unsigned best = 0, bestRank = kHolds;
    for (unsigned m = candidates; m; m &= m - 1) {
        const int s = std::countr_zero(m);
        if (top - ev[s] <= detail::kTie && detail::kTieOrder.rank[s] < bestRank) {
            best = static_cast<unsigned>(s);
            bestRank = detail::kTieOrder.rank[s];
        }
    }
    return best;
}

// The figures of subset s of each of a step's classes, G rows each, as one
// vector (built in registers: a vector put together in memory from
// narrower stores would wait for them).
template <int G>
[[gnu::always_inline]] inline void loadLanes(Doubles& v, const double* folded, const uint16_t* const* shape,
                                             unsigned s) {
    typedef double Two __attribute__((vector_size(16)));
    if constexpr (G == 4) {
        std::memcpy(&v, folded + size_t{shape[0][s]} * 4, sizeof v);
    } else if constexpr (G == 2) {
        Two a, b;
        std::memcpy(&a, folded + size_t{shape[0][s]} * 2, sizeof a);
        std::memcpy(&b, folded + size_t{shape[1][s]} * 2, sizeof b);
        v = __builtin_shufflevector(a, b, 0, 1, 2, 3);
    } else {
        const Two a = {folded[shape[0][s]], folded[shape[1][s]]}, b = {folded[shape[2][s]], folded[shape[3][s]]};
        v = __builtin_shufflevector(a, b, 0, 1, 2, 3);
    }
}

// The draws of best hold b entered for N rows side by side, each `share`
// times: the multiple of a row goes up on the supersets that add an even
// number of cards and down on the others (inclusion-exclusion).
template <int N>
[[gnu::always_inline]] inline void enterHold(uint64_t* coefficient, const uint16_t* shape, unsigned b, uint64_t share) {
    typedef uint64_t Words __attribute__((vector_size(8 * N)));
    const Words add = Words{} + share;
    for (int k = 0; k < kSupersets.evens[b]; ++k) {
        uint64_t* at = coefficient + size_t{shape[kSupersets.even[b][k]]} * N;
        Words v;
        std::memcpy(&v, at, sizeof v);
        v += add;
        std::memcpy(at, &v, sizeof v);
    }
    for (int k = 0; k < kSupersets.odds[b]; ++k) {
        uint64_t* at = coefficient + size_t{shape[kSupersets.odd[b][k]]} * N;
        Words v;
        std::memcpy(&v, at, sizeof v);
        v -= add;
        std::memcpy(at, &v, sizeof v);
    }
}

// By class of a step: 1 in its lanes, 0 in the others.
template <int G>
struct ClassLanes {
    double of[kWide / G][kWide];
    int64_t mask[kWide / G][kWide];  // all ones in its lanes
    constexpr ClassLanes() : of{}, mask{} {
        for (int k = 0; k < kWide / G; ++k)
            for (int r = 0; r < G; ++r) {
                of[k][k * G + r] = 1;
                mask[k][k * G + r] = -1;
            }
    }
};

// One group of rows over one chunk: each class's best hold in each game,
// its draws entered by inclusion-exclusion as multiples of the rows of the
// shapes they come from (coefficient: by slot, shape and row). The sums
// are taken modulo 2^64; what they add up to is below it. The quotients
// that decide are the ones valueWith divides; products with the inverse of
// the draws only pick the few holds within the margin of the best, and only
// those are divided.
template <int G, bool kOneVariant>
[[gnu::always_inline]] inline void sweepGroup(const ClassChunk& c, const RowGroup<G>& g,
                                              uint64_t* __restrict coefficient, size_t slotWords,
                                              unsigned* __restrict best) {
    constexpr int kClasses = kWide / G;  // a step's classes
    constexpr ClassLanes<G> kLanesOf;
    const double* folded = g.folded.data();
    const int variants = kOneVariant ? 1 : g.variants;
    for (size_t i = 0; i < c.steps; i += kClasses) {
        const uint16_t* shape[kClasses];
        for (int k = 0; k < kClasses; ++k) shape[k] = c.shape[i + static_cast<size_t>(k)];
        // The sums of every subset, then inclusion-exclusion over the five
        // cards in two passes that each keep their values in registers:
        // the three low bits within blocks of eight subsets, then the two
        // high ones across the blocks.
        Doubles n[kHolds];
#pragma GCC unroll 4
        for (unsigned b = 0; b < kHolds; b += 8) {
            Doubles v[8];
#pragma GCC unroll 8
            for (unsigned j = 0; j < 8; ++j) loadLanes<G>(v[j], folded, shape, b + j);
#pragma GCC unroll 4
            for (unsigned bit = 1; bit < 8; bit <<= 1)
#pragma GCC unroll 8
                for (unsigned j = 0; j < 8; ++j)
                    if (!(j & bit)) v[j] -= v[j | bit];
#pragma GCC unroll 8
            for (unsigned j = 0; j < 8; ++j) n[b + j] = v[j];
        }
#pragma GCC unroll 8
        for (unsigned j = 0; j < 8; ++j) {
            Doubles a = n[j], b = n[j + 8], d = n[j + 16], e = n[j + 24];
            a -= b;
            d -= e;
            a -= d;
            b -= e;
            n[j] = a;
            n[j + 8] = b;
            n[j + 16] = d;
        }
        // The royal holds of the step's classes, their sums without any
        // bonus, and the royal flushes each lane's class has there (0 in
        // the other classes' lanes, which adding leaves as they were).
        int royalHolds = 0;
        uint8_t royalHold[4 * kClasses];
        Doubles base[4 * kClasses], royals[4 * kClasses];
        Ints inClass[4 * kClasses];      // the lanes of the class a royal hold is of
        unsigned royalBits[kWide] = {};  // by lane: its class's royal holds
        if (kOneVariant && g.bonusAnywhere) {
            Doubles bonus;
            std::memcpy(&bonus, g.bonus[0].data(), sizeof bonus);
            for (int k = 0; k < kClasses; ++k) {
                const size_t at = i + static_cast<size_t>(k);
                Doubles lanes;
                std::memcpy(&lanes, kLanesOf.of[k], sizeof lanes);
                for (int h = 0; h < c.royalHolds[at]; ++h)
                    n[c.royalHold[at][h]] += lanes * static_cast<double>(c.royals[at][h]) * bonus;
            }
        } else if (g.bonusAnywhere)
            for (int k = 0; k < kClasses; ++k) {
                const size_t at = i + static_cast<size_t>(k);
                for (int h = 0; h < c.royalHolds[at]; ++h, ++royalHolds) {
                    royalHold[royalHolds] = c.royalHold[at][h];
                    base[royalHolds] = n[c.royalHold[at][h]];
                    Doubles lanes;
                    std::memcpy(&lanes, kLanesOf.of[k], sizeof lanes);
                    royals[royalHolds] = lanes * static_cast<double>(c.royals[at][h]);
                    std::memcpy(&inClass[royalHolds], kLanesOf.mask[k], sizeof inClass[royalHolds]);
                    for (int r = 0; r < G; ++r) royalBits[k * G + r] |= 1u << c.royalHold[at][h];
                }
            }
        bool patched = false;  // the royal holds hold a bonus
        // The first variant's candidates and floor. Where none of its
        // candidates is a royal hold and no other variant's bonus lifts a
        // royal hold to its floor, that variant has the same best product
        // and the same candidates (every variant of a row has the same
        // margin), so the same best hold, and needs no sweep of its own.
        bool firstWithoutRoyals = false;
        Doubles firstFloor = {};
        for (int v = 0; v < variants; ++v) {
            unsigned* bestOfLane = best + v * kWide;
            if (!kOneVariant && v > 0 && firstWithoutRoyals) {
                Doubles bonus;
                std::memcpy(&bonus, g.bonus[static_cast<size_t>(v)].data(), sizeof bonus);
                Ints reached = {};
                for (int h = 0; h < royalHolds; ++h)
                    reached |=
                        ((base[h] + royals[h] * bonus) * kDraws.inverse[royalHold[h]] >= firstFloor) & inClass[h];
                bool below = true;
                for (int p = 0; p < kWide; ++p) below = below && reached[p] == 0;
                if (below) {
                    for (int p = 0; p < kWide; ++p) bestOfLane[p] = best[p];
                    continue;
                }
            }
            if (patched)
                for (int h = 0; h < royalHolds; ++h) n[royalHold[h]] = base[h];
            if (!kOneVariant && g.anyBonus[static_cast<size_t>(v)]) {
                Doubles bonus;
                std::memcpy(&bonus, g.bonus[static_cast<size_t>(v)].data(), sizeof bonus);
                for (int h = 0; h < royalHolds; ++h) n[royalHold[h]] += royals[h] * bonus;
            }
            patched = g.anyBonus[static_cast<size_t>(v)];
            Doubles hi = n[0] * kDraws.inverse[0];
#pragma GCC unroll 32
            for (unsigned s = 1; s < kHolds; ++s) {
                const Doubles q = n[s] * kDraws.inverse[s];
                hi = hi < q ? q : hi;
            }
            Doubles margin;
            std::memcpy(&margin, g.margin[static_cast<size_t>(v)].data(), sizeof margin);
            const Doubles floor = hi - margin;
            // Bit s of each lane: hold s is within the margin (a true
            // comparison is all ones, minus one).
            Ints bits = {};
#pragma GCC unroll 32
            for (int s = kHolds - 1; s >= 0; --s) bits = (bits + bits) - (n[s] * kDraws.inverse[s] >= floor);
            if (v == 0) {
                firstFloor = floor;
                firstWithoutRoyals = true;
                for (int p = 0; p < kWide; ++p)
                    firstWithoutRoyals = firstWithoutRoyals && (static_cast<unsigned>(bits[p]) & royalBits[p]) == 0;
            }
            for (int p = 0; p < kWide; ++p) {
                const unsigned candidates = static_cast<unsigned>(bits[p]);
                bestOfLane[p] = (candidates & (candidates - 1)) == 0
                                    ? static_cast<unsigned>(std::countr_zero(candidates))
                                    : bestOf(n, p, candidates);
            }
        }
        // Each class entered once for all the games that play it alike.
        for (int k = 0; k < kClasses; ++k) {
            const size_t at = i + static_cast<size_t>(k);
            const unsigned first = best[k * G];
            bool alike = true;
            for (int v = 0; v < variants; ++v)
                for (int r = 0; r < G; ++r) alike = alike && best[v * kWide + k * G + r] == first;
            if (alike) {
                enterHold<G>(coefficient, shape[k], first, c.weight[at] * kDraws.scale[first]);
                continue;
            }
            for (int v = 0; v < variants; ++v) {
                uint64_t* into = coefficient + g.slotOf(v) * slotWords;
                const unsigned* bestOfLane = best + v * kWide + k * G;
                bool same = true;
                for (int r = 1; r < G; ++r) same = same && bestOfLane[r] == bestOfLane[0];
                if (same) {
                    enterHold<G>(into, shape[k], bestOfLane[0], c.weight[at] * kDraws.scale[bestOfLane[0]]);
                    continue;
                }
                for (int r = 0; r < g.rows; ++r) {
                    const unsigned b = bestOfLane[r];
                    const uint64_t share = c.weight[at] * kDraws.scale[b];
                    for (int e = 0; e < kSupersets.evens[b]; ++e)
                        into[size_t{shape[k][kSupersets.even[b][e]]} * G + static_cast<size_t>(r)] += share;
                    for (int e = 0; e < kSupersets.odds[b]; ++e)
                        into[size_t{shape[k][kSupersets.odd[b][e]]} * G + static_cast<size_t>(r)] -= share;
                }
            }
        }
    }
}

GEM_WIDE_KERNEL
void sweepOnes(const ClassChunk& c, const RowGroup<1>& g, uint64_t* coefficient, size_t slotWords, unsigned* best) {
    if (g.variants == 1) sweepGroup<1, true>(c, g, coefficient, slotWords, best);
    else sweepGroup<1, false>(c, g, coefficient, slotWords, best);
}
GEM_WIDE_KERNEL
void sweepTwos(const ClassChunk& c, const RowGroup<2>& g, uint64_t* coefficient, size_t slotWords, unsigned* best) {
    if (g.variants == 1) sweepGroup<2, true>(c, g, coefficient, slotWords, best);
    else sweepGroup<2, false>(c, g, coefficient, slotWords, best);
}
GEM_WIDE_KERNEL
void sweepFours(const ClassChunk& c, const RowGroup<4>& g, uint64_t* coefficient, size_t slotWords, unsigned* best) {
    if (g.variants == 1) sweepGroup<4, true>(c, g, coefficient, slotWords, best);
    else sweepGroup<4, false>(c, g, coefficient, slotWords, best);
}

// Every hold's EV per coin, as valueClassHolds gives them.
void valueChunk(const ClassChunk& c, const double* folded, double bonusPerCoin, std::array<double, kHolds>* out) {
    for (size_t i = 0; i < c.count; ++i) {
        double n[kHolds];
        for (unsigned s = 0; s < kHolds; ++s) n[s] = folded[c.shape[i][s]];
        excludeOthers(n);
        if (bonusPerCoin != 0)
            for (int k = 0; k < c.royalHolds[i]; ++k) n[c.royalHold[i][k]] += c.royals[i][k] * bonusPerCoin;
        for (unsigned s = 0; s < kHolds; ++s) out[i][s] = n[s] / kDraws.draws[s];
    }
}

// The weights of every outcome from the multiples of the shapes' rows
// (every `stride`-th of `coefficient`).
std::array<uint64_t, kOutcomes> weightsOf(const CompletionTables& t, const uint64_t* coefficient, size_t stride) {
    std::array<uint64_t, kOutcomes> w{};
    auto add = [&](const auto& rows, uint32_t first) {
        for (size_t i = 0; i < rows.size(); ++i) {
            const uint64_t k = coefficient[(first + i) * stride];
            if (k == 0) continue;
            for (int o = 0; o < kOutcomes; ++o) w[o] += k * rows[i][o];
        }
    };
    add(std::vector<std::array<uint32_t, kOutcomes>>{t.none}, t.firstShape[0]);
    add(t.one, t.firstShape[1]);
    add(t.two, t.firstShape[2]);
    add(t.three, t.firstShape[3]);
    add(t.four, t.firstShape[4]);
    for (int o = 0; o < kOutcomes; ++o) w[o] += coefficient[(t.firstShape[5] + o) * stride];
    return w;
}

// Memory for the multiples: at most this much at once, the rows taken in
// passes if need be.
constexpr size_t kCoefficientBytes = size_t{32} << 20;

// The chunks of every class are the same for every pay table. A process
// that sweeps once works them out as it goes, a chunk at a time in memory
// that stays in the cache; from its second sweep on (the adjust screen, the
// charts) they are kept, some 11 MB, and the sweep only reads them.
std::vector<ClassChunk> chunks;
std::once_flag chunksOnce;
std::atomic<bool> swept{false};

const ClassChunk* keptChunks(unsigned threads) {
    if (!swept.exchange(true)) return nullptr;
    std::call_once(chunksOnce, [threads] {
        const CompletionTables& t = detail::tables();
        const std::vector<DealClass>& deals = dealClasses();
        std::vector<ClassChunk> made((deals.size() + kChunk - 1) / kChunk);
        detail::parallelFor(threads, made.size(),
                            [&](size_t k, unsigned) { prepareChunk(t, deals, k * kChunk, made[k]); });
        chunks = std::move(made);
    });
    return chunks.data();
}

// Chunk `task` of the classes: the kept one, else worked out in `room`.
struct ChunkSource {
    const ClassChunk* kept;
    std::vector<std::unique_ptr<ClassChunk>> room;  // by worker
    explicit ChunkSource(unsigned threads) : kept(keptChunks(threads)), room(kept ? 0 : threads) {}
    const ClassChunk& chunk(size_t task, unsigned worker) {
        if (kept) return kept[task];
        if (!room[worker]) room[worker].reset(new ClassChunk);
        prepareChunk(detail::tables(), dealClasses(), task * kChunk, *room[worker]);
        return *room[worker];
    }
};

// The weights of every game of the rows (by row, then its bonuses).
template <int G>
std::vector<std::vector<std::array<uint64_t, kOutcomes>>> sweepRows(const std::vector<Pays>& rows,
                                                                    const std::vector<std::vector<double>>& bonuses,
                                                                    unsigned threads,
                                                                    const std::function<void(double)>& progress) {
    const CompletionTables& t = detail::tables();
    const size_t groups = (rows.size() + G - 1) / G;
    const size_t tasks = (dealClasses().size() + kChunk - 1) / kChunk;
    threads = static_cast<unsigned>(std::clamp<size_t>(tasks, 1, std::max(threads, 1u)));
    ChunkSource source(threads);
    size_t mostVariants = 1;
    for (const auto& b : bonuses) mostVariants = std::max(mostVariants, b.size());
    const size_t mostSlots = mostVariants > 1 ? mostVariants + 1 : 1;
    const size_t slotWords = size_t{t.shapes} * G;
    const size_t perPass =
        std::clamp<size_t>(kCoefficientBytes / (threads * mostSlots * slotWords * sizeof(uint64_t)), 1, groups);
    const size_t passes = (groups + perPass - 1) / perPass;
    std::vector<std::vector<std::array<uint64_t, kOutcomes>>> weights(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) weights[r].resize(bonuses[r].size());
    std::atomic<size_t> done{0};
    for (size_t firstGroup = 0; firstGroup < groups; firstGroup += perPass) {
        const size_t inPass = std::min(perPass, groups - firstGroup);
        std::vector<RowGroup<G>> group(inPass);
        detail::parallelFor(threads, inPass,
                            [&](size_t k, unsigned) { group[k] = groupOf<G>(t, rows, bonuses, (firstGroup + k) * G); });
        // Where each group's multiples start in a worker's.
        std::vector<size_t> start(inPass + 1, 0);
        for (size_t k = 0; k < inPass; ++k) start[k + 1] = start[k] + group[k].slots() * slotWords;
        // Each worker's multiples and best holds, made by the worker.
        std::vector<std::vector<uint64_t>> coefficients(threads);
        std::vector<std::vector<unsigned>> best(threads);
        detail::parallelFor(threads, tasks, [&](size_t task, unsigned worker) {
            if (coefficients[worker].empty()) {
                coefficients[worker].assign(start[inPass], 0);
                best[worker].assign(mostVariants * kWide, 0);
            }
            const ClassChunk& chunk = source.chunk(task, worker);
            for (size_t k = 0; k < inPass; ++k) {
                uint64_t* into = coefficients[worker].data() + start[k];
                unsigned* scratch = best[worker].data();
                if constexpr (G == 1) sweepOnes(chunk, group[k], into, slotWords, scratch);
                else if constexpr (G == 2) sweepTwos(chunk, group[k], into, slotWords, scratch);
                else sweepFours(chunk, group[k], into, slotWords, scratch);
            }
            const size_t finished = done.fetch_add(1, std::memory_order_relaxed) + 1;
            if (worker == 0 && progress) progress(static_cast<double>(finished) / static_cast<double>(tasks * passes));
        });
        // Every game of the pass: its group, variant and lane; its multiples
        // are those its row's games share and its own.
        std::vector<std::array<size_t, 3>> games;
        for (size_t k = 0; k < inPass; ++k)
            for (int lane = 0; lane < group[k].rows; ++lane) {
                const size_t row = (firstGroup + k) * G + static_cast<size_t>(lane);
                for (size_t v = 0; v < bonuses[row].size(); ++v) games.push_back({k, v, static_cast<size_t>(lane)});
            }
        detail::parallelFor(threads, games.size(), [&](size_t j, unsigned) {
            const auto [k, v, lane] = games[j];
            const size_t shared = start[k] + lane;
            const size_t own = start[k] + group[k].slotOf(static_cast<int>(v)) * slotWords + lane;
            std::vector<uint64_t> sum(t.shapes, 0);
            for (const auto& c : coefficients)
                if (!c.empty()) {
                    for (uint32_t s = 0; s < t.shapes; ++s) sum[s] += c[shared + size_t{s} * G];
                    if (own != shared)
                        for (uint32_t s = 0; s < t.shapes; ++s) sum[s] += c[own + size_t{s} * G];
                }
            weights[(firstGroup + k) * G + lane][v] = weightsOf(t, sum.data(), 1);
        });
    }
    return weights;
}

}  // namespace

std::vector<TableReturn> analyzeTables(const std::vector<Pays>& pays, unsigned threads,
                                       const std::function<void(double)>& progress) {
    if (threads == 0) threads = detail::defaultThreads();
    if (pays.empty()) return {};
    // Tables that pay every outcome alike share a row (fewer coins than
    // five and no bonus at all are the same game); a row's games are its
    // bonuses.
    std::vector<Pays> rows;
    std::vector<std::array<double, kOutcomes>> coins;
    std::vector<std::vector<double>> bonuses;
    std::vector<Game> gameOf(pays.size());
    for (size_t p = 0; p < pays.size(); ++p) {
        const detail::PayRow row = detail::payRowOf(pays[p]);
        size_t r = 0;
        while (r < rows.size() && !std::equal(std::begin(row.coins), std::end(row.coins), coins[r].begin())) ++r;
        if (r == rows.size()) {
            rows.push_back(pays[p]);
            coins.emplace_back();
            std::copy(std::begin(row.coins), std::end(row.coins), coins.back().begin());
            bonuses.emplace_back();
        }
        std::vector<double>& b = bonuses[r];
        size_t v = 0;
        while (v < b.size() && b[v] != row.bonusPerCoin) ++v;
        if (v == b.size()) b.push_back(row.bonusPerCoin);
        gameOf[p] = Game{r, v};
    }
    const auto weights = rows.size() == 1   ? sweepRows<1>(rows, bonuses, threads, progress)
                         : rows.size() == 2 ? sweepRows<2>(rows, bonuses, threads, progress)
                                            : sweepRows<4>(rows, bonuses, threads, progress);
    std::vector<TableReturn> results(pays.size());
    for (size_t p = 0; p < pays.size(); ++p) {
        results[p].pays = pays[p];
        results[p].weight = weights[gameOf[p].row][gameOf[p].variant];
        finishTableReturn(results[p]);
    }
    return results;
}

TableReturn analyzeTable(const Pays& pays, unsigned threads) { return analyzeTables({pays}, threads).front(); }

ClassHolds valueClassHolds(const Pays& pays, unsigned threads) {
    if (threads == 0) threads = detail::defaultThreads();
    const CompletionTables& t = detail::tables();
    const std::vector<DealClass>& deals = dealClasses();
    const detail::PayRow row = detail::payRowOf(pays);
    const std::vector<double> folded = foldShapes(t, row);
    ClassHolds out;
    out.holds.resize(deals.size());
    const size_t tasks = (deals.size() + kChunk - 1) / kChunk;
    threads = static_cast<unsigned>(std::clamp<size_t>(tasks, 1, std::max(threads, 1u)));
    ChunkSource source(threads);
    detail::parallelFor(threads, tasks, [&](size_t task, unsigned worker) {
        valueChunk(source.chunk(task, worker), folded.data(), row.bonusPerCoin, out.holds.data() + task * kChunk);
    });
    return out;
}

}  // namespace analysis
