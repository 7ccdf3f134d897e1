// The digits --advise writes without printf, against printf itself: every
// precision it uses and more, the ties that round to even, signs, values far
// below the last decimal and far above what 64 bits hold.
#include "commands/digits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

std::string printed(double v, int decimals, int width) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, v);
    return buf;
}

std::string fixed(double v, int decimals, int width) {
    std::string out = "x";  // appended to what is there
    commands::appendFixed(out, v, decimals, static_cast<size_t>(width));
    return out.substr(1);
}

}  // namespace

TEST(CommandDigits, FixedDecimalsAreThoseOfPrintf) {
    const double chosen[] = {0.0,     -0.0,       0.5,    1.5,       2.5,       -2.5,       0.125,    0.375,
                             1e-300,  -1e-300,    5e-324, 1.0 / 3,   2.0 / 3,   66.4375,    332.1875, 0.0005,
                             0.00005, 123456.785, 1e15,   1e19,      1.8e19,    1e20,       -1e22,    1e300,
                             4.35,    0.045,      1.005,  1234.5678, 99.999995, -0.0000004, 800,      2147483647.5};
    for (double v : chosen)
        for (int d = 0; d <= 12; ++d)
            for (int width : {0, 6, 12}) ASSERT_EQ(fixed(v, d, width), printed(v, d, width)) << v << " %." << d << "f";

    std::mt19937_64 rng(20260103);
    for (int i = 0; i < 200000; ++i) {
        double v;
        if (i % 2) {
            const uint64_t bits = rng();  // any double at all
            std::memcpy(&v, &bits, sizeof v);
            if (!std::isfinite(v)) continue;
        } else {
            // Values as the analysis makes them: quotients of whole numbers.
            v = static_cast<double>(static_cast<int64_t>(rng() % 4000000000) - 2000000000) /
                static_cast<double>(rng() % 1712304 + 1);
        }
        const int d = static_cast<int>(rng() % 13);
        ASSERT_EQ(fixed(v, d, 10), printed(v, d, 10)) << v << " %." << d << "f";
    }
}

TEST(CommandDigits, WholeNumbersArePaddedAsPrintfPadsThem) {
    for (uint64_t v : {uint64_t{0}, uint64_t{7}, uint64_t{1234567}, uint64_t{12345678}, ~uint64_t{0}}) {
        std::string out;
        commands::appendWhole(out, v, 7);
        char buf[40];
        std::snprintf(buf, sizeof buf, "%7llu", static_cast<unsigned long long>(v));
        EXPECT_EQ(out, buf);
    }
    std::string out;
    commands::appendWhole(out, -42, 5);
    EXPECT_EQ(out, "  -42");
}
