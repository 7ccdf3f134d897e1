// Every output for scripts names the hands with one vocabulary, the one the
// README and the manual page give.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/commands/tsv.h"
#include "tests/support/harness.h"

namespace {

using Lines = std::vector<std::vector<std::string>>;

// The text goes through a shell, so a command may carry a redirection. A failing exit code is
// reported without stopping, and the rows are returned all the same.
Lines tsv(const std::string& command) {
    const testing_support::CommandOutcome o = testing_support::runShell(std::string(GEM_BINARY) + " " + command);
    EXPECT_EQ(o.exitCode, 0) << command << "\n" << o.output;
    return testing_support::tsvRows(o.output);
}

// Two pairs up to the natural royal flush.
const std::vector<std::string> kClasses = {"two_pairs",        "three_of_a_kind", "straight",       "flush",
                                           "full_house",       "four_of_a_kind",  "straight_flush", "five_of_a_kind",
                                           "royal_with_joker", "royal_flush"};

}  // namespace

TEST(Vocabulary, EveryOutputNamesTheHandsAlike) {
    testing_support::TempDir dir;
    // --evaluate: a hand of each class.
    const std::vector<std::pair<const char*, const char*>> hands = {
        {"AS KH 9D 7C 2S", "high_card"},        {"QS QH 9D 2C 5H", "one_pair"},
        {"6S 6H 2D 2C KH", "two_pairs"},        {"7S 7H 7D 2C KH", "three_of_a_kind"},
        {"2S 3D 4C 5H 6H", "straight"},         {"2H 5H 9H JH KH", "flush"},
        {"TS TH TD 2C 2D", "full_house"},       {"9S 9H 9D 9C 2H", "four_of_a_kind"},
        {"5S 6S 7S 8S 9S", "straight_flush"},   {"KS KH KD KC JK", "five_of_a_kind"},
        {"AS KS QS JS JK", "royal_with_joker"}, {"AS KS QS JS TS", "royal_flush"},
    };
    {
        // The inner block closes the stream, and so writes out its buffer, before the command
        // opens the file.
        std::ofstream in(dir.file("hands.txt"));
        for (const auto& [cards, key] : hands) in << cards << "\n";
    }
    // The lone dash makes the command read standard input. The redirection names the file without
    // a path, so it is looked up in the working directory.
    const Lines evaluated = tsv("--evaluate - < hands.txt");
    ASSERT_EQ(evaluated.size(), hands.size());
    // Rows come back in the order of the input lines, so row i belongs to hand i; the hand's key
    // is the second field.
    for (size_t i = 0; i < hands.size(); ++i) EXPECT_EQ(evaluated[i].at(1), hands[i].second) << hands[i].first;

    // --advise --tsv: the counts after the six fields of the hold.
    std::vector<std::string> results = {"no_win", "paying_pair"};
    // The expected order climbs from no_win and paying_pair through kClasses to royal_flush,
    // twelve names in all.
    results.insert(results.end(), kClasses.begin(), kClasses.end());
    const Lines advised = tsv("--advise 5H 5D 8C 9S KC --tsv");
    ASSERT_FALSE(advised.empty());
    EXPECT_EQ(std::vector<std::string>(advised[0].begin() + 6, advised[0].end()), results);

    // --stats --tsv: the paying hands, after the other figures.
    std::vector<std::string> paying = {"paying_pair"};
    paying.insert(paying.end(), kClasses.begin(), kClasses.end());
    const Lines figures = tsv("--stats --tsv");
    // Besides checking the output, this keeps the unsigned subtraction below from wrapping round
    // to a huge start index.
    ASSERT_GE(figures.size(), paying.size());
    std::vector<std::string> statsKeys;
    // Counting from the end leaves the number of figures in front open: with 20 rows and 11 paying
    // hands, rows 9 to 19 are compared.
    for (size_t i = figures.size() - paying.size(); i < figures.size(); ++i) statsKeys.push_back(figures[i].at(0));
    EXPECT_EQ(statsKeys, paying);

    // --analyze --tsv: its class table, from the top down.
    const Lines analysed = tsv("--analyze --tsv");
    // Rows before the class table are skipped up to the one whose first field is class. Without
    // such a row heading reaches the size, and the assertion stops the test.
    size_t heading = 0;
    while (heading < analysed.size() && analysed[heading].at(0) != "class") ++heading;
    ASSERT_LT(heading, analysed.size());
    std::vector<std::string> rows;
    // Everything below the heading is taken as part of the table, so a row added after it would
    // fail the comparison.
    for (size_t i = heading + 1; i < analysed.size(); ++i) rows.push_back(analysed[i].at(0));
    std::vector<std::string> fromTheTop(kClasses.rbegin(), kClasses.rend());
    fromTheTop.insert(fromTheTop.end(), {"paying_pair", "no_win"});
    EXPECT_EQ(rows, fromTheTop);

    // The README and the manual page list them all.
    const std::string readme = testing_support::fileText(std::string(GEM_SOURCE_DIR) + "/README.md");
    const std::string manual = testing_support::fileText(std::string(GEM_SOURCE_DIR) + "/data/gemdraw.6");
    for (const auto& [cards, key] : hands) {
        // The backquotes on both sides make the search match whole names: `flush` is not found
        // inside `royal_flush`.
        EXPECT_NE(readme.find(std::string("`") + key + "`"), std::string::npos) << key;
        EXPECT_NE(manual.find(key), std::string::npos) << key;
    }
    // These two names are results of a hold and not classes of a hand, so the hands above do not
    // bring them in.
    for (const char* key : {"paying_pair", "no_win"}) {
        EXPECT_NE(readme.find(std::string("`") + key + "`"), std::string::npos) << key;
        EXPECT_NE(manual.find(key), std::string::npos) << key;
    }
}
