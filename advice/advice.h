// The exact figures in boxes on the text screen: the advice on the held hand
// (F3 on both tables), the exact chances beside the strategy tester's counts
// (F3 in the tester) and what the rules return with best play (F3 on the
// adjust screen). Each box waits for Esc or F3 and then puts back every cell,
// the window, the cursor and the attribute as they were; none changes the
// hand, the holds, the pack or the stake.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/panel.h"
#include "engine/cards.h"
#include "rules/money.h"
#include "rules/rules.h"

namespace advice {

// The hold-phase box for the player's hand (places 1..5, their held flags)
// with the coins played, under the rules in force: the player's hold and
// what it gives up, then all 32 holds best first (the box scrolls), each
// with its cost against the best. showHoldAdvice shows it on the text
// screen; the graphics table shows holdAdvicePanel over its picture.
void showHoldAdvice();
console::Panel holdAdvicePanel();
// Its lines, as the box shows them (the frame and the closing line aside).
std::vector<std::string> holdAdviceLines(const engine::Hand& hand, int coins, const rules::TableRules& rules);
// "3.96 bets ($19.78)": what a hold gives up, in bets and in dollars (cents).
std::string costText(double bets, double dollars);

// What the strategy tester has counted for the held cards.
struct CountedTest {
    uint64_t hands = 0;
    std::array<uint64_t, 13> occurrences{};  // by hand class; 2 is a paying pair
    rules::Money gain = 0;                   // the test stake's change over those hands
    rules::Money bet = 0;                    // of each test hand
};
void showExactOdds(const CountedTest& counted);
std::vector<std::string> exactOddsLines(const engine::Hand& hand, int coins, const rules::TableRules& rules,
                                        const CountedTest& counted);

// The adjust screen's box: the rules as they stand, with five coins and with
// fewer.
void showTableReturn();
std::vector<std::string> TableReturnLines(const rules::TableRules& rules);

// The exact return with best play and five coins of each named pay table
// (rules::namedPayTables(), in that order), in %.
std::vector<double> namedTableReturns();

}  // namespace advice
