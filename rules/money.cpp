#include "rules/money.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "rules/decimal_text.h"

namespace rules {

std::string FormatMoney(Money amount, int width) {
    char buf[400];
    if (std::isfinite(amount) && std::fabs(amount) < 1e15) {
        // Whole cents, halves away from zero. The nudge of a few units in the
        // last place keeps amounts such as 1.005, which binary floating point
        // holds a hair below the half, from rounding down, and is too small to
        // move an amount that truly lies below the half, such as 0.00499999.
        const double scaled = amount * 100.0;
        const double nudge = std::copysign(std::max(std::fabs(scaled), 1.0) * 4 * DBL_EPSILON, scaled);
        const long long cents = std::llround(scaled + nudge);
        const unsigned long long whole = static_cast<unsigned long long>(cents < 0 ? -cents : cents);
        std::snprintf(buf, sizeof buf, "%s%llu.%02llu", cents < 0 ? "-" : "", whole / 100, whole % 100);
    } else {
        std::snprintf(buf, sizeof buf, "%.2f", amount);
    }
    std::string text = buf;
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

std::string payoffCell(Money amount, Money coinValue) {
    // Cents that would make the text longer than the cell (a loss of 10000 or
    // more) would push the rest of the line past the panel's edge: such an
    // amount is shown in whole dollars, as those of 100000 and more are.
    std::string text;
    if (coinValue < 1.00 && amount < 100000) text = FormatMoney(amount, 8);
    if (text.empty() || text.size() > 8) {
        char buf[400];
        std::snprintf(buf, sizeof buf, "%8.0f", std::round(amount));
        text = buf;
    }
    if (text[0] == ' ') text[0] = '$';
    return text;
}

bool parseAmount(std::string_view s, double& out) { return s.size() <= 40 && readDecimal(s, out); }

}  // namespace rules
