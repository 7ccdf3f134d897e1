#include "commands/digits.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace commands {

namespace {

constexpr uint64_t kPowersOfTen[13] = {1,           10,           100,          1000,      10000,
                                       100000,      1000000,      10000000,     100000000, 1000000000,
                                       10000000000, 100000000000, 1000000000000};

// The digits of v * 10^decimals rounded, when they fit 64 bits: v is
// m * 2^e exactly, so v * 10^d is the whole number m * 10^d shifted, and the
// bits shifted out decide the rounding.
bool scaled(double v, int decimals, uint64_t& digits) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const int biased = static_cast<int>(bits >> 52 & 0x7FF);
    uint64_t m = bits & ((uint64_t{1} << 52) - 1);
    if (biased == 0x7FF) return false;  // not a number, or infinite
    int e;
    if (biased == 0) {
        e = -1074;  // below the normal numbers
    } else {
        m |= uint64_t{1} << 52;
        e = biased - 1075;
    }
    const unsigned __int128 n = static_cast<unsigned __int128>(m) * kPowersOfTen[decimals];
    if (e >= 0) {
        if (e > 10 || (n >> (64 - e)) != 0) return false;
        digits = static_cast<uint64_t>(n << e);
        return true;
    }
    const int shift = -e;
    if (shift >= 128) {
        digits = 0;  // far below the last decimal: rounds to 0 (n < 2^93 < half of 2^128)
        return true;
    }
    const unsigned __int128 q = n >> shift;
    const unsigned __int128 rest = n - (q << shift);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    unsigned __int128 rounded = q;
    if (rest > half || (rest == half && (q & 1))) ++rounded;
    if (rounded >> 64) return false;
    digits = static_cast<uint64_t>(rounded);
    return true;
}

// Decimal digits of a whole number, 0 having none.
int digitCount(uint64_t n) {
    static constexpr uint64_t kTens[20] = {1,
                                           10,
                                           100,
                                           1000,
                                           10000,
                                           100000,
                                           1000000,
                                           10000000,
                                           100000000,
                                           1000000000,
                                           10000000000,
                                           100000000000,
                                           1000000000000,
                                           10000000000000,
                                           100000000000000,
                                           1000000000000000,
                                           10000000000000000,
                                           100000000000000000,
                                           1000000000000000000,
                                           10000000000000000000u};
    // 1233 / 4096 is just above log10(2): a first guess, at most one short.
    const int guess = std::bit_width(n) * 1233 >> 12;
    return guess + (guess < 20 && n >= kTens[guess] ? 1 : 0);
}

}  // namespace

char* putFixed(char* to, double v, int decimals, size_t width) {
    uint64_t digits = 0;
    if (decimals < 0 || decimals > 12 || !scaled(v, decimals, digits)) {
        char buf[kFixedRoom];
#if defined(__cpp_lib_to_chars)
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
        return putPadded(to, buf, static_cast<size_t>(r.ptr - buf), width);
#else
        // A standard library without the floating-point to_chars (the web
        // page's): printf's digits, the same exact rounding.
        const int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
        return putPadded(to, buf, n > 0 ? std::min(static_cast<size_t>(n), sizeof buf - 1) : 0, width);
#endif
    }
    // Written from the right straight where they go, two digits at a time:
    // the decimals, the point, the whole part (at least a 0), the sign
    // (printf keeps it on a value that rounds to 0).
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    const int whole = std::max(digitCount(digits) - decimals, 1);
    const size_t length = static_cast<size_t>(whole + (decimals > 0 ? decimals + 1 : 0) + (std::signbit(v) ? 1 : 0));
    for (; width > length; --width) *to++ = ' ';
    char* const end = to + length;
    char* at = end;
    int left = decimals;
    for (; left >= 2; left -= 2) {
        at -= 2;
        std::memcpy(at, kPairs + 2 * (digits % 100), 2);
        digits /= 100;
    }
    if (left) {
        *--at = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    if (decimals > 0) *--at = '.';
    while (digits >= 100) {
        at -= 2;
        std::memcpy(at, kPairs + 2 * (digits % 100), 2);
        digits /= 100;
    }
    if (digits >= 10) {
        at -= 2;
        std::memcpy(at, kPairs + 2 * digits, 2);
    } else {
        *--at = static_cast<char>('0' + digits);
    }
    if (std::signbit(v)) *--at = '-';
    return end;
}

}  // namespace commands
