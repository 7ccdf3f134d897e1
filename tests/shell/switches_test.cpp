/*
 * Checks what command-line switches, the stored rules and the chosen adapter leave in the
 * console's globals. Most tests script a key or two into a headless platform, call run, and read
 * the globals once it returns, so a run must leave its settings in place on the way out. Where the
 * rules file matters, it is written first and then read by two runs in turn. The last test needs
 * no run and asks the argument parser directly.
 */
#include <gtest/gtest.h>

#include "console/boxes.h"
#include "console/flags.h"
#include "console/screen.h"
#include "rules/rules.h"
#include "shell/menu.h"
#include "shell/options.h"
#include "shell/program.h"
#include "tests/support/harness.h"

using testing_support::run;
using testing_support::TempDir;

namespace {

// Filled by position in runWith's return and in the table of cases, so the field order must match
// in all three places. With five bools a swap would still compile.
struct Flags {
    bool direct, sound, textOnly, bw, cardText;
};

Flags runWith(const std::vector<std::string>& args) {
    TempDir dir;
    platform::Headless h;
    h.type("q");
    // EXPECT rather than ASSERT, since gtest's fatal checks only work in functions returning void.
    EXPECT_EQ(run(h, args), 0);
    // Screen copies go the way the console output goes.
    const console::RowCopy save = console::saveRow, restore = console::restoreRow;
    // Choosing again by the same setting must give the pointers the run had already chosen.
    console::chooseCopyMethod(console::directVideo);
    EXPECT_EQ(save, console::saveRow);
    EXPECT_EQ(restore, console::restoreRow);
    // The opposite method stays selected on return, so the next run has to choose for itself to
    // pass the equality checks above.
    console::chooseCopyMethod(!console::directVideo);
    EXPECT_NE(save, console::saveRow);
    return {console::directVideo, console::soundOn, console::textOnly, console::blackAndWhite, console::cardText};
}

}  // namespace

TEST(Switches, EachSwitchByDashOrSlashInAnyCase) {
    struct Case {
        std::vector<std::string> args;
        Flags expected;
    };
    // The first row gives the defaults. The rows share one process, so they also show that a run
    // starts from the defaults again: "-n" expects direct to be true just after "/s" left it
    // false. "-V" given twice stays on, so a switch sets its flag and does not toggle it.
    const std::vector<Case> cases = {
        {{}, {true, true, false, false, false}},
        {{"-S"}, {false, true, false, false, false}},
        {{"/s"}, {false, true, false, false, false}},
        {{"-n"}, {true, false, false, false, false}},
        {{"/T"}, {true, true, true, false, false}},
        {{"-b"}, {true, true, false, true, false}},
        {{"/v"}, {true, true, false, false, true}},
        {{"-V", "-V"}, {true, true, false, false, true}},
        {{"-SN"}, {true, true, false, false, false}},  // two switches after one dash match nothing
        {{"S", "--nonsense", "-X"}, {true, true, false, false, false}},
        {{"-s", "-n", "-t", "-b", "-v"}, {false, false, true, true, true}},
    };
    for (const auto& c : cases) {
        const Flags f = runWith(c.args);
        std::string name;
        for (const auto& a : c.args) name += a + " ";
        EXPECT_EQ(f.direct, c.expected.direct) << name;
        EXPECT_EQ(f.sound, c.expected.sound) << name;
        EXPECT_EQ(f.textOnly, c.expected.textOnly) << name;
        EXPECT_EQ(f.bw, c.expected.bw) << name;
        EXPECT_EQ(f.cardText, c.expected.cardText) << name;
    }
}

TEST(Switches, TextOnlyNeverUsesGraphics) {
    TempDir dir;
    for (uint8_t stored : {0, 1}) {
        auto r = rules::TableRules{};
        r.graphicsOn = stored;
        testing_support::writeRulesFile(r);

        platform::Headless h;
        h.type("q");
        run(h, {"-T"});
        EXPECT_FALSE(console::graphicsAvailable);
        EXPECT_EQ(console::displayMode, 0);

        // With graphics to be had, the stored setting picks the table.
        platform::Headless g;
        // Reads the same file after the "-T" run has quit with "q". With 1 stored, mode 1 here
        // shows that "-T" did not alter the saved setting.
        g.type("q");
        run(g, {});
        EXPECT_TRUE(console::graphicsAvailable);
        EXPECT_EQ(console::displayMode, stored);
    }
}

