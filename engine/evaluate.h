// Hand evaluation with the joker wild, and the draw analysis.
#pragma once

#include <array>
#include <cstdint>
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
extern const std::array<const char*, 13> handClassIdentifier;  // [1..12]: "HighCard" .. "Jackpot"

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
// runs (about a third of a second; call buildHandTable() to do it up front).
// The lookups from cards (classOfCards, tableValueOfCards, packedValueOfCards)
// read a second table of the same bytes keyed by the ranks and a flush, built
// alongside: five small table reads and one byte, no sorting.
constexpr uint32_t kHandCount = 2869685;  // C(53,5)
inline int cardIndex(const Card& c) { return c.rank == kJokerRank ? 52 : (c.suit - 3) * 13 + (c.rank - 1); }
uint32_t comboIndex(const int* ascending);  // five distinct card numbers, ascending
uint32_t handIndexOfCards(const Card* five);  // five distinct cards, any order
void buildHandTable();
int classOfCards(const Card* five);          // HandClass 1..12, as EvaluateHand
int16_t tableValueOfCards(const Card* five);  // handValue, as EvaluateHand
uint8_t packedValueOfIndex(uint32_t index);   // class << 4 | deciding rank
uint8_t packedValueOfCards(const Card* five);  // the same byte, from five distinct cards
const uint8_t* handTableData();              // the whole table, kHandCount bytes

// gemdraw --evaluate CARDS | -: returns -1 when args do not hold --evaluate,
// else the exit code (0, or 2 after a bad hand).
int RunEvaluateCommand(const std::vector<std::string>& args);

}  // namespace engine
