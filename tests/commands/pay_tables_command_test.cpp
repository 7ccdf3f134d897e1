// --pays=NAME and --pays=list, run as the real program.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "rules/pay_tables.h"
#include "tests/support/harness.h"

namespace {

using Outcome = testing_support::CommandOutcome;

Outcome run(const std::string& arguments) {
    return testing_support::runShell(std::string(GEM_BINARY) + " " + arguments + " 2>&1");
}

// The key must be followed by a tab, so "return" does not match a longer name that begins with it.
// A missing key gives an empty string, on which std::stod throws, so the test fails and does not
// pass by chance.
std::string field(const std::string& tsv, const std::string& key) {
    std::istringstream in(tsv);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + "\t", 0) == 0) return line.substr(key.size() + 1);
    return "";
}

}  // namespace

TEST(PayTablesCommand, ListShowsEveryTableWithItsReturn) {
    testing_support::TempDir dir;
    const Outcome o = run("--pays=list");
    ASSERT_EQ(o.exitCode, 0) << o.output;
    for (const auto& t : rules::namedPayTables()) {
        char want[128];
        // The line ends on both sides tie the match to a whole row, with the name and title padded
        // to 18 and 38 columns and the return to four decimals. The program's own table is the
        // source of the values, so a new pay table is checked without a change here.
        std::snprintf(want, sizeof want, "\n%-18s %-38s %9.4f %%\n", t.name, t.title, t.returnPercent);
        EXPECT_NE(o.output.find(want), std::string::npos) << want << "\n" << o.output;
    }
    std::istringstream lines(o.output);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    // The list stands alone: together with another action it is refused with 2.
    for (const char* alone : {"--pays=list --analyze", "--pays=list -T", "--pays=list --stats"})
        EXPECT_EQ(run(alone).exitCode, 2) << alone;
    // The README's table says the same.
    std::ifstream in(std::string(GEM_SOURCE_DIR) + "/README.md");
    const std::string readme{std::istreambuf_iterator<char>(in), {}};
    for (const auto& t : rules::namedPayTables()) {
        char row[128];
        std::snprintf(row, sizeof row, "| `%s` |", t.name);
        // The name is looked for as the first cell of a table row, backquotes included, so a
        // mention in running text does not count.
        const size_t at = readme.find(row);
        ASSERT_NE(at, std::string::npos) << row;
        std::snprintf(row, sizeof row, "| %.4f %%", t.returnPercent);
        // The search for the percentage is held to the text up to the next line end; otherwise the
        // same figure in another table's row would satisfy it.
        EXPECT_NE(readme.substr(at, readme.find('\n', at) - at).find(row), std::string::npos) << t.name;
    }
}

TEST(PayTablesCommand, ANameGivesTheTablesPaysBonusAndPairUnlessTheyAreGiven) {
    testing_support::TempDir dir;
    const rules::NamedPayTable& jackpot = *rules::findPayTable("jackpot-17-7-5");
    const Outcome o = run("--analyze --tsv --pays=jackpot-17-7-5 --coin=0.25");
    ASSERT_EQ(o.exitCode, 0) << o.output;
    // The coin is not part of a pay table: it comes from --coin here and is $1.00 in the run
    // below, which does not give it.
    EXPECT_EQ(field(o.output, "rules"),
              "pays 1,2,3,5,7,17,50,200,100,800; bonus $1000.00; Kings or better; 5 coins of $0.25");
    // The analysis prints the return as a fraction and the table holds a percentage, hence the
    // factor of 100. The tolerance is half a unit of the fourth decimal, the precision the list
    // shows.
    EXPECT_NEAR(100 * std::stod(field(o.output, "return")), jackpot.returnPercent, 0.00005);
    // --bonus and --min-pair still have the last word.
    const Outcome over = run("--analyze --tsv --pays=full-pay --bonus=50 --min-pair=J");
    // Only the bonus and the lowest pair are replaced; the ten pays are still those of full-pay.
    EXPECT_EQ(field(over.output, "rules"),
              "pays 1,2,3,5,7,20,50,200,100,800; bonus $50.00; Jacks or better; 5 coins of $1.00");
    // A name that merely begins like a known one is refused, and the message lists the names that
    // exist.
    const Outcome bad = run("--analyze --pays=full-pay-20");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("or a pay table: " + rules::payTableNames()), std::string::npos) << bad.output;
}