TEST(Switches, SoundEffectsFollowTheSwitchNotTheFile) {
    TempDir dir;
    for (uint8_t stored : {0, 1}) {
        auto r = rules::TableRules{};
        r.soundEffects = stored;
        testing_support::writeRulesFile(r);
        platform::Headless a;
        // The cast is for the failure message, where a uint8_t would print as a raw character.
        // Both runs leave by Esc and must not change the file: with 0 stored, this run holds 1 in
        // memory, and saving that would break the last check of the second run.
        a.then([&] { EXPECT_EQ(rules::tableRules.soundEffects, 1) << int(stored); }).type("\x1b");
        run(a, {});
        // "U" takes the stored setting as it is, even under "-N".
        platform::Headless b;
        b.then([&] { EXPECT_EQ(rules::tableRules.soundEffects, 0) << int(stored); }).type("u").type("x");
        b.then([&] { EXPECT_EQ(rules::tableRules.soundEffects, stored) << int(stored); }).type("\x1b");
        run(b, {"-N"});
    }
}

TEST(Adapters, DetectionRules) {
    struct Case {
        const char* adapter;
        uint16_t segment;
        bool retrace, colour;
        bool graphics;
    };
    const std::vector<Case> cases = {
        {"vga", 0xB800, false, true, true},
        {"ega", 0xB800, false, true, true},
        {"ega64", 0xB800, false, true, true},
        {"egamono", 0xB800, false, false, true},
        {"cga", 0xB800, true, true, false},
        {"cga,2", 0xB800, true, false, false},
        {"mda", 0xB000, false, false, false},
        {"vga,2", 0xB800, false, false, true},
        // No option after runs that named one: the default adapter, not the last one named.
        {"", 0xB800, false, true, true},
    };
    for (const auto& c : cases) {
        TempDir dir;
        platform::Headless h;
        h.type("q");
        std::vector<std::string> args;
        if (*c.adapter) args.push_back(std::string("--adapter=") + c.adapter);
        // A failed run ends the test, since the globals checked below would say nothing about this
        // adapter.
        ASSERT_EQ(run(h, args), 0) << c.adapter;
        EXPECT_EQ(console::videoSegment, c.segment) << c.adapter;
        EXPECT_EQ(console::waitForRetrace, c.retrace) << c.adapter;
        EXPECT_EQ(console::snowCheck, c.retrace) << c.adapter;
        EXPECT_EQ(console::colourDisplay, c.colour) << c.adapter;
        EXPECT_EQ(console::graphicsAvailable, c.graphics) << c.adapter;
        // The colours follow the colour column, not the graphics one: "egamono" has graphics but
        // still expects 0x07 here.
        EXPECT_EQ(console::colours.tableText, c.colour ? 0x20 : 0x07) << c.adapter;
        EXPECT_EQ(console::colours.feltColour, c.colour ? 2 : 0) << c.adapter;
        EXPECT_EQ(console::colours.redCard, c.colour ? 0x74 : 0x70) << c.adapter;
        EXPECT_FALSE(console::breakCheck);
    }
}

// Not the same scheme as an adapter without colour: tableText is 0x0F here, while the colourless
// rows of the table above expect 0x07.
TEST(Adapters, BlackAndWhiteOnAColourAdapter) {
    TempDir dir;
    platform::Headless h;
    h.type("q");
    run(h, {"-B"});
    EXPECT_FALSE(console::colourDisplay);
    const auto& c = console::colours;
    EXPECT_EQ(c.plainFore, 15);
    EXPECT_EQ(c.brightFore, 15);
    EXPECT_EQ(c.plainBack, 0);
    EXPECT_EQ(c.highlight, 0x0F);
    EXPECT_EQ(c.reverse, 0x70);
    EXPECT_EQ(c.redCard, 0x70);
    EXPECT_EQ(c.feltColour, 0);
    EXPECT_EQ(c.tableText, 0x0F);
    EXPECT_EQ(c.normal, 0x0F);
    EXPECT_EQ(c.message, 0x70);
}

TEST(Adapters, TheMonochromeCursorShapeIsKeptAndPutBack) {
    TempDir dir;
    platform::Headless h;
    h.type("q");
    run(h, {"--adapter=mda"});
    EXPECT_EQ(console::normalCursor, 0x0B0C);
    // The check before this one is on the shape the game remembered, this one on the shape the
    // display has after the run. A cursor changed and not put back would fail only here.
    EXPECT_EQ(h.cursorShape(), 0x0B0C);
}

TEST(LaunchOptions, TheRendererIsTakenAsGiven) {
    using R = platform::WindowRenderer;
    // An empty result means the arguments were accepted. The Arguments object is new on each call,
    // so no renderer carries over from the one before.
    const auto renderer = [](std::vector<std::string> args) {
        shell::Arguments a;
        EXPECT_EQ(shell::parseArguments(args, a), "");
        return a.launch.renderer;
    };
    EXPECT_EQ(renderer({}), R::Automatic);
    EXPECT_EQ(renderer({"--renderer=software"}), R::Software);
    EXPECT_EQ(renderer({"--renderer=accelerated"}), R::Accelerated);
}
