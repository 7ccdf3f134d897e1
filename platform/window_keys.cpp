#include "platform/window_keys.h"

#include "platform/cp437.h"

#ifdef GEM_HAVE_SDL2
#include <SDL.h>
#endif

namespace platform {

namespace {

std::string extended(uint8_t scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

}  // namespace

std::string textInputBytes(std::string_view s) {
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {  // not UTF-8: skip the byte
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? b : b & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        i += ok ? len : 1;
        if (!ok) continue;
        // Text input never carries control codes; those come as key presses.
        if (cp < 0x20 || cp == 0x7F) continue;
        if (int byte = unicodeToCp437(cp); byte > 0) out += static_cast<char>(byte);
    }
    return out;
}

#ifdef GEM_HAVE_SDL2

namespace {

bool hasAlt(uint16_t m) { return (m & KMOD_LALT) != 0; }  // right Alt is AltGr on many layouts
bool hasCtrl(uint16_t m) { return (m & KMOD_CTRL) != 0; }
bool hasShift(uint16_t m) { return (m & KMOD_SHIFT) != 0; }

// The scan codes of the letter keys a..z on the PC keyboard; Alt+letter sends 0 and these.
constexpr uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

struct NavKey {
    SDL_Keycode key, keypad;
    uint8_t plain, ctrl, alt;
};
// Home Up PgUp Left Right End Down PgDn Ins Del, and their Ctrl and Alt forms.
constexpr NavKey kNav[] = {
    {SDLK_HOME, SDLK_KP_7, 71, 119, 151},   {SDLK_UP, SDLK_KP_8, 72, 141, 152},
    {SDLK_PAGEUP, SDLK_KP_9, 73, 132, 153}, {SDLK_LEFT, SDLK_KP_4, 75, 115, 155},
    {SDLK_RIGHT, SDLK_KP_6, 77, 116, 157},  {SDLK_END, SDLK_KP_1, 79, 117, 159},
    {SDLK_DOWN, SDLK_KP_2, 80, 145, 160},   {SDLK_PAGEDOWN, SDLK_KP_3, 81, 118, 161},
    {SDLK_INSERT, SDLK_KP_0, 82, 146, 162}, {SDLK_DELETE, SDLK_KP_PERIOD, 83, 147, 163},
};

}  // namespace

bool keyDownSwallowsText(uint16_t mods) { return hasAlt(mods) || hasCtrl(mods); }

std::string keyDownBytes(int32_t sym, uint16_t mods) {
    const bool alt = hasAlt(mods), ctrl = hasCtrl(mods), shift = hasShift(mods);
    const bool numLock = (mods & KMOD_NUM) != 0;

    if (sym >= SDLK_F1 && sym <= SDLK_F10) {
        const int i = sym - SDLK_F1;
        return extended(static_cast<uint8_t>((alt ? 104 : ctrl ? 94 : shift ? 84 : 59) + i));
    }
    if (sym == SDLK_F11 || sym == SDLK_F12) {
        const int i = sym - SDLK_F11;
        return extended(static_cast<uint8_t>((alt ? 139 : ctrl ? 137 : shift ? 135 : 133) + i));
    }
    for (const NavKey& n : kNav) {
        // With Num Lock on the keypad types digits, which come as text.
        if (sym == n.key || (sym == n.keypad && !numLock)) return extended(alt ? n.alt : ctrl ? n.ctrl : n.plain);
    }
    if (sym == SDLK_KP_5 && !numLock) return extended(76);

    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return alt ? extended(28) : std::string(1, ctrl ? '\n' : '\r');
        case SDLK_ESCAPE: return alt ? extended(1) : std::string(1, '\x1B');
        case SDLK_BACKSPACE: return alt ? extended(14) : std::string(1, ctrl ? '\x7F' : '\b');
        case SDLK_TAB: return (alt || ctrl) ? std::string() : shift ? extended(15) : std::string(1, '\t');
        default: break;
    }

    if (alt && !ctrl) {
        if (sym >= SDLK_a && sym <= SDLK_z) return extended(kLetterScan[sym - SDLK_a]);
        if (sym >= SDLK_1 && sym <= SDLK_9) return extended(static_cast<uint8_t>(120 + (sym - SDLK_1)));
        if (sym == SDLK_0) return extended(129);
        if (sym == SDLK_MINUS) return extended(130);
        if (sym == SDLK_EQUALS) return extended(131);
        return {};
    }
    if (ctrl && !alt) {
        if (sym >= SDLK_a && sym <= SDLK_z) return std::string(1, static_cast<char>(sym - SDLK_a + 1));
        if (sym == SDLK_LEFTBRACKET) return std::string(1, '\x1B');
        if (sym == SDLK_BACKSLASH) return std::string(1, '\x1C');
        if (sym == SDLK_RIGHTBRACKET) return std::string(1, '\x1D');
    }
    return {};
}

#else

bool keyDownSwallowsText(uint16_t) { return false; }
std::string keyDownBytes(int32_t, uint16_t) { return {}; }

#endif

}  // namespace platform
