
/*
 * Drives the adjust screen, its preset and pay-table boxes and the screen of last night's rules
 * through a scripted headless backend, and checks both what is drawn and what ends up in the
 * global rules. A test queues keys with type and key and slips in callbacks with then, which look
 * at the screen or tone list at that point of the script; run then plays the whole queue. After
 * the run the test reads rules::tableRules, which still holds what the program left there. The
 * parser tests call the adjust functions directly, and the random-key test sets up the console
 * itself and calls AdjustRules in a loop.
 */
#include "adjust/adjust.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "console/boxes.h"
#include "console/flags.h"
#include "console/screen.h"
#include "platform/printer.h"
#include "rules/pay_tables.h"
#include "rules/rules.h"
#include "tests/support/harness.h"

using testing_support::run;
using testing_support::TempDir;

namespace {

// Keys with the codes the adjust screen reads.
const std::string kDown = "\x18", kUp = "\x05", kHome = "\x17", kEnd = "\x1a", kEsc = "\x1b", kClear = "\x19",
                  kBack = "\x08", kEnter = "\r", kTab = "\t", kRight = "\x04";
// A scan code, sent with h.key, while the string constants above are characters sent with h.type.
constexpr uint8_t kScanF9 = 67;

// Zero or a negative count gives no keys, so a test can ask for the line it is already on.
std::string down(int n) { return n > 0 ? std::string(static_cast<size_t>(n), kDown[0]) : std::string(); }

// From the menu: open the adjust screen, go to `line` (the first line shown
// is `first`), empty the field, type `typed` and leave with Esc.
std::string setLine(int line, const std::string& typed, int first = 1) {
    return std::string("a") + down(line - first) + kClear + typed + kEsc;
}

// Counts the 440 Hz tones from index `from` onwards; tones of another pitch are left out. Holding
// `from` to the size of the list keeps the start iterator within it, so an index past the end
// counts zero.
size_t beepsFrom(const platform::Headless& h, size_t from) {
    return static_cast<size_t>(std::count_if(h.tones.begin() + static_cast<long>(std::min(from, h.tones.size())),
                                             h.tones.end(),
                                             [](const platform::Headless::Tone& t) { return t.hz == 440; }));
}

// Runs the program on keys typed at the menu, in a folder of its own (the
// run ends without "Q": a later run in the same folder would take its rules
// over from the journal); counts the beeps made after the adjust screen opened.
struct Outcome {
    // Includes the beeps of later visits too when the keys open the screen more than once.
    size_t beeps = 0;
};
// The first key is queued apart from the rest so that the callback between them can note how many
// tones there were once the screen was open; earlier tones then don't count. The keys must hold at
// least one character, since substr(1) throws on an empty string. Arguments passed by a test
// replace the default seed argument rather than adding to it.
Outcome runKeys(const std::string& keys, const std::vector<std::string>& args = {"--seed=7"}) {
    TempDir own;
    platform::Headless h;
    size_t tonesAtStart = 0;
    h.type(keys.substr(0, 1));
    h.then([&] { tonesAtStart = h.tones.size(); });
    h.type(keys.substr(1));
    run(h, args);
    return {beepsFrom(h, tonesAtStart)};
}

// A reference to the live global rules, so each call sees the values as they stand then, after the
// latest run.
const rules::TableRules& r() { return rules::tableRules; }

}  // namespace

// The same text can pass one parser and fail the other: "5." is no whole number but is the amount
// 5.0. The whole-number cases also pin both ends of the 32-bit range, where 2147483648, one above
// the maximum, must give no value instead of wrapping round.
TEST(AdjustNumbers, WholeNumbersAndAmountsAreParsedStrictly) {
    struct Whole {
        const char* text;
        std::optional<int32_t> value;
    };
    for (const Whole& c : std::initializer_list<Whole>{{"12", 12},
                                                       {"-1", -1},
                                                       {"+7", 7},
                                                       {"007", 7},
                                                       {"99999", 99999},
                                                       {"-2147483648", INT32_MIN},
                                                       {"2147483647", INT32_MAX},
                                                       {"2147483648", std::nullopt},
                                                       {"5.", std::nullopt},
                                                       {"1.0", std::nullopt},
                                                       {"", std::nullopt},
                                                       {"-", std::nullopt},
                                                       {"1-2", std::nullopt},
                                                       {"1 2", std::nullopt}}) {
        // Comparing optionals keeps a refused text apart from a parsed 0, which a plain number
        // could not do.
        EXPECT_EQ(adjust::parseWholeNumber(c.text), c.value) << c.text;
    }
    struct Amount {
        const char* text;
        std::optional<double> value;
    };
    for (const Amount& c : std::initializer_list<Amount>{{".5", 0.5},
                                                         {"0.50", 0.5},
                                                         {"5.", 5.0},
                                                         {"-0.25", -0.25},
                                                         {"+100", 100.0},
                                                         {"9999999.99", 9999999.99},
                                                         {".", std::nullopt},
                                                         {"+", std::nullopt},
                                                         {"", std::nullopt},
                                                         {"1.2.3", std::nullopt},
                                                         {"--1", std::nullopt},
                                                         {"1+", std::nullopt}}) {
        EXPECT_EQ(adjust::parseAmount(c.text), c.value) << c.text;
    }
}

