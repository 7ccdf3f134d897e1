// The history's files on the disk: hands added one by one read back, a write
// cut off costs only its own hand, the file keeps the last 10,000 hands in
// whole blocks, and a damaged or foreign file is set aside whole.
#include "history/store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "history/deals.h"
#include "tests/history/history_support.h"
#include "tests/support/harness.h"

using testing_support::TempDir;

namespace {

void writeText(const std::filesystem::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

}  // namespace

TEST(HistoryStore, HandsAddedOneByOneAreNumberedAndReadBack) {
    TempDir dir;
    EXPECT_EQ(history::loadHistory().result, history::Load::Fresh);
    std::vector<history::HandRecord> hands = history_test::playedHands(30, 9);
    for (size_t i = 0; i < hands.size(); ++i) {
        const history::Added a = history::addHand(hands[i]);
        ASSERT_TRUE(a.result) << a.result.reason;
        EXPECT_EQ(a.number, i + 1);
        hands[i].number = i + 1;
    }
    const history::LoadedHistory l = history::loadHistory();
    ASSERT_EQ(l.result, history::Load::Loaded);
    EXPECT_EQ(l.hands, hands);
    EXPECT_EQ(testing_support::fileText(dir.file("GEMDRAW.HIS")), history::encodeHistory(hands));
}

// (Through the journal a write cut off is finished at the next start; this
// is a file that a kill or a power cut left without one.)
TEST(HistoryStore, AWriteCutOffCostsOnlyItsOwnHand) {
    std::vector<history::HandRecord> hands = history_test::playedHands(3, 10);
    const std::string line = history::encodeRecord(hands[2]);
    for (const size_t cut : {size_t{0}, size_t{1}, line.size() / 2, line.size()}) {
        SCOPED_TRACE(cut);
        TempDir dir;
        // Two hands, then a third whose line the kill cut short (or, at
        // nothing, a first write that never came).
        if (cut == 0) {
            writeText(dir.file("GEMDRAW.HIS"), "gemdraw-hist");
        } else {
            std::vector<history::HandRecord> two(hands.begin(), hands.begin() + 2);
            two[0].number = 1;
            two[1].number = 2;
            writeText(dir.file("GEMDRAW.HIS"), history::encodeHistory(two) + line.substr(0, cut));
        }
        const history::Added a = history::addHand(hands[2]);
        ASSERT_TRUE(a.result);
        EXPECT_EQ(a.number, cut == 0 ? 1u : 3u);
        const history::LoadedHistory l = history::loadHistory();
        ASSERT_EQ(l.result, history::Load::Loaded) << l.why;
        ASSERT_EQ(l.hands.size(), cut == 0 ? 1u : 3u);
        EXPECT_EQ(l.hands.back().dealt, hands[2].dealt);
        EXPECT_FALSE(std::filesystem::exists(dir.file("GEMDRAW.HIS.bad")));
    }
}

TEST(HistoryStore, TheFileKeepsTheLastTenThousandHandsDroppingWholeBlocks) {
    // Hands told apart, each line written once and numbered by hand (eleven
    // thousand lines made field by field would be slow under the sanitizers).
    const std::vector<history::HandRecord> hands = history_test::playedHands(7, 11);
    std::vector<std::string> tails;
    for (const history::HandRecord& h : hands) {
        const std::string line = history::encodeRecord(h);
        tails.push_back(line.substr(line.find(' ')));
    }
    auto lineOf = [&](uint64_t n) { return "hand=" + std::to_string(n) + tails[n % tails.size()] + "\n"; };
    const std::string version = std::string(history::kHistoryVersionLine) + "\n";
    const size_t full = history::kKeepHands + history::kDropBlock;
    std::string text = version, keptText;
    for (uint64_t n = 1; n < full; ++n) {
        text += lineOf(n);
        if (n > history::kDropBlock) keptText += lineOf(n);
    }
    for (const bool torn : {false, true}) {
        SCOPED_TRACE(torn ? "the last write cut off" : "whole");
        TempDir dir;
        // A file one hand short of full.
        writeText(dir.file("GEMDRAW.HIS"), torn ? text + "hand=11000 at=2026-0" : text);
        // The hand that fills it: the oldest block goes, the rest stay as they were.
        history::HandRecord h = hands[full % hands.size()];
        ASSERT_EQ(history::addHand(h).number, full);
        EXPECT_EQ(testing_support::fileText(dir.file("GEMDRAW.HIS")), version + keptText + lineOf(full));
        // The next hands are added at the end again until the file is full once more.
        for (int k = 0; k < 3; ++k) ASSERT_TRUE(history::addHand(h).result);
        const history::LoadedHistory l = history::loadHistory();
        ASSERT_EQ(l.result, history::Load::Loaded);
        ASSERT_EQ(l.hands.size(), history::kKeepHands + 3);
        EXPECT_EQ(l.hands.front().number, history::kDropBlock + 1);
        EXPECT_EQ(l.hands.back().number, full + 3);
    }
}

TEST(HistoryStore, ADamagedOrForeignFileIsSetAsideWholeAndTheHistoryStartsAfresh) {
    history::HandRecord h = history_test::playedHands(1, 12).front();
    h.number = 5;
    const std::string good = std::string(history::kHistoryVersionLine) + "\n" + history::encodeRecord(h) + "\n";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"another program's file", std::string("\x7f"
                                               "ELF\x02\x01\x01\0\0\0",
                                               10) +
                                       std::string(3000, 'x')},
        {"a later version", "gemdraw-history 9\n"},
        {"a bad last hand", good + "hand=6 at=yesterday\n"},
        {"a bad first hand", "gemdraw-history 1\nhand=1\n" + history::encodeRecord(h) + "\n"},
        {"a last line too long", good + std::string(3000, 'y') + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeText(dir.file("GEMDRAW.HIS"), c.text);
        const history::Added a = history::addHand(h);
        ASSERT_TRUE(a.result) << a.result.reason;
        EXPECT_EQ(a.keptAs, "GEMDRAW.HIS.bad");
        EXPECT_FALSE(a.why.empty());
        EXPECT_EQ(a.number, 1u);
        EXPECT_EQ(testing_support::fileText(dir.file("GEMDRAW.HIS.bad")), c.text);
        EXPECT_EQ(history::loadHistory().hands.size(), 1u);
        // Read first (the history screen), a bad file goes aside the same
        // way. (Damaged from outside: the journal of the last step, which
        // would finish what it holds of the file, goes too.)
        std::filesystem::remove(dir.file("GEMDRAW.JNL"));
        writeText(dir.file("GEMDRAW.HIS"), c.text);
        const history::LoadedHistory l = history::loadHistory();
        EXPECT_EQ(l.result, history::Load::SetAside);
        EXPECT_EQ(l.keptAs, "GEMDRAW.HIS.bad-2");
    }
    // What is no file at all is left alone, and said so.
    TempDir dir;
    ASSERT_EQ(::mkfifo("GEMDRAW.HIS", 0600), 0);
    const history::Added a = history::addHand(h);
    EXPECT_FALSE(a.result);
    EXPECT_EQ(a.result.reason, "not a regular file");
    std::filesystem::remove(dir.file("GEMDRAW.HIS"));
    std::filesystem::create_directory(dir.file("GEMDRAW.HIS"));
    EXPECT_FALSE(history::addHand(h).result);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("GEMDRAW.HIS")));
}

