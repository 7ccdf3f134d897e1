#pragma once

#include <string>

namespace rules {

// Dollars; negative amounts are allowed (a stake may fall below zero).
using Money = double;

// Two decimals, rounded to the nearest cent, minus sign in front when
// negative, right-aligned in width (a longer text is not cut).
std::string FormatMoney(Money amount, int width);

// A money cell of the payoff panels: 8 characters, with two decimals for a
// coin below a dollar as long as they fit, else whole dollars; a leading
// blank becomes "$". A longer number is not cut.
std::string PayoffCell(Money amount, Money coinValue);

}  // namespace rules