// Each case types one text into one field and compares the stored value and the number of beeps.
// Two outcomes are told apart: a value that is replaced quietly, such as delay 12 becoming 10, and
// one that is refused with a beep while the old value stays, such as coin 2 leaving 1.0.
TEST(AdjustScreen, EachLineTakesItsTextByItsRule) {
    struct Case {
        const char* what;
        int line;
        const char* typed;
        // A function rather than a value, because the field has to be read after the case's run
        // has changed the rules.
        std::function<double()> field;
        double expected;
        size_t beeps;
    };
    auto delay = [] { return r().delayFactor; };
    auto coin = [] { return r().coinValue; };
    auto stake = [] { return r().stake; };
    auto bonus = [] { return r().jackpotBonus; };
    auto twoPairs = [] { return r().payoffs[0]; };
    auto royal = [] { return r().payoffs[9]; };
    // Ranks are one less than the card's number: 2 is stored as 1 and T as 9, and K and A follow
    // as 12 and 13.
    auto minPair = [] { return r().minPairRank; };
    const Case cases[] = {
        {"delay 12 is held to 10", 2, "12", delay, 10, 0},
        {"delay -1 is 255 as a byte, held to 10", 2, "-1", delay, 10, 0},
        {"delay -99 is held to 10", 2, "-99", delay, 10, 0},
        {"delay 5. is no whole number", 2, "5.", delay, 0, 0},
        {"delay 7", 2, "7", delay, 7, 0},
        {"an empty delay is 0", 2, "", delay, 0, 0},
        {"payoff -5 has no limit", 4, "-5", twoPairs, -5, 0},
        {"payoff 99999 fills the field", 13, "99999", royal, 99999, 0},
        {"payoff 1.5 is no whole number", 4, "1.5", twoPairs, 0, 0},
        {"coin .3 beeps and stays", 15, ".3", coin, 1.0, 1},
        {"coin 2 beeps and stays", 15, "2", coin, 1.0, 1},
        {"coin .5", 15, ".5", coin, 0.5, 0},
        {"coin 0.50", 15, "0.50", coin, 0.5, 0},
        {"coin .25", 15, ".25", coin, 0.25, 0},
        {"coin 100", 15, "100", coin, 100, 0},
        {"stake 10000000 beeps and stays", 16, "10000000", stake, 500, 1},
        {"stake 9999999.99", 16, "9999999.99", stake, 9999999.99, 0},
        {"stake -1 beeps and stays", 16, "-1", stake, 500, 1},
        {"a stake that is no number is 0", 16, ".", stake, 0, 0},
        {"bonus 10000000 beeps and stays", 14, "10000000", bonus, 10000, 1},
        {"bonus 0", 14, "0", bonus, 0, 0},
        {"an emptied minimum pair is Ace", 17, "", minPair, 13, 0},
        {"a small t is Ten", 17, "t", minPair, 9, 0},
        {"2 is Two", 17, "2", minPair, 1, 0},
    };
    // The cases rely on each run starting from the default rules. Stake -1 expects 500 although
    // the case before it stored 9999999.99, so a value carried over from one run to the next would
    // show up here as a failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const Outcome o = runKeys(setLine(c.line, c.typed));
        EXPECT_DOUBLE_EQ(c.field(), c.expected);
        EXPECT_EQ(o.beeps, c.beeps);
    }
}

