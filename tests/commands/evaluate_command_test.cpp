// gemdraw --evaluate, run as the real program.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "rules/rules.h"
#include "tests/support/harness.h"

namespace {

using Outcome = testing_support::CommandOutcome;
using testing_support::runShell;

// The size test has to come first: the sizes are unsigned, so with a tail longer than s the
// subtraction would wrap and compare would throw instead of the function returning false.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The cards go into the shell line unquoted, so "AS KS QS JS JK" reaches the program as five
// arguments and an empty string leaves --evaluate with no value. Standard error is folded into the
// output, which lets the tests of bad input compare messages the same way as answers.
Outcome evaluate(const std::string& cards) {
    return runShell(std::string(GEM_BINARY) + " --evaluate " + cards + " 2>&1");
}

}  // namespace

// Runs hands given as arguments. Cards are echoed in the order given but in one spelling: "10s 10H
// td 2c 2D" comes back as "TS TH TD 2C 2D".
TEST(EvaluateCommand, PrintsWhatTheHandMakes) {
    testing_support::TempDir dir;
    struct Case {
        const char* args;
        const char* line;
    };
    // In these rows the number before the verdict is the kind of hand times a hundred plus a rank
    // that counts the five as 4 and the ace as 13. Tens over deuces give 709, with 9 for the ten;
    // the joker standing for the five of hearts gives 904. A pair of queens, 211, stays below the
    // lowest pair that pays.
    const Case cases[] = {
        {"AS KS QS JS JK", "AS KS QS JS JK\troyal_with_joker\t\" Royal JKR\"\t\" Ace      \"\t1113\tpays\n"},
        {"ah 2h 3h 4h jk", "AH 2H 3H 4H JK\tstraight_flush\t\" Str Flush\"\t\" Five Hi  \"\t904\tpays\n"},
        {"10s 10H td 2c 2D", "TS TH TD 2C 2D\tfull_house\t\"Full House\"\t\" Tens Up  \"\t709\tpays\n"},
        {"QS QH 9D 2C 5H", "QS QH 9D 2C 5H\tone_pair\t\" One Pair \"\t\" Queens   \"\t211\tdoes not pay\n"},
        {"AS KH 9D 7C 2S", "AS KH 9D 7C 2S\thigh_card\t\" High Card\"\t\" Ace      \"\t113\tdoes not pay\n"},
    };
    for (const auto& c : cases) {
        const Outcome o = evaluate(c.args);
        EXPECT_EQ(o.output, c.line) << c.args;
        EXPECT_EQ(o.exitCode, 0) << c.args;
    }
}

TEST(EvaluateCommand, NamesTheBadTokenAndEndsWithTwo) {
    testing_support::TempDir dir;
    struct Case {
        const char* args;
        const char* message;
    };
    // A refused token is quoted as it was typed, "as" and not "AS", although case is ignored when
    // looking for duplicates. A wrong number of cards is told by count, since no single token is
    // at fault.
    const Case cases[] = {
        {"AS KS QS JS XS", "gemdraw: bad card 'XS'\n"},
        {"AS KS QS JS 1S", "gemdraw: bad card '1S'\n"},
        {"AS KS QS JS ASS", "gemdraw: bad card 'ASS'\n"},
        {"AS KS QS JS as", "gemdraw: card given twice 'as'\n"},
        {"AS KS QS JK jk", "gemdraw: two jokers 'jk'\n"},
        {"AS KS QS JS", "gemdraw: a hand is five cards, not 4\n"},
        {"AS KS QS JS TS 9S", "gemdraw: a hand is five cards, not 6\n"},
        // No cards at all is an option without its value (then the list of options).
        {"", "gemdraw: option '--evaluate' needs a value: --evaluate CARDS|-\n"},
    };
    for (const auto& c : cases) {
        const Outcome o = evaluate(c.args);
        // Only the first line is compared, because the missing value is followed by the list of
        // options. With no line end at all, npos + 1 wraps to 0, the substring is empty and the
        // comparison fails, as it should.
        EXPECT_EQ(o.output.substr(0, o.output.find('\n') + 1), c.message) << c.args;
        EXPECT_EQ(o.exitCode, 2) << c.args;
    }
}

