#include "analysis/paytable.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <functional>
#include <mutex>

#include "analysis/parallel.h"
#include "analysis/rows.h"
#include "analysis/tables.h"

namespace analysis {

using detail::binom;

namespace {

// A deal's suit class is the multiset of its four suits' rank sets. Listing
// the rank sets in descending order, each class once, and giving them to the
// suits in that order makes its canonical deal.
std::vector<DealClass> makeDealClasses() {
    // Rank sets by size, each list descending.
    std::vector<uint16_t> sets[6];
    for (int m = (1 << 13) - 1; m >= 0; --m) {
        const int n = std::popcount(static_cast<unsigned>(m));
        if (n <= 5) sets[n].push_back(static_cast<uint16_t>(m));
    }
    std::vector<DealClass> out;
    out.reserve(152000);
    uint16_t chosen[4];
    auto emit = [&](bool joker) {
        DealClass d{};
        int n = 0;
        for (int s = 0; s < 4; ++s)
            for (int r = 0; r < 13; ++r)
                if (chosen[s] >> r & 1) d.card[n++] = static_cast<uint8_t>(13 * s + r);
        if (joker) d.card[n++] = 52;
        // Renamings of the suits that give other deals: 24 over those that
        // only swap suits with equal rank sets.
        int same = 1, run = 1;
        for (int s = 1; s < 4; ++s) {
            run = chosen[s] == chosen[s - 1] ? run + 1 : 1;
            same *= run;
        }
        d.weight = static_cast<uint8_t>(24 / same);
        out.push_back(d);
    };
    // Suit by suit, each rank set no greater than the one before.
    auto choose = [&](auto& self, int suit, unsigned below, int left, bool joker) -> void {
        if (suit == 4) {
            if (left == 0) emit(joker);
            return;
        }
        for (int n = suit == 3 ? left : 0; n <= left; ++n) {
            const auto& list = sets[n];
            auto from = std::lower_bound(list.begin(), list.end(), below, std::greater<unsigned>());
            for (auto it = from; it != list.end(); ++it) {
                chosen[suit] = *it;
                self(self, suit + 1, *it, left - n, joker);
            }
        }
    };
    choose(choose, 0, 0x1FFFu, 5, false);
    choose(choose, 0, 0x1FFFu, 4, true);
    return out;
}

std::vector<DealClass> classes;
std::once_flag classesOnce;

// Scale of a hold's draw to the common denominator: kDrawDenominator / C(48, drawn).
uint64_t drawScale(int drawn) { return kDrawDenominator / binom.c[48][drawn]; }

struct PayTask {
    std::array<uint64_t, kOutcomes> weight{};
};

}  // namespace

const std::vector<DealClass>& dealClasses() {
    std::call_once(classesOnce, [] { classes = makeDealClasses(); });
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

// A pay table folded onto the completion tables: for every set of at most
// four cards, the coins that all the hands containing it pay (exact in
// double, as in valueWith), and the natural royal flushes among them.
struct Folded {
    std::vector<double> coins[5];  // by set size 0..4, at the set's index
    double handCoins[256] = {};    // five cards: by packed hand value
};

template <typename Rows>
void foldRows(const Rows& rows, std::vector<double>& out, const detail::PayRow& pay, unsigned threads) {
    out.resize(rows.size());
    constexpr size_t kChunk = 4096;
    detail::parallelFor(threads, (rows.size() + kChunk - 1) / kChunk, [&](size_t task, unsigned) {
        const size_t end = std::min(rows.size(), (task + 1) * kChunk);
        for (size_t i = task * kChunk; i < end; ++i) {
            double sum[4] = {};
            for (int o = 0; o < kOutcomes; o += 4)
                for (int k = 0; k < 4; ++k) sum[k] += static_cast<int32_t>(rows[i][o + k]) * pay.coins[o + k];
            out[i] = (sum[0] + sum[1]) + (sum[2] + sum[3]);
        }
    });
}

void fold(const detail::CompletionTables& t, const detail::PayRow& pay, Folded& f, unsigned threads) {
    const std::array<uint32_t, kOutcomes>* none = &t.none;
    foldRows(std::vector<std::array<uint32_t, kOutcomes>>(none, none + 1), f.coins[0], pay, 1);
    foldRows(t.one, f.coins[1], pay, 1);
    foldRows(t.two, f.coins[2], pay, 1);
    foldRows(t.three, f.coins[3], pay, threads);
    foldRows(t.four, f.coins[4], pay, threads);
    for (int v = 0; v < 256; ++v) f.handCoins[v] = pay.coins[t.outcomeOf[v]];
}

// Natural royal flushes among the hands containing each set, for tables
// with a bonus: the Jackpot column of the completion tables.
struct Jackpots {
    std::vector<double> count[5];
};

template <typename Rows>
void jackpotColumn(const Rows& rows, std::vector<double>& out) {
    out.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) out[i] = rows[i][kJackpot];
}

}  // namespace

