/*
 * Runs the whole program from start to finish and checks what it leaves behind: the exit code, the
 * rules file, the cursor and the chain of termination hooks. Each run gets its own temporary
 * folder, so a rules file found afterwards was written by that run. The ways of ending are
 * quitting from the menu, running out of input and an exception thrown at the menu.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "console/flags.h"
#include "console/screen.h"
#include "console/termination.h"
#include "shell/menu.h"
#include "tests/support/harness.h"

using testing_support::run;
using testing_support::TempDir;

namespace {

// A file that cannot be opened gives an empty vector, which the size check in the caller then
// catches.
std::vector<uint8_t> readAll(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// A hook installed before the program: it must run once, after the program's own.
int outerHookCalls = 0;
// Holds what the hook saw when it ran; looking after the run could not tell which hook came first.
bool outerHookSawCursorBack = false;
void outerHook() {
    ++outerHookCalls;
    outerHookSawCursorBack = console::getCursorShape() == console::normalCursor && !console::running;
    console::terminationHook = nullptr;
}

}  // namespace

TEST(Startup, QuitFromTheMenuWritesTheRulesFileAndEndsWithZero) {
    TempDir dir;
    platform::Headless h;
    bool sawMenu = false;
    // Runs when the script reaches it, before "q" is typed. The flag proves that it ran at all,
    // since checks in a step never reached would pass silently.
    h.then([&] {
        sawMenu = true;
        EXPECT_EQ(h.text(22, 14, 37), " Get on with the Poker Game          ");
        EXPECT_EQ(h.attr(22, 14), 0x70);
    });
    h.type("q");
    EXPECT_EQ(run(h), 0);
    EXPECT_TRUE(sawMenu);
    auto bytes = readAll(dir.file("GEMDRAW.PKR"));
    // Stops the test on a wrong size, because the next lines read up to offset 60.
    ASSERT_EQ(bytes.size(), 512u);
    const std::vector<uint8_t> stake(bytes.begin() + 55, bytes.begin() + 61);
    EXPECT_EQ(stake, (std::vector<uint8_t>{0x89, 0x00, 0x00, 0x00, 0x00, 0x7A}));
    EXPECT_TRUE(h.cursorShown());
}

TEST(Startup, EndOfInputLeavesWithoutWritingTheRulesFile) {
    TempDir dir;
    platform::Headless h;  // no keys: like a SIGTERM at the menu
    EXPECT_NE(run(h), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("GEMDRAW.PKR")));
    EXPECT_EQ(h.cursorShape(), console::normalCursor);
}

TEST(Startup, EveryEndPutsTheCursorBackAndHandsOverToTheEarlierHook) {
    enum class End { Quit, EndOfInput, RunTimeError };
    for (End end : {End::Quit, End::EndOfInput, End::RunTimeError}) {
        TempDir dir;
        platform::Headless h;
        // The counters are shared by all three passes and must start afresh in each.
        outerHookCalls = 0;
        outerHookSawCursorBack = false;
        // Has to be in place before the run, so that the program finds it as the earlier hook.
        console::terminationHook = outerHook;
        if (end == End::Quit) h.type("q");
        if (end == End::RunTimeError) h.then([] { throw std::runtime_error("fault at the menu"); });
        if (end == End::RunTimeError) {
            EXPECT_THROW(run(h), std::runtime_error);
            // The exception left run early, and h is destroyed at the end of this pass; no backend
            // may stay set that refers to it.
            platform::setBackend(nullptr);
        } else {
            // Both directions in one check: zero for a quit, and anything but zero when the input
            // ends.
            EXPECT_EQ(run(h) == 0, end == End::Quit);
        }
        const int n = static_cast<int>(end);
        EXPECT_EQ(outerHookCalls, 1) << n;
        EXPECT_TRUE(outerHookSawCursorBack) << n;
        EXPECT_EQ(console::terminationHook, nullptr) << n;
        EXPECT_EQ(h.cursorShape(), console::normalCursor) << n;
        EXPECT_EQ(std::filesystem::exists(dir.file("GEMDRAW.PKR")), end == End::Quit) << n;
    }
}