TEST(EvaluateCommand, ReadsOneHandALineAndGoesOnAfterABadOne) {
    testing_support::TempDir dir;
    // The unnamed stream is destroyed at the end of the statement, so the text is on disk before
    // the shell opens it. The four lines are a good hand, a duplicate card, an empty line and a
    // hand with a CR LF ending.
    std::ofstream(dir.file("hands.txt")) << "KS KH KD KC JK\n"
                                            "KS KH KD KC KC\n"
                                            "\n"
                                            "2S 3D 4C 5H JK\r\n";
    // Standard error is thrown away here, so finding the "error:" line in the output shows that it
    // is written to standard output, in its place among the answers. The relative name works
    // because TempDir makes its folder the current one.
    const Outcome o = runShell(std::string(GEM_BINARY) + " --evaluate - < hands.txt 2>/dev/null");
    EXPECT_EQ(o.output,
              "KS KH KD KC JK\tfive_of_a_kind\t\" Fives    \"\t\" King     \"\t1012\tpays\n"
              "error: card given twice 'KC'\n"
              "2S 3D 4C 5H JK\tstraight\t\" Straight \"\t\" Six Hi   \"\t505\tpays\n");
    // One bad line is enough for exit code 2, even though the lines after it were answered. The
    // empty line adds neither an answer nor an error.
    EXPECT_EQ(o.exitCode, 2);

    std::ofstream(dir.file("good.txt")) << "AS KS QS JS TS\n";
    const Outcome good = runShell(std::string(GEM_BINARY) + " --evaluate - < good.txt");
    EXPECT_EQ(good.output, "AS KS QS JS TS\troyal_flush\t\" JACKPOT! \"\t\" Ace      \"\t1213\tpays\n");
    EXPECT_EQ(good.exitCode, 0);
}

TEST(EvaluateCommand, PaysByTheRulesFileInTheCurrentDirectory) {
    testing_support::TempDir dir;
    EXPECT_TRUE(endsWith(evaluate("KS KH 9D 2C 5H").output, "\t212\tpays\n"));  // no file: Kings or better
    // Changing the rules in this process does nothing to the program, which runs as a process of
    // its own; they reach it only through the file written below.
    rules::ApplyGenerous();
    rules::TableRules r = rules::tableRules;
    // Pair ranks are on the same scale as the last two digits of the printed number. With 13 as
    // the minimum, kings (212) stop paying and aces (213) still do, while the number itself does
    // not change with the rules.
    r.minPairRank = 13;
    testing_support::writeRulesFile(r);
    const Outcome o = evaluate("KS KH 9D 2C 5H");
    EXPECT_EQ(o.output, "KS KH 9D 2C 5H\tone_pair\t\" One Pair \"\t\" Kings    \"\t212\tdoes not pay\n");
    EXPECT_TRUE(endsWith(evaluate("AS AH 9D 2C 5H").output, "\t213\tpays\n"));
}

TEST(EvaluateCommand, ALineOverFourKilobytesIsRefusedAndTheNextOneRead) {
    testing_support::TempDir dir;
    const std::string hand = "AS KS QS JS TS";
    {
        // The block closes the stream before the shell reads the file. The hand is 14 characters,
        // so the first line is 4082 spaces and the hand, exactly 4096 without the line end; the
        // second is 5015 and the third 70014.
        std::ofstream f(dir.file("long.txt"));
        f << std::string(4096 - hand.size(), ' ') << hand << "\n";  // just fits
        f << std::string(5000, 'A') << " " << hand << "\n";         // does not
        f << std::string(70000, ' ') << hand << "\n";               // spans reads
        f << hand << "\n";
    }
    const std::string good = "AS KS QS JS TS\troyal_flush\t\" JACKPOT! \"\t\" Ace      \"\t1213\tpays\n";
    const Outcome o = runShell(std::string(GEM_BINARY) + " --evaluate - < long.txt");
    // Each long line gives one error and nothing else: the good hand at its end must not be taken
    // for a line of its own, and the reader must be back in step for the last line.
    EXPECT_EQ(o.output, good + "error: line too long\n" + "error: line too long\n" + good);
    EXPECT_EQ(o.exitCode, 2);
}

