// Hand evaluation with the joker wild, and the draw analysis.
#pragma once

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/cards.h"

namespace engine {

enum HandClass : int {
    HighCard = 1,
    OnePair = 2,
    TwoPairs = 3,
    Trips = 4,
    Straight = 5,
    Flush = 6,
    FullHouse = 7,
    Fours = 8,
    StraightFlush = 9,
    Fives = 10,
    RoyalJoker = 11,
    Jackpot = 12,
};

extern const std::array<const char*, 13> handClassName;  // [1..12], the handName lines
// The one vocabulary of every machine-readable output (--evaluate, the
// --tsv tables, the statistics file): a key per hand class, lower case,
// words joined by '_' ("two_pairs"; [12] the natural royal flush,
// "royal_flush"), and what a hand comes to where a pair may not pay.
inline constexpr std::array<const char*, 13> handClassKey = {
    "",           "high_card",      "one_pair",       "two_pairs",      "three_of_a_kind",  "straight",    "flush",
    "full_house", "four_of_a_kind", "straight_flush", "five_of_a_kind", "royal_with_joker", "royal_flush",
};
constexpr const char* kPayingPairKey = "paying_pair";  // a pair of the lowest paying rank or better
constexpr const char* kNoWinKey = "no_win";            // a hand that pays nothing

struct Evaluation {
    int16_t handValue = 0;
    int16_t secondValue = 0;
    std::string handName = "          ";
    std::string handDetail = "          ";
    uint8_t winner = 0;
    std::array<Card, 6> sortedHand{};  // 1-based
    int16_t flushDrawCount = 0;
    int16_t straightDrawCount = 0;
};
extern Evaluation evaluation;

void EvaluateHand();
void DrawAnalysis();

// The second description line of a hand value: a blank, the rank and its
// ending (" Kings Up ", " Six Hi   "), ten characters.
std::string handDetailOf(int handValue);

// The handValue EvaluateHand gives five cards (in any order), without
// touching the evaluation record or secondValue.
int16_t handValueOfCards(const Card* five);

// Fast lookups for bulk work (the strategy tester). Every five-card hand of
// the 53-card pack has a combination index 0 .. kHandCount-1: number the cards
// 0..52 (cardIndex: (suit-3)*13 + rank-1, the joker 52), sort the five numbers
// ascending x0<x1<x2<x3<x4, and take C(x0,1)+C(x1,2)+C(x2,3)+C(x3,4)+C(x4,5).
// One table of kHandCount bytes keeps class << 4 | deciding rank per index,
// filled from the same evaluation as EvaluateHand the first time any lookup
// runs (a few milliseconds; call buildHandTable() to do it up front).
// The lookups from cards (classOfCards, tableValueOfCards, packedValueOfCards)
// read a second table of the same bytes keyed by the ranks and a flush, built
// alongside: five small table reads and one byte, no sorting.
constexpr uint32_t kHandCount = 2869685;  // C(53,5)
inline int cardIndex(const Card& c) { return c.rank == kJokerRank ? 52 : (c.suit - 3) * 13 + (c.rank - 1); }
uint32_t comboIndex(const int* ascending);    // five distinct card numbers, ascending
uint32_t handIndexOfCards(const Card* five);  // five distinct cards, any order
void buildHandTable();
uint8_t packedValueOfIndex(uint32_t index);  // class << 4 | deciding rank
const uint8_t* handTableData();              // the whole table, kHandCount bytes

// The lookup from cards, inline for bulk work. A hand's value depends only on
// its ranks (the joker counting as a fourteenth) and on whether its natural
// cards share one suit. Each rank has a weight such that the weights of any
// five ranks a hand can hold add up to a different key; a flush has five
// different ranks, so its rank bits index a second, small part of the table.
// Each card adds one entry of a small table to a sum (the key, and the rank
// bits, which are right when the ranks differ) and ORs it into a second word
// (its suit bit).
namespace handkey {

constexpr uint32_t kRankWeight[14] = {0, 1, 5, 22, 94, 312, 992, 2422, 5624, 12522, 19998, 43258, 79415, 130285};
constexpr uint32_t kKeyRange = 4 * 79415 + 130285 + 1;  // above any key: a joker and four Aces
constexpr uint32_t kSize = kKeyRange + (1u << 14);
constexpr int kRankBitsShift = 20;
constexpr int kSuitBitsShift = 40;

// By the first two bytes of a card read as one word, suit * 256 + rank.
struct CardTerms {
    std::array<uint64_t, 8 * 256> term{};
    constexpr CardTerms() {
        for (int suit = 3; suit <= 7; ++suit)
            for (int rank = 1; rank <= 14; ++rank) {
                const bool joker = rank == kJokerRank;
                if (joker != (suit == kJokerSuit)) continue;
                term[static_cast<size_t>(suit * 256 + rank)] = kRankWeight[rank - 1] |
                                                               uint64_t{1} << (kRankBitsShift + rank - 1) |
                                                               (joker ? 0 : uint64_t{1} << (kSuitBitsShift + suit));
            }
    }
};
inline constexpr CardTerms cardTerms;

inline uint64_t termOf(const Card& c) {
    static_assert(offsetof(Card, rank) == 0 && offsetof(Card, suit) == 1);
    uint16_t word;
    std::memcpy(&word, &c, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = static_cast<uint16_t>(word >> 8 | word << 8);
    return cardTerms.term[word];
}

// From the sum and the OR of the five cards' terms.
inline uint32_t indexOfTerms(uint64_t sum, uint64_t either) {
    const uint64_t suits = either >> kSuitBitsShift;
    const uint32_t key = static_cast<uint32_t>(sum & ((1u << kRankBitsShift) - 1));
    const uint32_t rankBits = static_cast<uint32_t>(sum >> kRankBitsShift) & ((1u << 14) - 1);
    return (suits & (suits - 1)) == 0 ? kKeyRange + rankBits : key;
}

inline uint32_t indexOf(const Card* five) {
    const uint64_t t0 = termOf(five[0]), t1 = termOf(five[1]), t2 = termOf(five[2]), t3 = termOf(five[3]),
                   t4 = termOf(five[4]);
    return indexOfTerms(t0 + t1 + t2 + t3 + t4, t0 | t1 | t2 | t3 | t4);
}

extern std::atomic<const uint8_t*> table;  // kSize bytes, null until built
const uint8_t* build();                    // builds both tables; the table

}  // namespace handkey

// The byte packedValueOfIndex holds for these five distinct cards.
inline uint8_t packedValueOfCards(const Card* five) {
    const uint8_t* t = handkey::table.load(std::memory_order_acquire);
    if (!t) t = handkey::build();
    return t[handkey::indexOf(five)];
}
inline int classOfCards(const Card* five) { return packedValueOfCards(five) >> 4; }  // HandClass, as EvaluateHand
inline int16_t tableValueOfCards(const Card* five) {                                 // handValue, as EvaluateHand
    const uint8_t v = packedValueOfCards(five);
    return static_cast<int16_t>((v >> 4) * 100 + (v & 15));
}

}  // namespace engine
