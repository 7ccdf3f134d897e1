// The table rules: payoffs, coin, stake, jackpot bonus, lowest paying pair,
// graphics, delay factor and sound; the two presets and the record as the
// rules file stores it. Nothing here touches a file: the engine and the
// analysis, which keep no input or output, include this header; reading and
// writing the rules file is in rules/rules.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "rules/money.h"

namespace rules {

using PayoffTable = std::array<int32_t, 10>;  // index = HandClass number - 3

struct TableRules {
    uint8_t graphicsOn = 0;
    uint8_t delayFactor = 3;
    uint8_t soundEffects = 1;
    PayoffTable payoffs{};
    rules::Money jackpotBonus = 0;
    rules::Money coinValue = 1.0;
    rules::Money stake = 500.0;
    uint8_t minPairRank = 12;
    // The trainer (F4) as the player left it, kept in bytes of the record the
    // PC game wrote as 0 and never read (so its files read as "off, by EV").
    uint8_t trainerOn = 0;
    uint8_t trainerJudges = 0;     // a TrainerJudges value
    uint8_t trainerAfterDraw = 0;  // 1: its box after the draw, for play at speed; else before it
};

// What the trainer judges a hold by: its exact EV against the best, or
// whether it is the hold a strategy chart's tier picks. Values past these
// are free for more ways of judging.
enum TrainerJudges : uint8_t { kJudgeByEv = 0, kJudgeByBeginnerChart, kJudgeByIntermediateChart, kJudgeByExpertChart };
constexpr uint8_t kTrainerJudgesCount = 4;
extern TableRules tableRules;
extern bool delaysOn;  // companion flag, not kept in the file

// The ranges in which amounts read from the rules file are held, so that every
// screen shows them whole. Each takes in all that the adjust screen accepts;
// the stake reaches further, to what play can make of it and the graphics
// table's stake field still shows inside its frame.
constexpr int32_t kLowestPayoff = -9999, kHighestPayoff = 99999;  // a 5-character field
constexpr rules::Money kHighestCoin = 100.00;
constexpr rules::Money kHighestBonus = 9999999.99;
constexpr rules::Money kLowestStake = -9999999.99, kHighestStake = 99999999.99;

// The coins the game plays with, in dollars.
constexpr std::array<rules::Money, 6> kCoinValues = {0.25, 0.50, 1, 5, 10, 100};
constexpr bool isCoinValue(rules::Money v) {
    for (const rules::Money c : kCoinValues)
        if (v == c) return true;
    return false;
}

// The 15-character payoff row names, index 0 (Two Pairs) .. 9 (Royal Flush).
extern const std::array<const char*, 10> payoffRowName;

void ApplyGenerous();
void ApplyStingy();
void ApplyDefaults();

constexpr const char* kRulesFileName = "GEMDRAW.PKR";
constexpr size_t kRecordSize = 512;

// The record as bytes, and back. decodeRecord reads the first 512 bytes and
// returns false (changing nothing) when there are fewer.
std::array<uint8_t, kRecordSize> encodeRecord(const TableRules& r);
bool decodeRecord(const uint8_t* bytes, size_t size, TableRules& out);

// The 6-byte real in which amounts are stored.
std::array<uint8_t, 6> encodeReal48(double value);
double decodeReal48(const uint8_t* bytes);

void resetRules();

}  // namespace rules