std::vector<TableReturn> analyzeTables(const std::vector<Pays>& pays, unsigned threads,
                                       const std::function<void(double)>& progress) {
    if (threads == 0) threads = detail::defaultThreads();
    const detail::CompletionTables& t = detail::tables();
    const std::vector<DealClass>& deals = dealClasses();
    const size_t n = pays.size();
    std::vector<detail::PayRow> rows;
    std::vector<Folded> folded(n);
    bool anyBonus = false;
    for (size_t p = 0; p < n; ++p) {
        rows.push_back(detail::payRowOf(pays[p]));
        fold(t, rows[p], folded[p], threads);
        anyBonus = anyBonus || rows[p].bonusPerCoin != 0;
    }
    Jackpots jackpots;
    if (anyBonus) {
        jackpots.count[0] = {static_cast<double>(t.none[kJackpot])};
        jackpotColumn(t.one, jackpots.count[1]);
        jackpotColumn(t.two, jackpots.count[2]);
        jackpotColumn(t.three, jackpots.count[3]);
        jackpotColumn(t.four, jackpots.count[4]);
    }

    constexpr size_t kChunk = 512;
    const size_t tasks = (deals.size() + kChunk - 1) / kChunk;
    std::vector<PayTask> parts(tasks * n);
    std::atomic<size_t> done{0};
    detail::parallelFor(threads, tasks, [&](size_t task, unsigned worker) {
        PayTask* out = &parts[task * n];
        const size_t end = std::min(deals.size(), (task + 1) * kChunk);
        for (size_t i = task * kChunk; i < end; ++i) {
            const DealClass& d = deals[i];
            const int x[5] = {d.card[0], d.card[1], d.card[2], d.card[3], d.card[4]};
            uint32_t index[kHolds];
            detail::subsetIndexes(x, index);
            const uint8_t packed = t.hands[index[31]];
            // Royal flushes among each subset's hands, once for every table.
            double royals[kHolds] = {};
            if (anyBonus) {
                for (unsigned s = 0; s < 31; ++s) royals[s] = jackpots.count[detail::kCardsIn[s]][index[s]];
                royals[31] = t.outcomeOf[packed] == kJackpot;
                detail::excludeOthers(royals);
            }
            for (size_t p = 0; p < n; ++p) {
                const detail::PayRow& pay = rows[p];
                // What every subset's hands pay, then inclusion-exclusion on
                // those sums alone: what each hold's draws pay, exactly.
                double coins[kHolds];
                for (unsigned s = 0; s < 31; ++s) coins[s] = folded[p].coins[detail::kCardsIn[s]][index[s]];
                coins[31] = folded[p].handCoins[packed];
                detail::excludeOthers(coins);
                // The same quotient as valueWith, so the same best hold as
                // adviseHand for these cards in this order.
                double ev[kHolds];
                double top = -INFINITY;
                for (unsigned s = 0; s < kHolds; ++s) {
                    ev[s] = (coins[s] + royals[s] * pay.bonusPerCoin) / drawsOfHold(s);
                    top = std::max(top, ev[s]);
                }
                unsigned best = 0;
                for (int k = 0; k < kHolds; ++k) {
                    const unsigned s = detail::kTieOrder.mask[k];
                    if (top - ev[s] <= detail::kTie) {
                        best = s;
                        break;
                    }
                }
                // The best hold's counts: its subset's row less the rows of
                // the larger subsets, by inclusion-exclusion.
                detail::Row g, h;
                detail::loadSubsetRow(t, best, index[best], g);
                const unsigned rest = ~best & 31u;
                for (unsigned u = rest; u; u = (u - 1) & rest) {
                    detail::loadSubsetRow(t, best | u, index[best | u], h);
                    const bool odd = detail::kCardsIn[u] & 1;
                    for (int k = 0; k < detail::kLanes; ++k) g.v[k] = odd ? g.v[k] - h.v[k] : g.v[k] + h.v[k];
                }
                int32_t counts[kOutcomes];
                std::memcpy(counts, g.v, sizeof counts);
                const uint64_t scale = d.weight * drawScale(cardsDrawn(best));
                for (int o = 0; o < kOutcomes; ++o) out[p].weight[o] += scale * static_cast<uint32_t>(counts[o]);
            }
        }
        const size_t finished = done.fetch_add(1, std::memory_order_relaxed) + 1;
        if (worker == 0 && progress) progress(static_cast<double>(finished) / static_cast<double>(tasks));
    });

    std::vector<TableReturn> results(n);
    for (size_t p = 0; p < n; ++p) {
        results[p].pays = pays[p];
        for (size_t task = 0; task < tasks; ++task)
            for (int o = 0; o < kOutcomes; ++o) results[p].weight[o] += parts[task * n + p].weight[o];
        finishTableReturn(results[p]);
    }
    return results;
}

