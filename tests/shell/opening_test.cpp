/*
 * Runs the opening show and checks what it leaves behind: the characters and attributes on screen,
 * the deck and hand, and the frames recorded while it waits. The first two tests call the show
 * directly on the fixture's screen; the last starts the whole program and looks for the show among
 * its frames. Columns and rows count from 1, on a screen 80 wide.
 */
#include "shell/opening.h"

#include <gtest/gtest.h>

#include <string>

#include "console/boxes.h"
#include "engine/cards.h"
#include "platform/cp437.h"
#include "shell/titles.h"
#include "tests/support/console_fixture.h"
#include "tests/support/harness.h"

using testing_support::ConsoleTest;

namespace {

class OpeningShowTest : public ConsoleTest {
protected:
    // The deck and the console colours are globals, so each test starts by setting them again. The
    // background is set before the window is cleared, because the margins checked later must have
    // the felt colour.
    void SetUp() override {
        ConsoleTest::SetUp();
        engine::resetCards();
        engine::setFixedSeed(true, 11);
        console::setBackground(console::colours.feltColour);
        console::clearWindow();
    }
    // len counts screen cells, not bytes: eight cells of box drawing come back as 24 bytes of
    // UTF-8.
    static std::string u8(int col, int row, int len) { return platform::cp437ToUtf8(textAt(col, row, len)); }
};

// Takes a string, not a char, because "═" is three bytes in UTF-8. An n of 0 or less gives an
// empty string.
std::string repeat(const char* s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

TEST_F(OpeningShowTest, SpreadsTheFirst49CardsOfThePackWithBacksAboveAndBelow) {
    // The show draws cards 8 wide and 6 high; starting from 10 by 4 proves that the caller's sizes
    // survive it.
    console::textCardWidth = 10;
    console::textCardHeight = 4;
    shell::OpeningShow();
    EXPECT_EQ(console::textCardWidth, 10);
    EXPECT_EQ(console::textCardHeight, 4);
    EXPECT_EQ(engine::deck.nextCard, 50);
    // The 49th card ends in place 1 of the hand, differing from the deck's copy only in its held
    // mark.
    engine::Card last = engine::deck.cards[49];
    last.held = 1;
    EXPECT_EQ(engine::hand.place[1], last);
    EXPECT_TRUE(h.tones.empty());

    // Each row of cards shows its top edge and its second row; the next row covers the rest.
    for (int i = 1; i <= 49; ++i) {
        // Seven cards a row, 8 columns and 2 rows apart: card 15 is at column 12, row 7, and card
        // 49 at column 60, row 15.
        const int row = 3 + 2 * ((i - 1) / 7), col = 12 + 8 * ((i - 1) % 7);
        if (row == 15 && col + 7 >= 32) continue;  // under the notice box
        EXPECT_EQ(u8(col, row, 8), "┌──────┐") << i;
        if (i >= 15 && i <= 42) {
            std::string rank, suit;
            engine::labelsOf(engine::deck.cards[static_cast<size_t>(i)], rank, suit);
            const std::string label = platform::cp437ToUtf8(rank + suit);
            // Counted from the CP437 strings, where a byte is a column; the UTF-8 label is longer.
            // A three-byte label leaves three blanks.
            const std::string blanks(static_cast<size_t>(6 - rank.size() - suit.size()), ' ');
            EXPECT_EQ(u8(col, row + 1, 8), "│" + label + blanks + "│") << i;
            EXPECT_EQ(attrAt(col + 1, row + 1), 0x70) << i;
            EXPECT_EQ(attrAt(col, row + 1), 0x07) << i;
        } else {
            EXPECT_EQ(u8(col, row + 1, 8), "│░░░░░░│") << i;
            EXPECT_EQ(attrAt(col + 1, row + 1), 0x07) << i;
        }
    }
    // Only the last row shows whole cards (backs).
    for (int r = 16; r <= 19; ++r) EXPECT_EQ(u8(12, r, 8), "│░░░░░░│");
    EXPECT_EQ(u8(12, 20, 8), "└──────┘");
    // It starts at column 28 and the box at 32, so four columns stay visible.
    EXPECT_EQ(u8(28, 20, 4), "└───");  // the third card of the last row, partly under the box
    EXPECT_EQ(u8(11, 3, 1), " ");
    EXPECT_EQ(attrAt(11, 3) & 0x70, 0x20);
    EXPECT_EQ(attrAt(68, 4) & 0x70, 0x20);
}

TEST_F(OpeningShowTest, NoticeBoxWithTheBlinkingNoticeThenGoingToPlay) {
    // Must be on before the show runs, or there is no frame from its wait to look at below.
    h.recordFrames = true;
    shell::OpeningShow();
    EXPECT_EQ(u8(32, 15, 47), "╔" + repeat("═", 45) + "╗");
    EXPECT_EQ(u8(32, 23, 47), "╚" + repeat("═", 45) + "╝");
    EXPECT_EQ(attrAt(32, 15), 0x07);
    EXPECT_EQ(attrAt(78, 23), 0x07);
    const char* lines[] = {shell::kTitleLine1,  shell::kTitleLine2,  shell::kTitleLine3, shell::kTitleLine4,
                           shell::kNoticeLine5, shell::kNoticeLine6, shell::kNoticeLine7};
    for (int k = 0; k < 7; ++k) {
        const int row = 16 + k;
        EXPECT_EQ(u8(32, row, 1), "║");
        EXPECT_EQ(u8(78, row, 1), "║");
        EXPECT_EQ(u8(33, row, 45), shell::padTo(lines[k], 45)) << row;
        EXPECT_LE(std::string(lines[k]).size(), 45u);
        // 0xF0 is 0x70 with the blink bit. Only the notice's own 11 columns blink, so column 77
        // stays 0x70 on row 20 too.
        EXPECT_EQ(attrAt(33, row), row == 20 ? 0xF0 : 0x70) << row;
        EXPECT_EQ(attrAt(77, row), 0x70) << row;
    }
    EXPECT_EQ(u8(33, 17, 45), "   5 Card Draw  JOKER WILD!    Release 1.0   ");
    EXPECT_EQ(u8(33, 20, 11), "    Notice:");
    for (int c = 33; c < 44; ++c) EXPECT_EQ(attrAt(c, 20), 0xF0) << c;
    EXPECT_EQ(attrAt(44, 20), 0x70);

    EXPECT_EQ(u8(36, 24, 14), "Going to Play!");
    EXPECT_EQ(attrAt(36, 24), 0x0F);
    EXPECT_EQ(u8(50, 24, 31), std::string(31, ' '));
    EXPECT_EQ(attrAt(80, 24), 0x20);
    // "Going to Play!" comes after a wait of 750 ms with the box already up.
    EXPECT_EQ(h.monotonicMs(), 750u);
    ASSERT_FALSE(h.frames.empty());
    const auto& before = h.frames.front();
    EXPECT_EQ(before.atMs, 0u);
    // Cells are stored row by row from 0, hence the -1s. Four blanks precede "Notice:", which puts
    // its N at column 33 + 4 = 37.
    EXPECT_EQ(console::cellChar(before.cells[(20 - 1) * 80 + (37 - 1)]), 'N');
    EXPECT_EQ(console::cellChar(before.cells[(24 - 1) * 80 + (36 - 1)]), ' ');
}

TEST(OpeningShow, RunsAtStartUpInBlackAndWhiteOnABlackScreen) {
    testing_support::TempDir dir;
    for (const bool bw : {false, true}) {
        platform::Headless h;
        h.recordFrames = true;
        h.type("q");
        std::vector<std::string> args = {"--seed=3", "-T"};
        if (bw) args.push_back("-B");
        EXPECT_EQ(testing_support::run(h, args), 0);
        // The frame shown during the show's wait, before the menu.
        const platform::Headless::Frame* show = nullptr;
        // Keeps the first match only. The pointer leads into h.frames, so h must outlive its use.
        for (const auto& f : h.frames)
            if (!show && console::cellChar(f.cells[(20 - 1) * 80 + (37 - 1)]) == 'N') show = &f;
        ASSERT_NE(show, nullptr) << bw;
        auto at = [&](int col, int row) { return show->cells[static_cast<size_t>((row - 1) * 80 + (col - 1))]; };
        EXPECT_EQ(console::cellChar(at(13, 4)), 0xB0) << bw;              // a card back
        EXPECT_EQ(console::cellAttr(at(13, 4)), bw ? 0x0F : 0x07) << bw;  // in "normal"
        EXPECT_EQ(console::cellAttr(at(1, 1)) & 0x70, bw ? 0x00 : 0x20) << bw;
        EXPECT_EQ(console::cellAttr(at(33, 16)), 0x70) << bw;
        EXPECT_EQ(console::cellAttr(at(33, 20)), 0xF0) << bw;
    }
}
