/*
 * Turns SDL key presses and typed UTF-8 into PC keyboard bytes along two paths, so that one key is
 * not reported twice. keyDownBytes answers for function, navigation and editing keys and for
 * chords, textInputBytes for typed characters, and keyDownSwallowsText tells the caller when the
 * text after a press belongs to a chord. No state is kept between calls. Without SDL the key press
 * half gives nothing, while the text half still converts.
 */
#include "platform/window_keys.h"

#include "platform/cp437.h"
#include "platform/pc_keys.h"

#ifdef GEM_HAVE_SDL2
#include <SDL.h>
#endif

namespace platform {

std::string textInputBytes(std::string_view s) {
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte such as 0xA9 fits no case and gives 0.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {  // not UTF-8: skip the byte
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: 0xC3 & 0x1F is 3, and a following 0xA9
        // makes it 0xE9.
        char32_t cp = len == 1 ? b : b & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // A broken sequence costs one byte only, so a good character inside it survives: 0xC3 0x41
        // still gives "A".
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

struct NavKey {
    SDL_Keycode key, keypad;
    PcKey pc;
};
constexpr NavKey kNav[] = {
    {SDLK_HOME, SDLK_KP_7, PcKey::Home},   {SDLK_UP, SDLK_KP_8, PcKey::Up},
    {SDLK_PAGEUP, SDLK_KP_9, PcKey::PgUp}, {SDLK_LEFT, SDLK_KP_4, PcKey::Left},
    {SDLK_RIGHT, SDLK_KP_6, PcKey::Right}, {SDLK_END, SDLK_KP_1, PcKey::End},
    {SDLK_DOWN, SDLK_KP_2, PcKey::Down},   {SDLK_PAGEDOWN, SDLK_KP_3, PcKey::PgDn},
    {SDLK_INSERT, SDLK_KP_0, PcKey::Ins},  {SDLK_DELETE, SDLK_KP_PERIOD, PcKey::Del},
};

}  // namespace

bool keyDownSwallowsText(uint16_t mods) { return hasAlt(mods) || hasCtrl(mods); }

std::string keyDownBytes(int32_t sym, uint16_t mods) {
    const KeyMods m{hasShift(mods), hasCtrl(mods), hasAlt(mods)};
    const bool numLock = (mods & KMOD_NUM) != 0;

    // Relies on PcKey starting with F1 to F10 in order from 0: SDLK_F3 gives 2.
    if (sym >= SDLK_F1 && sym <= SDLK_F10) return pcKeyBytes(static_cast<PcKey>(sym - SDLK_F1), m);
    if (sym == SDLK_F11) return pcKeyBytes(PcKey::F11, m);
    if (sym == SDLK_F12) return pcKeyBytes(PcKey::F12, m);
    for (const NavKey& n : kNav) {
        // With Num Lock on the keypad types digits, which come as text.
        if (sym == n.key || (sym == n.keypad && !numLock)) return pcKeyBytes(n.pc, m);
    }
    if (sym == SDLK_KP_5 && !numLock) return pcKeyBytes(PcKey::KeypadCentre, m);

    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return pcKeyBytes(PcKey::Enter, m);
        case SDLK_ESCAPE: return pcKeyBytes(PcKey::Esc, m);
        case SDLK_BACKSPACE: return pcKeyBytes(PcKey::Backspace, m);
        case SDLK_TAB: return pcKeyBytes(PcKey::Tab, m);
        default: break;
    }
    // SDL's keycodes of these keys are their ASCII characters.
    if (sym > 0 && sym < 0x7F) return chordBytes(static_cast<char>(sym), m);
    return {};
}

#else

bool keyDownSwallowsText(uint16_t) { return false; }
std::string keyDownBytes(int32_t, uint16_t) { return {}; }

#endif

}  // namespace platform
