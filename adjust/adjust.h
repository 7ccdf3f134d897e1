// The adjust screen, where every table rule is edited in place, and the
// read-only summary shown after the rules of last night's game are read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/rules.h"

namespace adjust {

// The menu's "A" and, after the rules file is read on "U", its summary.
void AdjustRules();
void ShowLastNightsRules();

constexpr int kRuleLines = 17;

// Writes the value of line 1..17 where its label ends, in the current
// attribute, and clears the rest of the row.
void ShowRuleValue(int line);
// The F9 box: Stingy, Generous or nothing.
void ChoosePreset();
// The F8 box: the named pay tables with their exact returns; a digit takes
// one (rules::withPayTable), Esc none.
void choosePayTable();
// F6: the strategy charts for the rules as they stand, with five coins.
void showRulesChart();
std::vector<std::string> payTableLines(const rules::TableRules& rules, const std::vector<double>& returns);

// Applies an edited text (trimmed, upper-cased, "0" when it was empty) to
// the rule of its line, with the beep and the old value kept for amounts
// out of range.
void applyRuleText(int line, const std::string& text);

// The numbers a player may type. A whole number is an optional sign followed
// by at least one digit and nothing else, within 32 bits: "5." and "1.0" are
// not whole numbers. An amount is an optional sign followed by digits with at
// most one decimal point and at least one digit: ".5", "5." and "-0.25" are
// amounts; "", "+", "." and "1.2.3" are not. Where the rules want a number,
// a text that is neither counts as 0.
std::optional<int32_t> parseWholeNumber(std::string_view text);
std::optional<double> parseAmount(std::string_view text);

}  // namespace adjust
