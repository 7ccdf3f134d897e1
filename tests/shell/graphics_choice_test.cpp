// The graphics setting is the player's: a run that cannot show graphics (a
// terminal, -T) writes back the choice it found, or "on" for a new player,
// whatever it did (F9's presets included), so that the next run in a window
// opens the table the player chose.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/flags.h"
#include "rules/rules.h"
#include "tests/support/harness.h"

using testing_support::run;
using testing_support::TempDir;

namespace {

constexpr uint8_t kScanF9 = 67;

int storedGraphicsByte() {
    std::ifstream in(rules::kRulesFileName, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    return bytes.size() == rules::kRecordSize ? static_cast<uint8_t>(bytes[0]) : -1;
}

}  // namespace

TEST(GraphicsChoice, ARunWithoutGraphicsKeepsThePlayersChoiceForTheNextRun) {
    struct Way {
        const char* name;
        bool displayHasGraphics;
        std::vector<std::string> args;
    };
    const Way ways[] = {{"a terminal", false, {"--seed=7"}}, {"-T", true, {"--seed=7", "-T"}}};
    for (const Way& way : ways) {
        for (const int stored : {-1, 0, 1}) {  // -1: no file yet
            for (const bool preset : {false, true}) {
                SCOPED_TRACE(testing::Message() << way.name << ", file " << stored << (preset ? ", F9 G" : ""));
                TempDir dir;
                if (stored >= 0) {
                    rules::TableRules r;
                    r.graphicsOn = static_cast<uint8_t>(stored);
                    testing_support::writeRulesFile(r);
                }
                platform::Headless h;
                h.graphics = way.displayHasGraphics;
                if (preset) {
                    h.type("a");
                    h.key(kScanF9);
                    h.type("g\x1b");
                }
                h.type("q");
                ASSERT_EQ(run(h, way.args), 0);
                EXPECT_FALSE(console::graphicsAvailable);
                const int want = stored < 0 ? 1 : stored;
                EXPECT_EQ(storedGraphicsByte(), want);

                // The next run, in a window: the table and the adjust screen's
                // line are the player's choice.
                platform::Headless w;
                w.type("a");
                w.then([&] {
                    EXPECT_EQ(w.text(2, 2, 33), std::string("Turn Game graphics on    [Y/N]? ") + (want ? "Y" : "N"));
                });
                w.type("\x1bq");
                ASSERT_EQ(run(w, {"--seed=7"}), 0);
                EXPECT_EQ(console::displayMode, want);
            }
        }
    }
}
