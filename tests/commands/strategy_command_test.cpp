// gemdraw --strategy, run as the real program, and the values its options take.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "commands/command_line.h"
#include "rules/pay_tables.h"
#include "tests/commands/tsv.h"
#include "tests/support/harness.h"

namespace {

using Outcome = testing_support::CommandOutcome;

// The trailing 2>&1 folds standard error into the captured output, so a refusal message is found
// whichever stream carries it.
Outcome run(const std::string& arguments) {
    return testing_support::runShell(std::string(GEM_BINARY) + " " + arguments + " 2>&1");
}

}  // namespace

TEST(StrategyCommand, RefusesWhatItDoesNotTake) {
    testing_support::TempDir dir;
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"--strategy --tier=easy", "bad value in '--tier=easy'"},
        {"--strategy --compare=", "option '--compare' needs a value"},
        {"--strategy --compare=stingy/coins=6", "bad value in '--compare=stingy/coins=6'"},
        {"--strategy --compare=cheap", "bad value in '--compare=cheap'"},
        {"--tier=expert", "--tier goes with --strategy"},
        {"--analyze --compare=stingy", "--compare goes with --strategy"},
        {"--strategy --analyze", "cannot be given together"},
        {"--strategy AS", "'--strategy' takes no words: 'AS'"},
    };
    // Exit code 2 is shared by these refusals, so the message has to be looked for as well to tell
    // one from another.
    for (const auto& c : cases) {
        const Outcome o = run(c.args);
        EXPECT_EQ(o.exitCode, 2) << c.args;
        EXPECT_NE(o.output.find(c.message), std::string::npos) << c.args << "\n" << o.output;
    }
}

TEST(StrategyCommand, SecondRulesAreTheFirstChangedItemByItem) {
    // Slashes separate the items, here a preset name and then name=value changes to it. J comes
    // out as rank 10, .25 needs no leading zero, and the ten pays keep their order, so index 9
    // holds the last number.
    const auto r = commands::parseOtherRules("stingy/coins=4/min-pair=J/bonus=100/coin=.25/pays=1,2,3,4,5,6,7,8,9,10");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->preset, commands::OtherRules::Preset::stingy);
    EXPECT_EQ(r->coins, 4);
    EXPECT_EQ(r->minPairRank, 10);
    EXPECT_EQ(r->bonus, 100.0);
    EXPECT_EQ(r->coinValue, 0.25);
    EXPECT_EQ((*r->pays)[9], 10);
    // A slash with nothing after it leaves an empty item, which is refused along with the whole
    // text.
    EXPECT_FALSE(commands::parseOtherRules("coins=4/"));
    EXPECT_FALSE(commands::parseOtherRules("generous=1"));
    EXPECT_FALSE(commands::parseOtherRules("coin=0.30"));  // not one of the game's coins
    EXPECT_EQ(commands::parseOtherRules("generous")->preset, commands::OtherRules::Preset::generous);
    // pays= takes a table's name as well as ten numbers; a name sets payTable instead of pays.
    EXPECT_EQ(commands::parseOtherRules("pays=full-pay")->payTable, rules::findPayTable("full-pay"));
}

// One tier for scripts: best play returns what --analyze says, the figures
// add up, both sections are there and each ends with its line for every deal.
TEST(StrategyCommand, PrintsATierWithItsFiguresForScripts) {
    testing_support::TempDir dir;
    // Both commands get the same pays and bonus, without which their returns could not be
    // compared.
    const char* rules = " --tsv --pays=1,2,3,5,7,20,50,200,100,800 --bonus=0";
    const Outcome o = run(std::string("--strategy --tier=beginner") + rules);
    ASSERT_EQ(o.exitCode, 0) << o.output;
    const Outcome analyzed = run(std::string("--analyze") + rules);
    ASSERT_EQ(analyzed.exitCode, 0) << analyzed.output;
    double analyzedReturn = 0;
    for (const auto& row : testing_support::tsvRows(analyzed.output))
        if (row.size() == 2 && row[0] == "return") analyzedReturn = std::stod(row[1]);
    double best = 0, chart = 0, cost = 0, lines = 0, decides = 0;
    std::string last[2];
    for (const auto& row : testing_support::tsvRows(o.output)) {
        ASSERT_GE(row.size(), 2u);
        // The second field is the tier asked for, or the word tier in a heading row. The sums
        // below skip the headings, since std::stod throws on a word.
        EXPECT_EQ(row[1] == "beginner" || row[1] == "tier", true) << row[1];
        if (row[0] == "figure" && row[2] == "best_return") best = std::stod(row[3]);
        if (row[0] == "figure" && row[2] == "chart_return") chart = std::stod(row[3]);
        if (row[0] == "line" && row[1] != "tier") {
            ASSERT_EQ(row.size(), 9u);
            cost += std::stod(row[7]);
            decides += std::stod(row[5]);
            // The comparison gives index 1 for the joker section and 0 for the other. Later rows
            // overwrite earlier ones, so last ends up with the closing line of both sections.
            last[row[2] == "joker"] = row[4];
            ++lines;
        }
    }
    EXPECT_NEAR(best, analyzedReturn, 2e-12);
    EXPECT_GT(best, chart);
    // The costs of the lines add up to what the chart loses against best play.
    EXPECT_NEAR(best - chart, cost, 1e-9);
    // The shares of the deals that the lines decide, summed over both sections, must make up the
    // whole.
    EXPECT_NEAR(decides, 1.0, 1e-9);
    EXPECT_LE(lines, 40);
    EXPECT_EQ(last[0], "Draw five");
    EXPECT_EQ(last[1], "Joker alone");
}
