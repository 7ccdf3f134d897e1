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
        detail::forEachShape(groups[i].naturals, groups[i].naturals == 4, groups[i].firstSuit,
                             [&](const int* cards, int, int renamings) {
                                 DealClass d{};
                                 for (int k = 0; k < 5; ++k) d.card[k] = static_cast<uint8_t>(cards[k]);
                                 d.weight = static_cast<uint8_t>(renamings);
                                 parts[i].push_back(d);
                             });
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

// Tables are swept a few at a time, lane p of every vector standing for one
// table: the figures of a shape for all of them lie side by side, one load.
template <int L>
struct Lanes {
    typedef double Doubles __attribute__((vector_size(8 * L)));
    typedef int64_t Ints __attribute__((vector_size(8 * L)));
    typedef uint64_t Words __attribute__((vector_size(8 * L)));
};

template <int L>
struct TableGroup {
    std::vector<double> folded;  // [shape][lane]
    double bonus[L] = {};        // the jackpot bonus in coins per coin
    // How far below the best product a hold may be and still be the best
    // quotient, or tie with it: the tie margin, and room for the roundings
    // of the product and the quotient (within 3 units of the last place of
    // an EV, and no EV is larger than the largest payoff).
    double margin[L] = {};
    int tables = 0;  // lanes in use; the others repeat lane 0
    bool anyBonus = false;
    double inverse[kHolds][L];  // one over each hold's draws, in every lane
};

template <int L>
TableGroup<L> groupOf(const CompletionTables& t, const std::vector<Pays>& pays, size_t first) {
    TableGroup<L> g;
    g.tables = static_cast<int>(std::min<size_t>(L, pays.size() - first));
    g.folded.resize(size_t{t.shapes} * L);
    for (unsigned s = 0; s < kHolds; ++s)
        for (int lane = 0; lane < L; ++lane) g.inverse[s][lane] = kDraws.inverse[s];
    for (int lane = 0; lane < L; ++lane) {
        const Pays& p = pays[first + static_cast<size_t>(lane < g.tables ? lane : 0)];
        const detail::PayRow row = detail::payRowOf(p);
        const std::vector<double> f = foldShapes(t, row);
        for (uint32_t k = 0; k < t.shapes; ++k) g.folded[size_t{k} * L + static_cast<size_t>(lane)] = f[k];
        g.bonus[lane] = row.bonusPerCoin;
        g.anyBonus = g.anyBonus || row.bonusPerCoin != 0;
        double largest = 0;
        for (int o = 0; o < kOutcomes; ++o) largest = std::max(largest, std::fabs(outcomeValue(p, o)));
        g.margin[lane] = detail::kTie * 1.000001 + (largest + 1) * 1e-14;
    }
    return g;
}

