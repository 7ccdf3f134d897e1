// The common Kings-or-better tables of this game, by name: what the player
// practises on matches a real machine's. --pays=NAME gives one to the
// commands; F8 on the adjust screen offers them. A table sets what each hand
// pays (the ten payoffs, the jackpot bonus, Kings or better) and nothing
// else: the stake, the coin, the delay, the sound and graphics stay.
#pragma once

#include <span>
#include <string_view>

#include "rules/rules.h"

namespace rules {

struct NamedPayTable {
    const char* name;     // for --pays=NAME
    const char* title;    // "Full pay 20/7/5"
    const char* summary;  // one short line: what sets it apart
    const char* source;   // where it comes from, in a few sentences
    PayoffTable payoffs;  // coins per coin, two pairs to the natural royal flush
    int bonusCoins;       // the jackpot bonus (five coins, natural royal), in coins
    // The exact return with best play and five coins, in %, as --analyze and
    // the F8 box compute it (the tests hold this figure to theirs).
    double returnPercent;
};

std::span<const NamedPayTable> namedPayTables();
const NamedPayTable* findPayTable(std::string_view name);  // nullptr: no such name
// "full-pay, 18-7-5, ...".
std::string payTableNames();

// The rules with a named table's pays put in: the payoffs, the bonus (its
// coins at the coin in force) and Kings or better.
TableRules withPayTable(TableRules rules, const NamedPayTable& table);
// Whether the rules pay as the table does.
bool paysAs(const TableRules& rules, const NamedPayTable& table);

}  // namespace rules
