#include "shell/opening.h"

#include <array>

#include "console/boxes.h"
#include "console/console.h"
#include "console/screen.h"
#include "engine/cards.h"
#include "shell/titles.h"

namespace shell {

// A spread of 49 cards from the freshly built pack, the notice box over its
// lower right part, and "Going to Play!". Building the pack here is what gives
// every later hand its pack.
void OpeningShow() {
    using namespace console;
    engine::NewPack();

    const int keepWidth = textCardWidth, keepHeight = textCardHeight;
    textCardWidth = 8;
    textCardHeight = 6;
    int row = 3, col = 12;
    for (int i = 1; i <= 49; ++i) {
        engine::DealCard(1);
        // Backs on the first two rows and the last, faces between.
        const bool faceUp = i >= 15 && i <= 42;
        drawTextCard(row, col, engine::rankLabel, engine::suitLabel, faceUp);
        col += 8;
        if (i % 7 == 0) {
            row += 2;
            col = 12;
        }
    }
    textCardWidth = keepWidth;
    textCardHeight = keepHeight;

    // The frame takes the attribute the last card left (normal).
    gotoCell(32, 15);
    saveCursorPos();
    drawDoubleFrame(15, 32, 23, 78);
    gotoCell(33, 16);
    saveCursorPos();
    textAttr = colours.reverse;
    const std::array<const char*, 7> lines = {kTitleLine1,  kTitleLine2,  kTitleLine3, kTitleLine4,
                                              kNoticeLine5, kNoticeLine6, kNoticeLine7};
    for (int k = 0; k < 7; ++k) writeAt(33, 16 + k, padTo(lines[static_cast<size_t>(k)], 45));
    textAttr = static_cast<uint8_t>(colours.reverse | 0x80);
    writeAt(33, 20, "    Notice:");
    gotoCell(33, 24);
    textAttr = colours.highlight;

    gotoCell(36, 24);
    saveCursorPos();
    textAttr = colours.tableText;
    delayMs(750);
    restoreCursorPos();
    clearToLineEnd();
    selectBright();
    writeText("Going to Play!");
}

}  // namespace shell
