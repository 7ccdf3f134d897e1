// The keys the help alone would tell of, named on the key line for a moment:
// at the text table's first hand of a run, and the first time the tester
// opens; the line then comes back as it was, and a key pressed meanwhile
// ends the notice and does what it does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cards.h"
#include "engine/holding.h"
#include "tests/support/harness.h"

using testing_support::run;
using testing_support::TempDir;

namespace {

constexpr uint8_t kScanF2 = 60;
const std::string kTesterNotice = "F3=Exact odds of each paying hand, over every draw";
const std::string kTesterLine = "Esc=Exit  F1=Help  F2=Run Test  F9=Clear";

bool rowHas(const platform::Headless& h, int row, const std::string& text) {
    return h.row(row).find(text) != std::string::npos;
}

bool keyLineHas(const platform::Headless::Frame& f, const std::string& text) {
    std::string row;
    for (int c = 0; c < 80; ++c) row += static_cast<char>(f.cells[24 * 80 + c] & 0xFF);
    return row.find(text) != std::string::npos;
}

// When the key line of the recorded frames first showed text, and when it
// last did; -1 when it never did.
std::pair<int64_t, int64_t> shownBetween(const platform::Headless& h, const std::string& text) {
    int64_t first = -1, last = -1;
    for (const auto& f : h.frames) {
        if (!keyLineHas(f, text)) continue;
        if (first < 0) first = static_cast<int64_t>(f.atMs);
        last = static_cast<int64_t>(f.atMs);
    }
    return {first, last};
}

}  // namespace

TEST(KeysNotice, TheTextTablesFirstHandOfARunNamesTheNewKeysForTwoSeconds) {
    TempDir dir;
    for (int runNumber = 1; runNumber <= 2; ++runNumber) {
        SCOPED_TRACE(testing::Message() << "run " << runNumber);
        platform::Headless h;
        h.recordFrames = true;
        uint64_t dealtAt = 0;
        h.type("g");
        h.then([&] { dealtAt = h.monotonicMs(); });
        h.type("\r");
        // Nothing typed: the notice goes by itself and the key line is back.
        h.then([&] {
            EXPECT_TRUE(rowHas(h, 25, "F2=Test")) << h.row(25);
            EXPECT_GE(h.monotonicMs(), dealtAt + 2000);
        });
        h.type("\r\r");  // the draw, the next hand: no notice
        h.then([&] { EXPECT_TRUE(rowHas(h, 25, "F2=Test")) << h.row(25); });
        h.type("\r\x1bg\r");  // and none at the first hand of a later visit
        h.then([&] { EXPECT_TRUE(rowHas(h, 25, "F2=Test")) << h.row(25); });
        h.type(
            "\x1b"
            "q");
        ASSERT_EQ(run(h, {"--seed=7", "-T"}), 0);
        const auto [first, last] = shownBetween(h, engine::kHoldKeysNotice);
        ASSERT_GE(first, 0) << "the notice never showed";
        EXPECT_LE(last - first, 2000);
        EXPECT_GT(shownBetween(h, "F2=Test").second, last);  // the key line came back
        // Only the run's first hand showed it.
        int stretches = 0;
        bool inNotice = false;
        for (const auto& f : h.frames) {
            const bool now = keyLineHas(f, engine::kHoldKeysNotice);
            stretches += now && !inNotice;
            inNotice = now;
        }
        EXPECT_EQ(stretches, 1);
    }
}

TEST(KeysNotice, AKeyEndsTheNoticeAndIsTakenByTheTable) {
    TempDir dir;
    platform::Headless h;
    h.type("g\r");
    // The deal takes well under a second and a half: the key comes while the notice is up.
    h.then([&] { EXPECT_TRUE(rowHas(h, 25, engine::kHoldKeysNotice)) << h.row(25); });
    h.typeAfter(1500, "d");  // card 1 to be drawn
    h.then([&] {
        EXPECT_TRUE(rowHas(h, 25, "F2=Test")) << h.row(25);
        EXPECT_EQ(engine::hand.place[1].held, 0);
    });
    h.type(
        "\x1b"
        "q");
    ASSERT_EQ(run(h, {"--seed=7", "-T"}), 0);
}

TEST(KeysNotice, TheTestersFirstOpeningOfARunNamesF3) {
    TempDir dir;
    const std::string f2{'\0', static_cast<char>(kScanF2)};
    for (int runNumber = 1; runNumber <= 2; ++runNumber) {
        SCOPED_TRACE(testing::Message() << "run " << runNumber);
        platform::Headless h;
        h.type("g\r");
        h.type("h");  // past the table's own notice
        h.key(kScanF2);
        h.then([&] { EXPECT_TRUE(rowHas(h, 25, kTesterNotice)) << h.row(25); });
        h.typeAfter(500, f2);  // ends the notice and asks for the number of hands
        h.then([&] {
            EXPECT_TRUE(rowHas(h, 25, kTesterLine)) << h.row(25);
            EXPECT_TRUE(h.cursorShown());
        });
        h.type("\x1b\x1b");  // no test; the tester closes
        h.key(kScanF2);
        h.then([&] { EXPECT_TRUE(rowHas(h, 25, kTesterLine)) << h.row(25); });
        h.type(
            "\x1b\x1b"
            "q");
        ASSERT_EQ(run(h, {"--seed=7", "-T"}), 0);
    }
}
