#include "analysis/tables.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>

#include "analysis/parallel.h"
#include "engine/evaluate.h"

namespace analysis::detail {

namespace {

// The colex index of the set s[0..k-1] (ascending) with x (not in s) added.
uint32_t indexWith(const int* s, int k, int x) {
    uint32_t index = 0;
    int j = 0;
    bool placed = false;
    for (int i = 0; i < k; ++i) {
        if (!placed && x < s[i]) {
            index += binom.c[x][++j];
            placed = true;
        }
        index += binom.c[s[i]][++j];
    }
    if (!placed) index += binom.c[x][++j];
    return index;
}

// Every set of four cards: its 49 completions looked up in the hand table.
// One task per pair of top cards (d, c); each fills the rows of its own sets.
void fillFour(CompletionTables& t, unsigned threads) {
    t.four.assign(binom.c[53][4], {});
    std::vector<std::pair<int, int>> tasks;
    for (int d = 52; d >= 3; --d)
        for (int c = d - 1; c >= 2; --c) tasks.emplace_back(d, c);
    const uint8_t* hands = t.hands;
    const uint8_t* outcomeOf = t.outcomeOf.data();
    parallelFor(threads, tasks.size(), [&](size_t i, unsigned) {
        const auto [d, c] = tasks[i];
        for (int b = 1; b < c; ++b) {
            for (int a = 0; a < b; ++a) {
                auto& row = t.four[binom.c[a][1] + binom.c[b][2] + binom.c[c][3] + binom.c[d][4]];
                const uint32_t s0 = binom.c[a][2] + binom.c[b][3] + binom.c[c][4] + binom.c[d][5];
                const uint32_t s1 = binom.c[a][1] + binom.c[b][3] + binom.c[c][4] + binom.c[d][5];
                const uint32_t s2 = binom.c[a][1] + binom.c[b][2] + binom.c[c][4] + binom.c[d][5];
                const uint32_t s3 = binom.c[a][1] + binom.c[b][2] + binom.c[c][3] + binom.c[d][5];
                const uint32_t s4 = binom.c[a][1] + binom.c[b][2] + binom.c[c][3] + binom.c[d][4];
                for (int x = 0; x < a; ++x) ++row[outcomeOf[hands[s0 + binom.c[x][1]]]];
                for (int x = a + 1; x < b; ++x) ++row[outcomeOf[hands[s1 + binom.c[x][2]]]];
                for (int x = b + 1; x < c; ++x) ++row[outcomeOf[hands[s2 + binom.c[x][3]]]];
                for (int x = c + 1; x < d; ++x) ++row[outcomeOf[hands[s3 + binom.c[x][4]]]];
                for (int x = d + 1; x < 53; ++x) ++row[outcomeOf[hands[s4 + binom.c[x][5]]]];
            }
        }
    });
}

// Sets of k cards from the sets of k + 1: every hand containing a k-set is
// reached through each of its 5 - k other cards, so the sum is divided by
// that. One task per top card.
template <typename Row, typename BiggerRow>
void fillFrom(std::vector<Row>& rows, const std::vector<BiggerRow>& bigger, int k, unsigned threads) {
    rows.assign(binom.c[53][k], {});
    const uint32_t repeats = static_cast<uint32_t>(5 - k);
    parallelFor(threads, static_cast<size_t>(53 - (k - 1)), [&](size_t task, unsigned) {
        const int top = 52 - static_cast<int>(task);
        int s[4] = {};
        // All sets with s[k-1] == top, lowest first.
        for (int i = 0; i < k - 1; ++i) s[i] = i;
        s[k - 1] = top;
        for (;;) {
            std::array<uint32_t, kOutcomes> sum{};
            for (int x = 0, i = 0; x < 53; ++x) {
                if (i < k && x == s[i]) {
                    ++i;
                    continue;
                }
                const auto& add = bigger[indexWith(s, k, x)];
                for (int o = 0; o < kOutcomes; ++o) sum[o] += add[o];
            }
            auto& row = rows[subsetIndex(s, k)];
            for (int o = 0; o < kOutcomes; ++o) row[o] = static_cast<typename Row::value_type>(sum[o] / repeats);
            // Next set below the top, in colex order.
            int j = 0;
            while (j < k - 1 && s[j] + 1 == (j + 1 < k - 1 ? s[j + 1] : top)) ++j;
            if (j == k - 1) break;
            ++s[j];
            for (int i = 0; i < j; ++i) s[i] = i;
        }
    });
}

}  // namespace

void buildTables(CompletionTables& t, unsigned threads) {
    if (threads == 0) threads = defaultThreads();
    engine::buildHandTable();
    t.hands = engine::handTableData();
    for (int p = 0; p < 256; ++p) t.outcomeOf[p] = static_cast<uint8_t>(outcomeOfPacked(static_cast<uint8_t>(p)));
    fillFour(t, threads);
    fillFrom(t.three, t.four, 3, threads);
    fillFrom(t.two, t.three, 2, threads);
    fillFrom(t.one, t.two, 1, 1);
    t.none = {};
    for (const auto& row : t.one)
        for (int o = 0; o < kOutcomes; ++o) t.none[o] += row[o];
    for (auto& n : t.none) n /= 5;
}

unsigned defaultThreads() {
    const unsigned n = std::thread::hardware_concurrency();
    return n ? n : 1;
}

namespace {
CompletionTables programTables;
std::once_flag programTablesOnce;
std::atomic<bool> programTablesReady{false};
}  // namespace

const CompletionTables& tables() {
    if (!programTablesReady.load(std::memory_order_acquire)) {
        std::call_once(programTablesOnce, [] {
            buildTables(programTables, 0);
            programTablesReady.store(true, std::memory_order_release);
        });
    }
    return programTables;
}

}  // namespace analysis::detail
