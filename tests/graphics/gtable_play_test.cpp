/*
 * Plays the graphics table through whole program runs fed by a key script. Keys and checks are
 * queued first and nothing happens until run() starts the program, which then meets them in order,
 * so each check sees the screen as the keys before it left it. Pictures are compared with stored
 * ones per adapter.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "console/console.h"
#include "console/flags.h"
#include "engine/cards.h"
#include "engine/evaluate.h"
#include "engine/payout.h"
#include "graphics/bgi.h"
#include "graphics/cards.h"
#include "graphics/play.h"
#include "graphics/table.h"
#include "rules/rules.h"
#include "tests/graphics/framebuffer_view.h"
#include "tests/support/golden.h"
#include "tests/support/harness.h"
#include "viewer/viewer.h"

using testing_support::IndexedImage;
using testing_support::matchesGolden;
using testing_support::run;
using testing_support::screen;
using testing_support::TempDir;

namespace {

struct TableShots {
    const char* adapter;
    const char* name;
};

// Found by googletest through the argument's type; it prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const TableShots& shots, std::ostream* os) { *os << shots.name; }

class WholeTable : public ::testing::TestWithParam<TableShots> {};

// A hand of one coin dealt and drawn with every card held, pictured after the
// deal and after its result.
TEST_P(WholeTable, AfterADealAndAfterAResult) {
    TempDir dir;
    platform::Headless h;
    const std::string name = GetParam().name;
    h.type("g");
    h.type("\r");
    h.then([&] {
        ASSERT_TRUE(h.inGraphics());
        EXPECT_TRUE(matchesGolden("gtable_" + name + "_deal", screen()));
    });
    h.type("\r");
    h.then([&] { EXPECT_TRUE(matchesGolden("gtable_" + name + "_result", screen())); });
    h.type("\x1b");
    h.then([&] { EXPECT_FALSE(h.inGraphics()); });
    h.type("q");
    // The fixed seed deals the same cards in each run; without it the stored pictures could not
    // match.
    EXPECT_EQ(run(h, {"--seed=7", "-N", std::string("--adapter=") + GetParam().adapter}), 0);
}

INSTANTIATE_TEST_SUITE_P(Adapters, WholeTable,
                         ::testing::Values(TableShots{"vga", "vga"}, TableShots{"ega", "ega"},
                                           TableShots{"egamono", "egamono"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST(GraphicsImages, TheViewerLearnsWhenTheImageBuffersAreFilled) {
    testing_support::TempDir dir;
    platform::Headless h;
    h.type("g");
    // Checked with the table open, between the key that enters it and the Esc that leaves.
    h.then([&] { EXPECT_TRUE(viewer::view.graphicsImagesAllocated); });
    h.type("\x1b");
    h.type("q");
    EXPECT_EQ(testing_support::run(h), 0);
}
