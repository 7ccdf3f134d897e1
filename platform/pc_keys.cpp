/*
 * Turns a key press with its modifiers into PC keyboard buffer bytes: one character, or 0 and a
 * scan code for an extended key. Named keys go through pcKeyBytes, characters held with Ctrl or
 * Alt through chordBytes. Neither keeps state, and an empty string means the combination yields no
 * bytes.
 */
#include "platform/pc_keys.h"

namespace platform {

namespace {

// The result starts with a NUL, so use its size: read as a C string it looks empty.
std::string extended(uint8_t scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

// The scan codes of the letter keys a..z on the PC keyboard; Alt+letter sends 0 and these.
constexpr uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

struct NavCodes {
    // Shift has no column, as pcKeyBytes falls back to plain for it.
    uint8_t plain, ctrl, alt;
};
// Home Up PgUp Left Right End Down PgDn Ins Del, and their Ctrl and Alt forms.
constexpr NavCodes kNav[] = {{71, 119, 151}, {72, 141, 152}, {73, 132, 153}, {75, 115, 155}, {77, 116, 157},
                             {79, 117, 159}, {80, 145, 160}, {81, 118, 161}, {82, 146, 162}, {83, 147, 163}};

}  // namespace

std::string pcKeyBytes(PcKey key, KeyMods m) {
    const int k = static_cast<int>(key);
    // The enumerator itself is the offset, so F1 must be 0 and F1 to F10 consecutive: Ctrl+F3 is
    // 94 + 2 = 96. Alt outranks Ctrl, which outranks Shift.
    if (key <= PcKey::F10) return extended(static_cast<uint8_t>((m.alt ? 104 : m.ctrl ? 94 : m.shift ? 84 : 59) + k));
    if (key <= PcKey::F12) {
        const int i = k - static_cast<int>(PcKey::F11);
        return extended(static_cast<uint8_t>((m.alt ? 139 : m.ctrl ? 137 : m.shift ? 135 : 133) + i));
    }
    if (key <= PcKey::Del) {
        // PcKey must list Home to Del in the row order of kNav.
        const NavCodes& n = kNav[k - static_cast<int>(PcKey::Home)];
        return extended(m.alt ? n.alt : m.ctrl ? n.ctrl : n.plain);
    }
    switch (key) {
        case PcKey::KeypadCentre: return extended(76);
        case PcKey::Enter: return m.alt ? extended(28) : std::string(1, m.ctrl ? '\n' : '\r');
        case PcKey::Esc: return m.alt ? extended(1) : std::string(1, '\x1B');
        case PcKey::Backspace: return m.alt ? extended(14) : std::string(1, m.ctrl ? '\x7F' : '\b');
        case PcKey::Tab: return (m.alt || m.ctrl) ? std::string() : m.shift ? extended(15) : std::string(1, '\t');
        default: return {};
    }
}

std::string chordBytes(char key, KeyMods m) {
    // Ctrl and Alt together match neither branch and give an empty string.
    if (m.alt && !m.ctrl) {
        if (key >= 'a' && key <= 'z') return extended(kLetterScan[key - 'a']);
        if (key >= '1' && key <= '9') return extended(static_cast<uint8_t>(120 + (key - '1')));
        if (key == '0') return extended(129);
        if (key == '-') return extended(130);
        if (key == '=') return extended(131);
        return {};
    }
    if (m.ctrl && !m.alt) {
        // Letters must arrive in lower case; 'c' gives 3.
        if (key >= 'a' && key <= 'z') return std::string(1, static_cast<char>(key - 'a' + 1));
        if (key == '[') return std::string(1, '\x1B');
        if (key == '\\') return std::string(1, '\x1C');
        if (key == ']') return std::string(1, '\x1D');
    }
    return {};
}

}  // namespace platform