TEST(HistoryStore, TheQueueIsSavedAndADamagedOneSetAside) {
    TempDir dir;
    EXPECT_EQ(history::loadQueue().result, history::Load::Fresh);
    history::ReviewQueue q;
    const history::DealInClass d = history::classOfDeal(history_test::cards("KH KS 9H 2H 5H"));
    history::ReviewItem it;
    it.classIndex = d.index;
    it.played = history::holdInClass(0b00011, d);
    it.best = history::holdInClass(0b11101, d);
    it.cost = 0.25;
    history::addMisplay(q, it);
    ASSERT_TRUE(history::saveQueue(q));
    history::LoadedQueue l = history::loadQueue();
    ASSERT_EQ(l.result, history::Load::Loaded);
    EXPECT_EQ(l.queue, q);
    writeText(dir.file("GEMDRAW.REV"), "gemdraw-review 1\nturn=x\n");
    std::filesystem::remove(dir.file("GEMDRAW.JNL"));  // damaged from outside
    l = history::loadQueue();
    EXPECT_EQ(l.result, history::Load::SetAside);
    EXPECT_EQ(l.keptAs, "GEMDRAW.REV.bad");
    EXPECT_TRUE(l.queue.items.empty());
    EXPECT_EQ(testing_support::fileText(dir.file("GEMDRAW.REV.bad")), "gemdraw-review 1\nturn=x\n");
}
