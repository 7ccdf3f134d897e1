// The table rules: payoffs, coin, stake, jackpot bonus, lowest paying pair,
// graphics, delay factor and sound; the two presets and the rules file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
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
};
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
// Writes GEMDRAW.PKR atomically; the result tells why it failed. A damaged
// file in its place is set aside first (damagedRulesFileKeptAs).
platform::FileResult WriteRulesFile();
// Reads GEMDRAW.PKR when it is there. One that exists but cannot be read is
// noted in rulesFileUnreadable (the reason) and is never written over.
void ReadRulesFile();
extern std::string rulesFileUnreadable;

// A GEMDRAW.PKR cut short (some bytes, fewer than a record) changes nothing
// when it is read, but may still hold a stake: it is renamed GEMDRAW.PKR.bad
// (-2, -3 ... when that is taken) before anything is written over it.
// Returns the name it now has, "" when there was nothing to set aside.
std::string SetAsideDamagedRulesFile();
extern std::string damagedRulesFileKeptAs;  // the last one set aside ("" when none)

// "Q" when another game may play in the same folder: the rules are written
// only over the GEMDRAW.PKR this game read (or wrote) last, unless the
// player says so. Saved this way, the game's record in the journal goes.
struct RulesSave {
    platform::FileResult written;
    bool savedByAnother = false;  // nothing written: another game saved since
    rules::Money theirStake = 0;  // the stake that game saved
};
RulesSave SaveRulesForTheNight(bool overAnother);

// The rules in force (the stake with them) kept in the journal, so that a
// power cut does not lose them; ForgetRulesInForce drops them when the game
// quits without them.
platform::FileResult JournalRulesInForce();
platform::FileResult ForgetRulesInForce();
// The rules a game that ended without "Q" kept in the journal, taken over
// at start-up: whether they differ from those in force (sound aside).
bool TakeOverRulesInForce(const std::vector<uint8_t>& record);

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
