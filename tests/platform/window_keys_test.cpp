/*
 * Checks how a window's keyboard input becomes the bytes of a PC keyboard. Typed text goes through
 * textInputBytes, from UTF-8 to code page 437, while keyDownBytes handles function, cursor,
 * control and Alt keys. A press that also comes as text must count once, so keyDownBytes gives
 * nothing for a plain letter and keyDownSwallowsText tells when the text is to be dropped. The key
 * press tests need SDL2.
 */
#include "platform/window_keys.h"

#include <gtest/gtest.h>

#include "console/screen.h"
#include "tests/support/scan_codes.h"

#ifdef GEM_HAVE_SDL2
#include <SDL.h>
#endif

using platform::textInputBytes;
namespace scan = testing_support::scan;

namespace {
// An extended key is a 0 byte and then the scan code. The braces make a string of exactly two
// characters; built from a C string it would end at the 0.
std::string ext(uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }
}  // namespace

TEST(WindowKeys, TypedTextArrivesInCodePage437) {
    EXPECT_EQ(textInputBytes("q"), "q");
    EXPECT_EQ(textInputBytes("A1 +"), "A1 +");
    EXPECT_EQ(textInputBytes("\xC3\xA9"), "\x82");      // é
    EXPECT_EQ(textInputBytes("\xC2\xA3"), "\x9C");      // £
    EXPECT_EQ(textInputBytes("\xE2\x99\xA5"), "\x03");  // ♥
    EXPECT_EQ(textInputBytes("\xE2\x82\xAC"), "");      // € has no glyph: dropped, not '?'
    // The literal is split because \xFF followed directly by b would be read as one longer hex
    // number.
    EXPECT_EQ(textInputBytes("a\xFF"
                             "b"),
              "ab");                            // stray bytes are skipped
    EXPECT_EQ(textInputBytes("\xC3"), "");      // cut sequence
    EXPECT_EQ(textInputBytes("\x1B\x7F"), "");  // control codes come as key presses
}

#ifdef GEM_HAVE_SDL2

// Ctrl with a letter gives its place in the alphabet: U is the 21st, so 0x15, and Caps Lock or
// Shift changes nothing. An empty string means that the press itself adds no bytes.
TEST(WindowKeys, KeyPressesGiveThePcKeyboardBytes) {
    struct Case {
        SDL_Keycode sym;
        uint16_t mod;
        std::string bytes;
    } cases[] = {
        {SDLK_F1, 0, ext(scan::F1)},
        {SDLK_F10, 0, ext(scan::F10)},
        {SDLK_F1, KMOD_LSHIFT, ext(scan::shiftF(1))},  // Shift+F1: outside the program's table
        {SDLK_F2, KMOD_LCTRL, ext(scan::ctrlF(2))},
        {SDLK_F3, KMOD_LALT, ext(scan::altF(3))},
        {SDLK_F12, 0, ext(scan::F12)},
        {SDLK_UP, 0, ext(scan::Up)},
        {SDLK_DOWN, 0, ext(scan::Down)},
        {SDLK_LEFT, 0, ext(scan::Left)},
        {SDLK_RIGHT, 0, ext(scan::Right)},
        {SDLK_HOME, 0, ext(scan::Home)},
        {SDLK_END, 0, ext(scan::End)},
        {SDLK_PAGEUP, 0, ext(scan::PgUp)},
        {SDLK_PAGEDOWN, 0, ext(scan::PgDn)},
        {SDLK_INSERT, 0, ext(scan::Ins)},
        {SDLK_DELETE, 0, ext(scan::Del)},
        {SDLK_LEFT, KMOD_RCTRL, ext(scan::CtrlLeft)},
        {SDLK_KP_8, 0, ext(scan::Up)},  // keypad without Num Lock
        {SDLK_KP_PERIOD, 0, ext(scan::Del)},
        {SDLK_KP_8, KMOD_NUM, ""},  // with Num Lock: the digit comes as text
        {SDLK_RETURN, 0, "\r"},
        {SDLK_KP_ENTER, KMOD_NUM, "\r"},
        {SDLK_ESCAPE, 0, "\x1B"},
        {SDLK_BACKSPACE, 0, "\b"},
        {SDLK_TAB, 0, "\t"},
        {SDLK_TAB, KMOD_LSHIFT, ext(scan::ShiftTab)},
        {SDLK_a, KMOD_LCTRL, "\x01"},
        {SDLK_u, KMOD_RCTRL, "\x15"},
        {SDLK_y, KMOD_LCTRL | KMOD_CAPS, "\x19"},
        {SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, "\x1A"},
        {SDLK_q, KMOD_LALT, ext(scan::AltQ)},
        {SDLK_m, KMOD_LALT, ext(scan::AltM)},
        {SDLK_1, KMOD_LALT, ext(scan::Alt1)},
        {SDLK_q, 0, ""},  // letters come as text
        {SDLK_q, KMOD_LSHIFT, ""},
        {SDLK_SPACE, 0, ""},
        {SDLK_LSHIFT, KMOD_LSHIFT, ""},
        {SDLK_PRINTSCREEN, 0, ""},
    };
    for (const auto& c : cases) {
        // Compared as std::string, so the leading 0 of an extended key counts too.
        EXPECT_EQ(platform::keyDownBytes(c.sym, c.mod), c.bytes) << SDL_GetKeyName(c.sym) << " mod " << c.mod;
    }
}

TEST(WindowKeys, ChordsSwallowTheirTextButAltGrDoesNot) {
    EXPECT_TRUE(platform::keyDownSwallowsText(KMOD_LALT));
    EXPECT_TRUE(platform::keyDownSwallowsText(KMOD_LCTRL));
    EXPECT_FALSE(platform::keyDownSwallowsText(KMOD_RALT));  // AltGr types characters
    // Shift and the locks only choose which character is typed, so its text must get through.
    EXPECT_FALSE(platform::keyDownSwallowsText(KMOD_LSHIFT | KMOD_NUM | KMOD_CAPS));
}

TEST(WindowKeys, ExtendedKeysReachTheProgramAsItsKeyCodes) {
    // The bytes the window makes read back as the codes the screens compare.
    EXPECT_EQ(console::keyCodeForScan(static_cast<uint8_t>(platform::keyDownBytes(SDLK_F1, 0)[1])), console::keyF1);
    EXPECT_EQ(console::keyCodeForScan(static_cast<uint8_t>(platform::keyDownBytes(SDLK_PAGEDOWN, 0)[1])),
              console::keyPgDn);
    // Index 1 skips the leading 0. Alt+Q has a scan code but no key code of its own, which reads
    // back as 0.
    EXPECT_EQ(console::keyCodeForScan(static_cast<uint8_t>(platform::keyDownBytes(SDLK_q, KMOD_LALT)[1])), 0);
}

#endif
