/*
 * Turns a browser key press into PC keyboard bytes by trying cases in turn: F1 to F9, the table of
 * named keys, chords with Alt or Ctrl, then a single typed character. The first case that fits
 * decides, so a named key held with Ctrl or Alt goes to pcKeyBytes and not to the chords.
 */
#include "platform/browser_keys.h"

#include <array>
#include <utility>

#include "platform/window_keys.h"

namespace platform {

namespace {

// F10 to F12 stand here because the test for function keys takes two-character names only.
constexpr std::array<std::pair<std::string_view, PcKey>, 19> kNamedKeys{{
    {"Home", PcKey::Home},
    {"ArrowUp", PcKey::Up},
    {"PageUp", PcKey::PgUp},
    {"ArrowLeft", PcKey::Left},
    {"ArrowRight", PcKey::Right},
    {"End", PcKey::End},
    {"ArrowDown", PcKey::Down},
    {"PageDown", PcKey::PgDn},
    {"Insert", PcKey::Ins},
    {"Delete", PcKey::Del},
    {"Clear", PcKey::KeypadCentre},  // keypad 5 without Num Lock
    {"Enter", PcKey::Enter},
    {"Escape", PcKey::Esc},
    {"Backspace", PcKey::Backspace},
    {"Tab", PcKey::Tab},
    {"F10", PcKey::F10},
    {"F11", PcKey::F11},
    {"F12", PcKey::F12},
    {"Esc", PcKey::Esc},
}};

// The US layout's character at a key's place, for chords.
char chordKeyAt(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<char>(code[3] - 'A' + 'a');
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') return code[5];
    constexpr std::array<std::pair<std::string_view, char>, 5> kPunctuation{
        {{"Minus", '-'}, {"Equal", '='}, {"BracketLeft", '['}, {"Backslash", '\\'}, {"BracketRight", ']'}}};
    for (const auto& [name, c] : kPunctuation)
        if (code == name) return c;
    return 0;
}

bool oneCharacter(std::string_view key) {
    if (key.empty()) return false;
    const auto b = static_cast<unsigned char>(key[0]);
    // The first byte of a UTF-8 character tells its length: 0xC3 shifted right by 5 is 6, so two
    // bytes. "Shift" gives 1 against a size of 5 and is refused; a byte that cannot begin a
    // character gives 0, which matches no size.
    const size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    return len == key.size();
}

}  // namespace

std::string browserKeyBytes(std::string_view key, std::string_view code, KeyMods mods) {
    // The cast relies on PcKey starting with F1 to F9 in order from 0: "F3" becomes 2.
    if (key.size() == 2 && key[0] == 'F' && key[1] >= '1' && key[1] <= '9')
        return pcKeyBytes(static_cast<PcKey>(key[1] - '1'), mods);
    for (const auto& [name, pc] : kNamedKeys)
        if (key == name) return pcKeyBytes(pc, mods);
    // A chord at a place chordKeyAt does not know gives nothing; it does not fall through to the
    // typed character.
    if (mods.alt || mods.ctrl) {
        const char at = chordKeyAt(code);
        return at ? chordBytes(at, mods) : std::string();
    }
    // A character typed (names of other keys, "Shift", "Dead", are longer).
    return oneCharacter(key) ? textInputBytes(key) : std::string();
}

}  // namespace platform
