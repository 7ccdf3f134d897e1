// Numbers into text as printf's "%*d", "%*llu" and "%*.*f" write them, the
// same bytes without its machinery: what --advise writes thirty-two times a
// hand, a million hands at a time.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <string>

namespace commands {

// Each writes at `to`, blanks in front up to `width`, and returns the end.
// Room for what is written is the caller's: 24 bytes for a whole number,
// kFixedRoom for a fixed one, beyond the width.
constexpr size_t kFixedRoom = 400;  // the widest double with twelve decimals

inline char* putPadded(char* to, const char* text, size_t length, size_t width) {
    for (; width > length; --width) *to++ = ' ';
    std::memcpy(to, text, length);
    return to + length;
}

template <typename Whole>
char* putWhole(char* to, Whole v, size_t width = 0) {
    char buf[24] = {};
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    const size_t length = static_cast<size_t>(r.ptr - buf);
    for (; width > length; --width) *to++ = ' ';
    // All of buf, within the room: a copy of fixed size takes no call.
    std::memcpy(to, buf, sizeof buf);
    return to + length;
}

// `decimals` 0 to 12: the value rounded as printf rounds it, to the nearest,
// a tie to even, from its exact binary value.
char* putFixed(char* to, double v, int decimals, size_t width = 0);

// The same onto the end of a string.
template <typename Whole>
void appendWhole(std::string& out, Whole v, size_t width = 0) {
    char buf[64] = {};
    out.append(buf, static_cast<size_t>(putWhole(buf, v, std::min<size_t>(width, 32)) - buf));
}
inline void appendFixed(std::string& out, double v, int decimals, size_t width = 0) {
    char buf[kFixedRoom + 64];
    out.append(buf, static_cast<size_t>(putFixed(buf, v, decimals, std::min<size_t>(width, 64)) - buf));
}

}  // namespace commands
