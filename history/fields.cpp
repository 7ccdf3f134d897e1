/*
 * Reads and writes the small fields of a record line, refusing loose spellings instead of mending
 * them.
 */
#include "history/fields.h"

#include <charconv>

namespace history {

bool parseWhole(std::string_view s, uint64_t& out, uint64_t most) {
    // Nineteen digits stay below 2^64, so from_chars cannot overflow; "0" passes and "07" does
    // not.
    if (s.empty() || s.size() > 19 || (s.size() > 1 && s[0] == '0')) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return std::from_chars(s.data(), s.data() + s.size(), out).ec == std::errc{} && out <= most;
}

std::string holdPattern(uint8_t mask) {
    std::string s(5, 'D');
    // Bit 0 is the leftmost letter: mask 19 (bits 0, 1 and 4) gives "HHDDH".
    for (size_t i = 0; i < 5; ++i)
        if (mask >> i & 1) s[i] = 'H';
    return s;
}

bool parseHoldPattern(std::string_view s, uint8_t& mask) {
    if (s.size() != 5) return false;
    mask = 0;
    for (size_t i = 0; i < 5; ++i) {
        if (s[i] == 'H') mask = static_cast<uint8_t>(mask | (1u << i));
        else if (s[i] != 'D') return false;
    }
    return true;
}

std::vector<std::string_view> splitOn(std::string_view s, char sep) {
    // The pieces point into s, whose text must outlive them; neighbouring separators give an empty
    // piece.
    std::vector<std::string_view> parts;
    size_t at = 0;
    for (;;) {
        const size_t end = s.find(sep, at);
        parts.push_back(s.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) return parts;
        at = end + 1;
    }
}

}  // namespace history
