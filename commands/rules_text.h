// What --advise and --analyze print alike: the rules line, the paying pair's
// name, dollars, and the results a draw's counts are summed into.
#pragma once

#include <string>

#include "analysis/analysis.h"
#include "rules/rules.h"

namespace commands {

// "2.50".
std::string moneyText(double dollars);
// "Kings or better".
std::string pairName(int minPairRank);
// "pays 2,3,5,...; bonus $10000.00; Kings or better; 5 coins of $1.00":
// the pays, then the terms.
std::string rulesLine(const rules::TableRules& rules, int coins);
std::string paysText(const rules::TableRules& rules);              // "pays 2,3,5,..."
std::string termsText(const rules::TableRules& rules, int coins);  // "bonus $10000.00; Kings ...; 5 coins of $1.00"

// The results shown for a hold: what does not win, the paying pairs, then
// each class from two pairs up; an analysis outcome falls in one of them.
constexpr int kResultGroups = 12;
int resultGroupOf(int outcome, const analysis::Pays& pays);
// "no_win", "paying_pair", "two_pairs" .. "royal_flush".
const char* resultGroupKey(int group);

}  // namespace commands