TEST(AdjustScreen, SoundAndGraphicsFlags) {
    TempDir dir;
    runKeys(setLine(3, "n"));
    EXPECT_EQ(r().soundEffects, 0);
    // Two visits in a single run: the first turns sound off, so the 1 checked afterwards has to
    // come from the second and not from the default.
    runKeys(std::string("a") + down(2) + "n" + kEsc + std::string("a") + down(2) + "y" + kEsc);
    EXPECT_EQ(r().soundEffects, 1);
    // Under -N sound effects cannot be turned on.
    runKeys(setLine(3, "y"), {"-N"});
    EXPECT_EQ(r().soundEffects, 0);

    runKeys(setLine(1, "n"));
    EXPECT_EQ(r().graphicsOn, 0);
    // The choice must reach the display mode as well as the stored rule, so both are checked after
    // turning graphics off and again after turning them on.
    EXPECT_EQ(console::displayMode, 0);
    runKeys("a" + kClear + "n" + kEsc + "a" + kClear + "y" + kEsc);
    EXPECT_EQ(r().graphicsOn, 1);
    EXPECT_EQ(console::displayMode, 1);
}

TEST(AdjustScreen, LeavingSetsTheDelaysFromTheFactor) {
    TempDir dir;
    runKeys(setLine(2, "0"));
    EXPECT_FALSE(rules::delaysOn);
    // The visit with 0 comes first so that the delays are off when the second visit opens; only
    // the factor 4 can then turn them on.
    runKeys(setLine(2, "0") + setLine(2, "4"));
    EXPECT_TRUE(rules::delaysOn);
}

// Every step proves where the cursor went by typing there and reading which rule changed. The keys
// are therefore chosen to give values that differ from the defaults.
TEST(AdjustScreen, MovingBetweenLinesWrapsAround) {
    TempDir dir;
    // Up on the first line goes to the minimum pair.
    runKeys("a" + kUp + kClear + "t" + kEsc);
    EXPECT_EQ(r().minPairRank, 9);
    // Enter on the minimum pair goes back to the first line.
    runKeys("a" + kEnd + kEnter + "n" + kEsc);
    EXPECT_EQ(r().graphicsOn, 0);
    // Tab and Down go on; Home goes back to the first line.
    runKeys("a" + kTab + kDown + kHome + "n" + kEsc);
    EXPECT_EQ(r().graphicsOn, 0);
    // The delay line was passed on the way and must keep its default of 3; an "n" typed there
    // instead of on the first line would have changed the wrong field.
    EXPECT_EQ(r().delayFactor, 3);
    // Backspace inside a field deletes; on its first place it goes back a line.
    runKeys(std::string("a") + down(3) + kClear + "456" + kBack + kEsc);
    // 456 less its last digit is 45.
    EXPECT_EQ(r().payoffs[0], 45);
    runKeys(std::string("a") + down(4) + kBack + kClear + "77" + kEsc);
    EXPECT_EQ(r().payoffs[0], 77);
    EXPECT_EQ(r().payoffs[1], 3);
    // Esc applies the line being edited, also after moving inside it.
    runKeys(std::string("a") + down(3) + kRight + "5" + kEsc);
    // The default 2 is not cleared: Right steps past it, and the 5 typed behind it makes 25.
    EXPECT_EQ(r().payoffs[0], 25);
}

// With -T the graphics row is left blank and the delay on row 3 becomes the first line, so
// wrapping must go between the delay and the minimum pair. The pair is set to A, rank 13, because
// the default K, rank 12, would not show that Up had arrived there.
TEST(AdjustScreen, TextOnlyHasNoGraphicsLine) {
    TempDir dir;
    platform::Headless h;
    bool seen = false;
    h.type("a");
    h.then([&] {
        seen = true;
        EXPECT_EQ(h.row(2), std::string(80, ' '));
        EXPECT_EQ(h.text(2, 3, 32), "Real-Time Delay Factor [0..10]? ");
        EXPECT_EQ(h.cursorCol(), 34);
        EXPECT_EQ(h.cursorRow(), 3);
    });
    // Up from the delay goes to the minimum pair; Enter there back to the delay.
    h.type(kUp + kClear + "a" + kEnter + kClear + "8" + kEsc);
    run(h, {"-T"});
    EXPECT_TRUE(seen);
    EXPECT_EQ(r().minPairRank, 13);
    EXPECT_EQ(r().delayFactor, 8);
    EXPECT_EQ(console::displayMode, 0);
}

