#pragma once

#include <string>
#include <string_view>

namespace rules {

// Dollars; negative amounts are allowed (a stake may fall below zero).
using Money = double;

// Two decimals, rounded to the nearest cent, minus sign in front when
// negative, right-aligned in width (a longer text is not cut).
std::string FormatMoney(Money amount, int width);

// A money cell of the payoff panels: 8 characters, with two decimals for a
// coin below a dollar as long as they fit, else whole dollars; a leading
// blank becomes "$". A longer number is not cut.
std::string payoffCell(Money amount, Money coinValue);

// An amount in a file the game keeps (written by rules::decimalText), read
// back strictly: the whole text a finite number, no leading "+" or blank, at
// most 40 characters.
bool parseAmount(std::string_view text, double& out);

}  // namespace rules
