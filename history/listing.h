// The history as people and scripts read it: one line a hand (on the screen
// with the table's card names, on the command line in letters), the
// tab-separated fields, and a hand opened with its holds side by side.
#pragma once

#include <string>
#include <vector>

#include "history/record.h"

namespace history {

// The last `last` hands (all for 0), or of the misplays only, oldest first.
std::vector<const HandRecord*> selectHands(const std::vector<HandRecord>& hands, bool misplaysOnly, size_t last);

// Hand, date and time, coins bet, the dealt cards, the hold, what a misplay
// cost per bet, the hand made and the payout, in 78 columns. forScreen
// writes cards as the table does (code page 437 suits, the joker JKR),
// else as --evaluate does (KH, JK).
std::string listHeading();
std::string listLine(const HandRecord& h, bool forScreen);

// Every field of the record, tab-separated, with the cost of a misplay per
// bet and in dollars.
std::string tsvHeading();
std::string tsvLine(const HandRecord& h);

// A hand opened: when and under which rules, the dealt cards, the hold
// played beside the best with both EVs and the chance of each paying hand,
// the draw as it fell and what it paid.
std::vector<std::string> handLines(const HandRecord& h);

}  // namespace history