TEST(AdjustScreen, PresetBox) {
    // Each run in a folder of its own: none ends with "Q".
    // F9 then Esc changes nothing, and other keys in the box are ignored quietly.
    {
        TempDir dir;
        platform::Headless h;
        size_t tones = 0;
        // Two payoffs are edited and left with Tab before the box opens, so the checks after the
        // run can tell whether Esc in the box kept those edits.
        h.type(std::string("a") + down(3) + kClear + "9" + kTab + kClear + "7" + kTab);
        h.key(kScanF9);
        h.then([&] {
            // Taken with the box already open, so that the later count covers just the keys
            // pressed inside it.
            tones = h.tones.size();
            EXPECT_EQ(h.text(7, 13, 66), "Press 'S' for Stingy, 'G' for Generous payoffs, or 'Esc' to exit: ");
            EXPECT_EQ(h.attr(7, 13), 0x70);
            EXPECT_EQ(h.text(5, 12, 2), "╔═");
            EXPECT_EQ(h.text(73, 14, 2), "═╝");
            EXPECT_TRUE(h.cursorShown());
        });
        h.type("x1" + kEsc);
        h.then([&] {
            EXPECT_EQ(beepsFrom(h, tones), 0u);
            // These rows lay under the box. Their text and colour must come back when it closes,
            // while the adjust screen itself stays open until the next Esc.
            EXPECT_EQ(h.text(2, 12, 37), "Four of a kind                =    35");
            EXPECT_EQ(h.text(2, 13, 37), "Straight Flush                =   100");
            EXPECT_EQ(h.attr(5, 12), 0x2F);
        });
        h.type(kEsc);
        run(h);
        EXPECT_EQ(r().payoffs[0], 9);
        EXPECT_EQ(r().payoffs[1], 7);
    }
    // F9 then G: the Generous payoffs and the defaults, shown at once.
    {
        TempDir dir;
        platform::Headless h;
        // Delay, Two Pairs, minimum pair, stake and coin are all moved off their defaults first,
        // so each one checked below must have been reset by G. The last Up leaves the cursor on
        // the coin, which is why that field is still being edited when F9 is pressed.
        h.type("a" + kTab + kClear + "0" + kTab + kTab + kClear + "9" + kEnd + kClear + "2" + kUp + kClear + "7" + kUp +
               kClear + "5");
        h.key(kScanF9);
        h.type("g");
        h.then([&] {
            EXPECT_EQ(h.text(34, 3, 2), "3 ");
            EXPECT_EQ(h.text(34, 7, 5), "    2");
            EXPECT_EQ(h.text(34, 16, 5), "  800");
            EXPECT_EQ(h.text(35, 18, 10), "  10000.00");
            EXPECT_EQ(h.text(18, 20, 4), "1.00");  // being edited
            EXPECT_EQ(h.text(18, 21, 10), "    500.00");
            EXPECT_EQ(h.text(34, 24, 1), "K");
        });
        // Esc applies the line being edited, so the coin check below also proves that the preset
        // replaced the 5 in the edit field; if it were still there, Esc would store it again.
        h.type(kEsc);
        run(h);
        EXPECT_EQ(r().payoffs, (rules::PayoffTable{2, 3, 5, 8, 20, 35, 100, 400, 200, 800}));
        EXPECT_DOUBLE_EQ(r().coinValue, 1.0);
        EXPECT_DOUBLE_EQ(r().jackpotBonus, 10000.0);
        EXPECT_DOUBLE_EQ(r().stake, 500.0);
        EXPECT_EQ(r().delayFactor, 3);
        EXPECT_EQ(r().minPairRank, 12);
        EXPECT_EQ(r().graphicsOn, 1);
    }
    // F9 then S: the Stingy payoffs, with the rest as for G.
    {
        TempDir dir;
        platform::Headless h;
        h.type("a" + kTab + kClear + "8" + kEnd + kClear + "2" + kUp + kClear + "7" + kUp + kClear + "5");
        h.key(kScanF9);
        h.type("s" + kEsc);
        run(h);
        // Compared with Generous, the first two payoffs are the same and the later ones lower, and
        // the jackpot bonus is 4700 instead of 10000.
        EXPECT_EQ(r().payoffs, (rules::PayoffTable{2, 3, 4, 5, 7, 15, 50, 200, 100, 400}));
        EXPECT_DOUBLE_EQ(r().jackpotBonus, 4700.0);
        EXPECT_DOUBLE_EQ(r().coinValue, 1.0);
        EXPECT_DOUBLE_EQ(r().stake, 500.0);
        EXPECT_EQ(r().delayFactor, 3);
        EXPECT_EQ(r().minPairRank, 12);
    }
    // Under -N the defaults keep sound effects off; under -T, where this run
    // cannot show them, they leave the player's graphics choice as it was.
    for (const uint8_t stored : {0, 1}) {
        TempDir dir;
        rules::TableRules file;
        file.graphicsOn = stored;
        testing_support::writeRulesFile(file);
        platform::Headless h;
        h.type("a");
        h.key(kScanF9);
        h.type("g" + kEsc);
        run(h, {"-T", "-N"});
        EXPECT_EQ(r().graphicsOn, stored);
        EXPECT_EQ(r().soundEffects, 0);
    }
}

