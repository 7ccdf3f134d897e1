/*
 * Checks the console layer's basic services against a scripted headless platform: reading keys,
 * writing and trimming text, sound, colours, windows, saved rectangles, frames and cards. Most
 * tests queue input or set up the screen, call a routine and then read cells, colours or recorded
 * tones back. Colour, window, sound and cell memory are state shared by the whole console, so the
 * order of calls within a test matters. The save and restore tests run once for each of the two
 * copy methods.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "tests/support/console_fixture.h"

using testing_support::ConsoleTest;

namespace {

// Two bytes stand for an extended key, a zero and its scan code; one byte is an ordinary
// character.
struct KeyCase {
    const char* name;
    std::string bytes;
    uint8_t code;
};

// The string is built from a list of characters, since a literal starting with a zero would be
// taken as empty.
std::string ext(uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }

}  // namespace

TEST_F(ConsoleTest, ReadKeyCodeMapsExtendedKeysAndSharesCodesWithControlKeys) {
    // The PC keyboard's scan codes as numbers: the names tests use elsewhere
    // (console::scan) stand for these.
    const std::vector<KeyCase> cases = {{
        {"F1", ext(59), 201},     {"F10", ext(68), 210},  {"Home", ext(71), 23},  {"Up", ext(72), 5},
        {"PgUp", ext(73), 18},    {"Left", ext(75), 19},  {"Right", ext(77), 4},  {"End", ext(79), 26},
        {"Down", ext(80), 24},    {"PgDn", ext(81), 3},   {"Ins", ext(82), 22},   {"Del", ext(83), 127},
        {"Shift+F1", ext(84), 0}, {"Alt+X", ext(45), 0},  {"Ctrl+U", "\x15", 27}, {"Ctrl+E", "\x05", 5},
        {"Ctrl+C", "\x03", 3},    {"Enter", "\r", 13},    {"letter", "a", 'a'},   {"Esc", "\x1b", 27},
        {"Ctrl+X", "\x18", 24},   {"Ctrl+S", "\x13", 19}, {"Ctrl+D", "\x04", 4},  {"Ctrl+R", "\x12", 18},
        {"Ctrl+W", "\x17", 23},   {"Ctrl+Z", "\x1a", 26}, {"Ctrl+V", "\x16", 22}, {"Backspace", "\b", 8},
    }};
    for (const auto& c : cases) {
        if (c.bytes.size() == 2) h.key(static_cast<uint8_t>(c.bytes[1]));
        else h.type(c.bytes);
    }
    // All keys were queued beforehand, so a key that took too many or too few bytes would also
    // upset the cases after it.
    for (const auto& c : cases) EXPECT_EQ(console::readKeyCode(), c.code) << c.name;
}

TEST_F(ConsoleTest, AZeroWithNothingAfterItStaysZeroAndTheNextKeyWaits) {
    // The x is typed by a call of its own, so it must arrive as a separate key and not be taken
    // for the scan code after the zero.
    h.type(std::string(1, '\0')).type("x");
    EXPECT_EQ(console::readKeyCode(), 0);
    EXPECT_EQ(console::readKeyCode(), 'x');
}

TEST_F(ConsoleTest, WriteCentredPlacesTextByItsLength) {
    struct Case {
        size_t len;
        int col;
    };
    // The column is (80 - length) / 2 + 1, rounded down: 78 characters start at 2 and 10 at 36.
    // The 95 characters would give a column left of the screen and start at 1 instead.
    for (Case c : {Case{80, 1}, Case{79, 1}, Case{78, 2}, Case{10, 36}, Case{95, 1}}) {
        console::clearWindow();
        console::writeCentred(std::string(c.len, 'x'), 3);
        EXPECT_EQ(chAt(c.col, 3), 'x') << c.len;
        // A text at column 1 has no cell to its left to look at.
        if (c.col > 1) {
            EXPECT_EQ(chAt(c.col - 1, 3), ' ') << c.len;
        }
        // A text of 80 or more fills the row and is cut there.
        EXPECT_EQ(chAt(1, 4), ' ') << c.len;
    }
}

TEST_F(ConsoleTest, TrimAndUpperCase) {
    std::string s = "   ";
    console::trimRight(s);
    EXPECT_EQ(s, "");
    s = "  a b  ";
    console::trimBoth(s);
    EXPECT_EQ(s, "a b");
    // The brace comes right after z in ASCII and the last byte lies above it; neither may be
    // changed.
    s = "abz{\x81";
    console::upperCase(s);
    EXPECT_EQ(s, "ABZ{\x81");
}

TEST_F(ConsoleTest, BeepSoundsOnlyWithSound) {
    console::beep();
    ASSERT_EQ(h.tones.size(), 1u);
    EXPECT_EQ(h.tones[0].hz, 440);
    EXPECT_EQ(h.tones[0].endMs - h.tones[0].startMs, 125u);
    console::soundOn = false;
    // With sound off the call must not wait either, so the clock has to stand still as well.
    const uint64_t before = h.monotonicMs();
    console::beep();
    EXPECT_EQ(h.tones.size(), 1u);
    EXPECT_EQ(h.monotonicMs(), before);
}

TEST_F(ConsoleTest, ForegroundAndBackgroundKeepTheOtherBits) {
    console::textAttr = 0x8F;
    // 10 is cut to 2, which goes into bits 4 to 6. The blink bit 0x80 and the foreground 0x0F
    // stay, giving 0xAF.
    console::setBackground(10);  // only bits 0-2 count
    EXPECT_EQ(console::textAttr, 0xAF);
    // 20 is colour 4 with blink, and background 2 stays: 0xA4. The next call, with 1, clears the
    // blink bit again and gives 0x21.
    console::setForeground(16 + 4);  // above 15: blink
    EXPECT_EQ(console::textAttr, 0xA4);
    console::setForeground(1);
    EXPECT_EQ(console::textAttr, 0x21);
}

TEST_F(ConsoleTest, OutputWrapsAndScrollsInsideTheWindow) {
    // Columns 11 to 20 and rows 3 to 5 make a window of three rows with ten cells each.
    console::setWindow(11, 3, 20, 5);
    console::textAttr = 0x1E;
    console::clearWindow();
    console::writeText("0123456789ABCDEFGHIJ");  // two full rows
    EXPECT_EQ(textAt(11, 3, 10), "0123456789");
    EXPECT_EQ(textAt(11, 4, 10), "ABCDEFGHIJ");
    // Writing the last cell scrolls at once, without waiting for another character: the digits are
    // gone and the new bottom row is blank in the current colour.
    console::writeText("abcdefghij");  // fills the last row, then scrolls
    EXPECT_EQ(textAt(11, 3, 10), "ABCDEFGHIJ");
    EXPECT_EQ(textAt(11, 4, 10), "abcdefghij");
    EXPECT_EQ(textAt(11, 5, 10), std::string(10, ' '));
    EXPECT_EQ(attrAt(11, 5), 0x1E);
    EXPECT_EQ(chAt(10, 3), ' ');  // nothing outside the window moved
    console::gotoCell(1, 1);
    // Inserting at the top pushes the rows down by one, and deleting the same line brings them
    // back.
    console::insertLine();
    EXPECT_EQ(textAt(11, 4, 10), "ABCDEFGHIJ");
    console::deleteLine();
    EXPECT_EQ(textAt(11, 3, 10), "ABCDEFGHIJ");
}

// The parameter picks the copy method, so both have to pass the same checks.
class SaveRestore : public ConsoleTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SaveRestore, RectanglesComeBackExactly) {
    console::chooseCopyMethod(GetParam());
    // A fixed seed gives the same cells in every run. They are random in all 16 bits, so
    // characters and colours are both put to the test.
    std::mt19937 rng(5);
    for (auto& cell : console::videoMemory) cell = static_cast<uint16_t>(rng());
    const auto original = console::videoMemory;
    console::fullScreenWindow();
    // Two rectangles, one of them ending in the bottom-right cell.
    console::saveRect(70, 20, 11, 6);
    console::saveRect(1, 1, 5, 3);
    for (auto& cell : console::videoMemory) cell = 0x0720;
    console::restoreRect(1, 1, 5, 3);
    console::restoreRect(70, 20, 11, 6);
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            // Cells outside both rectangles must keep the blank written after saving, which shows
            // that restoring does not reach too far.
            const bool inside = (col >= 70 && row >= 20) || (col <= 5 && row <= 3);
            EXPECT_EQ(console::cellAt(col, row), inside ? original[(row - 1) * 80 + col - 1] : 0x0720)
                << col << "," << row;
        }

    std::vector<uint16_t> buffer(11 * 6);
    console::videoMemory = original;
    console::saveRectTo(70, 20, 11, 6, buffer.data());
    // Cells are numbered from 0 row by row, so column 70 of row 20 is 19 * 80 + 69.
    EXPECT_EQ(buffer[0], original[19 * 80 + 69]);
    EXPECT_EQ(buffer[11], original[20 * 80 + 69]);  // row after row, w cells each
    for (auto& cell : console::videoMemory) cell = 0;
    console::restoreRectFrom(70, 20, 11, 6, buffer.data());
    // Cell 1999 is the bottom-right corner, the last one the copy may touch.
    EXPECT_EQ(console::cellAt(80, 25), original[1999]);
    EXPECT_EQ(console::cellAt(79, 25), original[1998]);
}

TEST_P(SaveRestore, AnOverlappingSecondSaveSpoilsTheFirst) {
    console::chooseCopyMethod(GetParam());
    for (int i = 0; i < console::kScreenCells; ++i) console::videoMemory[i] = console::makeCell('a', 7);
    console::saveRect(1, 1, 10, 1);
    console::videoMemory[4] = console::makeCell('b', 7);
    // The copy is kept by screen position, so this save replaces column 5 of the first one.
    // Restoring the first rectangle then brings back a in column 4 but b in column 5.
    console::saveRect(5, 1, 2, 1);
    for (auto& cell : console::videoMemory) cell = 0;
    console::restoreRect(1, 1, 10, 1);
    EXPECT_EQ(chAt(4, 1), 'a');
    EXPECT_EQ(chAt(5, 1), 'b');
}

INSTANTIATE_TEST_SUITE_P(BothMethods, SaveRestore, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Direct" : "CellByCell"; });

TEST_F(ConsoleTest, CopiesWaitForTheRetraceOnACga) {
    // The copy must come to an end with the wait switched on, and still store the cell.
    console::waitForRetrace = true;
    console::videoMemory[0] = 0x1234;
    console::saveRect(1, 1, 1, 1);
    EXPECT_EQ(console::screenShadow[0], 0x1234);
}

TEST_F(ConsoleTest, DoubleFrameHasBlankCodeZeroInterior) {
    console::textAttr = 0x70;
    // The arguments are top, left, bottom and right, while chAt takes the column first.
    console::drawDoubleFrame(5, 21, 8, 57);
    EXPECT_EQ(chAt(21, 5), 0xC9);
    EXPECT_EQ(chAt(57, 5), 0xBB);
    EXPECT_EQ(chAt(22, 5), 0xCD);
    EXPECT_EQ(chAt(21, 6), 0xBA);
    EXPECT_EQ(chAt(57, 7), 0xBA);
    // The inside is filled with code 0 and not with blanks, which look the same but compare
    // differently.
    for (int c = 22; c <= 56; ++c) EXPECT_EQ(chAt(c, 6), 0) << c;
    EXPECT_EQ(chAt(21, 8), 0xC8);
    EXPECT_EQ(chAt(57, 8), 0xBC);
    EXPECT_EQ(chAt(58, 6), ' ');
    EXPECT_EQ(attrAt(40, 7), 0x70);
}

TEST_F(ConsoleTest, TextCards) {
    using console::colours;
    struct Case {
        const char* rank;
        char suit;
        bool faceUp;
        std::string row2;
        std::vector<uint8_t> attrs;  // of the second row, columns 1..8
    };
    const uint8_t n = colours.normal, r = colours.reverse, red = colours.redCard;
    // The suit character alone is red on the heart card; its rank keeps the reverse colour. A card
    // lying face down shows neither rank nor suit. The literals are split after the bar because a
    // hex escape would swallow the digits or the A that follow it.
    const std::vector<Case> cases = {
        {"10",
         3,
         true,
         "\xB3"
         "10\x03   \xB3",
         {n, r, r, red, r, r, r, n}},
        {"A",
         6,
         true,
         "\xB3"
         "A\x06    \xB3",
         {n, r, r, r, r, r, r, n}},
        {"JK", 'R', true, "\xB3JKR   \xB3", {n, r, r, r, r, r, r, n}},
        {"K", 4, false, "\xB3\xB0\xB0\xB0\xB0\xB0\xB0\xB3", {n, n, n, n, n, n, n, n}},
    };
    for (const auto& c : cases) {
        // The card is placed by row and then column, and is 8 cells wide and 6 rows high.
        console::drawTextCard(11, 10, c.rank, std::string(1, c.suit), c.faceUp);
        EXPECT_EQ(textAt(10, 11, 8), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xBF") << c.rank;
        EXPECT_EQ(textAt(10, 12, 8), c.row2) << c.rank;
        for (int i = 0; i < 8; ++i) EXPECT_EQ(attrAt(10 + i, 12), c.attrs[i]) << c.rank << " col " << i;
        const std::string inner = c.faceUp ? "\xB3      \xB3" : "\xB3\xB0\xB0\xB0\xB0\xB0\xB0\xB3";
        for (int row = 13; row <= 15; ++row) EXPECT_EQ(textAt(10, row, 8), inner) << c.rank;
        EXPECT_EQ(textAt(10, 16, 8), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xD9") << c.rank;
        EXPECT_EQ(attrAt(10, 16), n);
    }
    EXPECT_EQ(console::getCursorShape(), console::hiddenCursor);
}

// Keys that arrive while the program is busy fill a buffer of 15 keys, as the
// PC's did; the rest are dropped with a beep instead of acting unseen later.
TEST_F(ConsoleTest, TheKeyBufferHoldsFifteenKeysAndBeepsOnTheRest) {
    // Twenty keys in 30 bytes. The limit counts keys and not bytes, so ten Ups and the first five
    // letters are kept.
    std::string burst;
    for (int i = 0; i < 10; ++i) burst += ext(console::scan::Up);  // two bytes, one key
    burst += std::string(10, 'a');
    // The keys arrive during the delay, while nothing reads them, and so pile up in the buffer.
    h.typeAfter(0, burst);
    console::delayMs(500);
    std::vector<uint8_t> got;
    while (console::keyWaiting()) got.push_back(console::readKeyCode());
    std::vector<uint8_t> want(15, 'a');
    std::fill_n(want.begin(), 10, console::keyUp);
    EXPECT_EQ(got, want);
    // Five keys were dropped, yet a single tone is recorded for the burst.
    ASSERT_EQ(h.tones.size(), 1u);
    EXPECT_EQ(h.tones[0].hz, 440);

    // With room again, keys are taken; under -N a full buffer drops them silently.
    console::soundOn = false;
    // One key more than the buffer holds: fifteen are read back, and the count of tones stays at
    // one.
    h.typeAfter(0, std::string(16, 'b'));
    console::delayMs(500);
    size_t taken = 0;
    while (console::keyWaiting()) taken += console::readKeyCode() == 'b';
    EXPECT_EQ(taken, 15u);
    EXPECT_EQ(h.tones.size(), 1u);
    // The switch is a global that outlives the test, so it is turned on again.
    console::soundOn = true;
}
