#include "engine/evaluate.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/binomial.h"
#include "engine/payout.h"
#include "rules/table_rules.h"

namespace engine {

const std::array<const char*, 13> handClassName = {
    "",           " High Card", " One Pair ", " Two Pairs", " Trips    ", " Straight ", " Flush    ",
    "Full House", " Fours    ", " Str Flush", " Fives    ", " Royal JKR", " JACKPOT! ",
};

Evaluation evaluation;

namespace {

using Places = std::array<Card, 6>;  // 1-based

// Highest rank first; a swap only when the second card is higher, so equal
// ranks keep their dealing order. Four passes put five cards in order.
void sortPlaces(Places& places) {
    Card* s = places.data();
    for (int pass = 1; pass <= 4; ++pass) {
        bool swapped = false;
        for (int i = 1; i <= 5 - pass; ++i) {
            if (s[i + 1].rank > s[i].rank) {
                std::swap(s[i], s[i + 1]);
                swapped = true;
            }
        }
        if (!swapped) break;
    }
}

struct Scan {
    bool found = false;
    int count = 0;
    int top = 0;
};

// The window scan for straights over places 1..m: need k distinct ranks in a
// window of span+1 consecutive ranks, the Ace also playing below the Two.
Scan windowScan(const Card* s, int m, int k, int g) {
    const int span = std::min(g + k - 1, 4);
    bool present[14] = {};  // present[v]: a card of rank v; [0] an Ace playing low
    for (int i = 1; i <= m; ++i)
        if (s[i].rank >= 1 && s[i].rank <= 13) present[s[i].rank] = true;
    present[0] = present[13];
    int p = 1;
    for (;;) {
        const int top = s[p].rank == kJokerRank ? 13 : s[p].rank;
        int low;
        if (top - span < 0) {
            if (top < 2 || top > 4) return {};
            low = 0;
        } else {
            low = top - span;
        }
        int count = 0;
        for (int v = top; v >= low; --v) count += present[v] ? 1 : 0;
        if (count >= k) return {true, count, top};
        const int next = p + 1;
        if (next <= m - k + 1) {
            p = next;
        } else if (next == m - k + 2 && next <= 5 && s[next].rank <= 4 && present[13]) {
            p = next;  // the Ace may still play low under a Five or lower
        } else {
            return {};
        }
    }
}

struct FlushFound {
    int count = 0;
    int rank = 0;
};

FlushFound flushMatch(const Card* s, int m, int k) {
    if (m < k) return {};
    for (int suit = 3; suit <= 6; ++suit) {
        int count = 0, rank = 0;
        for (int i = 1; i <= m; ++i) {
            if (s[i].suit != suit) continue;
            if (count++ == 0) rank = s[i].rank;
        }
        if (count >= k) return {count, rank};
    }
    return {};
}

// What the matchers find over places 1..m with k cards needed.
struct Matches {
    int fours = 0;  // rank, 0 = none
    FlushFound flush;
    bool straightFlush = false;
    int straightFlushTop = 0;
    Scan straight;
    int trips = 0;
    int pair = 0;
    bool twoPairs = false;
    int lowerPair = 0;
    bool fullHouse = false;
};

Matches runMatchers(const Card* s, int m, int k) {
    Matches r;
    if (m >= 4) {
        for (int p = 1; p <= m - 3; ++p) {
            if (s[p].rank != 0 && s[p].rank == s[p + 3].rank) {
                r.fours = s[p].rank;
                break;
            }
        }
    }
    r.flush = flushMatch(s, m, k);
    if (r.flush.count >= k && m >= k) {
        const Scan sf = windowScan(s, m, k, k < 5 ? 1 : 0);
        if (sf.found && sf.count >= k && sf.count == r.flush.count) {
            r.straightFlush = true;
            r.straightFlushTop = sf.top;
        }
    }
    r.straight = windowScan(s, m, k, k < 5 ? 1 : 0);
    if (m >= 3) {
        for (int p = 1; p <= m - 2; ++p) {
            if (s[p].rank == 0) break;
            if (s[p].rank == s[p + 2].rank) {
                r.trips = s[p].rank;
                break;
            }
        }
    }
    int p = 1;
    while (p <= m - 1 && s[p].rank != 0) {
        if (r.trips && s[p].rank == r.trips) {
            p += 3;
        } else if (s[p].rank == s[p + 1].rank) {
            if (!r.pair) {
                r.pair = s[p].rank;
            } else {
                r.twoPairs = true;
                r.lowerPair = s[p].rank;
            }
            p += 2;
        } else {
            p += 1;
        }
        if (r.trips && r.pair) r.fullHouse = true;
        if (r.twoPairs || r.fullHouse) break;
    }
    return r;
}

// Four cards, highest first, each one rank below the one before; an Ace over
// Four, Three, Two counts too, playing below the Two.
bool consecutiveFour(const Card* s) {
    bool run = true;
    for (int i = 1; i <= 3; ++i) run = run && s[i + 1].rank + 1 == s[i].rank;
    return run;
}
bool aceLowFour(const Card* s) { return s[1].rank == 13 && s[2].rank == 3 && s[3].rank == 2 && s[4].rank == 1; }

// The top of a joker straight: the joker adds the next rank above a closed
// run. Ace, Four, Three, Two is a closed run from the Ace playing low, so the
// joker plays the Five there.
int jokerStraightTop(const Card* four, int scanTop) {
    if (aceLowFour(four)) return 4;
    if (consecutiveFour(four) && scanTop < 13) return scanTop + 1;
    return scanTop;
}

struct Result {
    int handClass = HighCard;
    int rank = 0;
    int secondValue = -1;  // -1: keeps what an earlier evaluation left
};

Result evaluateSorted(const Places& places, int n) {
    const Card* sorted = places.data();  // 1-based like the places
    Result out;
    if (sorted[1].rank == kJokerRank) {
        const Card* four = sorted + 1;  // the joker taken out: places 2..5 become 1..4
        const Matches r = runMatchers(four, 4, 4);
        if (r.twoPairs) out.secondValue = r.lowerPair;
        if (r.straightFlush) {
            const int top = r.straightFlushTop;
            if (top == 13 || (top == 12 && consecutiveFour(four))) {
                out.handClass = RoyalJoker;
                out.rank = 13;
            } else {
                out.handClass = StraightFlush;
                out.rank = jokerStraightTop(four, top);
            }
        } else if (r.fours) {
            out.handClass = Fives;
            out.rank = r.fours;
        } else if (r.flush.count >= 4) {
            out.handClass = Flush;
            out.rank = 13;  // the joker plays the Ace of the suit
        } else if (r.straight.found) {
            out.handClass = Straight;
            out.rank = jokerStraightTop(four, r.straight.top);
        } else if (r.trips) {
            out.handClass = Fours;
            out.rank = r.trips;
        } else if (r.twoPairs) {
            out.handClass = FullHouse;
            out.rank = r.pair;
        } else if (r.pair) {
            out.handClass = Trips;
            out.rank = r.pair;
        } else {
            out.handClass = OnePair;
            out.rank = four[1].rank;
        }
        return out;
    }

    const Matches r = runMatchers(sorted, n, 5);
    if (r.twoPairs) out.secondValue = r.lowerPair;
    if (r.straightFlush && r.straightFlushTop == 13) {
        out.handClass = Jackpot;
        out.rank = 13;
    } else if (r.straightFlush) {
        out.handClass = StraightFlush;
        out.rank = r.straightFlushTop;
    } else if (r.fours) {
        out.handClass = Fours;
        out.rank = r.fours;
    } else if (r.fullHouse) {
        out.handClass = FullHouse;
        out.rank = r.trips;
    } else if (r.flush.count >= 5) {
        out.handClass = Flush;
        out.rank = r.flush.rank;
    } else if (r.straight.found) {
        out.handClass = Straight;
        out.rank = r.straight.top;
    } else if (r.trips) {
        out.handClass = Trips;
        out.rank = r.trips;
    } else if (r.twoPairs) {
        out.handClass = TwoPairs;
        out.rank = r.pair;
    } else if (r.pair) {
        out.handClass = OnePair;
        out.rank = r.pair;
    } else {
        out.handClass = HighCard;
        out.rank = sorted[1].rank;
        out.secondValue = sorted[2].rank;
    }
    return out;
}

Places sortedCopy(const Card* cards, int n) {
    Places s{};
    for (int i = 1; i <= n; ++i) s[i] = cards[i - 1];
    sortPlaces(s);
    return s;
}

}  // namespace

std::string handDetailOf(int handValue) {
    const int r = handValue % 100;
    const int cls = handValue / 100;
    std::string text = " ";
    text += (r >= 0 && r <= 14) ? rankName[r] : "";
    const bool six = r == 5;
    switch (cls) {
        case Straight:
        case Flush:
        case StraightFlush: text += " Hi"; break;
        case OnePair:
        case Trips:
        case Fours: text += six ? "es" : "s"; break;
        case TwoPairs:
        case FullHouse: text += six ? "es Up" : "s Up"; break;
        default: break;
    }
    text.resize(10, ' ');
    return text;
}

void EvaluateHand() {
    const int n = std::min<int>(hand.dealtCount, 5);
    evaluation.sortedHand = sortedCopy(&hand.place[1], n);
    const Result r = evaluateSorted(evaluation.sortedHand, n);
    evaluation.handValue = static_cast<int16_t>(100 * r.handClass + r.rank);
    if (r.secondValue >= 0) evaluation.secondValue = static_cast<int16_t>(r.secondValue);
    evaluation.handName = handClassName[static_cast<size_t>(r.handClass)];
    evaluation.handDetail = handDetailOf(evaluation.handValue);
    evaluation.winner = handPays(evaluation.handValue, rules::tableRules.minPairRank) ? 1 : 0;
}

void DrawAnalysis() {
    const int n = std::min<int>(hand.dealtCount, 5);
    // All five places go in; the joker's suit and rank are never counted.
    evaluation.sortedHand = sortedCopy(&hand.place[1], 5);
    const Card* s = evaluation.sortedHand.data();
    evaluation.flushDrawCount = static_cast<int16_t>(flushMatch(s, n, 3).count);
    evaluation.straightDrawCount = 0;
    for (int k = std::min(5, n); k >= 3; --k) {
        for (int g = 0; g <= 2; ++g) {
            const Scan scan = windowScan(s, n, k, g);
            if (scan.found) {
                evaluation.straightDrawCount = static_cast<int16_t>(scan.count);
                return;
            }
        }
    }
}

int16_t handValueOfCards(const Card* five) {
    const Result r = evaluateSorted(sortedCopy(five, 5), 5);
    return static_cast<int16_t>(100 * r.handClass + r.rank);
}

// ---------------------------------------------------------------------------
// The lookup table of all hands.

namespace {

std::vector<uint8_t> handTable;
std::vector<uint8_t> fastTable;  // by handkey::indexOf
std::once_flag handTableOnce;
std::atomic<bool> handTableReady{false};

// Both tables in one walk over every hand. A hand's value depends only on
// what its lookup key holds (its ranks, and whether its natural cards share
// a suit), so each key is evaluated once, by the first hand that has it, and
// the others copy it: a few thousand evaluations instead of 2,869,685.
void fillHandTable() {
    handTable.assign(kHandCount, 0);
    fastTable.assign(handkey::kSize, 0);
    std::vector<uint8_t> known(handkey::kSize, 0);
    // The pack in a table of its own: the walk reads it 2.9 million times.
    std::array<Card, 53> pack;
    for (int i = 0; i < 53; ++i) pack[static_cast<size_t>(i)] = packCard(i);
    Card cards[5];
    uint32_t index = 0;
    for (int e = 4; e < 53; ++e) {
        cards[4] = pack[static_cast<size_t>(e)];
        for (int d = 3; d < e; ++d) {
            cards[3] = pack[static_cast<size_t>(d)];
            for (int c = 2; c < d; ++c) {
                cards[2] = pack[static_cast<size_t>(c)];
                for (int b = 1; b < c; ++b) {
                    cards[1] = pack[static_cast<size_t>(b)];
                    for (int a = 0; a < b; ++a) {
                        cards[0] = pack[static_cast<size_t>(a)];
                        const uint32_t key = handkey::indexOf(cards);
                        if (!known[key]) {
                            const int16_t v = handValueOfCards(cards);
                            fastTable[key] = static_cast<uint8_t>((v / 100) << 4 | (v % 100));
                            known[key] = 1;
                        }
                        handTable[index++] = fastTable[key];
                    }
                }
            }
        }
    }
}

}  // namespace

uint32_t comboIndex(const int* ascending) {
    return binom.c[ascending[0]][1] + binom.c[ascending[1]][2] + binom.c[ascending[2]][3] + binom.c[ascending[3]][4] +
           binom.c[ascending[4]][5];
}

void buildHandTable() {
    if (handTableReady.load(std::memory_order_acquire)) return;
    std::call_once(handTableOnce, [] {
        fillHandTable();
        handTableReady.store(true, std::memory_order_release);
        handkey::table.store(fastTable.data(), std::memory_order_release);
    });
}

uint8_t packedValueOfIndex(uint32_t index) {
    buildHandTable();
    return handTable[index];
}

const uint8_t* handTableData() {
    buildHandTable();
    return handTable.data();
}

uint32_t handIndexOfCards(const Card* five) {
    // The set bits of a 53-bit mask come out in ascending order.
    uint64_t mask = 0;
    for (int i = 0; i < 5; ++i) mask |= 1ull << cardIndex(five[i]);
    uint32_t index = 0;
    for (int k = 1; k <= 5 && mask; ++k) {
        index += binom.c[std::countr_zero(mask)][k];
        mask &= mask - 1;
    }
    return index;
}

// ---------------------------------------------------------------------------
// The lookup from cards: its table is filled with the table by index.

namespace handkey {

std::atomic<const uint8_t*> table{nullptr};

const uint8_t* build() {
    buildHandTable();
    return fastTable.data();
}

}  // namespace handkey

}  // namespace engine
