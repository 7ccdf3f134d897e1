// The graphics table in whole-program runs on the headless back end.
#include <gtest/gtest.h>

#include <cctype>

#include "console/console.h"
#include "console/flags.h"
#include "console/screen.h"
#include "console/termination.h"
#include "engine/cards.h"
#include "engine/payout.h"
#include "graphics/bgi.h"
#include "graphics/cards.h"
#include "graphics/play.h"
#include "graphics/table.h"
#include "rules/rules.h"
#include "shell/program.h"
#include "tests/graphics/framebuffer_view.h"
#include "tests/support/golden.h"
#include "tests/support/harness.h"

using testing_support::IndexedImage;
using testing_support::run;
using testing_support::screen;
using testing_support::shown;
using testing_support::TempDir;

namespace {

constexpr const char* kEsc = "\x1b";

int coinTones(const platform::Headless& h) {
    int n = 0;
    for (const auto& t : h.tones) n += t.hz == 528;
    return n;
}

double stake() { return rules::tableRules.stake; }

TEST(GraphicsPlay, TheFirstVisitPrimesTheImagesAndClearsThePlacesLaterVisitsDoNot) {
    TempDir dir;
    platform::Headless h;
    h.type("g");
    h.then([&] {
        ASSERT_TRUE(h.inGraphics());
        EXPECT_TRUE(graphics::allPipImagesSaved());
        EXPECT_FALSE(graphics::cardImages.jack.empty());
        // The demonstration cards are gone again: bare felt where they were.
        for (int i = 1; i <= 5; ++i) {
            const auto p = graphics::cardGeometry.cardPos[i];
            EXPECT_EQ(shown(p.x + 40, p.y + 20), graphics::Green) << "place " << i;
        }
        EXPECT_EQ(shown(graphics::layout.promptBox.x + 2, graphics::layout.promptBox.y + 2), graphics::White);
        graphics::cardImages.jack.clear();
    });
    h.type(kEsc);
    h.then([&] { EXPECT_FALSE(h.inGraphics()); });
    h.type("g");
    h.then([&] {
        ASSERT_TRUE(h.inGraphics());
        EXPECT_TRUE(graphics::cardImages.jack.empty()) << "primed again";
    });
    h.type(kEsc);
    h.type("q");
    EXPECT_EQ(run(h, {"--seed=3", "-N"}), 0);
}

TEST(GraphicsPlay, EnterAtThePromptBetsOneCoinWhateverTheLastBet) {
    TempDir dir;
    platform::Headless h;
    h.type("g5\r");
    h.then([&] {
        EXPECT_EQ(engine::coinsPlayed, 5);
        EXPECT_DOUBLE_EQ(stake(), 495);
    });
    h.type(kEsc);  // the hand is abandoned, its bet stays taken
    h.then([&] { EXPECT_DOUBLE_EQ(stake(), 495); });
    h.type("g\r");
    h.then([&] {
        EXPECT_EQ(engine::coinsPlayed, 1);
        EXPECT_DOUBLE_EQ(stake(), 494);
        EXPECT_EQ(graphics::marks.highlightedColumn, 1);
    });
    h.type(kEsc);
    h.type("q");
    EXPECT_EQ(run(h, {"--seed=5", "-N"}), 0);
}

TEST(GraphicsPlay, ADealKeyRepeatsTheLastBetAndMinusMakesItOneCoin) {
    TempDir dir;
    platform::Headless h;
    double before = 0;
    auto atBet = [&] { h.then([&] { before = stake(); }); };
    h.type("g3\r\r");  // a hand of three coins, all cards held
    atBet();
    h.type("\r");
    h.then([&] {
        EXPECT_EQ(engine::coinsPlayed, 3);
        EXPECT_DOUBLE_EQ(stake(), before - 3);
    });
    h.type("\r");
    atBet();
    h.type("-\r");
    h.then([&] {
        EXPECT_EQ(engine::coinsPlayed, 1);
        EXPECT_DOUBLE_EQ(stake(), before - 1);
        EXPECT_EQ(graphics::play.bet.lastCoinsPlayed, 1);
    });
    h.type("\r3\r\r");  // draw; then a hand of three again
    atBet();
    h.type("1-");  // one coin in, three remembered: "-" takes nothing more
    h.then([&] {
        EXPECT_EQ(engine::coinsPlayed, 1);
        EXPECT_DOUBLE_EQ(stake(), before - 1);
        EXPECT_EQ(graphics::play.bet.lastCoinsPlayed, 1);
    });
    h.type(kEsc);
    h.then([&] { EXPECT_DOUBLE_EQ(stake(), before); });  // Esc gives this phase's coins back
    h.type("q");
    EXPECT_EQ(run(h, {"--seed=11", "-N"}), 0);
}

TEST(GraphicsPlay, ThreeWithOneCoinInTakesTwoMoreWithThreeCoinSounds) {
    TempDir dir;
    platform::Headless h;
    double before = 0;
    int tonesBefore = 0;
    h.type("g1");
    h.then([&] {
        before = stake();
        tonesBefore = coinTones(h);
    });
    h.type("3");
    h.then([&] {
        EXPECT_DOUBLE_EQ(stake(), before - 2);
        EXPECT_EQ(coinTones(h) - tonesBefore, 2 * 3);
        EXPECT_EQ(graphics::marks.highlightedColumn, 3);
    });
    h.type("+++");  // the sixth coin is refused
    h.then([&] {
        EXPECT_EQ(engine::coinsPlayed, 5);
        EXPECT_DOUBLE_EQ(stake(), before + 1 - 5);
    });
    h.type(kEsc);
    h.then([&] { EXPECT_DOUBLE_EQ(stake(), 500); });
    h.type("q");
    EXPECT_EQ(run(h, {"--seed=2"}), 0);
}

TEST(GraphicsPlay, HelpInTheHoldPhaseComesBackToTheSameTable) {
    TempDir dir;
    platform::Headless h;
    IndexedImage before;
    h.type("g\rd");  // the first card to be drawn, the buck under the second
    h.then([&] {
        before = screen();
        EXPECT_EQ(graphics::marks.buckAt, 2);
    });
    h.key(console::scan::F1);
    h.then([&] { EXPECT_FALSE(h.inGraphics()); });
    h.type(kEsc);  // leaves the help
    h.then([&] {
        ASSERT_TRUE(h.inGraphics());
        const IndexedImage after = screen();
        ASSERT_EQ(after.pixels.size(), before.pixels.size());
        int differing = 0;
        for (size_t i = 0; i < after.pixels.size(); ++i) differing += after.pixels[i] != before.pixels[i];
        EXPECT_EQ(differing, 0);
        EXPECT_FALSE(console::directVideo);
    });
    h.type(kEsc);
    h.then([&] { EXPECT_TRUE(console::directVideo); });
    h.type("q");
    EXPECT_EQ(run(h, {"--seed=4", "-N"}), 0);
}

// The panel is drawn afresh at every opening while highlightedColumn still
// names the column of the last visit: at the prompt every highlight repaints.
// The run's first hand on the graphics table names the new keys on the key
// line for a moment; a key ends the notice and the line is back as at every
// later hand.
TEST(GraphicsPlay, TheFirstHandOfARunNamesTheNewKeysOnTheKeyLineForAMoment) {
    TempDir dir;
    auto keyLine = [] {  // the bar in the bottom rows of the screen, the 8-dot font's height and a margin
        const IndexedImage im = screen();
        return std::vector<uint8_t>(im.pixels.end() - 12 * im.width, im.pixels.end());
    };
    std::vector<uint8_t> during, after, nextHand, nextVisit;
    platform::Headless h;
    h.type("g\r");
    h.then([&] { during = keyLine(); });
    h.typeAfter(1500, "h");  // the deal is done, the notice still up
    h.then([&] {
        after = keyLine();
        EXPECT_EQ(engine::hand.place[1].held, 1);
        EXPECT_EQ(graphics::play.selected, 2);  // the key was the table's
    });
    h.type("\r\r");  // the draw, the next hand
    h.then([&] { nextHand = keyLine(); });
    h.type("\r" + std::string(kEsc) + "g\r");  // a later visit
    h.then([&] { nextVisit = keyLine(); });
    h.type(std::string(kEsc) + "q");
    EXPECT_EQ(run(h, {"--seed=7", "-N"}), 0);
    ASSERT_FALSE(during.empty());
    EXPECT_NE(during, after);
    EXPECT_EQ(after, nextHand);
    EXPECT_EQ(after, nextVisit);
}

TEST(GraphicsPlay, MinusAtTheFirstPromptShowsColumnOneHighlighted) {
    TempDir dir;
    platform::Headless h;
    auto columnOneShown = [] {
        const auto& l = graphics::layout;
        const auto p = l.moneyCellPos[1];
        return shown(l.payoffView.x1 + p.x + 1, l.payoffView.y1 + p.y + 9);  // the gap below line 0
    };
    h.type("g3\r\r");  // a hand of three coins
    h.type("1");       // one coin at the next bet: column 1 highlighted
    h.then([&] { EXPECT_EQ(columnOneShown(), graphics::White); });
    h.type(kEsc);
    h.type("g");
    h.then([&] { EXPECT_EQ(columnOneShown(), graphics::Green) << "a fresh panel"; });
    h.type("-");  // three remembered: the bet becomes one coin
    h.then([&] {
        EXPECT_EQ(engine::coinsPlayed, 1);
        EXPECT_EQ(columnOneShown(), graphics::White);
    });
    h.type(kEsc);
    h.type("q");
    EXPECT_EQ(run(h, {"--seed=6", "-N"}), 0);
}

TEST(GraphicsPlay, HelpAtTheFirstPromptComesBackWithThePrompt) {
    TempDir dir;
    platform::Headless h;
    IndexedImage before;
    // The blinking cursor may be drawn or erased when a key arrives.
    auto withoutCursor = [](IndexedImage im) {
        const auto& box = graphics::layout.promptBox;
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x + 8 + 16 * 8; x < box.x + 8 + 17 * 8; ++x) im.pixels[y * im.width + x] = 0;
        return im;
    };
    // A second visit: the first one leaves the buck and the boxes of the
    // demonstration behind at its prompt.
    h.type("g");
    h.type(kEsc);
    h.type("g");
    h.then([&] { before = withoutCursor(screen()); });
    h.key(console::scan::F1);
    h.type(kEsc);
    h.then([&] {
        ASSERT_TRUE(h.inGraphics());
        const IndexedImage after = withoutCursor(screen());
        int differing = 0;
        int x1 = 9999, y1 = 9999, x2 = -1, y2 = -1;
        for (size_t i = 0; i < after.pixels.size(); ++i) {
            if (after.pixels[i] == before.pixels[i]) continue;
            ++differing;
            const int x = static_cast<int>(i % after.width), y = static_cast<int>(i / after.width);
            x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
        }
        EXPECT_EQ(differing, 0) << "within (" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ")";
    });
    h.type("\r");
    h.then([&] { EXPECT_EQ(engine::coinsPlayed, 1); });
    h.type(kEsc);
    h.type("q");
    EXPECT_EQ(run(h, {"--seed=4", "-N"}), 0);
}