// F8: the named tables with their returns; a digit takes one table's pays
// and leaves every other rule; Esc takes none.
TEST(AdjustScreen, TheNamedPayTablesBoxSetsThePaysOnly) {
    TempDir dir;
    constexpr uint8_t kScanF8 = 66;
    const auto tables = rules::namedPayTables();
    // An assertion that ends the test, because tables[5] is read below and would be out of range
    // in a shorter list.
    ASSERT_GE(tables.size(), 6u);
    platform::Headless h;
    // Delay 7, sound off, coin 5, stake 123.45 first; F8 on the stake's line.
    h.type("a" + kTab + kClear + "7" + kTab + kClear + "n" + kEnd + kUp + kUp + kClear + "5" + kDown + kClear +
           "123.45");
    // The stake's text has not been left with a move key yet, so the final check for 123.45 also
    // shows that opening and closing the box does not lose the line being edited.
    h.key(kScanF8);
    h.then([&] {
        // Title and return must stand on the same row, whichever row that is, so the test does not
        // depend on where the box puts each table. The format gives four decimals in nine places:
        // 99.5 would be looked for as "  99.5000 %".
        for (size_t i = 0; i < tables.size(); ++i) {
            char want[64];
            std::snprintf(want, sizeof want, "%9.4f %%", tables[i].returnPercent);
            bool found = false;
            for (int row = 2; row <= 24; ++row) {
                const std::string text = h.row(row);
                found =
                    found || (text.find(tables[i].title) != std::string::npos && text.find(want) != std::string::npos);
            }
            EXPECT_TRUE(found) << tables[i].title << " " << want << "\n" << h.dump();
        }
    });
    h.type("\x1b");  // none taken
    // Two Pairs still shows 2, so closing the box with Esc took no table.
    h.then([&] { EXPECT_EQ(h.text(34, 7, 5), "    2"); });
    h.key(kScanF8);
    // Digits count from 1, so "6" takes tables[5]. The bonus is worked out with the coin in force,
    // not the default one: 4000 coins at 5 each make the 20000 expected below.
    h.type("6");  // 17/7/5 with a jackpot of 4000 coins
    h.then([&] {
        EXPECT_EQ(h.text(34, 7, 5), "    1");
        EXPECT_EQ(h.text(34, 12, 5), "   17");
        EXPECT_EQ(h.text(35, 18, 10), "  20000.00");
        EXPECT_EQ(h.text(34, 24, 1), "K");
    });
    // The box is opened again after the choice to see that the table now matching the rules is the
    // one marked.
    h.key(kScanF8);
    h.then([&] {
        bool marked = false;
        for (int row = 2; row <= 24; ++row)
            marked = marked || (h.row(row).find(tables[5].title) != std::string::npos &&
                                h.row(row).find("in force") != std::string::npos);
        EXPECT_TRUE(marked) << h.dump();
    });
    // The first Esc closes the box and the second leaves the adjust screen.
    h.type("\x1b\x1b");
    run(h);
    EXPECT_EQ(r().payoffs, tables[5].payoffs);
    EXPECT_DOUBLE_EQ(r().jackpotBonus, 20000.0);
    EXPECT_EQ(r().minPairRank, 12);
    EXPECT_EQ(r().delayFactor, 7);
    EXPECT_EQ(r().soundEffects, 0);
    EXPECT_DOUBLE_EQ(r().coinValue, 5.0);
    EXPECT_DOUBLE_EQ(r().stake, 123.45);
    EXPECT_EQ(r().graphicsOn, 1);
}

