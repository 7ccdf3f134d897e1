#include "analysis/tables.h"

#include <atomic>
#include <bit>
#include <mutex>

#include "analysis/parallel.h"
#include "engine/evaluate.h"

namespace analysis::detail {

namespace {

// The pack by card number, for the walks below.
struct Pack {
    engine::Card card[53];
    constexpr Pack() : card{} {
        for (int i = 0; i < 53; ++i)
            card[i] = i == 52 ? engine::Card{engine::kJokerRank, engine::kJokerSuit, 0}
                              : engine::Card{static_cast<uint8_t>(i % 13 + 1), static_cast<uint8_t>(i / 13 + 3), 0};
    }
};
constexpr Pack kPack;

// The hand key's term of each card, by number.
struct Terms {
    uint64_t of[53] = {};
    constexpr Terms() {
        for (int i = 0; i < 53; ++i)
            of[i] = engine::handkey::cardTerms.term[static_cast<size_t>(kPack.card[i].suit * 256 + kPack.card[i].rank)];
    }
};
constexpr Terms kTerms;

// Rank sets of each size, each list descending.
struct RankSets {
    std::vector<uint16_t> bySize[6];
    RankSets() {
        for (int m = (1 << 13) - 1; m >= 0; --m) {
            const int n = std::popcount(static_cast<unsigned>(m));
            if (n <= 5) bySize[n].push_back(static_cast<uint16_t>(m));
        }
    }
};
const RankSets& rankSets() {
    static const RankSets sets;
    return sets;
}

// Suit by suit, each rank set no greater than the one before.
void chooseSuits(uint16_t* chosen, int suit, unsigned below, int left, bool joker,
                 const std::function<void(const int*, int, int)>& visit) {
    if (suit == 4) {
        if (left != 0) return;
        int cards[5], n = 0;
        for (int s = 0; s < 4; ++s)
            for (unsigned m = chosen[s]; m; m &= m - 1) cards[n++] = 13 * s + std::countr_zero(m);
        if (joker) cards[n++] = 52;
        // Renamings of the suits that give other sets: 24 over those that
        // only swap suits with equal rank sets.
        int same = 1, run = 1;
        for (int s = 1; s < 4; ++s) {
            run = chosen[s] == chosen[s - 1] ? run + 1 : 1;
            same *= run;
        }
        visit(cards, n, 24 / same);
        return;
    }
    for (int n = suit == 3 ? left : 0; n <= left; ++n) {
        const auto& list = rankSets().bySize[n];
        auto from = std::lower_bound(list.begin(), list.end(), below, std::greater<unsigned>());
        for (auto it = from; it != list.end(); ++it) {
            chosen[suit] = *it;
            chooseSuits(chosen, suit + 1, *it, left - n, joker, visit);
        }
    }
}

// The six pairs of suits, lower first.
struct SuitPairs {
    int pair[6][2] = {};
    constexpr SuitPairs() {
        int p = 0;
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b) pair[p][0] = a, pair[p][1] = b, ++p;
    }
};
constexpr SuitPairs kSuitPairs;

// The 24 renamings of the suits: suit s becomes to[p][s]; swapped[p] has
// bit q set when the renaming puts the pair q of kSuitPairs out of order.
struct Renamings {
    int to[24][4] = {};
    int from[24][4] = {};  // the inverse: the suit that becomes t
    unsigned swapped[24] = {};
    constexpr Renamings() {
        int p = 0;
        for (int a = 0; a < 4; ++a)
            for (int b = 0; b < 4; ++b)
                for (int c = 0; c < 4; ++c)
                    for (int d = 0; d < 4; ++d) {
                        if (a == b || a == c || a == d || b == c || b == d || c == d) continue;
                        to[p][0] = a, to[p][1] = b, to[p][2] = c, to[p][3] = d;
                        for (int s = 0; s < 4; ++s) from[p][to[p][s]] = s;
                        for (int q = 0; q < 6; ++q)
                            if (to[p][kSuitPairs.pair[q][0]] > to[p][kSuitPairs.pair[q][1]]) swapped[p] |= 1u << q;
                        ++p;
                    }
    }
};
constexpr Renamings kRenamings;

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

// The shapes of one size: their cards, in the order of the walk.
struct ShapeList {
    std::vector<std::array<int8_t, 4>> cards;
    int size = 0;
};

ShapeList listShapes(int size, unsigned threads) {
    ShapeList list;
    list.size = size;
    struct Group {
        bool joker;
        uint16_t firstSuit;
    };
    std::vector<Group> groups;
    for (int joker = 0; joker <= 1; ++joker)
        if (size - joker >= 0)
            for (uint16_t g : shapeGroups(size - joker)) groups.push_back({joker == 1, g});
    std::vector<std::vector<std::array<int8_t, 4>>> parts(groups.size());
    parallelFor(threads, groups.size(), [&](size_t i, unsigned) {
        // Gathered apart and moved in whole: the lists' ends lie side by
        // side, and threads growing neighbours would fight over their line.
        std::vector<std::array<int8_t, 4>> part;
        const int naturals = size - (groups[i].joker ? 1 : 0);
        forEachShape(naturals, groups[i].joker, groups[i].firstSuit, [&](const int* cards, int n, int) {
            std::array<int8_t, 4> c{};
            for (int k = 0; k < n; ++k) c[static_cast<size_t>(k)] = static_cast<int8_t>(cards[k]);
            part.push_back(c);
        });
        parts[i] = std::move(part);
    });
    for (const auto& p : parts) list.cards.insert(list.cards.end(), p.begin(), p.end());
    return list;
}

// A suit's part of a colex index: its rank set (at most four ranks, by its
// number among the sets of its size, sizes in turn) placed as suit t after
// j cards of the suits before it. Read four times a renaming, instead of
// walking the bits of each suit again.
struct SuitParts {
    static constexpr int kSets = 1 + 13 + 78 + 286 + 715;
    uint32_t firstOfSize[5] = {};
    std::vector<uint32_t> part;  // [(t * 5 + j) * kSets + set]
    SuitParts() : part(4 * 5 * kSets, 0) {
        for (int n = 1; n <= 4; ++n) firstOfSize[n] = firstOfSize[n - 1] + binom.c[13][n - 1];
        for (unsigned m = 0; m < 1u << 13; ++m) {
            const int n = std::popcount(m);
            if (n > 4) continue;
            const uint32_t set = setOf(m);
            for (int t = 0; t < 4; ++t)
                for (int j = 0; j + n <= 4; ++j) {
                    uint32_t sum = 0;
                    int i = j;
                    for (unsigned r = m; r; r &= r - 1) sum += binom.c[13 * t + std::countr_zero(r)][++i];
                    part[static_cast<size_t>((t * 5 + j) * kSets) + set] = sum;
                }
        }
    }
    uint32_t setOf(unsigned ranks) const {
        uint32_t index = 0;
        int i = 0;
        for (unsigned r = ranks; r; r &= r - 1) index += binom.c[std::countr_zero(r)][++i];
        return firstOfSize[i] + index;
    }
};

// Every renaming of every shape names its shape in shapeOf. Renamed suit by
// suit in the order of their new numbers, the cards come out ascending.
// Renamings that only swap suits with equal rank sets give the same set
// again, so only those that keep such suits in order are written: each set
// once.
void markShapes(const ShapeList& list, uint32_t first, std::vector<uint16_t>& shapeOf, unsigned threads) {
    static const SuitParts parts;
    const int k = list.size;
    shapeOf.assign(binom.c[53][k], 0);
    constexpr size_t kChunk = 256;
    parallelFor(threads, (list.cards.size() + kChunk - 1) / kChunk, [&](size_t task, unsigned) {
        const size_t end = std::min(list.cards.size(), (task + 1) * kChunk);
        for (size_t id = task * kChunk; id < end; ++id) {
            unsigned ranks[4] = {};
            bool joker = false;
            for (int i = 0; i < k; ++i) {
                const int c = list.cards[id][static_cast<size_t>(i)];
                if (c == 52) joker = true;
                else ranks[c / 13] |= 1u << (c % 13);
            }
            unsigned equal = 0;
            for (int p = 0; p < 6; ++p)
                if (ranks[kSuitPairs.pair[p][0]] == ranks[kSuitPairs.pair[p][1]]) equal |= 1u << p;
            uint32_t set[4];
            int size[4];
            for (int s = 0; s < 4; ++s) {
                set[s] = parts.setOf(ranks[s]);
                size[s] = std::popcount(ranks[s]);
            }
            const uint32_t jokerPart = joker ? binom.c[52][k] : 0;
            for (int r = 0; r < 24; ++r) {
                if (kRenamings.swapped[r] & equal) continue;
                uint32_t index = jokerPart;
                int j = 0;
                for (int t = 0; t < 4; ++t) {
                    const int s = kRenamings.from[r][t];
                    index += parts.part[static_cast<size_t>((t * 5 + j) * SuitParts::kSets) + set[s]];
                    j += size[s];
                }
                shapeOf[index] = static_cast<uint16_t>(first + id);
            }
        }
    });
}

// What every five-card hand ends in, by the engine's key of its ranks and
// flush: one hand of each key evaluated, some ten thousand. The walk over
// the rank counts is split by the counts of the two lowest ranks (and the
// joker), a task to each, which evaluates the hands it reaches: every key
// comes from one hand, so the tasks write apart.
void fillOutcomes(CompletionTables& t, unsigned threads) {
    t.outcomeOfKey.assign(engine::handkey::kSize, 0);
    auto evaluate = [&](const int* count, bool joker) {
        engine::Card h[5] = {};
        int n = 0;
        bool distinct = true;
        for (int r = 0; r < 13; ++r) {
            distinct = distinct && count[r] <= 1;
            for (int j = 0; j < count[r]; ++j) h[n++] = {static_cast<uint8_t>(r + 1), static_cast<uint8_t>(3 + j), 0};
        }
        if (joker) h[n++] = {engine::kJokerRank, engine::kJokerSuit, 0};
        auto put = [&] {
            const int16_t v = engine::handValueOfCards(h);
            const int outcome = outcomeOfPacked(static_cast<uint8_t>((v / 100) << 4 | (v % 100)));
            t.outcomeOfKey[engine::handkey::indexOf(h)] = static_cast<uint8_t>(outcome);
        };
        // Ranks that differ come all of one suit (a flush) and also not.
        if (distinct) put();
        if (distinct) h[joker ? 3 : 4].suit = 4;
        put();
    };
    struct Start {
        int low, next;
        bool joker;
    };
    std::vector<Start> starts;
    for (int joker = 0; joker <= 1; ++joker)
        for (int low = 0; low <= 4; ++low)
            for (int next = 0; next <= 4 && low + next <= 5 - joker; ++next) starts.push_back({low, next, joker == 1});
    parallelFor(threads, starts.size(), [&](size_t task, unsigned) {
        const Start& start = starts[task];
        int count[13] = {start.low, start.next};
        auto ranks = [&](auto& self, int r, int left) -> void {
            if (r == 13) {
                if (left == 0) evaluate(count, start.joker);
                return;
            }
            for (int c = 0; c <= std::min(left, 4); ++c) {
                count[r] = c;
                self(self, r + 1, left - c);
            }
            count[r] = 0;
        };
        ranks(ranks, 2, (start.joker ? 4 : 5) - start.low - start.next);
    });
}

// Each shape of four cards: its 48 or 49 completions, one by one.
void fillFour(CompletionTables& t, const ShapeList& list, unsigned threads) {
    t.four.assign(list.cards.size(), {});
    constexpr size_t kChunk = 128;
    parallelFor(threads, (list.cards.size() + kChunk - 1) / kChunk, [&](size_t task, unsigned) {
        const size_t end = std::min(list.cards.size(), (task + 1) * kChunk);
        for (size_t id = task * kChunk; id < end; ++id) {
            // The hand key's terms of the four, summed once; each
            // completion adds its own.
            uint64_t in = 0, sum = 0, either = 0;
            for (int i = 0; i < 4; ++i) {
                const int c = list.cards[id][static_cast<size_t>(i)];
                in |= uint64_t{1} << c;
                sum += kTerms.of[c];
                either |= kTerms.of[c];
            }
            // Counted in separate bytes by the completion's suit, so that
            // one count does not wait on the one before.
            uint8_t counts[4][kOutcomes] = {};
            for (int x = 0; x < 53; ++x) {
                if (in >> x & 1) continue;
                ++counts[x & 3]
                        [t.outcomeOfKey[engine::handkey::indexOfTerms(sum + kTerms.of[x], either | kTerms.of[x])]];
            }
            for (int o = 0; o < kOutcomes; ++o)
                t.four[id][static_cast<size_t>(o)] =
                    static_cast<uint8_t>(counts[0][o] + counts[1][o] + counts[2][o] + counts[3][o]);
        }
    });
}

// Sets of k cards from the sets of k + 1: every hand containing a k-set is
// reached through each of its 5 - k other cards, so the sum is divided by
// that.
template <typename Row, typename BiggerRow>
void fillFrom(std::vector<Row>& rows, const ShapeList& list, const std::vector<BiggerRow>& bigger,
              const std::vector<uint16_t>& biggerShape, uint32_t biggerFirst, unsigned threads) {
    const int k = list.size;
    rows.assign(list.cards.size(), {});
    const uint32_t repeats = static_cast<uint32_t>(5 - k);
    // In chunks: threads taking one row at a time would wait on the counter.
    constexpr size_t kChunk = 64;
    parallelFor(threads, (list.cards.size() + kChunk - 1) / kChunk, [&](size_t task, unsigned) {
        const size_t end = std::min(list.cards.size(), (task + 1) * kChunk);
        for (size_t id = task * kChunk; id < end; ++id) {
            int s[4];
            for (int i = 0; i < k; ++i) s[i] = list.cards[id][static_cast<size_t>(i)];
            std::array<uint32_t, kOutcomes> sum{};
            for (int x = 0, i = 0; x < 53; ++x) {
                if (i < k && x == s[i]) {
                    ++i;
                    continue;
                }
                const auto& add = bigger[biggerShape[indexWith(s, k, x)] - biggerFirst];
                for (int o = 0; o < kOutcomes; ++o) sum[o] += add[o];
            }
            for (int o = 0; o < kOutcomes; ++o) rows[id][o] = static_cast<typename Row::value_type>(sum[o] / repeats);
        }
    });
}

}  // namespace

