/*
 * Checks how the command line is read, mostly through shell::parseArguments, which fills an
 * Arguments and returns the text of the first problem, or an empty string if there is none. One
 * test runs a table of command lines against the message each must give; the next follows accepted
 * values into the fields for the game, the launch and the command. The last two check that the
 * help names each option in the table and fits the screen.
 */
#include "shell/options.h"

#include <gtest/gtest.h>

#include <sstream>

#include "commands/command_line.h"
#include "console/console.h"
#include "shell/program.h"

namespace {

// Without a newline, find gives npos and substr returns the whole string, so an empty problem
// stays empty.
std::string firstLine(const std::string& s) { return s.substr(0, s.find('\n')); }

}  // namespace

TEST(LongOptions, RefusesWhatIsNotInTheTableMalformedOrNotTogether) {
    struct Case {
        std::vector<std::string> args;
        const char* first;  // the first line printed; "" for no problem
        // True where the option is unknown or has the wrong form, such as a missing or unwanted
        // value. A bad value or a wrong combination gets its own message without the list.
        bool listsOptions;
    };
    // Some rows fix which problem wins. "--evaluate --window AS" lacks a value because the words
    // must follow the option directly. "--seed 5" fails because a value is joined by '='. The 20
    // digits of 12345678901234567890 are one too many. With "--hands=50 --bankroll=500" and no
    // command, --bankroll is blamed, since --hands has the option it goes with. Giving the same
    // command twice is no clash.
    const Case cases[] = {
        {{}, "", false},
        {{"--terminal", "--adapter=cga,1", "--seed=0", "--printer=out.txt", "--version", "--help"}, "", false},
        {{"--evaluate", "AS", "KS", "QS", "JS", "JK", "--window"}, "", false},
        {{"--evaluate", "-", "-t", "/N"}, "", false},
        // The PC switches, known or not, are not long options.
        {{"-X", "/bogus", "-seed=5", "S"}, "", false},
        {{"--sed=5"}, "gemdraw: unknown option '--sed=5'", true},
        {{"--terminal", "--bogus"}, "gemdraw: unknown option '--bogus'", true},
        {{"--Terminal"}, "gemdraw: unknown option '--Terminal'", true},
        {{"--"}, "gemdraw: unknown option '--'", true},
        {{"--seed"}, "gemdraw: option '--seed' needs a value", true},
        {{"--printer="}, "gemdraw: option '--printer' needs a value", true},
        {{"--seed", "5"}, "gemdraw: option '--seed' needs a value", true},
        {{"--window=yes"}, "gemdraw: option '--window' takes no value", true},
        {{"--evaluate=AS"}, "gemdraw: option '--evaluate' takes no '=': --evaluate CARDS|-", true},
        {{"--evaluate"}, "gemdraw: option '--evaluate' needs a value: --evaluate CARDS|-", true},
        {{"--evaluate", "--window", "AS"}, "gemdraw: option '--evaluate' needs a value", true},
        {{"--seed=seven"}, "gemdraw: bad value in '--seed=seven': N is a whole number of at most 19 digits", false},
        {{"--seed=12345678901234567890"},
         "gemdraw: bad value in '--seed=12345678901234567890': N is a whole number of at most 19 digits",
         false},
        {{"--adapter=foo"},
         "gemdraw: bad value in '--adapter=foo': NAME is vga, ega, ega64, egamono, cga or mda, optionally followed by "
         ",M: "
         "a text mode 0 to 3 (7 on egamono and mda)",
         false},
        {{"--adapter=mda,3"}, "gemdraw: bad value in '--adapter=mda,3': NAME is vga", false},
        {{"--threads=1", "--threads=64", "--renderer=software", "--renderer=accelerated"}, "", false},
        {{"--threads=0"}, "gemdraw: bad value in '--threads=0': N is a whole number from 1 to 9999", false},
        {{"--threads=-2"}, "gemdraw: bad value in '--threads=-2'", false},
        {{"--threads=4x"}, "gemdraw: bad value in '--threads=4x'", false},
        {{"--threads=10000"}, "gemdraw: bad value in '--threads=10000'", false},
        {{"--renderer=opengl"}, "gemdraw: bad value in '--renderer=opengl': KIND is software or accelerated", false},
        // Only the first problem is told.
        {{"--seed=x", "--bogus"}, "gemdraw: bad value in '--seed=x'", false},
        {{"--bogus", "--tsv"}, "gemdraw: unknown option '--bogus'", true},
        // Two commands at once.
        {{"--evaluate", "AS", "KS", "QS", "JS", "JK", "--advise", "-"},
         "gemdraw: --evaluate and --advise cannot be given together",
         false},
        {{"--stats", "--analyze"}, "gemdraw: --stats and --analyze cannot be given together", false},
        {{"--analyze", "--tsv", "--stats", "--evaluate", "-"}, "gemdraw: --analyze and --stats cannot be given", false},
        {{"--stats", "--stats"}, "", false},
        // An option that changes a command needs one it goes with.
        {{"--tsv"}, "gemdraw: --tsv goes with --advise, --analyze, --strategy, --stats or --history", false},
        {{"--evaluate", "-", "--tsv"},
         "gemdraw: --tsv goes with --advise, --analyze, --strategy, --stats or --history",
         false},
        {{"--reset"}, "gemdraw: --reset goes with --stats", false},
        {{"--advise", "-", "--reset"}, "gemdraw: --reset goes with --stats", false},
        {{"--pays=1,2,3,4,5,6,7,8,9,10", "--stats"},
         "gemdraw: --pays goes with --advise, --analyze or --strategy",
         false},
        {{"--bonus=5"}, "gemdraw: --bonus goes with --advise, --analyze or --strategy", false},
        {{"-T", "--min-pair=J"}, "gemdraw: --min-pair goes with --advise, --analyze or --strategy", false},
        {{"--coins=2"}, "gemdraw: --coins goes with --advise, --analyze or --strategy", false},
        {{"--coin=1"}, "gemdraw: --coin goes with --advise, --analyze or --strategy", false},
        {{"--advise", "-", "--bankroll=500"}, "gemdraw: --bankroll goes with --analyze", false},
        {{"--analyze", "--hands=50"}, "gemdraw: --hands goes with --bankroll", false},
        {{"--hands=50", "--bankroll=500"}, "gemdraw: --bankroll goes with --analyze", false},
        {{"--hands=50", "--bankroll=500", "--analyze", "--tsv", "--coins=1"}, "", false},
        {{"--advise", "AS", "KS", "QS", "JS", "JK", "--pays=1,2,3,4,5,6,7,8,9,10", "--bonus=5", "--min-pair=J",
          "--coin=1", "--tsv"},
         "",
         false},
        {{"--stats", "--reset", "--tsv"}, "", false},
        // A bad value is told before what it does not go with.
        {{"--coins=9"}, "gemdraw: bad value in '--coins=9'", false},
    };
    for (const auto& c : cases) {
        std::string name;
        for (const auto& a : c.args) name += a + " ";
        // A new one for each case, so nothing read in one row can reach the next.
        shell::Arguments parsed;
        const std::string problem = shell::parseArguments(c.args, parsed);
        // Compares only as much as the row gives, so a row may stop partway through a long
        // message. An empty first would match anything here; the next check makes sure that it
        // really means no problem.
        EXPECT_EQ(firstLine(problem).substr(0, std::string(c.first).size()), c.first) << name;
        EXPECT_EQ(problem.empty(), *c.first == '\0') << name;
        // The leading newline requires the list to start a line of its own after the problem. Only
        // its beginning is compared, so options added at the end do not break this.
        const std::string list = "\ngemdraw: the options are --terminal --window --adapter=NAME[,M] --seed=N";
        EXPECT_EQ(problem.find(list) != std::string::npos, c.listsOptions) << name << problem;
    }
}

