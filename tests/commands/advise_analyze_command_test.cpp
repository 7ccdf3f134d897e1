// gemdraw --advise and --analyze, run as the real program.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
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
        // Only the coins the adjust screen takes.
        {"--analyze --coin=3",
         "bad value in '--coin=3': DOLLARS is one of the game's coins: 0.25, 0.50, 1, 5, 10 or 100"},
        {"--advise AS KS QS JS TS --coin=0.3", "bad value in '--coin=0.3'"},
        {"--analyze --coin=1000", "bad value in '--coin=1000'"},
        {"--analyze --bonus=1.234", "bad value in '--bonus=1.234'"},
        {"--analyze --bankroll=500 --hands=0", "bad value in '--hands=0'"},
        {"--analyze --bankroll=500 --hands=1000001", "bad value in '--hands=1000001'"},
        {"--analyze --pays-file=none.txt", "cannot read the pay tables in 'none.txt'"},
        {"--advise AS KS QS JS TS --pays=1,2,3,4,5,6,7,8,9,10 --pays=1,2,3,4,5,6,7,8,9,11",
         "--advise takes one --pays (several go with --analyze)"},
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

// The coins the adjust screen takes, written as people write them.
TEST(AnalysisCommand, TheCoinIsOneOfTheGamesCoins) {
    testing_support::TempDir dir;
    const std::pair<const char*, const char*> coins[] = {
        {".25", "$0.25"}, {"0.5", "$0.50"}, {"5.00", "$5.00"}, {"100", "$100.00"}};
    for (const auto& [given, shown] : coins) {
        const Outcome o = run(std::string("--advise AS KS QS JS TS --coin=") + given);
        EXPECT_EQ(o.exitCode, 0) << given << "\n" << o.output;
        EXPECT_NE(o.output.find(std::string("coins of ") + shown), std::string::npos) << given << "\n" << o.output;
    }
}

// The chance that a hold wins, counted by evaluating every draw one by one
// (through --evaluate, whose "pays" is the table's " Winner ").
double winPercentByEvaluating(const std::vector<std::string>& held, const std::vector<std::string>& dealt) {
    std::vector<std::string> pack = {"JK"};
    for (const char* rank : {"2", "3", "4", "5", "6", "7", "8", "9", "T", "J", "Q", "K", "A"})
        for (const char* suit : {"S", "H", "D", "C"}) pack.push_back(std::string(rank) + suit);
    std::vector<std::string> left;
    for (const std::string& c : pack)
        if (std::find(dealt.begin(), dealt.end(), c) == dealt.end()) left.push_back(c);
    std::string hands;
    std::function<void(std::vector<std::string>, size_t)> complete = [&](std::vector<std::string> cards, size_t from) {
        if (cards.size() == 5) {
            for (const std::string& c : cards) hands += c + ' ';
            hands.back() = '\n';
            return;
        }
        for (size_t i = from; i < left.size(); ++i) {
            cards.push_back(left[i]);
            complete(cards, i + 1);
            cards.pop_back();
        }
    };
    complete(held, 0);
    std::ofstream("draws.txt") << hands;
    const Outcome o = run("--evaluate - < draws.txt");
    int all = 0, paying = 0;
    std::istringstream in(o.output);
    for (std::string line; std::getline(in, line); ++all) paying += line.size() > 5 && line.ends_with("\tpays");
    return all ? 100.0 * paying / all : -1;
}

