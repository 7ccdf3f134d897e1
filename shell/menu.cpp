#include "shell/menu.h"

#include <array>
#include <string>

#include "console/boxes.h"
#include "console/screen.h"
#include "shell/titles.h"

namespace shell {

uint8_t menuChoice = 3;

namespace {

struct MenuItem {
    int column = 0;
    int row = 0;
    std::string text;
};

constexpr std::array<const char*, 6> kEntries = {
    " See License / Help for Marsh Gem",     " Use the Rules from Last Night's Game",
    " Get on with the Poker Game",           " Adjust the Payoffs and Table Rules",
    " Read Info on Other Games",             " Quit for the Night",
};

bool isNavigationKey(uint8_t k) {
    using namespace console;
    return k == keyUp || k == keyDown || k == keyPgUp || k == keyPgDn || k == keyHome || k == keyEnd ||
           k == keyEnter;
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

    const int w = static_cast<int>(items[2].text.size());
    const int left = (80 - w) / 2 + (w % 2);
    textAttr = colours.tableText;
    drawDoubleFrame(9, left - 2, 9 + 2 * (6 - 1), left + w + 1);
    selectPlain();

    auto entryAttr = [&](int i) { return i == 6 ? colours.normal : colours.tableText; };
    for (int i = 1; i <= 6; ++i) {
        items[i].text = padTo(items[i].text, static_cast<size_t>(w));
        items[i].column = left;
        items[i].row = i <= 5 ? 10 + 2 * (i - 1) : items[5].row + 3;
        hotKeys += items[i].text[1];
        textAttr = (i == menuChoice) ? colours.reverse : entryAttr(i);
        writeAt(items[i].column, items[i].row, items[i].text);
    }
    textAttr = colourDisplay ? colours.tableText : colours.normal;

    if (menuChoice < 1 || menuChoice > 6) menuChoice = 1;
    for (;;) {
        const int old = menuChoice;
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
            for (int i = old + 1; i <= 6 && !found; ++i)
                if (hotKeys[i - 1] == static_cast<char>(k)) found = i;
            for (int i = 1; i <= 6 && !found; ++i)
                if (hotKeys[i - 1] == static_cast<char>(k)) found = i;
            menuChoice = static_cast<uint8_t>(found);
            done = true;
        } else if (k == keyUp) {
            menuChoice = menuChoice == 1 ? 6 : menuChoice - 1;
        } else if (k == keyDown) {
            menuChoice = menuChoice == 6 ? 1 : menuChoice + 1;
        } else if (k == keyPgUp || k == keyHome) {
            menuChoice = 1;
        } else if (k == keyPgDn || k == keyEnd) {
            menuChoice = 6;
        } else if (k == keyEnter) {
            done = true;
        }
        if (menuChoice != old) {
            textAttr = entryAttr(old);
            writeAt(items[old].column, items[old].row, items[old].text);
            textAttr = colours.reverse;
            writeAt(items[menuChoice].column, items[menuChoice].row, items[menuChoice].text);
        }
        if (done) break;
    }
    return hotKeys[menuChoice - 1];
}

}  // namespace shell
