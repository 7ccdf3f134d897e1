#include "platform/keydecode.h"

#include <array>
#include <string_view>

#include "platform/cp437.h"

namespace platform {

namespace {

constexpr uint8_t kEsc = 0x1B;
// A longer sequence is line noise, not a key.
constexpr size_t kMaxSequence = 32;

// The keys terminals send as escape sequences, with the scan codes the PC
// keyboard gives for them plain, with Shift, with Ctrl and with Alt.
struct ScanSet {
    uint8_t plain, shift, ctrl, alt;
};
// clang-format off
enum Named : int {
    kHome, kUp, kPgUp, kLeft, kCentre, kRight, kEnd, kDown, kPgDn, kIns, kDel,
    kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12, kNone
};
constexpr std::array<ScanSet, kNone> kScans = {{
    {71, 71, 119, 151}, {72, 72, 141, 152}, {73, 73, 132, 153}, {75, 75, 115, 155},
    {76, 76, 143, 76},  {77, 77, 116, 157}, {79, 79, 117, 159}, {80, 80, 145, 160},
    {81, 81, 118, 161}, {82, 82, 146, 162}, {83, 83, 147, 163},
    {59, 84, 94, 104},  {60, 85, 95, 105},  {61, 86, 96, 106},  {62, 87, 97, 107},
    {63, 88, 98, 108},  {64, 89, 99, 109},  {65, 90, 100, 110}, {66, 91, 101, 111},
    {67, 92, 102, 112}, {68, 93, 103, 113}, {133, 135, 137, 139}, {134, 136, 138, 140},
}};
// clang-format on

// The xterm modifier parameter is 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
void emitNamed(Named key, int modifier, std::deque<uint8_t>& keys) {
    if (key == kNone) return;
    const int bits = modifier > 1 ? modifier - 1 : 0;
    const ScanSet& s = kScans[key];
    uint8_t scan = s.plain;
    if (bits & (2 | 8)) scan = s.alt;
    else if (bits & 4) scan = s.ctrl;
    else if (bits & 1) scan = s.shift;
    keys.push_back(0);
    keys.push_back(scan);
}

Named letterKey(uint8_t final) {
    switch (final) {
        case 'A': return kUp;
        case 'B': return kDown;
        case 'C': return kRight;
        case 'D': return kLeft;
        case 'E': return kCentre;
        case 'F': return kEnd;
        case 'H': return kHome;
        case 'P': return kF1;
        case 'Q': return kF2;
        case 'R': return kF3;
        case 'S': return kF4;
        default: return kNone;
    }
}

Named tildeKey(int n) {
    switch (n) {
        case 1:
        case 7: return kHome;
        case 2: return kIns;
        case 3: return kDel;
        case 4:
        case 8: return kEnd;
        case 5: return kPgUp;
        case 6: return kPgDn;
        case 11: return kF1;
        case 12: return kF2;
        case 13: return kF3;
        case 14: return kF4;
        case 15: return kF5;
        case 17: return kF6;
        case 18: return kF7;
        case 19: return kF8;
        case 20: return kF9;
        case 21: return kF10;
        case 23: return kF11;
        case 24: return kF12;
        default: return kNone;
    }
}

// Up to two numeric parameters of a CSI sequence ("1;5" gives 1 and 5).
struct Params {
    int first = 1;
    int second = 1;
    bool privateMarker = false;
};
Params parseParams(std::string_view p) {
    Params out;
    int index = 0, value = 0;
    bool any = false;
    for (char c : p) {
        if (c >= '0' && c <= '9') {
            if (value < 10000) value = value * 10 + (c - '0');
            any = true;
        } else if (c == ';' || c == ':') {
            if (index == 0 && any) out.first = value;
            if (index == 1 && any) out.second = value;
            ++index;
            value = 0;
            any = false;
        } else {
            out.privateMarker = true;  // '<', '?', ... : reports, not keys
        }
    }
    if (index == 0 && any) out.first = value;
    if (index == 1 && any) out.second = value;
    return out;
}

void emitCsi(std::string_view params, uint8_t final, std::deque<uint8_t>& keys) {
    const Params p = parseParams(params);
    if (p.privateMarker) return;
    switch (final) {
        case '~': emitNamed(tildeKey(p.first), p.second, keys); return;
        case '$':  // rxvt: Shift
            emitNamed(tildeKey(p.first), 2, keys);
            return;
        case '^':  // rxvt: Ctrl
            emitNamed(tildeKey(p.first), 5, keys);
            return;
        case '@':  // rxvt: Ctrl+Shift
            emitNamed(tildeKey(p.first), 6, keys);
            return;
        case 'Z':  // Shift+Tab
            keys.push_back(0);
            keys.push_back(15);
            return;
        case 'a':
        case 'b':
        case 'c':
        case 'd':  // rxvt: Shift with an arrow
            emitNamed(letterKey(static_cast<uint8_t>(final - 'a' + 'A')), 2, keys);
            return;
        default: emitNamed(letterKey(final), p.second, keys); return;
    }
}

void emitSs3(int modifier, uint8_t final, std::deque<uint8_t>& keys) {
    if (final >= 'a' && final <= 'd') {  // rxvt: Ctrl with an arrow
        emitNamed(letterKey(static_cast<uint8_t>(final - 'a' + 'A')), 5, keys);
        return;
    }
    // The numeric keypad in application mode (which the keypad switch-on
    // sequence of many terminals selects) sends what its keys are labelled.
    if (final >= 'j' && final <= 'y') {
        keys.push_back(static_cast<uint8_t>("*+,-./0123456789"[final - 'j']));
        return;
    }
    if (final == 'M') {
        keys.push_back(13);
        return;
    }
    if (final == 'X') {
        keys.push_back('=');
        return;
    }
    emitNamed(letterKey(final), modifier, keys);
}

void emitAlt(uint8_t ch, std::deque<uint8_t>& keys) {
    if (uint8_t scan = altScanCode(ch)) {
        keys.push_back(0);
        keys.push_back(scan);
    } else {
        keys.push_back(ch);
    }
}

bool isContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

}  // namespace

uint8_t altScanCode(uint8_t ch) {
    static constexpr std::string_view kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static constexpr uint8_t kRowStart[] = {16, 30, 44};
    if (ch >= 'a' && ch <= 'z') ch = static_cast<uint8_t>(ch - 'a' + 'A');
    for (int r = 0; r < 3; ++r)
        if (auto at = kRows[r].find(static_cast<char>(ch)); at != std::string_view::npos)
            return static_cast<uint8_t>(kRowStart[r] + at);
    if (ch >= '1' && ch <= '9') return static_cast<uint8_t>(120 + (ch - '1'));
    switch (ch) {
        case '0': return 129;
        case '-': return 130;
        case '=': return 131;
        case '[': return 26;
        case ']': return 27;
        case ';': return 39;
        case '\'': return 40;
        case '`': return 41;
        case '\\': return 43;
        case ',': return 51;
        case '.': return 52;
        case '/': return 53;
        default: return 0;
    }
}

KeyDecoder::Step KeyDecoder::decodeOne(size_t& used, std::deque<uint8_t>& keys, bool final) {
    const auto b = static_cast<uint8_t>(pending_[0]);
    if (b == kEsc) return decodeEscape(used, keys, final);
    if (b >= 0x80) return decodeUtf8(used, keys, final);
    used = 1;
    if (b == 0) {
        // Ctrl+Space or Ctrl+@: the PC gives 0 with scan code 3. A bare 0 would
        // swallow the next key as a scan code.
        keys.push_back(0);
        keys.push_back(3);
    } else if (b == 127) {
        keys.push_back(8);  // the Backspace key of most terminals
    } else {
        keys.push_back(b);
    }
    return Step::Done;
}

KeyDecoder::Step KeyDecoder::decodeEscape(size_t& used, std::deque<uint8_t>& keys, bool final) {
    const auto* p = reinterpret_cast<const uint8_t*>(pending_.data());
    if (pending_.size() == 1) {
        if (!final) return Step::NeedMore;
        keys.push_back(27);
        used = 1;
        return Step::Done;
    }
    const uint8_t next = p[1];
    if (next == '[') return decodeCsi(used, keys, final);
    if (next == 'O') return decodeSs3(used, keys, final);
    used = 2;
    switch (next) {
        case 8:
        case 127:
            keys.push_back(0);
            keys.push_back(14);  // Alt+Backspace
            return Step::Done;
        case 13:
            keys.push_back(0);
            keys.push_back(28);  // Alt+Enter
            return Step::Done;
        case 9:
            keys.push_back(0);
            keys.push_back(165);  // Alt+Tab
            return Step::Done;
        default: break;
    }
    if (next >= 0x20 && next <= 0x7E) {
        emitAlt(next, keys);
        return Step::Done;
    }
    keys.push_back(27);  // Esc, then whatever follows on its own
    used = 1;
    return Step::Done;
}

KeyDecoder::Step KeyDecoder::decodeCsi(size_t& used, std::deque<uint8_t>& keys, bool final) {
    const auto* p = reinterpret_cast<const uint8_t*>(pending_.data());
    const size_t n = pending_.size();
    if (n == 2) {
        if (!final) return Step::NeedMore;
        emitAlt('[', keys);
        used = 2;
        return Step::Done;
    }
    if (p[2] == '[') {  // the Linux console's F1..F5: ESC [ [ A..E
        if (n == 3) {
            if (!final) return Step::NeedMore;
            used = 3;
            return Step::Done;
        }
        if (p[3] >= 'A' && p[3] <= 'E') emitNamed(static_cast<Named>(kF1 + (p[3] - 'A')), 1, keys);
        used = 4;
        return Step::Done;
    }
    // Count at most one parameter byte past the limit, so that the
    // same bytes decide whether they arrive in one read or several.
    size_t i = 2;
    while (i < n && i - 2 <= kMaxSequence && p[i] >= 0x20 && p[i] <= 0x3F) ++i;
    if (i - 2 > kMaxSequence) {
        // Line noise, not a key: the rest of it is skipped as it comes.
        skipping_ = true;
        used = i;
        return Step::Done;
    }
    if (i == n) {
        if (!final) return Step::NeedMore;
        used = n;  // cut off: nothing to make of it
        return Step::Done;
    }
    if (p[i] >= 0x40 && p[i] <= 0x7E) {
        emitCsi(std::string_view(pending_).substr(2, i - 2), p[i], keys);
        used = i + 1;
        return Step::Done;
    }
    used = i;  // malformed: drop what was read of it
    return Step::Done;
}

KeyDecoder::Step KeyDecoder::decodeSs3(size_t& used, std::deque<uint8_t>& keys, bool final) {
    const auto* p = reinterpret_cast<const uint8_t*>(pending_.data());
    const size_t n = pending_.size();
    if (n == 2) {
        if (!final) return Step::NeedMore;
        emitAlt('O', keys);
        used = 2;
        return Step::Done;
    }
    size_t i = 2;
    int modifier = 1;
    if (p[i] >= '1' && p[i] <= '9') {
        modifier = p[i] - '0';
        ++i;
        if (i == n) {
            if (!final) return Step::NeedMore;
            used = n;
            return Step::Done;
        }
    }
    if (p[i] >= 0x40 && p[i] <= 0x7E) {
        emitSs3(modifier, p[i], keys);
        used = i + 1;
        return Step::Done;
    }
    emitAlt('O', keys);
    used = 2;
    return Step::Done;
}

KeyDecoder::Step KeyDecoder::decodeUtf8(size_t& used, std::deque<uint8_t>& keys, bool final) {
    // Keep the character when code page 437 has it.
    const auto* p = reinterpret_cast<const uint8_t*>(pending_.data());
    const size_t n = pending_.size();
    const uint8_t b = p[0];
    size_t length = 0;
    char32_t cp = 0;
    if (b >= 0xC2 && b <= 0xDF) length = 2, cp = b & 0x1F;
    else if (b >= 0xE0 && b <= 0xEF) length = 3, cp = b & 0x0F;
    else if (b >= 0xF0 && b <= 0xF4) length = 4, cp = b & 0x07;
    else {
        used = 1;
        return Step::Done;
    }
    size_t i = 1;
    for (; i < length && i < n; ++i) {
        if (!isContinuation(p[i])) {
            used = i;
            return Step::Done;
        }
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (i < length) {
        if (!final) return Step::NeedMore;
        used = n;
        return Step::Done;
    }
    used = length;
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return Step::Done;
    // Only glyphs of the upper half: the lower one holds the control codes,
    // which a typed character must not turn into.
    if (int c = unicodeToCp437(cp); c >= 0x80) keys.push_back(static_cast<uint8_t>(c));
    return Step::Done;
}

void KeyDecoder::feed(const uint8_t* bytes, size_t count, std::deque<uint8_t>& keys) {
    pending_.append(reinterpret_cast<const char*>(bytes), count);
    while (!pending_.empty()) {
        if (skipping_ && skipOverlong()) continue;
        size_t used = 0;
        if (decodeOne(used, keys, false) == Step::NeedMore) break;
        pending_.erase(0, used);
    }
}

bool KeyDecoder::skipOverlong() {
    const auto b = static_cast<uint8_t>(pending_[0]);
    if (b >= 0x20 && b <= 0x3F) {
        pending_.erase(0, 1);
        return true;
    }
    skipping_ = false;
    if (b >= 0x40 && b <= 0x7E) {  // its final byte ends it
        pending_.erase(0, 1);
        return true;
    }
    return false;  // anything else is a key of its own
}

void KeyDecoder::flush(std::deque<uint8_t>& keys) {
    // A pause ends whatever sequence was under way.
    skipping_ = false;
    while (!pending_.empty()) {
        size_t used = 0;
        decodeOne(used, keys, true);
        pending_.erase(0, used);
    }
}

}  // namespace platform