// By default --advise fits 80 columns, with the chance of winning; the
// counts of each hand come with --counts.
TEST(AnalysisCommand, AdviseFitsEightyColumnsWithTheChanceOfAWin) {
    testing_support::TempDir dir;
    const Outcome widest =
        run("--advise 10S 10H 10D 10C JK --pays=-9999,99999,99999,99999,99999,99999,99999,99999,99999,99999 "
            "--bonus=9999999.99 --coin=100 --min-pair=7");
    ASSERT_EQ(widest.exitCode, 0) << widest.output;
    std::istringstream in(widest.output);
    int lines = 0;
    for (std::string line; std::getline(in, line); ++lines) EXPECT_LE(line.size(), 80u) << line;
    EXPECT_EQ(lines, 35);  // the hand and its pays, the terms, a heading, the 32 holds

    const Outcome o = run("--advise TD JD QD KD 3S");
    ASSERT_EQ(o.exitCode, 0) << o.output;
    EXPECT_NE(o.output.find("Win %"), std::string::npos) << o.output;
    EXPECT_EQ(o.output.find("Lose"), std::string::npos) << o.output;
    const std::vector<std::string> dealt = {"TD", "JD", "QD", "KD", "3S"};
    const std::vector<std::vector<std::string>> holds = {{"TD", "JD", "QD", "KD"}, {"TD", "JD", "QD"}, {"KD", "3S"}};
    for (const auto& held : holds) {
        std::string name;
        for (const std::string& c : held) name += (name.empty() ? "" : " ") + c;
        std::istringstream rows(o.output);
        std::string shown;
        for (std::string line; std::getline(rows, line);)
            if (line.size() > 20 && line.compare(6, name.size() + 2, name + "  ") == 0)
                shown = line.substr(line.size() - 6);
        char want[16];
        std::snprintf(want, sizeof want, "%6.2f", winPercentByEvaluating(held, dealt));
        EXPECT_EQ(shown, want) << name;
    }

    const Outcome counted = run("--advise TD JD QD KD 3S --counts");
    ASSERT_EQ(counted.exitCode, 0) << counted.output;
    EXPECT_NE(counted.output.find("Win %    Lose    Pair   2Pair"), std::string::npos) << counted.output;
    EXPECT_EQ(run("--analyze --counts").exitCode, 2);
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
    over.coinValue = 5;
    const analysis::TableReturn changed = analysis::analyzeTable(analysis::paysOf(over, 3));
    const Outcome overridden =
        run("--analyze --tsv --pays=1,2,3,4,6,25,50,100,80,250 --min-pair=a --bonus=500 --coin=5.00 --coins=3");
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

// The blocks of a --tsv output of several tables, each from its "rules"
// line, the times left out.
std::vector<std::string> blocksOf(const std::string& tsv) {
    std::vector<std::string> blocks;
    std::istringstream in(tsv);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("rules\t", 0) == 0) blocks.emplace_back();
        if (line.rfind("seconds\t", 0) == 0 || line.rfind("table_seconds\t", 0) == 0) continue;
        if (!blocks.empty()) blocks.back() += line + "\n";
    }
    return blocks;
}

TEST(AnalysisCommand, SeveralPayTablesAreEachShownAsAlone) {
    testing_support::TempDir dir;
    const char* const tables[] = {"2,3,5,8,20,35,100,400,200,800", "1,2,3,4,6,25,50,100,80,250",
                                  "-1,3,4,5,8,25,50,250,400,800", "full-pay"};  // a named one: its bonus too
    std::ofstream(dir.file("more.txt")) << "# three more\n"
                                        << tables[1] << "\n\n  " << tables[2] << " \n"
                                        << tables[3] << "\n";
    const Outcome batch =
        run(std::string("--analyze --tsv --bankroll=200 --hands=300 --pays=") + tables[0] + " --pays-file=more.txt");
    ASSERT_EQ(batch.exitCode, 0) << batch.output;
    const std::vector<std::string> blocks = blocksOf(batch.output);
    ASSERT_EQ(blocks.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const Outcome alone = run(std::string("--analyze --tsv --bankroll=200 --hands=300 --pays=") + tables[i]);
        ASSERT_EQ(alone.exitCode, 0) << alone.output;
        EXPECT_EQ(blocks[i], blocksOf(alone.output).at(0)) << "table " << i;
    }
    // Without --tsv, the tables one after the other, a blank line between.
    const Outcome text = run(std::string("--analyze --pays=") + tables[0] + " --pays=" + tables[1]);
    ASSERT_EQ(text.exitCode, 0) << text.output;
    EXPECT_NE(text.output.find("\n\nRules: pays 1,2,3,4,6,25,50,100,80,250;"), std::string::npos) << text.output;

    std::ofstream(dir.file("bad.txt")) << tables[0] << "\n\n1,2\n";
    const Outcome bad = run("--analyze --pays-file=bad.txt");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.output,
              "gemdraw: 'bad.txt' line 3 is not a pay table ('1,2'): ten whole numbers with commas between, or a "
              "table's name\n");
}

