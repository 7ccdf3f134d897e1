// The folder of the player's files: named by --player-dir, GEMDRAW_PLAYER_DIR
// or --user-data (the per-user data folder, made when missing), else the
// current directory; --help and --stats say which is in use.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "rules/rules.h"
#include "stats/stats.h"
#include "tests/support/harness.h"

using testing_support::TempDir;

namespace {

using Outcome = testing_support::CommandOutcome;

// The program with an environment of its own: `env` holds its assignments
// (and "-u NAME" to take one away).
Outcome gemdraw(const std::string& env, const std::string& args) {
    // The variable is removed first, so that a value set in the shell running the tests cannot
    // change the result. Assignments in env come later on the line and can set it again. An env
    // string that also has "-u NAME" must put it before its assignments, as env reads its options
    // first.
    return testing_support::runShell("env -u GEMDRAW_PLAYER_DIR " + env + " " + std::string(GEM_BINARY) + " " + args +
                                     " 2>&1");
}

std::string here() { return std::filesystem::current_path().string(); }

// The number of hands serves as a mark: from the figure printed a test can tell which folder was
// read.
void writeStats(const std::filesystem::path& folder, uint64_t hands) {
    stats::Figures f;
    f.hands = hands;
    std::ofstream(folder / stats::kStatsFileName, std::ios::binary) << stats::encodeFile(f);
}

// Masks off the file type and keeps the permission bits with setuid, setgid and sticky. A path
// that cannot be examined gives 0, which no expected mode equals.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace

TEST(PlayerFolder, TheOptionOrTheVariableNamesTheFolderOfThePlayersFiles) {
    TempDir dir;
    std::filesystem::create_directory("mine");
    // Both folders hold a statistics file, 40 hands in mine and 7 in the current directory, so
    // reading the wrong one gives a wrong figure and not just a missing file.
    writeStats("mine", 40);
    writeStats(".", 7);
    const std::string mine = here() + "/mine";
    struct Case {
        const char* env;
        const char* args;
        std::string folder;
        const char* namedBy;
    };
    // The folder is reported as an absolute path without the trailing slash of "mine/". An empty
    // variable counts as not set. In the last row the variable names a folder that does not exist,
    // which is no error because the option is taken first and the variable is not used.
    const Case cases[] = {
        {"", "", here(), "the current directory"},
        {"", "--player-dir=mine", mine, "--player-dir"},
        {"", "--player-dir=mine/", mine, "--player-dir"},
        {"GEMDRAW_PLAYER_DIR=mine", "", mine, "GEMDRAW_PLAYER_DIR"},
        {"GEMDRAW_PLAYER_DIR=", "", here(), "the current directory"},
        {"GEMDRAW_PLAYER_DIR=/no/such/folder", "--player-dir=mine", mine, "--player-dir"},  // the option first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.env << " " << c.args);
        // Three runs per case: the figures show which file was read, the heading which path is
        // told to people, and --help where the choice came from.
        const Outcome stats = gemdraw(c.env, std::string("--stats --tsv ") + c.args);
        EXPECT_EQ(stats.exitCode, 0) << stats.output;
        EXPECT_NE(stats.output.find(c.folder == mine ? "\nhands\t40\n" : "\nhands\t7\n"), std::string::npos)
            << stats.output;
        const Outcome people = gemdraw(c.env, std::string("--stats ") + c.args);
        EXPECT_NE(people.output.find("All-time statistics (" + c.folder + "/GEMDRAW.STA)"), std::string::npos)
            << people.output;
        const Outcome help = gemdraw(c.env, std::string("--help ") + c.args);
        EXPECT_NE(help.output.find("\nPlayer's files: " + c.folder + " (" + c.namedBy + ")\n"), std::string::npos)
            << help.output;
    }

    // The rules in force come from the same folder.
    rules::resetRules();
    // The program reads its rules from the file alone, so these calls matter only for what is
    // written into mine.
    rules::ApplyStingy();
    testing_support::writeRulesFile(rules::tableRules, "mine/GEMDRAW.PKR");
    rules::resetRules();
    // The current directory has no rules file, so these pays and the bonus of $4700.00 can only
    // have come from mine.
    const Outcome analyzed = gemdraw("", "--analyze --tsv --player-dir=mine");
    ASSERT_EQ(analyzed.exitCode, 0) << analyzed.output;
    EXPECT_NE(analyzed.output.find("rules\tpays 2,3,4,5,7,15,50,200,100,400; bonus $4700.00"), std::string::npos)
        << analyzed.output;
}

TEST(PlayerFolder, AFolderThatCannotBeUsedStopsWithTwoAndSaysWhy) {
    TempDir dir;
    std::ofstream("a-file") << "x";
    struct Case {
        const char* env;
        const char* args;
        const char* message;
    };
    // The messages are fragments, since the full text may hold the path of the temporary folder.
    // The third row names an existing plain file, the fourth gives two options that exclude each
    // other, and the fifth removes both variables from which the per-user folder is worked out.
    const Case cases[] = {
        {"", "--stats --player-dir=missing", "gemdraw: there is no folder "},
        {"GEMDRAW_PLAYER_DIR=missing", "--stats", "(GEMDRAW_PLAYER_DIR)"},
        {"", "--stats --player-dir=a-file", "is not a folder"},
        {"", "--stats --player-dir=. --user-data", "--player-dir and --user-data cannot be given together"},
        {"-u HOME -u XDG_DATA_HOME", "--stats --user-data", "neither XDG_DATA_HOME nor HOME names a folder"},
        {"", "--analyze --player-dir=missing", "there is no folder"},
    };
    for (const Case& c : cases) {
        const Outcome o = gemdraw(c.env, c.args);
        // A folder that cannot be used ends with 2 like a wrong option; the program does not fall
        // back on the current directory.
        EXPECT_EQ(o.exitCode, 2) << c.args << "\n" << o.output;
        EXPECT_NE(o.output.find(c.message), std::string::npos) << c.args << "\n" << o.output;
    }
    EXPECT_FALSE(std::filesystem::exists("missing"));  // a mistyped name makes no folder
}

TEST(PlayerFolder, TheUserDataFolderIsMadeWhenMissingForThePlayerAlone) {
    TempDir dir;
    std::filesystem::create_directory("home");
    // The path is absolute because a relative XDG_DATA_HOME is ignored, as the third case checks.
    const std::string home = here() + "/home";
    struct Case {
        std::string env;
        std::string folder;
    };
    const Case cases[] = {
        {"-u XDG_DATA_HOME HOME=" + home, home + "/.local/share/gemdraw"},
        {"HOME=" + home + " XDG_DATA_HOME=" + here() + "/xdg", here() + "/xdg/gemdraw"},
        {"HOME=" + home + " XDG_DATA_HOME=relative", home + "/.local/share/gemdraw"},  // a relative one is ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env);
        // Each case must start without its folder. The first and third lead to the same one, so
        // without this the third would find what the first had made.
        std::filesystem::remove_all("home/.local");
        std::filesystem::remove_all("xdg");
        // --help looks and makes nothing.
        const Outcome help = gemdraw(c.env, "--help --user-data");
        EXPECT_NE(help.output.find("Player's files: " + c.folder + " (--user-data)"), std::string::npos) << help.output;
        EXPECT_FALSE(std::filesystem::exists(c.folder));
        const Outcome o = gemdraw(c.env, "--stats --user-data");
        EXPECT_EQ(o.exitCode, 0) << o.output;
        // The run makes the folder, and the folders above it, but no statistics file in it.
        EXPECT_EQ(o.output, "No statistics yet: there is no " + c.folder + "/GEMDRAW.STA.\n");
        // An ASSERT, because the figures are written into this folder further down.
        ASSERT_TRUE(std::filesystem::is_directory(c.folder));
        // 0700 lets the owner read, write and enter, and gives group and others nothing.
        EXPECT_EQ(modeOf(c.folder), 0700u);
        EXPECT_FALSE(std::filesystem::exists("relative"));
        // Once there, it is used as it is.
        writeStats(c.folder, 3);
        // Three hands read back show that an existing folder is used with its contents.
        EXPECT_NE(gemdraw(c.env, "--stats --tsv --user-data").output.find("\nhands\t3\n"), std::string::npos);
    }
}
