// The boxes over the graphics table look like those over the text table: the
// exact advice (F3), the trainer's box on a misplay (F4 turns it on) and the
// statistics (F5) are drawn over the table in graphics, each as wide as the
// same box on the text table in cells of the 8-dot font, centred across the
// screen; the statistics as high (10 pixels a row) and centred, the advice
// and the trainer's over the payoffs with the cards in view; and the table
// is exactly as it was when the box closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "console/screen.h"
#include "graphics/cards.h"
#include "platform/headless.h"
#include "tests/graphics/framebuffer_view.h"
#include "tests/support/golden.h"
#include "tests/support/harness.h"
#include "tests/support/screen_text.h"

using testing_support::IndexedImage;
using testing_support::run;
using testing_support::screen;
using testing_support::TempDir;
namespace scan = console::scan;

namespace {

struct Cells {
    int width = 0, height = 0;
};

int cellsOf(const std::string& utf8) {
    int n = 0;
    for (char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

const char* const kTitles[] = {"Exact advice", "Statistics", "Trainer"};

// The keys to each box and back, on either table: three coins, the last two
// cards held (a misplay with this deal). check(i) runs while box i is up,
// ready(i) just before its key.
void openEachBox(platform::Headless& h, const std::function<void(int)>& ready, const std::function<void(int)>& check) {
    h.type("g3\rdddhh");
    h.then([&, ready] { ready(0); });
    h.key(scan::F3);
    h.then([&, check] { check(0); });
    h.key(scan::F3);
    h.then([&, ready] { ready(1); });
    h.key(scan::F5);
    h.then([&, check] { check(1); });
    h.key(scan::F5);
    h.key(scan::F4);  // the trainer on; its notice ends at the next key, which the table ignores
    h.type("x");
    h.then([&, ready] { ready(2); });
    h.type("\r");
    h.then([&, check] { check(2); });
    h.type("\x1b");  // back to holding
    h.then([&, ready] { ready(3); });
    h.type("\x1b");
    h.type("q");
}

}  // namespace

TEST(GraphicsBoxes, TheAdviceTheTrainerAndTheStatisticsAreTheTextTablesBoxesOverTheTable) {
    // The boxes on the text table, in cells.
    std::vector<Cells> text(3);
    {
        TempDir dir;
        platform::Headless h;
        openEachBox(
            h, [](int) {},
            [&](int i) {
                const testing_support::Picture box = testing_support::boxOnScreen(h, kTitles[i]);
                ASSERT_FALSE(box.empty()) << kTitles[i] << "\n" << h.dump();
                text[static_cast<size_t>(i)] = {cellsOf(box[0]), static_cast<int>(box.size())};
            });
        EXPECT_EQ(run(h, {"--seed=5", "-T", "-N"}), 0);
        EXPECT_TRUE(h.scriptDone());
    }

    TempDir dir;
    platform::Headless h;
    IndexedImage before;
    openEachBox(
        h,
        [&](int i) {
            if (i > 0) {
                ASSERT_TRUE(h.inGraphics());
                EXPECT_TRUE(screen().pixels == before.pixels) << kTitles[i - 1] << " left the table changed";
            }
            before = screen();
        },
        [&](int i) {
            ASSERT_TRUE(h.inGraphics()) << kTitles[i] << " left the graphics table";
            const IndexedImage shown = screen();
            ASSERT_EQ(shown.pixels.size(), before.pixels.size());
            // The pixels the box changed. Its outer edge is a black border and
            // a white line: where the table had the same colours there, the
            // changed pixels stop up to 3 pixels short of the box's edge.
            testing_support::PixelBox box;
            for (int y = 0; y < shown.height; ++y)
                for (int x = 0; x < shown.width; ++x) {
                    const size_t at = static_cast<size_t>(y * shown.width + x);
                    if (shown.pixels[at] == before.pixels[at]) continue;
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y);
                    box.bottom = std::max(box.bottom, y);
                }
            ASSERT_FALSE(box.empty()) << kTitles[i] << ": nothing drawn";
            const Cells cells = text[static_cast<size_t>(i)];
            const int width = box.right - box.left + 1, height = box.bottom - box.top + 1;
            EXPECT_NEAR(width, cells.width * 8, 6) << kTitles[i];
            EXPECT_NEAR(box.left, shown.width - 1 - box.right, 4) << kTitles[i] << " not centred across";
            if (i == 1) {
                EXPECT_NEAR(height, cells.height * 10, 6) << kTitles[i];
                EXPECT_NEAR(box.top, shown.height - 1 - box.bottom, 4) << kTitles[i] << " not centred";
            } else {
                // Over the payoffs, the cards in view: the advice scrolls there.
                EXPECT_LT(box.bottom, graphics::cardGeometry.cardTop) << kTitles[i] << " hides the cards";
                if (i == 2) {
                    EXPECT_NEAR(height, cells.height * 10, 6) << kTitles[i];
                }
            }
        });
    EXPECT_EQ(run(h, {"--seed=5", "-N"}), 0);
    EXPECT_TRUE(h.scriptDone());
}
