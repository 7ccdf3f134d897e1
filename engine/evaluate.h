// Hand evaluation with the joker wild, and the draw analysis.
#pragma once

#include <array>
#include <cstdint>
#include <string>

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

}  // namespace engine
