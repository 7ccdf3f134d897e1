/*
 * Runs a table of browser key events, each a key name, a physical key code and modifiers, through
 * platform::browserKeyBytes and compares the result with the bytes a PC keyboard would give.
 * Function and cursor keys are expected as two bytes, a zero and a scan code; characters as one
 * byte; events that deliver nothing as an empty string. A row that fails prints its key and code,
 * and the rows after it still run.
 */
#include "platform/browser_keys.h"

#include <gtest/gtest.h>

namespace {

// The braces pick the string's character-list constructor, so the leading zero byte is kept; a
// literal beginning with "\0" would convert to an empty string.
std::string ext(uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }

struct Case {
    const char* key;
    const char* code;
    platform::KeyMods mods;
    std::string bytes;
};

constexpr platform::KeyMods kNone{}, kShift{true, false, false}, kCtrl{false, true, false}, kAlt{false, false, true};

}  // namespace

TEST(BrowserKeys, KeyPressesGiveThePcKeyboardBytes) {
    // A letter with Ctrl gives its place in the alphabet: y is the 25th, so 0x19, and Z the 26th,
    // so 0x1A, with Shift held as well changing nothing.
    const Case cases[] = {
        {"F1", "F1", kNone, ext(59)},
        {"F3", "F3", kNone, ext(61)},
        {"F5", "F5", kNone, ext(63)},
        {"F10", "F10", kNone, ext(68)},
        {"F1", "F1", kShift, ext(84)},
        {"F2", "F2", kCtrl, ext(95)},
        {"F3", "F3", kAlt, ext(106)},
        {"F12", "F12", kNone, ext(134)},
        {"ArrowUp", "ArrowUp", kNone, ext(72)},
        {"ArrowLeft", "ArrowLeft", kCtrl, ext(115)},
        {"PageDown", "PageDown", kNone, ext(81)},
        {"Home", "Numpad7", kNone, ext(71)},  // the keypad without Num Lock
        {"7", "Numpad7", kNone, "7"},         // and with it
        {"Clear", "Numpad5", kNone, ext(76)},
        {"Delete", "NumpadDecimal", kNone, ext(83)},
        {"Insert", "Insert", kNone, ext(82)},
        {"Enter", "Enter", kNone, "\r"},
        {"Enter", "NumpadEnter", kCtrl, "\n"},
        {"Escape", "Escape", kNone, "\x1B"},
        {"Backspace", "Backspace", kNone, "\b"},
        {"Tab", "Tab", kNone, "\t"},
        {"Tab", "Tab", kShift, ext(15)},
        {"y", "KeyY", kCtrl, "\x19"},
        {"Z", "KeyZ", {true, true, false}, "\x1A"},
        {"q", "KeyQ", kAlt, ext(16)},
        {"q", "KeyA", kAlt, ext(30)},  // a French layout: the chord goes by the key's place
        {"1", "Digit1", kAlt, ext(120)},
        {"c", "KeyC", kCtrl, "\x03"},
        {"q", "KeyQ", kNone, "q"},
        {"Q", "KeyQ", kShift, "Q"},
        {" ", "Space", kNone, " "},
        {"+", "NumpadAdd", kNone, "+"},
        {"\xC3\xA9", "Digit2", kNone, "\x82"},  // é
        {"\xE2\x82\xAC", "KeyE", kNone, ""},    // € has no glyph
        {"Shift", "ShiftLeft", kShift, ""},
        {"Dead", "BracketLeft", kNone, ""},
        {"Unidentified", "", kNone, ""},
        {"AudioVolumeUp", "AudioVolumeUp", kNone, ""},
        {";", "Semicolon", kCtrl, ""},  // no code on the PC keyboard
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::browserKeyBytes(c.key, c.code, c.mods), c.bytes) << c.key << " " << c.code;
}