TableReturn analyzeTable(const Pays& pays, unsigned threads) { return analyzeTables({pays}, threads).front(); }

ClassHolds valueClassHolds(const Pays& pays, unsigned threads) {
    if (threads == 0) threads = detail::defaultThreads();
    const detail::CompletionTables& t = detail::tables();
    const std::vector<DealClass>& deals = dealClasses();
    const detail::PayRow row = detail::payRowOf(pays);
    Folded folded;
    fold(t, row, folded, threads);
    Jackpots jackpots;
    const bool bonus = row.bonusPerCoin != 0;
    if (bonus) {
        jackpots.count[0] = {static_cast<double>(t.none[kJackpot])};
        jackpotColumn(t.one, jackpots.count[1]);
        jackpotColumn(t.two, jackpots.count[2]);
        jackpotColumn(t.three, jackpots.count[3]);
        jackpotColumn(t.four, jackpots.count[4]);
    }
    ClassHolds out;
    out.holds.resize(deals.size());
    constexpr size_t kChunk = 512;
    detail::parallelFor(threads, (deals.size() + kChunk - 1) / kChunk, [&](size_t task, unsigned) {
        const size_t end = std::min(deals.size(), (task + 1) * kChunk);
        for (size_t i = task * kChunk; i < end; ++i) {
            const DealClass& d = deals[i];
            const int x[5] = {d.card[0], d.card[1], d.card[2], d.card[3], d.card[4]};
            uint32_t index[kHolds];
            detail::subsetIndexes(x, index);
            const uint8_t packed = t.hands[index[31]];
            double royals[kHolds] = {};
            if (bonus) {
                for (unsigned s = 0; s < 31; ++s) royals[s] = jackpots.count[detail::kCardsIn[s]][index[s]];
                royals[31] = t.outcomeOf[packed] == kJackpot;
                detail::excludeOthers(royals);
            }
            double coins[kHolds];
            for (unsigned s = 0; s < 31; ++s) coins[s] = folded.coins[detail::kCardsIn[s]][index[s]];
            coins[31] = folded.handCoins[packed];
            detail::excludeOthers(coins);
            for (unsigned s = 0; s < kHolds; ++s)
                out.holds[i][s] = (coins[s] + royals[s] * row.bonusPerCoin) / drawsOfHold(s);
        }
    });
    return out;
}

}  // namespace analysis
