// The small pieces of text the history's files are made of.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace history {

// A whole number of at most `most`, in its one spelling (no sign, no leading zero).
bool parseWhole(std::string_view s, uint64_t& out, uint64_t most);

// "HHDDH": place by place (or card by card of a class), held or drawn.
std::string holdPattern(uint8_t mask);
bool parseHoldPattern(std::string_view s, uint8_t& mask);

// The pieces between the separators (one piece for a text without any).
std::vector<std::string_view> splitOn(std::string_view s, char sep);

}  // namespace history
