// The player's files across the ends a game may come to: a damaged rules
// file is kept aside before anything is written over it; the stake and
// rules of a game that did not end with "Q" come back at the next start,
// told once; and "Q" asks before it writes over a stake that another game
// saved meanwhile.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/journal.h"
#include "rules/money.h"
#include "rules/rules.h"
#include "stats/stats.h"
#include "tests/support/harness.h"
#include "tests/support/scan_codes.h"

using testing_support::run;
using testing_support::TempDir;

namespace {

const std::vector<std::string> kArgs = {"--seed=3", "-T", "-N"};
const char* const kTakenBack = "The last game here did not end with \"Q\": its stake of $";

std::optional<double> savedStake(const std::filesystem::path& p = rules::kRulesFileName) {
    const std::string bytes = testing_support::fileText(p);
    rules::TableRules r;
    if (!rules::decodeRecord(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), r)) return std::nullopt;
    return r.stake;
}

bool shows(const platform::Headless& h, const std::string& text) {
    for (int r = 1; r <= 25; ++r)
        if (h.row(r).find(text) != std::string::npos) return true;
    return false;
}

rules::TableRules quickRules(double stake) {
    rules::TableRules r;
    r.payoffs = {2, 3, 5, 8, 20, 35, 100, 400, 200, 800};
    r.stake = stake;
    r.delayFactor = 0;
    return r;
}

}  // namespace

