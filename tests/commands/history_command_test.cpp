// gemdraw --history, run as the real program in a directory of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "history/listing.h"
#include "history/store.h"
#include "tests/history/history_support.h"
#include "tests/support/harness.h"

using testing_support::TempDir;

namespace {

using Outcome = testing_support::CommandOutcome;

Outcome gemdraw(const std::string& args) {
    return testing_support::runShell(std::string(GEM_BINARY) + " " + args + " 2>&1");
}

// getline gives no extra item for the text after the final line end, so the count is that of the
// printed lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

}  // namespace

TEST(HistoryCommand, ListsTheHandsOrTheMisplaysForPeopleAndForScripts) {
    TempDir dir;
    // With no history file the program prints a sentence, not a bare heading.
    EXPECT_EQ(gemdraw("--history").output, "No hands in the history yet.\n");
    std::vector<history::HandRecord> hands = history_test::playedHands(30, 31);
    std::vector<const history::HandRecord*> misplays;
    // The number given by addHand is copied back into the record, because the expected lines are
    // built from these records. The misplays are kept as pointers into the vector, so it must not
    // grow or be reordered from here on.
    for (size_t i = 0; i < hands.size(); ++i) {
        hands[i].number = history::addHand(hands[i]).number;
        if (history::isMisplay(hands[i])) misplays.push_back(&hands[i]);
    }
    // There must be more than two misplays, or --last=2 would have nothing to cut off and the
    // index size() - 2 below could be out of range.
    ASSERT_GT(misplays.size(), 3u);

    const Outcome all = gemdraw("--history");
    ASSERT_EQ(all.exitCode, 0) << all.output;
    const auto lines = linesOf(all.output);
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_EQ(lines[0], history::listHeading());
    EXPECT_EQ(lines[30], history::listLine(hands[29], false));

    // The filter comes before the count: these are the last two misplays, not the misplays among
    // the last two hands.
    const Outcome errors = gemdraw("--history --errors --last=2");
    ASSERT_EQ(errors.exitCode, 0);
    EXPECT_EQ(
        linesOf(errors.output),
        (std::vector<std::string>{history::listHeading(), history::listLine(*misplays[misplays.size() - 2], false),
                                  history::listLine(*misplays.back(), false)}));

    const Outcome tsv = gemdraw("--history --tsv --last=1");
    EXPECT_EQ(tsv.output, history::tsvHeading() + "\n" + history::tsvLine(hands.back()) + "\n");
}

TEST(HistoryCommand, ADamagedFileIsSetAsideAndBadOptionsAreRefused) {
    TempDir dir;
    // The first line is a good heading, so the reader gets as far as the second, whose number the
    // message must name.
    std::ofstream("GEMDRAW.HIS", std::ios::binary) << "gemdraw-history 1\nhand=1 at=now\n";
    const Outcome bad = gemdraw("--history");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.output.find("GEMDRAW.HIS: line 2: "), std::string::npos) << bad.output;
    EXPECT_NE(bad.output.find("kept as GEMDRAW.HIS.bad"), std::string::npos) << bad.output;
    EXPECT_TRUE(std::filesystem::exists("GEMDRAW.HIS.bad"));
    // Wrong options end with 2, a damaged file with 1. The damaged file was set aside by the run
    // above, so it cannot be what makes these runs fail. --errors and --last are refused without
    // --history, and --last must be a number above zero.
    for (const char* args : {"--history --last=0", "--history --last=x", "--errors", "--last=3 --stats",
                             "--history --stats", "--drill=sometimes"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(gemdraw(args).exitCode, 2);
    }
}