TEST(AdjustScreen, DrawsEveryLineAtItsCells) {
    TempDir dir;
    platform::Headless h;
    // The expectations sit inside a callback, and a script that never got that far would skip them
    // without a failure. The flag, checked after the run, rules that out.
    bool seen = false;
    h.type("a");
    h.then([&] {
        seen = true;
        EXPECT_EQ(h.row(1), std::string(22, ' ') + " Adjust the Payoffs and Table Rules " + std::string(22, ' '));
        EXPECT_EQ(h.attr(1, 1), 0x70);
        EXPECT_EQ(h.attr(80, 1), 0x70);
        struct Cell {
            int col, row;
            const char* text;
            uint8_t attr;
        };
        for (const Cell& c : std::initializer_list<Cell>{
                 {2, 2, "Turn Game graphics on    [Y/N]? ", 0x2F},
                 {2, 3, "Real-Time Delay Factor [0..10]? 3 ", 0x2F},
                 {2, 4, "Sound effects on         [Y/N]? Y", 0x2F},
                 {2, 5, "The Payoff for a minimum pair is 1 coin for each coin played.", 0x20},
                 {2, 6, "Enter the Payoffs for other hands below ( # coins paid for each coin played ).", 0x20},
                 {2, 7, "Two Pairs                     =     2", 0x2F},
                 {2, 15, "Royal Flush with Joker        =   200", 0x2F},
                 {2, 16, "Royal Flush                   =   800", 0x2F},
                 {2, 17, "The \"Jackpot Royal Flush Bonus\" is paid only if five (5) coins are played.", 0x20},
                 {2, 18, "Jackpot Royal Flush Bonus!    = $  10000.00", 0x2F},
                 {2, 19, "The \"Coin to Play\" may be .25, .50, 1, 5, 10, or 100.  Enter the amount below.", 0x20},
                 {2, 20, "Coin to play = $      1.00", 0x2F},
                 {2, 21, "Your stake   = $    500.00", 0x2F},
                 {2, 22, "Enter the lowest ranking pair that will pay off (return your coin).", 0x20},
                 {2, 23, "Enter 2-9 or T, J, Q, K, A  (...usually [A]ce or [K]ing):", 0x20},
                 {2, 24, "Minimum Pair for Payoff       = K", 0x2F},
                 {11, 25, "Esc=Exit  F1=Help  ↑↓/Home/End=Move cursor  F9=Set defaults", 0x70},
             }) {
            const std::string want = c.text;
            // Count the columns of the UTF-8 text.
            int cols = 0;
            // Bytes of the form 10xxxxxx continue a character and are not counted. An arrow in the
            // key line takes three bytes but one column, so the byte length would ask for too many
            // cells.
            for (unsigned char b : want) cols += (b & 0xC0) != 0x80;
            EXPECT_EQ(h.text(c.col, c.row, cols), want) << c.row;
            EXPECT_EQ(h.attr(c.col, c.row), c.attr) << c.row;
        }
        // The text of the key line ends before the last column, but its bar must run the full
        // width of the row.
        EXPECT_EQ(h.attr(80, 25), 0x70);
        // The first line is being edited: a one-cell reverse bar with the cursor on it.
        EXPECT_EQ(h.text(34, 2, 1), "Y");
        EXPECT_EQ(h.attr(34, 2), 0x70);
        EXPECT_EQ(h.attr(35, 2), 0x2F);
        EXPECT_TRUE(h.cursorShown());
        EXPECT_EQ(h.cursorCol(), 34);
        EXPECT_EQ(h.cursorRow(), 2);
    });
    h.type(kDown);
    h.then([&] {
        // Leaving a line shows its value again in bright; the next is a 2-cell bar.
        EXPECT_EQ(h.attr(34, 2), 0x2F);
        EXPECT_EQ(h.attr(34, 3), 0x70);
        EXPECT_EQ(h.attr(35, 3), 0x70);
        EXPECT_EQ(h.attr(36, 3), 0x2F);
    });
    h.type(kEsc);
    run(h);
    EXPECT_TRUE(seen);
}

