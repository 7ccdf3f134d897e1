#pragma once

#include <string>

namespace rules {

// Dollars; negative amounts are allowed (a stake may fall below zero).
using Money = double;

// Two decimals, rounded to the nearest cent, minus sign in front when
// negative, right-aligned in width (a longer text is not cut).
std::string FormatMoney(Money amount, int width);

}  // namespace rules