std::vector<uint16_t> shapeGroups(int naturals) {
    std::vector<uint16_t> groups;
    for (int n = 0; n <= naturals; ++n)
        groups.insert(groups.end(), rankSets().bySize[n].begin(), rankSets().bySize[n].end());
    return groups;
}

void forEachShape(int naturals, bool joker, uint16_t firstSuit,
                  const std::function<void(const int*, int, int)>& visit) {
    uint16_t chosen[4] = {firstSuit, 0, 0, 0};
    chooseSuits(chosen, 1, firstSuit, naturals - std::popcount(static_cast<unsigned>(firstSuit)), joker, visit);
}

void buildTables(CompletionTables& t, unsigned threads) {
    threads = std::max(threads, 1u);
    for (int i = 0; i < 53; ++i) t.card[i] = kPack.card[i];
    fillOutcomes(t, threads);
    ShapeList lists[5];
    t.firstShape[0] = 0;
    for (int k = 1; k <= 4; ++k) {
        lists[k] = listShapes(k, threads);
        t.firstShape[k] = t.firstShape[k - 1] + (k == 1 ? 1 : static_cast<uint32_t>(lists[k - 1].cards.size()));
        markShapes(lists[k], t.firstShape[k], t.shapeOf[k], threads);
    }
    t.firstShape[5] = t.firstShape[4] + static_cast<uint32_t>(lists[4].cards.size());
    t.shapes = t.firstShape[5] + kOutcomes;
    fillFour(t, lists[4], threads);
    fillFrom(t.three, lists[3], t.four, t.shapeOf[4], t.firstShape[4], threads);
    fillFrom(t.two, lists[2], t.three, t.shapeOf[3], t.firstShape[3], threads);
    fillFrom(t.one, lists[1], t.two, t.shapeOf[2], t.firstShape[2], 1);
    // The empty set: every hand, from each of its five cards.
    t.none = {};
    for (int x = 0; x < 53; ++x)
        for (int o = 0; o < kOutcomes; ++o)
            t.none[o] += t.one[t.shapeOf[1][static_cast<size_t>(x)] - t.firstShape[1]][o];
    for (auto& n : t.none) n /= 5;
}

namespace {
std::atomic<unsigned> chosenThreads{1};
CompletionTables programTables;
std::once_flag programTablesOnce;
std::atomic<bool> programTablesReady{false};
}  // namespace

unsigned defaultThreads() { return chosenThreads.load(std::memory_order_relaxed); }

const CompletionTables& tables() {
    if (!programTablesReady.load(std::memory_order_acquire)) {
        std::call_once(programTablesOnce, [] {
            buildTables(programTables, defaultThreads());
            programTablesReady.store(true, std::memory_order_release);
        });
    }
    return programTables;
}

}  // namespace analysis::detail

namespace analysis {

void setDefaultThreads(unsigned threads) { detail::chosenThreads.store(std::max(threads, 1u)); }

}  // namespace analysis