TEST(LongOptions, EachIsReadOnceIntoItsField) {
    shell::Arguments a;
    // Mixes long options with PC switches, and repeats --seed, to show that the order and the
    // mixture do not matter to where each value lands.
    ASSERT_EQ(shell::parseArguments({"--seed=1", "-S", "--printer=a=b", "--seed=22", "--threads=0012", "-t",
                                     "--renderer=software", "--adapter=cga,1", "--trainer", "--window"},
                                    a),
              "");
    EXPECT_EQ(a.game.seed, 22u);       // the last one counts
    EXPECT_EQ(a.game.printer, "a=b");  // only the first '=' splits
    // Leading zeros do not make the number octal: 0012 read that way would be 10.
    EXPECT_EQ(a.game.threads, 12);
    // Stops the test here if it is empty, as the adapter is dereferenced below.
    ASSERT_TRUE(a.game.adapter.has_value());
    // The expected value comes from the console's own parser, so this test checks that the setting
    // is passed on whole, not what "cga,1" means.
    console::AdapterSetting cga;
    ASSERT_TRUE(console::parseAdapter("cga,1", cga));
    EXPECT_EQ(a.game.adapter->adapter, cga.adapter);
    EXPECT_EQ(a.game.adapter->videoMode, cga.videoMode);
    EXPECT_TRUE(a.game.trainer);
    EXPECT_EQ(a.launch.renderer, platform::WindowRenderer::Software);
    EXPECT_TRUE(a.launch.forceWindow);
    EXPECT_TRUE(a.launch.textOnly);  // "-t", a switch
    EXPECT_FALSE(a.launch.forceTerminal);
    // Switches are kept as typed and in order; the long options between them are left out.
    EXPECT_EQ(a.switches, (std::vector<std::string>{"-S", "-t"}));
    EXPECT_EQ(a.command, nullptr);

    // Tries the looser spellings of values: a plus sign, a fraction without its leading zero and a
    // rank in lower case. "-N" ends the words of --advise and is kept as a switch.
    ASSERT_EQ(shell::parseArguments({"--advise", "as", "10h", "-N", "--pays=1,2,3,4,5,6,7,8,9,+10", "--bonus=.5",
                                     "--min-pair=t", "--coins=3", "--coin=0.25", "--tsv", "--advise", "KD"},
                                    a),
              "");
    EXPECT_EQ(a.command, commands::runAdvise);
    // The second --advise is accepted, but its KD is dropped. The words keep the case they were
    // typed in.
    EXPECT_EQ(a.forCommand.words, (std::vector<std::string>{"as", "10h"}));  // the first one's words
    ASSERT_EQ(a.forCommand.pays.size(), 1u);
    EXPECT_EQ(a.forCommand.pays[0].payoffs, (rules::PayoffTable{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(a.forCommand.pays[0].table, nullptr);
    // 0.5 and 0.25 are exact in binary, so comparing them with == is sound.
    EXPECT_EQ(a.forCommand.bonus, 0.5);
    EXPECT_EQ(a.forCommand.minPairRank, 9);
    EXPECT_EQ(a.forCommand.coins, 3);
    EXPECT_EQ(a.forCommand.coinValue, 0.25);
    EXPECT_TRUE(a.forCommand.tsv);
    EXPECT_EQ(a.switches, (std::vector<std::string>{"-N"}));

    // Reuses the same Arguments on purpose: what the --advise line left in it must not show
    // through.
    ASSERT_EQ(shell::parseArguments({"--analyze", "--bankroll=500", "--hands=1000000", "--threads=2"}, a), "");
    EXPECT_EQ(a.command, commands::runAnalyze);
    EXPECT_EQ(a.forCommand.bankroll, 500.0);
    EXPECT_EQ(a.forCommand.hands, 1000000);
    // --threads is also handed to the command, not just to the game as in the first parse.
    EXPECT_EQ(a.forCommand.threads, 2u);
    // The parse before this one set 3, so 5 can only be the default.
    EXPECT_EQ(a.forCommand.coins, 5);  // each parse starts afresh
    EXPECT_TRUE(a.forCommand.pays.empty());

    // Several pay tables for --analyze, in order, and a file of more.
    ASSERT_EQ(
        shell::parseArguments(
            {"--analyze", "--pays=1,2,3,4,5,6,7,8,9,10", "--pays-file=more.txt", "--pays=2,2,3,4,5,6,7,8,9,10"}, a),
        "");
    // Must hold before the two tables are indexed. They differ only in their first payoff, 1
    // against 2, which is enough to show a swapped order.
    ASSERT_EQ(a.forCommand.pays.size(), 2u);
    EXPECT_EQ(a.forCommand.pays[0].payoffs, (rules::PayoffTable{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(a.forCommand.pays[1].payoffs, (rules::PayoffTable{2, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(a.forCommand.paysFile, "more.txt");
    // --pays is allowed with --advise, but --pays-file is not. The whole text is compared, so no
    // list of options may follow.
    EXPECT_EQ(shell::parseArguments({"--advise", "AS", "--pays-file=x"}, a),
              "gemdraw: --pays-file goes with --analyze\n");

    ASSERT_EQ(shell::parseArguments({"--stats", "--reset", "/N"}, a), "");
    EXPECT_EQ(a.command, commands::runStats);
    EXPECT_TRUE(a.forCommand.reset);
    // A bare word is refused here because --stats takes none; without a command, as with "S" in
    // the table above, it passes.
    EXPECT_EQ(shell::parseArguments({"--stats", "rest"}, a), "gemdraw: '--stats' takes no words: 'rest'\n");
}

TEST(LongOptions, HelpGivesEveryOptionItsLineAndContinuations) {
    const std::string help = shell::optionsHelp();
    for (const auto& o : shell::longOptions()) {
        // The newline and two blanks tie the match to the start of a line, so a mention of the
        // option inside another one's text does not count.
        const std::string shape = std::string("\n  ") + o.shape + " ";
        EXPECT_NE(help.find(shape), std::string::npos) << o.name;
    }
    // A continuation line starts under the first line's text.
    EXPECT_NE(help.find("\n  --evaluate CARDS|-   evaluate five cards, e.g. --evaluate AS KS QS JS JK;\n"
                        "                       '--evaluate -' reads one hand a line from standard input\n"),
              std::string::npos);
}

// --help is read in a terminal of 80 columns: no line of it wraps there (only
// the last two, which name folders, may be as long as their paths).
TEST(LongOptions, HelpFitsEightyColumns) {
    // Filled in by hand, so the check does not depend on the folder of whoever runs the test.
    platform::PlayerFolder folder;
    folder.path = "/home/player";
    std::istringstream lines(shell::usageText(folder));
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        // rfind with position 0 looks only at the start of the line. A skipped line is still
        // counted, because continue goes on to the loop's ++count.
        if (line.rfind("Documents: ", 0) == 0 || line.rfind("Player's files: ", 0) == 0) continue;
        // size() counts bytes, which are never fewer than the columns, so a character outside
        // ASCII could only make this check stricter.
        EXPECT_LE(line.size(), 80u) << line;
    }
    // Without this, a help text that came back empty would pass, as the loop would have nothing to
    // check.
    EXPECT_GT(count, 40);
}