// The faults found at the edges of the bankroll question, each mended.
TEST(AnalysisCommand, TheBankrollQuestionAtItsEdges) {
    testing_support::TempDir dir;
    // Two bets cannot be lost in one hand: that is the bankroll asked for.
    const Outcome one = run("--analyze --pays=1,2,3,5,7,20,50,200,100,800 --bonus=0 --bankroll=5 --hands=1");
    ASSERT_EQ(one.exitCode, 0) << one.output;
    EXPECT_NE(one.output.find("bankroll for a  1 % chance of losing it within 1 hands: $10.00 (2 bets)\n"),
              std::string::npos)
        << one.output;
    EXPECT_EQ(one.output.find("more than the sums reach"), std::string::npos);

    // A payoff of -100,000,000: one two pairs in ten hands takes any bankroll
    // of these, however near two million bets.
    for (const char* bankroll : {"500", "9999990", "10000005"}) {
        const Outcome o = run(std::string("--analyze --pays=-100000000,3,5,8,20,35,100,400,200,800 --hands=10 "
                                          "--bankroll=") +
                              bankroll);
        ASSERT_EQ(o.exitCode, 0) << o.output;
        EXPECT_NE(o.output.find("chance of losing it within 10 hands: 0.6090 %\n"), std::string::npos)
            << bankroll << "\n"
            << o.output;
    }
    // Lost for certain in the end: not "at most".
    const Outcome certain =
        run("--analyze --tsv --pays=-3,1,2,3,4,10,20,50,100,200 --bonus=0 --bankroll=500 --hands=20");
    ASSERT_EQ(certain.exitCode, 0) << certain.output;
    EXPECT_EQ(field(certain.output, "lost_ever"), "1");
    EXPECT_EQ(field(certain.output, "lost_ever_exact"), "yes");

    // A question too big to follow hand by hand is refused whole, with the
    // hands that can be asked.
    const Outcome big = run("--analyze --pays=-1,3,5,8,20,35,100,400,200,800 --bankroll=500 --hands=1000000");
    EXPECT_EQ(big.exitCode, 2);
    EXPECT_EQ(big.output.find("Return with best play"), std::string::npos) << "nothing half done";
    EXPECT_NE(big.output.find("a hand can lose 2 bets"), std::string::npos) << big.output;
    EXPECT_NE(big.output.find("at most "), std::string::npos) << big.output;
}

// --threads and the processors this process may use: the count is shown.
TEST(AnalysisCommand, ThreadsAreAtMostTheProcessorsThisProcessMayUse) {
    testing_support::TempDir dir;
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    const int processors = CPU_COUNT(&before);
    int first = 0;
    while (!CPU_ISSET(first, &before)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);  // the program started now inherits it
    const Outcome alone = run("--analyze --tsv");
    const Outcome asked = run("--analyze --tsv --threads=4");
    sched_setaffinity(0, sizeof before, &before);
    EXPECT_EQ(field(alone.output, "threads"), "1");
    EXPECT_EQ(field(asked.output, "threads"), "1");
    if (processors >= 2) {
        EXPECT_EQ(field(run("--analyze --tsv --threads=2").output, "threads"), "2");
    }
    EXPECT_EQ(field(alone.output, "return"), field(asked.output, "return"));
}