TEST(EvaluateCommand, ABadTokenIsShownShortWithControlBytesEscaped) {
    testing_support::TempDir dir;
    // The first token is 35 bytes with two control bytes in front. In the second line the tab
    // separates cards just as a space does, so the bad token is the 0x7F byte alone.
    std::ofstream(dir.file("bad.txt")) << "AS KS \x01\x1b[2J" << std::string(30, 'x') << " QS JS TS\n"
                                       << "AS \x7f\t KS QS JS TS\n"
                                       << "AS KS QS JS " << std::string(20, 'y') << "\n";
    const Outcome o = runShell(std::string(GEM_BINARY) + " --evaluate - < bad.txt");
    // The limit of twenty characters applies to the text after escaping. Two escapes of four
    // characters, "[2J" and six x's make 17, and the three dots bring it to 20.
    EXPECT_EQ(o.output,
              "error: bad card '\\x01\\x1B[2Jxxxxxx...'\n"
              "error: bad card '\\x7F'\n"
              "error: bad card 'yyyyyyyyyyyyyyyyyyyy'\n");  // twenty characters: shown whole
    EXPECT_EQ(evaluate("AS KS QS JS " + std::string(40, 'z')).output,
              "gemdraw: bad card '" + std::string(17, 'z') + "...'\n");
}

#if !defined(__SANITIZE_ADDRESS__)
// Left out under AddressSanitizer, which reserves far more address space than the limit allows, so
// the program could not even start.
TEST(EvaluateCommand, AHugeLineDoesNotTakeMemory) {
    // 400 MB in one line, with the program held to 256 MB of address space.
    testing_support::TempDir dir;
    // ulimit counts in kilobytes, so 262144 is 256 MB, and it stands in the second subshell so
    // that it holds only the program and not the commands feeding it. The first echo ends the huge
    // line and the second sends a hand that must still be answered.
    const Outcome o = runShell(
        "(head -c 400000000 /dev/zero | tr '\\0' A; echo; echo 'AS KS QS JS TS') | "
        "(ulimit -v 262144; " +
        std::string(GEM_BINARY) + " --evaluate -) 2>&1");
    EXPECT_EQ(o.output,
              "error: line too long\n"
              "AS KS QS JS TS\troyal_flush\t\" JACKPOT! \"\t\" Ace      \"\t1213\tpays\n");
    EXPECT_EQ(o.exitCode, 2);
}
#endif

// Many lines at once are shared out among the threads: the answers, good and
// bad, come in the order of the lines, the same on one thread as on several,
// and --advise puts its blank line between two tables only.
TEST(EvaluateCommand, ManyLinesAreAnsweredInOrderOnAnyNumberOfThreads) {
    testing_support::TempDir dir;
    {
        // The seven lines repeat, mixing good hands with a duplicate card, a hand of two cards, an
        // empty line and a trailing CR, so a mix-up of order between threads would show in the
        // comparison. The last hand occurs nowhere else, which makes the end of the output
        // recognisable.
        std::ofstream f(dir.file("many.txt"));
        const char* const lines[] = {"AS KS QS JS TS",  "2c 3d 4h 5s jk", "KS KH KD KC KC",  "",
                                     "10h 9h 8h 7h 6h", "AS AS",          "qs qh 2d 2c 7s\r"};
        for (int i = 0; i < 5000; ++i) f << lines[i % 7] << "\n";
        f << "AS KD QC JH 9S";  // no line end
    }
    const std::string binary = GEM_BINARY;
    for (const char* command : {" --evaluate -", " --advise -", " --advise - --tsv"}) {
        const Outcome one = runShell(binary + command + " --threads=1 < many.txt 2>/dev/null");
        const Outcome three = runShell(binary + command + " --threads=3 < many.txt 2>/dev/null");
        EXPECT_EQ(one.exitCode, 2) << command;
        EXPECT_EQ(three.exitCode, 2) << command;
        // Comparing the whole output covers order, errors and blank lines together. It is an
        // ASSERT so that a difference stops the test here.
        ASSERT_EQ(one.output, three.output) << command;
        // Each line alone, given as cards, says the same.
        if (std::string(command) == " --evaluate -") {
            EXPECT_EQ(one.output.substr(0, one.output.find('\n') + 1), evaluate("AS KS QS JS TS").output);
            // The answer to the last line has its own line end although the input line had none.
            EXPECT_TRUE(endsWith(one.output, evaluate("AS KD QC JH 9S").output));
        }
    }
    const Outcome advice = runShell(binary + " --advise - < many.txt 2>/dev/null");
    EXPECT_EQ(advice.output.rfind("AS KS QS JS TS: ", 0), 0u) << "no blank line before the first table";
    // Line three is the duplicate card and line four is empty. The error follows the table before
    // it directly, the empty line leaves no trace, and the next table still gets its blank line
    // although an error stands in between.
    EXPECT_NE(advice.output.find("\nerror: card given twice 'KC'\n\nTH 9H 8H 7H 6H: "), std::string::npos);
    EXPECT_EQ(advice.output.find("\n\nerror"), std::string::npos) << "no blank line before an error";
}
