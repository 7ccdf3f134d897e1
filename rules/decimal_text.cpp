#include "rules/decimal_text.h"

#include <locale.h>
#include <stdlib.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <sstream>

namespace rules {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The number's syntax as from_chars takes it; the stream below reads more.
bool wellFormed(std::string_view t) {
    size_t i = 0;
    if (i < t.size() && t[i] == '-') ++i;
    size_t digits = 0;
    while (i < t.size() && isDigit(t[i])) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isDigit(t[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < t.size() && isDigit(t[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == t.size();
}

// Reads in the "C" locale, whatever the program's is.
bool readClassic(const std::string& s, double& out) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    errno = 0;
    char* end = nullptr;
    const double v = strtod_l(s.c_str(), &end, c);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    // Below the smallest double (to zero) is out of range; the doubles below
    // the smallest normal one are read.
    if (errno == ERANGE && v == 0) return false;
    out = v;
    return true;
}

// A significand of `digits` decimal digits and the exponent of its first
// digit, read back exactly as a double reads it.
bool readsBackAs(uint64_t significand, int digits, int exponent, double value) {
    std::string s = std::to_string(significand) + "e" + std::to_string(exponent - digits + 1);
    double v = 0;
    return readClassic(s, v) && v == value;
}

uint64_t powerOfTen(int n) {
    uint64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

}  // namespace

std::string decimalText(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) return sign + "0";
    const double magnitude = std::fabs(value);

    // The fewest significant digits that read back as the value: the nearest
    // such number, or where that misses (beside a power of two, where the
    // doubles are closer together on one side), its neighbour.
    uint64_t significand = 0;
    int digits = 1, exponent = 0;
    for (; digits <= 17; ++digits) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out.precision(digits - 1);
        out << std::scientific << magnitude;
        const std::string e = out.str();  // d.ddde+XX
        const size_t ePos = e.find('e');
        std::string mantissa = e.substr(0, ePos);
        if (mantissa.size() > 1) mantissa.erase(1, 1);
        significand = std::stoull(mantissa);
        exponent = std::stoi(e.substr(ePos + 1));
        if (readsBackAs(significand, digits, exponent, magnitude)) break;
        if (significand + 1 < powerOfTen(digits) && readsBackAs(significand + 1, digits, exponent, magnitude)) {
            ++significand;
            break;
        }
        if (significand - 1 >= powerOfTen(digits - 1) && readsBackAs(significand - 1, digits, exponent, magnitude)) {
            --significand;
            break;
        }
    }
    std::string d = std::to_string(significand);
    while (d.size() > 1 && d.back() == '0') d.pop_back();
    const int n = static_cast<int>(d.size());

    std::string fixed;
    if (exponent >= 0) {
        if (n <= exponent + 1) {
            // No fraction: of the texts of this length, the value's own digits are the nearest.
            std::ostringstream out;
            out.imbue(std::locale::classic());
            out.precision(0);
            out << std::fixed << magnitude;
            fixed = out.str();
        } else {
            fixed = d.substr(0, static_cast<size_t>(exponent + 1)) + "." + d.substr(static_cast<size_t>(exponent + 1));
        }
    } else {
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + d;
    }
    const int e = exponent < 0 ? -exponent : exponent;
    std::string scientific = d.substr(0, 1) + (n > 1 ? "." + d.substr(1) : "") + (exponent < 0 ? "e-" : "e+") +
                             (e < 10 ? "0" : "") + std::to_string(e);
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

bool readDecimal(std::string_view text, double& out) {
    if (!wellFormed(text)) return false;
    return readClassic(std::string(text), out);
}

}  // namespace rules
