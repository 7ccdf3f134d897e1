/*
 * Checks the writing of doubles as text and the reading back, in three ways. A table pins exact
 * texts and reads each one back to the same value; random doubles are compared with std::to_chars
 * where the library has it; a list of good and bad texts pins what the reader takes. The random
 * test and its helper depend on the same feature macro, so without it the two tables carry the
 * check.
 */
#include "rules/decimal_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using rules::decimalText;
using rules::readDecimal;

namespace {

// The standard library's own answer, where it has one: the independent check.
#if defined(__cpp_lib_to_chars)
std::string standardText(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
#endif

// Copies the bits, since a pointer cast would break the aliasing rules. Random bits can give a NaN
// or an infinity, which the caller has to skip.
double fromBits(uint64_t bits) {
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

}  // namespace

TEST(DecimalText, WritesTheShortestTextInTheShorterNotation) {
    const struct {
        double value;
        // 100000 becomes 1e+05, five characters against six, while 120000 stays plain because
        // 1.2e+05 would take seven.
        const char* text;
    } cases[] = {
        {500, "500"},
        {0.25, "0.25"},
        {-12.75, "-12.75"},
        {1234.5, "1234.5"},
        {0.1 + 0.2, "0.30000000000000004"},
        {100000, "1e+05"},
        {120000, "120000"},
        {1e20, "1e+20"},
        {123456789012345680.0, "123456789012345680"},
        {1.5e-7, "1.5e-07"},
        {0.001, "0.001"},
        {1e-5, "1e-05"},
        {9999999.99, "9999999.99"},
        {0, "0"},
        {-0.0, "-0"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::ldexp(1.0, 60), "1152921504606846976"},
        {9007199254740993.0, "9007199254740992"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decimalText(c.value), c.text);
        double back = 1;
        ASSERT_TRUE(readDecimal(c.text, back)) << c.text;
        EXPECT_EQ(back, c.value) << c.text;
    }
}

#if defined(__cpp_lib_to_chars)
TEST(DecimalText, WritesWhatTheStandardLibraryWrites) {
    std::mt19937_64 rng(20240601);
    for (int i = 0; i < 20000; ++i) {
        double v;
        switch (i % 4) {
            case 0: v = fromBits(rng()); break;  // anything
            case 1:
                // The cast to signed comes before the subtraction, which would otherwise wrap for
                // remainders below 1000000000000.
                v = static_cast<double>(static_cast<int64_t>(rng() % 2000000000000) - 1000000000000) / 100;
                break;                                                                  // dollars and cents
            case 2: v = std::ldexp(1.0, static_cast<int>(rng() % 2000) - 1000); break;  // powers of two
            default: v = static_cast<double>(rng() % 1000000) * std::pow(10.0, static_cast<int>(rng() % 60) - 30);
        }
        if (!std::isfinite(v)) continue;
        ASSERT_EQ(decimalText(v), standardText(v)) << std::hexfloat << v;
    }
}
#endif

TEST(DecimalText, ReadsOnlyWhatFromCharsReads) {
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"500", true, 500},   {"-2.5", true, -2.5}, {".5", true, 0.5},    {"5.", true, 5},     {"1e3", true, 1000},
        {"1E-2", true, 0.01}, {"2.5e+1", true, 25}, {"-0", true, -0.0},   {"+1", false, 0},    {" 1", false, 0},
        {"1 ", false, 0},     {"", false, 0},       {"-", false, 0},      {".", false, 0},     {"1e", false, 0},
        {"1e+", false, 0},    {"inf", false, 0},    {"nan", false, 0},    {"0x1p3", false, 0}, {"1,5", false, 0},
        {"1e400", false, 0},  {"-1e400", false, 0}, {"1e-400", false, 0}, {"1.2.3", false, 0},
    };
    for (const auto& c : cases) {
        // A value no case expects: a rejected text must leave it as it was, an accepted one must
        // replace it.
        double v = 42;
        EXPECT_EQ(readDecimal(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
            // -0.0 compares equal to 0.0, so only the sign bit tells whether "-0" kept its sign.
            EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << c.text;
        } else {
            EXPECT_EQ(v, 42) << c.text;
        }
    }
}