TEST(LastNightsRules, ShowTheStakeSavedBeforeQuitting) {
    // Both runs share this folder on purpose: the first ends with "q" and leaves its rules there
    // for the second to bring back.
    TempDir dir;
    {
        platform::Headless h;
        h.type(setLine(16, "1234.5") + "q");
        EXPECT_EQ(run(h), 0);
    }
    platform::Headless h;
    bool seen = false;
    // Change the stake in memory, then bring back last night's.
    h.type(setLine(16, "7") + "u");
    h.then([&] {
        seen = true;
        EXPECT_EQ(h.row(1), std::string(28, ' ') + "Using Last Nite's Rules" + std::string(29, ' '));
        EXPECT_EQ(h.attr(1, 1), 0x70);
        struct Cell {
            int col, row;
            const char* text;
        };
        for (const Cell& c : std::initializer_list<Cell>{
                 {2, 3, "Turn Game graphics on    [Y/N]? Y"},
                 {2, 4, "Real-Time Delay Factor [0..10]? 3 "},
                 {2, 5, "Sound effects on         [Y/N]? Y"},
                 {2, 7, "The Payoff for a minimum pair is 1 coin for each coin played."},
                 {2, 9, "Two Pairs                     =     2"},
                 {2, 18, "Royal Flush                   =   800"},
                 {2, 20, "Jackpot Royal Flush Bonus!    = $  10000.00"},
                 {2, 21, "The \"Coin to Play\" may be .25, .50, 1, 5, 10, or 100.   "},
                 {2, 22, "Coin to play = $      1.00"},
                 {2, 23, "Your stake   = $   1234.50"},
                 {2, 24, "Minimum Pair for Payoff       = K"},
                 {29, 25, "Press a key to continue."},
             }) {
            // The texts in this list are plain ASCII, so their byte length is also their width in
            // columns.
            EXPECT_EQ(h.text(c.col, c.row, static_cast<int>(std::string(c.text).size())), c.text) << c.row;
        }
        for (int row : {2, 6, 8, 19}) EXPECT_EQ(h.row(row), std::string(80, ' ')) << row;
        EXPECT_EQ(h.attr(2, 9), 0x07);  // labels and notes in normal
        EXPECT_EQ(h.attr(2, 7), 0x07);
        EXPECT_EQ(h.attr(35, 9), 0x0F);  // values in highlight
        EXPECT_EQ(h.attr(24, 23), 0x0F);
        EXPECT_EQ(h.attr(1, 10), 0x0F);
        EXPECT_EQ(h.attr(1, 25), 0xF0);  // the key line blinks
        EXPECT_TRUE(h.cursorShown());
    });
    h.type("x");
    run(h);
    EXPECT_TRUE(seen);
    // Showing the rules is not enough: the 7 typed in this run must also have been replaced by the
    // saved stake.
    EXPECT_DOUBLE_EQ(r().stake, 1234.5);
}

TEST(LastNightsRules, TextOnlyKeepsTheTextTableAndHidesTheGraphicsLine) {
    TempDir dir;
    {
        platform::Headless h;
        h.type("q");  // graphics on in the file
        run(h);
    }
    platform::Headless h;
    h.type("u");
    h.then([&] {
        EXPECT_EQ(h.row(3), std::string(80, ' '));
        EXPECT_EQ(h.text(2, 4, 32), "Real-Time Delay Factor [0..10]? ");
    });
    h.type("x");
    run(h, {"-T"});
    // The stored choice and the mode in use may differ: the file's 1 is kept as the rule while -T
    // holds the display to text.
    EXPECT_EQ(r().graphicsOn, 1);
    EXPECT_EQ(console::displayMode, 0);
}

// With graphics available, "U" sets the table to the file's graphics setting.
TEST(LastNightsRules, TheFileDecidesTheTable) {
    TempDir dir;
    rules::TableRules stored;
    stored.graphicsOn = 0;
    testing_support::writeRulesFile(stored);
    platform::Headless h;
    // Graphics are turned on first and confirmed by the callback, so the mode 0 at the end has to
    // come from "u" reading the file's 0.
    h.type("a" + kClear + "y" + kEsc);
    h.then([&] { EXPECT_EQ(console::displayMode, 1); });
    h.type("u");
    h.then([&] { EXPECT_EQ(h.text(2, 3, 33), "Turn Game graphics on    [Y/N]? N"); });
    h.type("x");
    run(h);
    EXPECT_EQ(console::displayMode, 0);
    EXPECT_EQ(r().graphicsOn, 0);
}

// Random keys, all 256 codes and the extended keys, never crash the screen
// nor leave a rule that another screen cannot show.
class AdjustRandomKeys : public ::testing::TestWithParam<bool> {};

