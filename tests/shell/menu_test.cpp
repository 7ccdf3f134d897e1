/*
 * Drives the main menu through a headless screen and keyboard. Each test first queues its keys
 * with type or key and its checks with then; they are played in order inside run, so a check sees
 * the screen as the keys before it left it. The closing q ends the run. The checks read characters
 * and colour attributes by column, then row.
 */
#include "shell/menu.h"

#include <gtest/gtest.h>

#include "console/screen.h"
#include "tests/support/harness.h"

using testing_support::run;
using testing_support::TempDir;

namespace {

// The row of the entry shown in reverse, 0 when none.
int barRow(const platform::Headless& h) {
    // The five entries and, set apart, the quit line. Columns 22 and 58 are the ends of the
    // 37-column bar, so one drawn only in part does not count.
    for (int row : {10, 12, 14, 16, 18, 21})
        if (h.attr(22, row) == 0x70 && h.attr(58, row) == 0x70) return row;
    return 0;
}

}  // namespace

TEST(MainMenu, DrawsBothBoxesAndAllEntries) {
    TempDir dir;
    platform::Headless h;
    h.then([&] {
        EXPECT_EQ(h.text(17, 1, 1), "╔");
        EXPECT_EQ(h.text(63, 1, 1), "╗");
        EXPECT_EQ(h.text(17, 6, 1), "╚");
        EXPECT_EQ(h.text(63, 6, 1), "╝");
        // 45 columns from 18 on fill the row between the frame's sides at 17 and 63.
        EXPECT_EQ(h.text(18, 3, 45), "   5 Card Draw  JOKER WILD!    Release 1.0   ");
        // Title, release and rights lines of 42 characters, the reservation of 41,
        // each blank-padded to column 62.
        const size_t lengths[] = {42, 42, 42, 41};
        for (int i = 0; i < 4; ++i) {
            const std::string line = h.text(18, 2 + i, 45);
            EXPECT_EQ(line.substr(0, 3), "   ") << i;
            // A blank line gives 0 here, as npos + 1 wraps, and so fails.
            EXPECT_EQ(line.find_last_not_of(' ') + 1, lengths[i]) << line;
        }
        EXPECT_NE(h.text(18, 2, 45).find("Marsh Gem(tm)"), std::string::npos);
        EXPECT_NE(h.text(18, 2, 45).find("Video Poker"), std::string::npos);
        EXPECT_EQ(h.text(20, 9, 1), "╔");
        EXPECT_EQ(h.text(60, 9, 1), "╗");
        EXPECT_EQ(h.text(20, 19, 1), "╚");
        EXPECT_EQ(h.text(60, 19, 1), "╝");
        EXPECT_EQ(h.text(21, 10, 1), " ");  // the frame's interior
        const char* entries[] = {" See License / Help for Marsh Gem", " Use the Rules from Last Night's Game",
                                 " Get on with the Poker Game", " Adjust the Payoffs and Table Rules",
                                 " Read Info on Other Games"};
        for (int i = 0; i < 5; ++i) {
            // The second entry has 37 characters already and gets no padding; a longer one would
            // make the unsigned count wrap.
            std::string padded = std::string(entries[i]) + std::string(37 - std::string(entries[i]).size(), ' ');
            EXPECT_EQ(h.text(22, 10 + 2 * i, 37), padded);
            // The bar starts on the third entry, row 14.
            EXPECT_EQ(h.attr(22, 10 + 2 * i), i == 2 ? 0x70 : 0x20);
            EXPECT_EQ(h.attr(58, 10 + 2 * i), i == 2 ? 0x70 : 0x20);
        }
        EXPECT_EQ(h.text(22, 21, 37), " Quit for the Night                  ");
        EXPECT_EQ(h.attr(22, 21), 0x07);
        EXPECT_EQ(h.attr(1, 1), 0x07);  // black screen around the boxes
        EXPECT_EQ(h.attr(17, 1), 0x20);
        EXPECT_EQ(h.attr(30, 4), 0x20);
        EXPECT_FALSE(h.cursorShown());
    });
    h.type("q");
    EXPECT_EQ(run(h), 0);
}

TEST(MainMenu, MonochromeColours) {
    TempDir dir;
    platform::Headless h;
    h.then([&] {
        EXPECT_EQ(h.attr(17, 1), 0x07);   // frame in normal
        EXPECT_EQ(h.attr(30, 4), 0x70);   // title lines in reverse
        EXPECT_EQ(h.attr(22, 10), 0x07);  // entries in tableText = normal
        EXPECT_EQ(h.attr(22, 14), 0x70);
    });
    h.type("q");
    run(h, {"--adapter=mda"});
}

TEST(MainMenu, NavigationMovesTheBarAndWraps) {
    TempDir dir;
    platform::Headless h;
    struct Step {
        std::string keys;  // one key, or 0 + scan code
        int row;
    };
    using namespace console::scan;
    // Two characters, a zero and the scan code; the loop below tells such keys from typed ones by
    // their length.
    auto ext = [](uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; };
    const std::string up = ext(Up), down = ext(Down), home = ext(Home), end = ext(End), pgup = ext(PgUp),
                      pgdn = ext(PgDn);
    // clang-format off
    const std::vector<Step> steps = {
        {up, 12},     {up, 10},     {up, 21},
        {down, 10},   {down, 12},   {end, 21},
        {home, 10},   {pgdn, 21},   {pgup, 10},
        {"\x18", 12},                               // Ctrl+X acts as Down
        {"\x05", 10},                               // Ctrl+E acts as Up
        {"\x03", 21},                               // Ctrl+C acts as PgDn
        {"1", 21},    {"\x1b", 21}, {ext(F1), 21},  // beeps, nothing moves
    };
    // clang-format on
    int checked = 0;
    // The steps build on this start: each moves on from where the one before left the bar, and Up
    // from row 10 wraps to 21.
    h.then([&] { EXPECT_EQ(barRow(h), 14); });
    for (const auto& s : steps) {
        if (s.keys.size() == 2) h.key(static_cast<uint8_t>(s.keys[1]));
        else h.type(s.keys);
        // The check runs later, inside run, when the loop is over: the row is copied, while h and
        // checked are still alive then.
        h.then([&h, &checked, row = s.row] {
            EXPECT_EQ(barRow(h), row) << "step " << checked;
            ++checked;
        });
    }
    h.type("q");
    EXPECT_EQ(run(h), 0);
    // Without this, a run that ended early could skip checks and still pass.
    EXPECT_EQ(checked, static_cast<int>(steps.size()));
    // Three beeps: the digit, Esc and F1.
    int beeps = 0;
    for (const auto& t : h.tones) beeps += t.hz == 440;
    EXPECT_EQ(beeps, 3);
}

TEST(MainMenu, TheChoiceIsKeptBetweenVisits) {
    TempDir dir;
    platform::Headless h;
    h.type("a");
    h.type("\x1b");  // leaves the adjust screen
    // The fourth entry's row: 10 + 2 * 3 = 16.
    h.then([&] { EXPECT_EQ(barRow(h), 16); });
    h.type("\r");  // Enter chooses the highlighted entry again
    h.type("\x1b");
    // The choice counts from 1, so 4 is the entry on row 16.
    h.then([&] { EXPECT_EQ(shell::menu.choice, 4); });
    h.type("Q");
    EXPECT_EQ(run(h), 0);
}