// Of the holds in `candidates`, the one rankHolds puts first: the highest
// quotient, ties within kTie to the hold first in tie-break order.
template <typename D>
unsigned bestOf(const D* n, int lane, unsigned candidates) {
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

// One group of tables over one chunk: each class's best hold under each
// table, its draws entered by inclusion-exclusion as multiples of the rows
// of the shapes they come from. The sums are taken modulo 2^64; what they add
// up to is below it. The quotients that decide are the ones valueWith
// divides; products with the inverse of the draws only pick the few holds
// within the margin of the best, and only those are divided.
template <int L>
[[gnu::always_inline]] inline void sweepGroup(const ClassChunk& c, const TableGroup<L>& g, uint64_t* coefficient) {
    using D = typename Lanes<L>::Doubles;
    using I = typename Lanes<L>::Ints;
    using W = typename Lanes<L>::Words;
    D bonus, margin;
    std::memcpy(&bonus, g.bonus, sizeof bonus);
    std::memcpy(&margin, g.margin, sizeof margin);
    const double* folded = g.folded.data();
    D inverse[kHolds];
    std::memcpy(inverse, g.inverse, sizeof inverse);
    for (size_t i = 0; i < c.count; ++i) {
        const uint16_t* shape = c.shape[i];
        D n[kHolds];
#pragma GCC unroll 32
        for (unsigned s = 0; s < kHolds; ++s) std::memcpy(&n[s], folded + size_t{shape[s]} * L, sizeof(D));
        excludeOthers(n);
        if (g.anyBonus)
            for (int k = 0; k < c.royalHolds[i]; ++k)
                n[c.royalHold[i][k]] += static_cast<double>(c.royals[i][k]) * bonus;
        D hi = n[0] * inverse[0];
#pragma GCC unroll 32
        for (unsigned s = 1; s < kHolds; ++s) {
            const D q = n[s] * inverse[s];
            hi = hi < q ? q : hi;
        }
        const D floor = hi - margin;
        // Bit s of each lane: hold s is within the margin (a true comparison
        // is all ones, minus one).
        I bits = {};
#pragma GCC unroll 32
        for (int s = kHolds - 1; s >= 0; --s) bits = (bits + bits) - (n[s] * inverse[s] >= floor);
        unsigned best[L];
        bool same = true;
        for (int lane = 0; lane < g.tables; ++lane) {
            const unsigned candidates = static_cast<unsigned>(bits[lane]);
            best[lane] = (candidates & (candidates - 1)) == 0 ? static_cast<unsigned>(std::countr_zero(candidates))
                                                              : bestOf(n, lane, candidates);
            same = same && best[lane] == best[0];
        }
        if (same) {
            const unsigned b = best[0];
            const W share = W{} + c.weight[i] * kDraws.scale[b];
            for (int k = 0; k < kSupersets.evens[b]; ++k) {
                uint64_t* at = coefficient + size_t{shape[kSupersets.even[b][k]]} * L;
                W v;
                std::memcpy(&v, at, sizeof v);
                v += share;
                std::memcpy(at, &v, sizeof v);
            }
            for (int k = 0; k < kSupersets.odds[b]; ++k) {
                uint64_t* at = coefficient + size_t{shape[kSupersets.odd[b][k]]} * L;
                W v;
                std::memcpy(&v, at, sizeof v);
                v -= share;
                std::memcpy(at, &v, sizeof v);
            }
            continue;
        }
        for (int lane = 0; lane < g.tables; ++lane) {
            const unsigned b = best[lane];
            const uint64_t share = c.weight[i] * kDraws.scale[b];
            for (int k = 0; k < kSupersets.evens[b]; ++k)
                coefficient[size_t{shape[kSupersets.even[b][k]]} * L + static_cast<size_t>(lane)] += share;
            for (int k = 0; k < kSupersets.odds[b]; ++k)
                coefficient[size_t{shape[kSupersets.odd[b][k]]} * L + static_cast<size_t>(lane)] -= share;
        }
    }
}

GEM_WIDE_KERNEL
void sweepPairs(const ClassChunk& c, const TableGroup<2>& g, uint64_t* coefficient) {
    sweepGroup<2>(c, g, coefficient);
}
GEM_WIDE_KERNEL
void sweepQuads(const ClassChunk& c, const TableGroup<4>& g, uint64_t* coefficient) {
    sweepGroup<4>(c, g, coefficient);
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

// Memory for the multiples: at most this much at once, the tables taken in
// passes if need be.
constexpr size_t kCoefficientBytes = size_t{32} << 20;

template <int L>
std::vector<TableReturn> sweepTables(const std::vector<Pays>& pays, unsigned threads,
                                     const std::function<void(double)>& progress) {
    const CompletionTables& t = detail::tables();
    const std::vector<DealClass>& deals = dealClasses();
    const size_t n = pays.size(), groups = (n + L - 1) / L;
    const size_t tasks = (deals.size() + kChunk - 1) / kChunk;
    threads = static_cast<unsigned>(std::clamp<size_t>(tasks, 1, std::max(threads, 1u)));
    const size_t groupWords = size_t{t.shapes} * L;
    const size_t perPass = std::clamp<size_t>(kCoefficientBytes / (threads * groupWords * sizeof(uint64_t)), 1, groups);
    const size_t passes = (groups + perPass - 1) / perPass;
    std::vector<TableReturn> results(n);
    std::atomic<size_t> done{0};
    for (size_t firstGroup = 0; firstGroup < groups; firstGroup += perPass) {
        const size_t inPass = std::min(perPass, groups - firstGroup);
        std::vector<TableGroup<L>> group(inPass);
        detail::parallelFor(threads, inPass,
                            [&](size_t k, unsigned) { group[k] = groupOf<L>(t, pays, (firstGroup + k) * L); });
        // Each worker's multiples, by group, shape and lane, made by the worker.
        std::vector<std::vector<uint64_t>> coefficients(threads);
        detail::parallelFor(threads, tasks, [&](size_t task, unsigned worker) {
            if (coefficients[worker].empty()) coefficients[worker].assign(inPass * groupWords, 0);
            const std::unique_ptr<ClassChunk> chunk(new ClassChunk);
            prepareChunk(t, deals, task * kChunk, *chunk);
            for (size_t k = 0; k < inPass; ++k) {
                uint64_t* into = coefficients[worker].data() + k * groupWords;
                if constexpr (L == 2) sweepPairs(*chunk, group[k], into);
                else sweepQuads(*chunk, group[k], into);
            }
            const size_t finished = done.fetch_add(1, std::memory_order_relaxed) + 1;
            if (worker == 0 && progress) progress(static_cast<double>(finished) / static_cast<double>(tasks * passes));
        });
        const size_t first = firstGroup * L, count = std::min(n - first, inPass * L);
        detail::parallelFor(threads, count, [&](size_t j, unsigned) {
            const size_t k = j / L, lane = j % L;
            std::vector<uint64_t> sum(t.shapes, 0);
            for (const auto& c : coefficients)
                if (!c.empty())
                    for (uint32_t s = 0; s < t.shapes; ++s) sum[s] += c[k * groupWords + size_t{s} * L + lane];
            TableReturn& r = results[first + j];
            r.pays = pays[first + j];
            r.weight = weightsOf(t, sum.data(), 1);
            finishTableReturn(r);
        });
    }
    return results;
}

}  // namespace

std::vector<TableReturn> analyzeTables(const std::vector<Pays>& pays, unsigned threads,
                                       const std::function<void(double)>& progress) {
    if (threads == 0) threads = detail::defaultThreads();
    if (pays.empty()) return {};
    // Tables that pay every outcome alike play alike (fewer coins than five
    // and no bonus at all are the same game): one sweep for each game.
    std::vector<Pays> games;
    std::vector<detail::PayRow> rows;
    std::vector<size_t> gameOf(pays.size());
    for (size_t p = 0; p < pays.size(); ++p) {
        const detail::PayRow row = detail::payRowOf(pays[p]);
        size_t g = 0;
        while (g < rows.size() && !(std::equal(std::begin(row.coins), std::end(row.coins), std::begin(rows[g].coins)) &&
                                    row.bonusPerCoin == rows[g].bonusPerCoin))
            ++g;
        if (g == rows.size()) {
            rows.push_back(row);
            games.push_back(pays[p]);
        }
        gameOf[p] = g;
    }
    const std::vector<TableReturn> swept =
        games.size() <= 2 ? sweepTables<2>(games, threads, progress) : sweepTables<4>(games, threads, progress);
    std::vector<TableReturn> results(pays.size());
    for (size_t p = 0; p < pays.size(); ++p) {
        results[p].pays = pays[p];
        results[p].weight = swept[gameOf[p]].weight;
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
    detail::parallelFor(threads, (deals.size() + kChunk - 1) / kChunk, [&](size_t task, unsigned) {
        const std::unique_ptr<ClassChunk> chunk(new ClassChunk);
        prepareChunk(t, deals, task * kChunk, *chunk);
        valueChunk(*chunk, folded.data(), row.bonusPerCoin, out.holds.data() + task * kChunk);
    });
    return out;
}

}  // namespace analysis