TEST(GraphicsPlay, EndingTheProgramWithTheTableOpenClosesGraphicsFirst) {
    TempDir dir;
    platform::Headless h;
    h.type("g\r");
    h.then([&] {
        EXPECT_TRUE(graphics::graphicsOpen());
        EXPECT_EQ(console::terminationHook, &graphics::CloseGraphicsTable);
    });
    EXPECT_NE(run(h, {"--seed=4", "-N"}), 0);  // the script runs out in the hold phase
    EXPECT_FALSE(graphics::graphicsOpen());
    EXPECT_FALSE(h.inGraphics());
    EXPECT_EQ(console::terminationHook, nullptr);
    EXPECT_FALSE(console::running);
    EXPECT_EQ(h.cursorShape(), console::normalCursor);
    EXPECT_FALSE(std::filesystem::exists(dir.file("GEMDRAW.PKR")));
}

// A script that runs out at a prompt the table only polls at still ends the
// run, with the checks left run first, as at a prompt that waits for a key.
TEST(GraphicsPlay, AScriptThatRunsOutAtThePollingBetPromptEndsTheRun) {
    TempDir dir;
    platform::Headless h;
    h.type("g");
    bool checked = false;
    h.then([&] {
        checked = true;
        EXPECT_TRUE(h.inGraphics());
    });
    EXPECT_EQ(run(h, {"--seed=4", "-N"}), 143);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(graphics::graphicsOpen());
}

