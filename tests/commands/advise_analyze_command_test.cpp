// gemdraw --advise and --analyze, run as the real program.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/paytable.h"
#include "rules/rules.h"
#include "tests/commands/tsv.h"
#include "tests/support/harness.h"

namespace {

using Outcome = testing_support::CommandOutcome;
using testing_support::tsvRows;

Outcome run(const std::string& arguments) {
    return testing_support::runShell(std::string(GEM_BINARY) + " " + arguments + " 2>&1");
}

std::string field(const std::string& tsv, const std::string& key) {
    for (const auto& row : tsvRows(tsv))
        if (row.size() == 2 && row[0] == key) return row[1];
    return "";
}

}  // namespace

TEST(AnalysisCommand, NamesTheBadTokenAndEndsWithTwo) {
    testing_support::TempDir dir;
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"--advise AS KS QS JS", "a hand is five cards, not 4"},
        {"--advise AS KS QS JS XX", "bad card 'XX'"},
        {"--advise AS KS QS JS as", "card given twice 'as'"},
        {"--advise AS JK QS JS jk", "two jokers 'jk'"},
        {"--analyze --pays=1,2,3", "bad value in '--pays=1,2,3'"},
        {"--analyze --pays=1,2,3,4,5,6,7,8,9,x", "bad value in '--pays=1,2,3,4,5,6,7,8,9,x'"},
        {"--analyze --min-pair=1", "bad value in '--min-pair=1'"},
        {"--advise AS KS QS JS TS --coins=6", "bad value in '--coins=6'"},
        {"--analyze --coin=0", "bad value in '--coin=0'"},
        {"--analyze --bonus=1.234", "bad value in '--bonus=1.234'"},
        {"--analyze --bankroll=500 --hands=0", "bad value in '--hands=0'"},
        {"--analyze --advise AS KS QS JS TS", "--analyze and --advise cannot be given together"},
        {"--analyze --bankroll=500 10000", "'--analyze' takes no words: '10000'"},
        {"--analyze --hands=5000", "--hands goes with --bankroll"},
        {"--advise AS KS QS JS TS --bankroll=500", "--bankroll goes with --analyze"},
    };
    for (const auto& c : cases) {
        const Outcome o = run(c.args);
        EXPECT_EQ(o.exitCode, 2) << c.args;
        EXPECT_NE(o.output.find(c.message), std::string::npos) << c.args << "\n" << o.output;
    }
}

TEST(AnalysisCommand, AdviseRanksTheHoldsBestFirstWithTies) {
    testing_support::TempDir dir;
    const Outcome o = run("--advise 5h 5d 8c 9s kc --tsv");
    ASSERT_EQ(o.exitCode, 0) << o.output;
    const auto rows = tsvRows(o.output);
    ASSERT_EQ(rows.size(), 33u);  // a heading and the 32 holds
    EXPECT_EQ(rows[0][2], "hold");
    EXPECT_EQ(rows[1][2], "5H 5D");  // the pair
    EXPECT_EQ(rows[1][1], "1");
    int nothing = 0;
    for (size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 18u);
        EXPECT_EQ(rows[i][0], "5H 5D 8C 9S KC");
        nothing += rows[i][2] == "nothing";
        // The Fives are interchangeable: a hold with one has the rank and
        // the EV of the same hold with the other, and comes first.
        if (rows[i][2].rfind("5H", 0) == 0 && rows[i][2].find("5D") == std::string::npos) {
            std::string twin = rows[i][2];
            twin[1] = 'D';
            size_t j = i + 1;
            while (j < rows.size() && rows[j][2] != twin) ++j;
            ASSERT_LT(j, rows.size()) << twin;
            EXPECT_EQ(rows[j][1], rows[i][1]);
            EXPECT_EQ(rows[j][4], rows[i][4]);
        }
    }
    EXPECT_EQ(nothing, 1);

    // One hand a line: a bad line says so and the others are still advised.
    const Outcome lines = run("--advise - <<'EOF'\nAS KS QS JS TS\nAS KS QS\n2c 3d 4h 5s 7c\nEOF");
    EXPECT_EQ(lines.exitCode, 2);
    EXPECT_NE(lines.output.find("error: a hand is five cards, not 3\n"), std::string::npos);
    EXPECT_NE(lines.output.find("AS KS QS JS TS: "), std::string::npos);
    EXPECT_NE(lines.output.find("2C 3D 4H 5S 7C: "), std::string::npos);
}

TEST(AnalysisCommand, AnalyzeReadsTheRulesFileAndTheOverrides) {
    testing_support::TempDir dir;
    rules::resetRules();
    rules::ApplyStingy();
    rules::ApplyDefaults();
    rules::tableRules.minPairRank = 10;  // Jacks or better
    rules::tableRules.coinValue = 0.25;
    testing_support::writeRulesFile(rules::tableRules);
    const analysis::TableReturn stingy = analysis::analyzeTable(analysis::paysOf(rules::tableRules, 5));

    const Outcome fromFile = run("--analyze --tsv");
    ASSERT_EQ(fromFile.exitCode, 0) << fromFile.output;
    EXPECT_NEAR(std::stod(field(fromFile.output, "return")), stingy.returnPerCoin, 1e-11);
    EXPECT_NEAR(std::stod(field(fromFile.output, "standard_deviation")), stingy.standardDeviation, 1e-9);

    rules::TableRules over = rules::tableRules;
    over.payoffs = {1, 2, 3, 4, 6, 25, 50, 100, 80, 250};
    over.minPairRank = 13;
    over.jackpotBonus = 500;
    over.coinValue = 2;
    const analysis::TableReturn changed = analysis::analyzeTable(analysis::paysOf(over, 3));
    const Outcome overridden =
        run("--analyze --tsv --pays=1,2,3,4,6,25,50,100,80,250 --min-pair=a --bonus=500 --coin=2.00 --coins=3");
    ASSERT_EQ(overridden.exitCode, 0) << overridden.output;
    EXPECT_NEAR(std::stod(field(overridden.output, "return")), changed.returnPerCoin, 1e-11);
    rules::resetRules();
}

TEST(AnalysisCommand, ProgressIsNotWrittenToAFile) {
    // The line is due once the work has run half a second: the runs grow
    // until one lasts that long (the first already does in a slow build),
    // and none may leave a progress line, or anything, in the file.
    testing_support::TempDir dir;
    const char* const runs[] = {"--analyze", "--analyze --bankroll=100 --hands=8000",
                                "--analyze --bankroll=100 --hands=20000"};
    for (const char* args : runs) {
        const auto start = std::chrono::steady_clock::now();
        const testing_support::CommandOutcome o =
            testing_support::runShell(std::string(GEM_BINARY) + " " + args + " 2>progress.txt");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_EQ(o.exitCode, 0) << args;
        EXPECT_NE(o.output.find("Return"), std::string::npos) << args << "\n" << o.output;
        std::ifstream in("progress.txt", std::ios::binary);
        ASSERT_TRUE(in);
        const std::string err{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(err, "") << args;
        if (seconds > 0.75) break;
    }
}
