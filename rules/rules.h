// The table rules (rules/table_rules.h) and their file, GEMDRAW.PKR: read at
// start-up and on "U", written on "Q", kept in the journal after every hand.
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"
#include "rules/table_rules.h"

namespace rules {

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
std::string setAsideDamagedRulesFile();
extern std::string damagedRulesFileKeptAs;  // the last one set aside ("" when none)

// "Q" when another game may play in the same folder: the rules are written
// only over the GEMDRAW.PKR this game read (or wrote) last, unless the
// player says so. Saved this way, the game's record in the journal goes.
struct RulesSave {
    platform::FileResult written;
    bool savedByAnother = false;  // nothing written: another game saved since
    rules::Money theirStake = 0;  // the stake that game saved
};
RulesSave saveRulesForTheNight(bool overAnother);

// The rules in force (the stake with them) kept in the journal, so that a
// power cut does not lose them; forgetRulesInForce drops them when the game
// quits without them.
platform::FileResult journalRulesInForce();
platform::FileResult forgetRulesInForce();
// The rules a game that ended without "Q" kept in the journal, taken over
// at start-up: whether they differ from those in force (sound aside).
bool takeOverRulesInForce(const std::vector<uint8_t>& record);

}  // namespace rules