class WithoutGraphics : public ::testing::TestWithParam<const char*> {};

TEST_P(WithoutGraphics, TheMenuOpensTheTextTable) {
    TempDir dir;
    platform::Headless h;
    h.type("g");
    h.then([&] {
        EXPECT_EQ(console::displayMode, 0);
        EXPECT_FALSE(console::graphicsAvailable);
        EXPECT_FALSE(h.inGraphics());
        EXPECT_FALSE(graphics::graphicsOpen());
        bool prompt = false;
        for (int row = 1; row <= 25; ++row) prompt |= h.row(row).find("It's your bet") != std::string::npos;
        EXPECT_TRUE(prompt) << h.dump();
    });
    h.type(kEsc);
    h.type("q");
    EXPECT_EQ(run(h, {"--seed=4", "-N", GetParam()}), 0);
    EXPECT_TRUE(graphics::cardImages.pip[3].empty());
}

INSTANTIATE_TEST_SUITE_P(Switches, WithoutGraphics, ::testing::Values("-T", "--adapter=cga", "--adapter=mda"),
                         [](const auto& info) {
                             // "-T" -> "T", "--adapter=cga" -> "adapter_cga"
                             std::string name;
                             for (char c : std::string(info.param)) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                                 else if (!name.empty()) name += '_';
                             }
                             return name;
                         });

}  // namespace
