#include "engine/money.h"

#include <cmath>
#include <cstdio>

namespace engine {

std::string FormatMoney(Money amount, int width) {
    char buf[400];
    if (std::isfinite(amount) && std::fabs(amount) < 1e15) {
        // Whole cents, halves away from zero. The nudge keeps amounts such as
        // 1.005, which binary floating point holds a hair below the half, from
        // rounding down.
        const double scaled = amount * 100.0;
        const long long cents = std::llround(scaled + std::copysign(1e-6, scaled));
        const unsigned long long whole = static_cast<unsigned long long>(cents < 0 ? -cents : cents);
        std::snprintf(buf, sizeof buf, "%s%llu.%02llu", cents < 0 ? "-" : "", whole / 100, whole % 100);
    } else {
        std::snprintf(buf, sizeof buf, "%.2f", amount);
    }
    std::string text = buf;
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

}  // namespace engine
