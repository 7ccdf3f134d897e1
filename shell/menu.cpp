/*
 * Draws the main menu, turns key presses into the letter of the chosen entry, and asks two
 * questions in boxes laid over the menu. The choice and a one-time notice live in the global
 * `menu`, so they outlast a call, while the screen is drawn afresh on each visit. A box saves the
 * cells beneath it when it is built and puts them back when it is destroyed, so its scope decides
 * how long it shows. The questions rely on the menu still being on the screen and leave it as they
 * found it.
 */
#include "shell/menu.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "console/boxes.h"
#include "console/screen.h"
#include "rules/money.h"
#include "shell/titles.h"

namespace shell {

MenuState menu;

namespace {

// A box in the message colours over the middle of the menu; what it covers
// is kept and put back when it closes.
class MenuBox {
public:
    // The width is the longest line, cut at 74, plus a frame and a blank on either side. On an
    // 80-column screen a longest line of 53 gives width 57 and left column 12, so the box ends at
    // column 68.
    explicit MenuBox(const std::vector<std::string>& lines) {
        using namespace console;
        size_t longest = 0;
        for (const auto& l : lines) longest = std::max(longest, l.size());
        width_ = static_cast<int>(std::min<size_t>(longest, 74)) + 4;
        height_ = static_cast<int>(lines.size()) + 2;
        left_ = (kScreenCols - width_) / 2 + 1;
        under_.resize(static_cast<size_t>(width_ * height_));
        fullScreenWindow();
        // The cells must be saved before the frame is drawn over them, and with the same position
        // and size the destructor uses.
        saveRectTo(left_, kTop, width_, height_, under_.data());
        textAttr = colours.message;
        drawDoubleFrame(kTop, left_, kTop + height_ - 1, left_ + width_ - 1);
        for (size_t i = 0; i < lines.size(); ++i)
            writeAt(left_ + 2, kTop + 1 + static_cast<int>(i), lines[i].substr(0, static_cast<size_t>(width_ - 4)));
    }
    ~MenuBox() { console::restoreRectFrom(left_, kTop, width_, height_, under_.data()); }
    // Where a line of the box starts.
    int col() const { return left_ + 2; }
    int row(int line) const { return kTop + line; }

private:
    static constexpr int kTop = 12;
    int left_ = 1, width_ = 0, height_ = 0;
    std::vector<uint16_t> under_;
};

struct MenuItem {
    int column = 0;
    int row = 0;
    std::string text;
};

// In menu order: entry n is at index n - 1. Each text starts with a blank and its hot key stands
// at index 1, where MainMenu picks it up; the six letters differ.
constexpr std::array<const char*, 6> kEntries = {
    " See License / Help for Marsh Gem", " Use the Rules from Last Night's Game",
    " Get on with the Poker Game",       " Adjust the Payoffs and Table Rules",
    " Read Info on Other Games",         " Quit for the Night",
};

// Enter belongs here too: it acts on the current entry and is not looked up among the hot keys.
bool isNavigationKey(uint8_t k) {
    using namespace console;
    return k == keyUp || k == keyDown || k == keyPgUp || k == keyPgDn || k == keyHome || k == keyEnd || k == keyEnter;
}

}  // namespace

char MainMenu() {
    using namespace console;
    std::array<MenuItem, 14> items{};  // up to 13 entries, 1-based
    std::string hotKeys;

    setCursorShape(hiddenCursor);
    selectPlain();
    fullScreenWindow();
    clearWindow();

    textAttr = colourDisplay ? colours.tableText : colours.normal;
    drawDoubleFrame(1, 17, 6, 63);
    textAttr = colourDisplay ? colours.tableText : colours.reverse;
    const std::array<const char*, 4> title = {kTitleLine1, kTitleLine2, kTitleLine3, kTitleLine4};
    for (int i = 0; i < 4; ++i) writeAt(18, i + 2, padTo(title[i], 45));

    for (int i = 1; i <= 6; ++i) items[i].text = kEntries[i - 1];

    // Entry 2 is the longest, 37 characters, and sets the width for all six. An odd width gets one
    // column more: (80 - 37) / 2 + 1 = 22, with the frame at columns 20 and 60. A longer entry
    // elsewhere would need this line changed.
    const int w = static_cast<int>(items[2].text.size());
    const int left = (80 - w) / 2 + (w % 2);
    textAttr = colours.tableText;
    drawDoubleFrame(9, left - 2, 9 + 2 * (6 - 1), left + w + 1);
    selectPlain();

    auto entryAttr = [&](int i) { return i == 6 ? colours.normal : colours.tableText; };
    for (int i = 1; i <= 6; ++i) {
        items[i].text = padTo(items[i].text, static_cast<size_t>(w));
        items[i].column = left;
        // Entries 1 to 5 take every second row from 10 to 18 inside the frame, which closes at row
        // 19; "Quit" stands apart below it, at row 21.
        items[i].row = i <= 5 ? 10 + 2 * (i - 1) : items[5].row + 3;
        hotKeys += items[i].text[1];
        textAttr = (i == menu.choice) ? colours.reverse : entryAttr(i);
        writeAt(items[i].column, items[i].row, items[i].text);
    }
    textAttr = colourDisplay ? colours.tableText : colours.normal;

    // From here on the choice indexes items and hotKeys, so a value outside 1 to 6 falls back to
    // the first entry.
    if (menu.choice < 1 || menu.choice > 6) menu.choice = 1;
    if (!menu.notice.empty() && !hungUp()) {
        std::vector<std::string> lines;
        // Cuts the notice at its newlines. The test is <= so that a notice ending in a newline
        // still yields its last, empty line; "a\nb" gives "a" and "b", then `at` is 4 and the loop
        // ends.
        for (size_t at = 0, end; at <= menu.notice.size(); at = end + 1) {
            end = menu.notice.find('\n', at);
            if (end == std::string::npos) end = menu.notice.size();
            lines.push_back(menu.notice.substr(at, end - at));
        }
        menu.notice.clear();
        // An empty last line makes room in the box for pressAKey, and the cursor is set there. The
        // box closes with this block, before the first menu key is read.
        lines.emplace_back();
        MenuBox box(lines);
        gotoCell(box.col() - 1, box.row(static_cast<int>(lines.size())));
        pressAKey();
    }
    for (;;) {
        // The player has gone: what they were doing is given up, now "Q".
        if (hungUp()) return 'Q';
        const int old = menu.choice;
        uint8_t k = upperKey(readKeyCode());
        const auto hot = hotKeys.find(static_cast<char>(k));
        if (!isNavigationKey(k) && (k < 32 || hot == std::string::npos)) {
            beep();
            continue;
        }
        bool done = false;
        if (!isNavigationKey(k)) {
            // The next entry with this letter after the current one wins.
            int found = 0;
            // Searches below the current entry first, then from the top, current entry included.
            // The test above has shown that the letter exists, so one of the two loops finds it
            // and the choice cannot become 0.
            for (int i = old + 1; i <= 6 && !found; ++i)
                if (hotKeys[i - 1] == static_cast<char>(k)) found = i;
            for (int i = 1; i <= 6 && !found; ++i)
                if (hotKeys[i - 1] == static_cast<char>(k)) found = i;
            menu.choice = static_cast<uint8_t>(found);
            done = true;
        } else if (k == keyUp) {
            menu.choice = menu.choice == 1 ? 6 : menu.choice - 1;
        } else if (k == keyDown) {
            menu.choice = menu.choice == 6 ? 1 : menu.choice + 1;
        } else if (k == keyPgUp || k == keyHome) {
            menu.choice = 1;
        } else if (k == keyPgDn || k == keyEnd) {
            menu.choice = 6;
        } else if (k == keyEnter) {
            done = true;
        }
        // Two rows are rewritten instead of the whole menu. A hot key passes here too, so its
        // entry is highlighted before the loop ends.
        if (menu.choice != old) {
            textAttr = entryAttr(old);
            writeAt(items[old].column, items[old].row, items[old].text);
            textAttr = colours.reverse;
            writeAt(items[menu.choice].column, items[menu.choice].row, items[menu.choice].text);
        }
        if (done) break;
    }
    return hotKeys[menu.choice - 1];
}

// The box does not split `why` at newlines and cuts it at 74 characters, so it has to be one short
// line. Both returns close the box and bring the menu back.
bool askQuitWithoutSaving(const std::string& why) {
    using namespace console;
    beep();
    MenuBox box({why, "Enter = quit without saving    Esc = back to the menu"});
    for (;;) {
        const uint8_t k = readKeyCode();
        if (k == keyEnter) return true;
        if (k == keyEsc) return false;
        beep();
    }
}

// Returns the key itself, upper-cased, so Esc comes back as the code of keyEsc. Any other key
// beeps and the question stays.
char askSaveOverAnotherGame(double theirStake, double ourStake) {
    using namespace console;
    beep();
    MenuBox box({"Another game in this folder saved its stake in GEMDRAW.PKR since this",
                 "one started: $" + rules::FormatMoney(theirStake, 0) + ".",
                 "Save this game's stake of $" + rules::FormatMoney(ourStake, 0) + " over it?", "",
                 "Y = save over it    N = quit without saving    Esc = back to the menu"});
    for (;;) {
        const uint8_t k = upperKey(readKeyCode());
        if (k == 'Y' || k == 'N' || k == keyEsc) return static_cast<char>(k);
        // The player has gone: nothing is written over the other game's stake.
        if (hungUp()) return 'N';
        beep();
    }
}

}  // namespace shell
