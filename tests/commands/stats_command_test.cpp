// gemdraw --stats, run as the real program in a directory of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "stats/stats.h"
#include "tests/support/harness.h"

using testing_support::TempDir;

namespace {

using Outcome = testing_support::CommandOutcome;

Outcome gemdraw(const std::string& args) {
    return testing_support::runShell(std::string(GEM_BINARY) + " " + args + " 2>&1");
}

// Writes to a name relative to the current directory, so a TempDir must exist before the call. The
// text comes from encodeFile, the program's own format, and the tests need no copy of it.
void writeFile(const stats::Figures& f) {
    std::ofstream(stats::kStatsFileName, std::ios::binary) << stats::encodeFile(f);
}

// The amounts are multiples of an eighth, which a double holds exactly, so the decimals expected
// below do not depend on rounding errors in the input. wins[2] is printed as paying_pair and
// wins[7] as full_house.
stats::Figures sample() {
    stats::Figures f;
    f.hands = 40;
    f.abandoned = 2;
    f.bet = 52.25;
    f.paid = 47.5;
    f.wins[2] = 9;
    f.wins[7] = 1;
    f.evPlayed = 49.125;
    f.evBest = 50.0;
    f.misplays = 4;
    f.misplayCost = 0.875;
    return f;
}

// The local date as eight digits, which is the form used in the name of a file kept by --reset.
std::string today() {
    const std::time_t now = std::time(nullptr);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y%m%d", std::localtime(&now));
    return buf;
}

}  // namespace

TEST(StatsCommand, PrintsTheAllTimeFiguresForPeopleAndForScripts) {
    TempDir dir;
    writeFile(sample());
    const Outcome tsv = gemdraw("--stats --tsv");
    EXPECT_EQ(tsv.exitCode, 0);
    // Net 47.50 - 52.25; return 47.5 / 52.25; accuracy 49.125 / 50.
    for (const char* line :
         {"figure\tvalue\n", "\nhands\t40\n", "\nabandoned\t2\n", "\nbet\t52.25\n", "\npaid\t47.50\n", "\nnet\t-4.75\n",
          "\nreturn-percent\t90.91\n", "\naccuracy-percent\t98.25\n", "\nmisplays\t4\n", "\nmisplay-cost\t0.88\n",
          "\npaying_pair\t9\n", "\nfull_house\t1\n", "\nroyal_flush\t0\n"})
        EXPECT_NE(tsv.output.find(line), std::string::npos) << line << " in\n" << tsv.output;

    const Outcome people = gemdraw("--stats");
    EXPECT_EQ(people.exitCode, 0);
    // The spaces are part of the check: names are padded on the right and figures end in a common
    // column.
    EXPECT_NE(people.output.find("\nReturn                            90.91%\n"), std::string::npos) << people.output;
    EXPECT_NE(people.output.find("\nFull House                             1\n"), std::string::npos) << people.output;

    // Nothing kept yet: every figure is zero and the percentages are empty.
    std::filesystem::remove(stats::kStatsFileName);
    // Scripts get the full table even without a file, unlike people, who get a sentence. With
    // nothing bet there is nothing to divide by, so the percentage is left empty and not given as
    // 0.
    const Outcome none = gemdraw("--stats --tsv");
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_NE(none.output.find("\nhands\t0\n"), std::string::npos);
    EXPECT_NE(none.output.find("\nreturn-percent\t\n"), std::string::npos);
    // Looking at the statistics must not create the file.
    EXPECT_FALSE(std::filesystem::exists(stats::kStatsFileName));
}

// Where there is no file yet, people are told so and where it was looked
// for, not shown a page of zeros.
TEST(StatsCommand, NoFileYetIsToldWithWhereItWasLookedFor) {
    TempDir dir;
    // The message gives the full path, so the expected text is built from the current directory
    // once TempDir has set it.
    const std::string where = std::filesystem::current_path().string() + "/GEMDRAW.STA";
    const Outcome o = gemdraw("--stats");
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.output, "No statistics yet: there is no " + where + ".\n");
    writeFile(sample());
    EXPECT_NE(gemdraw("--stats").output.find("All-time statistics (" + where + ")\n"), std::string::npos);
}

