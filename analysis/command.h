// gemdraw --advise and --analyze: the exact analysis on the command line,
// under the rules in force (GEMDRAW.PKR in the current directory, else the
// defaults) with the overrides --pays, --bonus, --min-pair, --coins and
// --coin.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/rules.h"

namespace analysis {

// -1 when the arguments ask for neither command, else the exit code (0, or
// 2 after a bad hand or value).
int RunAnalysisCommand(const std::vector<std::string>& args);

// The option values, as the commands read them (nullopt: not allowed).
std::optional<rules::PayoffTable> parsePays(std::string_view text);  // ten whole numbers, commas between
std::optional<double> parseDollars(std::string_view text);           // 0 or more, at most two decimals
std::optional<int> parseMinPair(std::string_view text);              // 2..9, T (or 10), J, Q, K, A -> rank 1..13
std::optional<int> parseCoins(std::string_view text);                // 1..5
std::optional<long> parseHands(std::string_view text);               // 1..100000

}  // namespace analysis