// Sets up what the test needs by hand instead of through run, because it calls AdjustRules
// directly and has to see it return many times. The backend and the printer capture point at
// locals of this test, so both are cleared before it ends.
TEST_P(AdjustRandomKeys, LeaveEveryRuleInRange) {
    TempDir dir;
    platform::Headless h;
    platform::setBackend(&h);
    console::resetConsole();
    console::resetScreenToolkit();
    console::resetBoxes();
    rules::resetRules();
    console::graphicsAvailable = GetParam();
    rules::ApplyGenerous();
    rules::ApplyDefaults();
    // F1 opens the help, where random keys may print: keep it off the spooler.
    std::string printout;
    platform::setPrinterCapture(&printout);

    int violations = 0;
    // Counts the failures rather than reporting each, as it runs hundreds of times. The coin can
    // be compared exactly since .25 and .5 have exact binary values. The payoff limits are what
    // five cells can hold: five digits, or a minus sign and four.
    auto check = [&] {
        const rules::TableRules& t = rules::tableRules;
        const bool coinOk = t.coinValue == 0.25 || t.coinValue == 0.5 || t.coinValue == 1 || t.coinValue == 5 ||
                            t.coinValue == 10 || t.coinValue == 100;
        const bool ok =
            t.delayFactor <= 10 && t.minPairRank >= 1 && t.minPairRank <= 13 && coinOk && t.stake >= 0 &&
            t.stake <= 9999999.99 && t.jackpotBonus >= 0 && t.jackpotBonus <= 9999999.99 && t.graphicsOn <= 1 &&
            t.soundEffects <= 1 &&
            std::all_of(t.payoffs.begin(), t.payoffs.end(), [](int32_t p) { return p >= -9999 && p <= 99999; });
        if (!ok) ++violations;
    };

    // The seed is fixed, so a failure can be repeated, and differs by parameter, so the two runs
    // press different keys.
    std::mt19937 gen(20240611u + (GetParam() ? 1 : 0));
    const std::string useful = "0123456789.+-nyNYtjqkaTJQKA \x05\x18\x17\x1a\x09\x0d\x08\x19\x16\x7f\x04\x13\x1b";
    // About one key in ten is an extended key, a quarter are any of the 256 codes, and the rest
    // come from the useful list, which gets further into the fields than pure noise would.
    for (int i = 0; i < 20000; ++i) {
        const unsigned pick = gen() % 100;
        if (pick < 10) {
            using namespace console::scan;
            // F1..F10 and the keypad, but F6: it works out the strategy
            // charts, a second for each rule set, and has tests of its own.
            const uint8_t scan = static_cast<uint8_t>(F1 + gen() % (Del - F1 + 1));
            h.key(scan == F6 ? F7 : scan);
        } else if (pick < 35) {
            h.type(std::string(1, static_cast<char>(gen() % 256)));
        } else {
            h.type(std::string(1, useful[gen() % useful.size()]));
        }
        // Checks are also queued between keys, 207 in all, so the rules are tested while the
        // screen is still open and not only after it returns.
        if (i % 97 == 0) h.then(check);
    }
    int entries = 0;
    // The loop has no end of its own: AdjustRules is entered again each time it returns, until the
    // backend throws Terminate. The scriptDone check below confirms that the queue was used up and
    // the loop did not end early.
    try {
        for (;;) {
            adjust::AdjustRules();
            ++entries;
            check();
        }
    } catch (const platform::Terminate&) {
    }
    platform::setPrinterCapture(nullptr);
    platform::setBackend(nullptr);
    EXPECT_TRUE(h.scriptDone());
    // Guards against a run that stays inside one visit, which would hardly test leaving and
    // entering the screen.
    EXPECT_GT(entries, 10);
    // Terminate can strike in the middle of an edit, so the rules are checked once more as that
    // left them.
    check();
    EXPECT_EQ(violations, 0);
}

INSTANTIATE_TEST_SUITE_P(Graphics, AdjustRandomKeys, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Available" : "Unavailable"; });

// A negative stake cannot be typed, as the -1 case above shows, but it can come from the rules
// file. The screen must show it, beep when the line is passed, and keep the amount.
TEST(AdjustScreen, AStakeOwedStaysAndBeepsWhenPassed) {
    TempDir dir;
    rules::TableRules owed = rules::tableRules;
    owed.stake = -20;
    testing_support::writeRulesFile(owed);
    platform::Headless h;
    size_t before = 0;
    h.type("a");
    h.then([&] { before = h.tones.size(); });
    h.type(down(15));
    h.then([&] { EXPECT_EQ(h.text(18, 21, 6), "-20.00"); });
    h.type(kEnter + kEsc);
    run(h);
    // One beep for Enter and Esc together, counted from after the screen opened.
    EXPECT_EQ(beepsFrom(h, before), 1u);
    EXPECT_DOUBLE_EQ(r().stake, -20.0);
}

// The cells keep their roles but not their colours: a label that is 0x2F on the default adapter is
// 0x0F here and a note goes from 0x20 to 0x07, while the title and the field being edited stay
// 0x70.
TEST(AdjustScreen, MonochromeUsesThePlainAttributes) {
    TempDir dir;
    platform::Headless h;
    bool seen = false;
    h.type("a");
    h.then([&] {
        seen = true;
        EXPECT_EQ(h.attr(2, 7), 0x0F);   // labels bright on black
        EXPECT_EQ(h.attr(2, 5), 0x07);   // notes plain
        EXPECT_EQ(h.attr(34, 3), 0x70);  // the field being edited
        EXPECT_EQ(h.attr(1, 1), 0x70);
    });
    h.type(kEsc);
    run(h, {"--adapter=mda"});
    EXPECT_TRUE(seen);
}
