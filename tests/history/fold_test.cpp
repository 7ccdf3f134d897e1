// Misplays in play reach the review queue through the history: once each,
// however often the queue is read, and anew when the history starts afresh.
#include <gtest/gtest.h>

#include <filesystem>

#include "history/practice.h"
#include "history/store.h"
#include "tests/history/history_support.h"
#include "tests/support/harness.h"

TEST(HistoryQueueFold, TheHistorysMisplaysComeIntoTheQueueOnceEach) {
    testing_support::TempDir dir;
    history::resetPractice();
    std::vector<history::HandRecord> hands = history_test::playedHands(40, 41);
    for (auto& h : hands) h.number = history::addHand(h).number;
    // Independently: the misplays by class and holds, one item each.
    history::ReviewQueue expected;
    for (const auto& h : hands)
        if (history::isMisplay(h))
            history::addMisplay(expected, history::reviewItemOf(h.dealt, h.heldMask, history::firstBestMask(h),
                                                                history::costPerCoin(h), history::paysOfRecord(h)));
    ASSERT_GT(expected.items.size(), 5u);

    EXPECT_EQ(history::reviewQueue().items, expected.items);
    EXPECT_EQ(history::reviewQueue().historyUpTo, hands.back().number);
    // Kept in the file with its mark: read again, nothing is counted twice.
    history::resetPractice();
    EXPECT_EQ(history::loadQueue().queue.historyUpTo, hands.back().number);
    EXPECT_EQ(history::reviewQueue().items, expected.items);
    // A hand more: only it comes in.
    history::HandRecord more = hands[1];
    ASSERT_TRUE(history::isMisplay(more) || history::isMisplay(hands[0]));
    if (!history::isMisplay(more)) more = hands[0];
    history::addHand(more);
    history::resetPractice();
    const auto& q = history::reviewQueue();
    uint32_t times = 0;
    for (const auto& it : q.items) times += it.times;
    uint32_t expectedTimes = 0;
    for (const auto& it : expected.items) expectedTimes += it.times;
    EXPECT_EQ(times, expectedTimes + 1);
    // The history set aside and started afresh: its hands are numbered from
    // 1 again, and come in as new.
    std::filesystem::remove(dir.file("GEMDRAW.HIS"));
    std::filesystem::remove(dir.file("GEMDRAW.JNL"));
    history::addHand(more);
    history::resetPractice();
    times = 0;
    for (const auto& it : history::reviewQueue().items) times += it.times;
    EXPECT_EQ(times, expectedTimes + 2);
    EXPECT_EQ(history::reviewQueue().historyUpTo, 1u);
}