TEST(StatsCommand, ResetKeepsTheOldFileUnderADatedNameAndNeverWritesOverOne) {
    TempDir dir;
    writeFile(sample());
    // The bytes are read before the reset, so the kept copy can be compared with them exactly.
    const std::string before = testing_support::fileText(stats::kStatsFileName);
    const Outcome first = gemdraw("--stats --reset");
    EXPECT_EQ(first.exitCode, 0) << first.output;
    const std::string kept = std::string(stats::kStatsFileName) + "." + today();
    EXPECT_EQ(testing_support::fileText(kept), before);
    EXPECT_FALSE(std::filesystem::exists(stats::kStatsFileName));
    // The player is told the new name, for example GEMDRAW.STA followed by a dot and the date.
    EXPECT_NE(first.output.find(kept), std::string::npos);
    EXPECT_NE(gemdraw("--stats --tsv").output.find("\nhands\t0\n"), std::string::npos);

    // Figures that differ from the first make the two kept files distinguishable. The second reset
    // on the same day finds the dated name taken and uses it with "-2" added, and the first copy
    // must still hold its old bytes.
    stats::Figures other;
    other.hands = 1;
    writeFile(other);
    EXPECT_EQ(gemdraw("--stats --reset").exitCode, 0);
    EXPECT_EQ(testing_support::fileText(kept), before);
    EXPECT_EQ(testing_support::fileText(kept + "-2"), stats::encodeFile(other));
}

TEST(StatsCommand, ADamagedFileIsToldSetAsideAndEndsWithOne) {
    TempDir dir;
    // The heading is good and the first figure can be read, but the next one, abandoned, is
    // absent: a file cut short is treated as damaged, and its missing figures are not taken as
    // zero.
    std::ofstream(stats::kStatsFileName) << "gemdraw-statistics 1\nhands 12\n";
    const Outcome o = gemdraw("--stats");
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.output.find("GEMDRAW.STA: 'abandoned' is missing; it is kept as GEMDRAW.STA.bad"), std::string::npos)
        << o.output;
    // The set-aside copy keeps the damaged text unchanged, so nothing the player had is lost.
    EXPECT_EQ(testing_support::fileText("GEMDRAW.STA.bad"), "gemdraw-statistics 1\nhands 12\n");
    // The damaged file has been moved away, so the second run finds none and ends with 0.
    EXPECT_EQ(gemdraw("--stats").exitCode, 0);
}

TEST(StatsCommand, TheHelpTheReadmeAndTheUsageTellOfTheTrainerAndTheStatistics) {
    // The usage comes from running the program, the other two texts from the source folder, so an
    // option added to only one of the three places fails here.
    const std::string usage = gemdraw("--help").output;
    const std::string help = testing_support::fileText(std::string(GEM_SOURCE_DIR) + "/data/GEMDRAW.HLP");
    const std::string readme = testing_support::fileText(std::string(GEM_SOURCE_DIR) + "/README.md");
    for (const char* word : {"--trainer", "--stats", "--tsv", "--reset"}) {
        // The two spaces before and one after demand an entry in the list of options, not just a
        // mention. In the help and the README a mention is enough.
        EXPECT_NE(usage.find(std::string("  ") + word + " "), std::string::npos) << word;
        EXPECT_NE(help.find(word), std::string::npos) << word;
        EXPECT_NE(readme.find(word), std::string::npos) << word;
    }
    // The help file sets its keys in space-padded columns and the README in table cells, so each
    // is searched for in its own form.
    for (const char* key : {"   F4  ", "   F5  ", "GEMDRAW.STA"}) EXPECT_NE(help.find(key), std::string::npos) << key;
    for (const char* key : {"| F4 |", "| F5 |", "GEMDRAW.STA"}) EXPECT_NE(readme.find(key), std::string::npos) << key;
}