// A rules file cut short changes nothing when it is read, as always, but
// still holds a stake: it is kept as GEMDRAW.PKR.bad (-2 ... when taken),
// beside the file a link names, told once; "Q" then writes a whole one.
TEST(DamagedRulesFile, IsKeptAsideToldOnceAndNeverWrittenOver) {
    struct Case {
        const char* name;
        const char* file;    // where the damaged bytes are
        const char* keptAs;  // the name they get
    } cases[] = {
        {"in place, a .bad already there", "GEMDRAW.PKR", "GEMDRAW.PKR.bad-2"},
        {"through a link", "rules/mine.pkr", "rules/mine.pkr.bad"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto whole = rules::encodeRecord(quickRules(777.25));
        const std::string damaged(whole.begin(), whole.begin() + 300);  // the stake is in it
        std::filesystem::create_directories(dir.file("rules"));
        std::ofstream(dir.file(c.file), std::ios::binary) << damaged;
        if (std::string(c.file) == "GEMDRAW.PKR") std::ofstream(dir.file("GEMDRAW.PKR.bad")) << "older";
        else std::filesystem::create_symlink(c.file, dir.file("GEMDRAW.PKR"));
        platform::Headless h;
        h.then([&] {
            EXPECT_TRUE(shows(h, "GEMDRAW.PKR is damaged (cut short): its rules could not be used."));
            EXPECT_TRUE(shows(h, std::string("It is kept as ") + c.keptAs + "; the game starts from the usual rules."));
            EXPECT_EQ(rules::tableRules.stake, 500.0);
        });
        h.type("x");
        h.then([&] { EXPECT_FALSE(shows(h, "damaged")); });
        h.type("g\x1b");
        h.then([&] { EXPECT_FALSE(shows(h, "damaged")); });
        h.type("q");
        EXPECT_EQ(run(h, kArgs), 0);
        EXPECT_EQ(testing_support::fileText(dir.file(c.keptAs)), damaged);
        EXPECT_EQ(savedStake(dir.file(c.file)), 500.0);
        EXPECT_EQ(shell::exitReport(), "");
        if (std::string(c.file) == "GEMDRAW.PKR") {
            EXPECT_EQ(testing_support::fileText(dir.file("GEMDRAW.PKR.bad")), "older");
        } else {
            EXPECT_TRUE(std::filesystem::is_symlink(dir.file("GEMDRAW.PKR")));
        }
    }
}

// A game that did not end with "Q" or a hangup (the end of a script stands
// for SIGTERM, a kill or a power cut) leaves its stake and rules in the
// journal: the next start takes them back and says so once; "U" still
// brings back those of the last "Q". A game that quits as it should leaves
// nothing to take back.
TEST(TakenBack, TheStakeAndRulesOfAGameThatDidNotQuitComeBackOnce) {
    TempDir dir;
    testing_support::writeRulesFile(quickRules(500));
    double played = 0;
    {
        // Hands, then the adjust screen: the delay factor becomes 7.
        platform::Headless h;
        h.type("g\r");
        for (int i = 0; i < 5; ++i) h.type("\r ");
        h.type(
            "\x1b\x1b"
            "a");
        h.type(
            "\x19"
            "7\x1b");  // the first line under -T; Ctrl+Y empties the field
        h.then([&] { played = rules::tableRules.stake; });
        EXPECT_EQ(run(h, kArgs), 143);
        EXPECT_NE(played, 500.0);
        EXPECT_EQ(savedStake(), 500.0);  // GEMDRAW.PKR as it was
    }
    {
        platform::Headless h;
        h.then([&] {
            EXPECT_TRUE(shows(h, kTakenBack + rules::FormatMoney(played, 0)));
            EXPECT_TRUE(shows(h, "and its rules are back as they were after its last hand."));
            EXPECT_TRUE(shows(h, "\"U\" brings back those of the last \"Q\"."));
            EXPECT_EQ(rules::tableRules.stake, played);
            EXPECT_EQ(rules::tableRules.delayFactor, 7);
        });
        h.type("x");
        h.then([&] { EXPECT_FALSE(shows(h, kTakenBack)); });
        h.type("u");
        h.then([&] {
            EXPECT_EQ(rules::tableRules.stake, 500.0);  // the last "Q"
            EXPECT_EQ(rules::tableRules.delayFactor, 0);
        });
        h.type(" ");
        EXPECT_EQ(run(h, kArgs), 143);
    }
    {
        // "U" was the rules in force when that game ended: they come back.
        platform::Headless h;
        h.then([&] { EXPECT_EQ(rules::tableRules.stake, 500.0); });
        h.type("x");
        h.type("g\r\r \x1bq");  // a hand, then "Q"
        EXPECT_EQ(run(h, kArgs), 0);
        played = rules::tableRules.stake;
        EXPECT_EQ(savedStake(), played);
    }
    {
        platform::Headless h;
        h.then([&] {
            EXPECT_FALSE(shows(h, kTakenBack));
            EXPECT_EQ(rules::tableRules.stake, played);
        });
        h.type("q");
        EXPECT_EQ(run(h, kArgs), 0);
    }
}

// "Q" finds that another game in the folder saved its stake since this one
// read the file: both stakes are shown; Y writes this game's over it, N
// quits and keeps the other's, Esc goes back to the menu. After a hangup
// nobody can say yes: the other's stays, and this game's waits in the
// journal for the next start.
TEST(SavedByAnother, QuitAsksBeforeWritingOverAnotherGamesStake) {
    struct Case {
        const char* name;
        std::string answer;  // after "q"; empty: a hangup instead
        double saved;        // what GEMDRAW.PKR holds then (0: this game's stake)
        bool takenBack;      // the next start takes this game's stake back
    } cases[] = {
        {"yes", "y", 0, false},
        {"no", "n", 777, false},
        {"back to the menu, then yes", "\x1bqy", 0, false},
        {"a hangup", "", 777, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        testing_support::writeRulesFile(quickRules(500));
        platform::Headless h;
        double ours = 0;
        h.type("g\r\r \x1b");  // a hand
        h.then([&] {
            ours = rules::tableRules.stake;
            testing_support::writeRulesFile(quickRules(777));  // the other game quits
        });
        if (c.answer.empty()) {
            h.hangUp();
        } else {
            h.type("q");
            h.then([&] {
                EXPECT_TRUE(shows(h, "Another game in this folder saved its stake in GEMDRAW.PKR since this"));
                EXPECT_TRUE(shows(h, "one started: $777.00."));
                EXPECT_TRUE(shows(h, "Save this game's stake of $" + rules::FormatMoney(ours, 0) + " over it?"));
                EXPECT_TRUE(shows(h, "Y = save over it    N = quit without saving    Esc = back to the menu"));
            });
            h.type(c.answer);
        }
        EXPECT_EQ(run(h, kArgs), 0);
        EXPECT_TRUE(h.scriptDone());
        EXPECT_EQ(savedStake(), c.saved == 0 ? ours : c.saved);
        if (c.answer.empty()) {
            EXPECT_EQ(shell::exitReport(),
                      "GEMDRAW.PKR was kept: another game saved its stake there since this one "
                      "started; this game's stake ($" +
                          rules::FormatMoney(ours, 0) + ") comes back at the next start");
        }
        const platform::Arrival next = platform::enterFolder();
        platform::leaveFolder();
        rules::TableRules back;
        EXPECT_EQ(!next.recovered.empty(), c.takenBack);
        if (c.takenBack) {
            ASSERT_TRUE(rules::decodeRecord(next.recovered.data(), next.recovered.size(), back));
            EXPECT_EQ(back.stake, ours);
        }
    }
}

// The stake that a hangup leaves in the journal (another game saved its own
// in GEMDRAW.PKR meanwhile) waits there for the next start, also when a game
// that plays on in the folder quits with "Q" before then: a game that quits
// gives up its own record, not those of games that ended without "Q".
TEST(SavedByAnother, AStakeLeftInTheJournalOutlastsTheQuitOfAGameStillPlaying) {
    TempDir dir;
    testing_support::writeRulesFile(quickRules(500));
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    // The game that plays on: in the folder first, it quits as "Q" does when told.
    const pid_t other = ::fork();
    if (other == 0) {
        platform::enterFolder();
        char c = 'r';
        if (::write(ready[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1) ::_exit(3);
        platform::FileStep step;
        step.dropGameRecords();
        ::_exit(step.commit() ? 0 : 4);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    platform::Headless h;
    double ours = 0;
    h.type("\x1bg\r\r \x1b");  // past the notice of the other game; a hand
    h.then([&] {
        ours = rules::tableRules.stake;
        testing_support::writeRulesFile(quickRules(777));  // a third game quits
    });
    h.hangUp();
    EXPECT_EQ(run(h, kArgs), 0);
    EXPECT_EQ(savedStake(), 777.0);
    ASSERT_EQ(::write(go[1], &c, 1), 1);
    int status = 0;
    ::waitpid(other, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);

    const platform::Arrival next = platform::enterFolder();
    platform::leaveFolder();
    rules::TableRules back;
    ASSERT_TRUE(rules::decodeRecord(next.recovered.data(), next.recovered.size(), back));
    EXPECT_NE(ours, 500.0);
    EXPECT_EQ(back.stake, ours);
}

// A rules file cut short that appears while the game plays is no other
// game's save (a save is always whole): "Q" and a hangup set it aside, as at
// start-up, and save this game's stake without asking; the player is told
// once the screen is put back.
TEST(DamagedRulesFile, OneThatAppearsDuringTheGameIsKeptAsideAtQuitNotTakenForAnotherGamesSave) {
    for (const bool hangup : {false, true}) {
        SCOPED_TRACE(hangup ? "a hangup" : "Q");
        TempDir dir;
        testing_support::writeRulesFile(quickRules(500));
        const auto whole = rules::encodeRecord(quickRules(777.25));
        const std::string damaged(whole.begin(), whole.begin() + 300);
        platform::Headless h;
        double ours = 0;
        h.type("g\r\r \x1b");  // a hand
        h.then([&] {
            ours = rules::tableRules.stake;
            std::ofstream(rules::kRulesFileName, std::ios::binary | std::ios::trunc) << damaged;
        });
        if (hangup) h.hangUp();
        else h.type("q");  // no question: the game ends at once
        EXPECT_EQ(run(h, kArgs), 0);
        EXPECT_TRUE(h.scriptDone());
        EXPECT_EQ(savedStake(), ours);
        EXPECT_EQ(testing_support::fileText(dir.file("GEMDRAW.PKR.bad")), damaged);
        EXPECT_EQ(shell::exitReport(), "GEMDRAW.PKR was damaged; it is kept as GEMDRAW.PKR.bad");
    }
}
