// Leaving the game with the stake kept: "Q" that cannot save says so, a
// rules file that could not be read is never written over, and a hangup (the
// terminal or the window closing) winds the game down as Esc does wherever
// the player is, then saves as "Q" does.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "rules/rules.h"
#include "tests/support/harness.h"

using testing_support::run;
using testing_support::TempDir;

namespace {

const std::vector<std::string> kTextTable = {"--seed=7", "-T", "-N"};
constexpr uint8_t F2 = 60;

std::vector<uint8_t> readAll(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// The stake the rules file holds; nullopt when there is no whole file.
std::optional<double> savedStake(const std::filesystem::path& p) {
    const auto bytes = readAll(p);
    rules::TableRules r;
    if (!rules::decodeRecord(bytes.data(), bytes.size(), r)) return std::nullopt;
    return r.stake;
}

bool menuShown(const platform::Headless& h) { return h.text(23, 14, 26) == "Get on with the Poker Game"; }

// A box line over the menu: the text between the frame's sides.
bool boxShows(const platform::Headless& h, const std::string& text) {
    for (int r = 12; r <= 16; ++r)
        if (h.row(r).find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(QuitWithoutSave, AFailedSaveIsToldAndQuittingThenExitsWithOne) {
    TempDir dir;
    // The rules file stands for one in a folder that is not there: it cannot be written.
    std::filesystem::create_symlink("gone/GEMDRAW.PKR", dir.file("GEMDRAW.PKR"));
    const std::string why = "GEMDRAW.PKR could not be written: no such file or directory";
    platform::Headless h;
    h.type("q");
    h.then([&] {
        EXPECT_TRUE(boxShows(h, why));
        EXPECT_TRUE(boxShows(h, "Enter = quit without saving    Esc = back to the menu"));
    });
    h.type("\x1b");
    h.then([&] {
        EXPECT_TRUE(menuShown(h));
        EXPECT_FALSE(boxShows(h, why));
    });
    h.type("q");
    h.then([&] { EXPECT_TRUE(boxShows(h, why)); });
    h.type("x");  // only Enter or Esc answer
    h.type("\r");
    EXPECT_EQ(run(h, kTextTable), 1);
    EXPECT_TRUE(h.scriptDone());
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("GEMDRAW.PKR")));
    // Nothing else is left but the lock of the games that play here.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("GEMDRAW.LCK")));
}

TEST(QuitWithoutSave, AFullDiskNamesItsReasonAndKeepsTheOldFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "a small tmpfs to fill needs root";
    TempDir dir;
    const auto disk = dir.file("disk");
    std::filesystem::create_directory(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=8k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{disk.string()};
    rules::TableRules old;
    old.stake = 1234;
    testing_support::writeRulesFile(old, disk / "GEMDRAW.PKR");
    {
        std::ofstream fill(disk / "fill", std::ios::binary);
        const std::string block(1024, 'x');
        for (int i = 0; i < 64 && fill; ++i) fill << block;
    }
    std::filesystem::current_path(disk);
    platform::Headless h;
    h.type("q");
    h.then([&] { EXPECT_TRUE(boxShows(h, "GEMDRAW.PKR could not be written: no space left on device")); });
    h.type("\r");
    const int rc = run(h, kTextTable);
    std::filesystem::current_path(dir.path());
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(savedStake(disk / "GEMDRAW.PKR"), 1234.0);
}

// Something in place of the rules that is not a file of ours (a directory,
// a device or a named pipe, or a link to one) is told once and left as it
// is: "Q" neither reads nor replaces it. Device nodes are made in the test's
// own folder, never the system's.
TEST(QuitWithoutSave, ARulesFileThatCouldNotBeReadIsToldOnceAndKept) {
    using std::filesystem::file_type;
    struct Case {
        const char* name;
        const char* reason;
        file_type kind;  // what stays in the place the link names, or of the file itself
        bool linked;     // GEMDRAW.PKR is a link to it
        bool mode000;    // a rules file of mode 000 (not for root, who reads it anyway)
    };
    std::vector<Case> cases = {
        {"a directory", "is a directory", file_type::directory, false, false},
        {"a named pipe", "not a regular file", file_type::fifo, false, false},
        {"a link to a named pipe", "not a regular file", file_type::fifo, true, false},
    };
    if (::geteuid() == 0) {
        cases.push_back({"a link to a null device", "not a regular file", file_type::character, true, false});
        cases.push_back({"a zero device", "not a regular file", file_type::character, false, false});
    } else {
        std::puts("[  SKIPPED ] the device cases: mknod of a character device needs root");
        cases.push_back({"mode 000", "permission denied", file_type::regular, false, true});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir.file("GEMDRAW.PKR");
        const auto node = c.linked ? dir.file("node") : file;
        rules::TableRules old;
        old.stake = 777;
        if (c.kind == file_type::directory) {
            std::filesystem::create_directory(node);
        } else if (c.kind == file_type::fifo) {
            ASSERT_EQ(::mkfifo(node.c_str(), 0600), 0);
        } else if (c.kind == file_type::character) {
            // As /dev/null (1,3) and /dev/zero (1,5); should this system not
            // allow it, the case says so.
            const dev_t dev = makedev(1, c.linked ? 3 : 5);
            if (::mknod(node.c_str(), S_IFCHR | 0666, dev) != 0) {
                std::printf("[  SKIPPED ] %s: mknod is refused here\n", c.name);
                continue;
            }
        } else {
            testing_support::writeRulesFile(old, file);
            ::chmod(file.c_str(), 0);
        }
        if (c.linked) std::filesystem::create_symlink("node", file);
        platform::Headless h;
        h.then([&] {
            EXPECT_TRUE(boxShows(h, std::string("GEMDRAW.PKR could not be read: ") + c.reason));
            EXPECT_TRUE(boxShows(h, "It is kept as it is: \"Q\" will not write over it."));
            EXPECT_EQ(rules::tableRules.stake, 500.0);
        });
        h.type("x");
        h.then([&] { EXPECT_FALSE(boxShows(h, "could not be read")); });
        // Once only: not again after a visit to the table.
        h.type("g").type("\x1b");
        h.then([&] { EXPECT_FALSE(boxShows(h, "could not be read")); });
        h.type("q");
        EXPECT_EQ(run(h, kTextTable), 0);
        EXPECT_TRUE(h.scriptDone());
        EXPECT_EQ(std::filesystem::symlink_status(node).type(), c.kind);
        if (c.linked) {
            EXPECT_TRUE(std::filesystem::is_symlink(file));
        }
        if (c.mode000) {
            ::chmod(file.c_str(), 0644);
            EXPECT_EQ(savedStake(file), 777.0);
        }
    }
}

TEST(Hangup, WindsDownAsEscWhereThePlayerIsThenSavesAsQ) {
    struct Case {
        const char* where;
        std::vector<std::string> args;
        std::string keys;  // then the hangup
        double stake;
    } cases[] = {
        {"the text table, holding a hand of one coin", kTextTable, "g\r", 499},
        {"the text table, three coins put in", kTextTable, "g3", 500},
        {"the text table, after a hand, three coins put in", kTextTable, "g\r\r", -1},
        {"the graphics table, holding a hand of two coins", {"--seed=7", "-N"}, "g2\r", 498},
        {"the graphics table, three coins put in", {"--seed=7", "-N"}, "g3", 500},
        {"the adjust screen", kTextTable, "a", 500},
        {"the viewer", kTextTable, "r", 500},
        {"the menu", kTextTable, "", 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        TempDir dir;
        platform::Headless h;
        double before = 0;
        h.type(c.keys);
        if (c.stake < 0) {
            // The stake after a hand is whatever the hand left; the coins then put in come back.
            h.then([&] { before = rules::tableRules.stake; });
            h.type("3");
        }
        h.hangUp();
        EXPECT_EQ(run(h, c.args), 0);
        EXPECT_TRUE(console::hungUp());
        EXPECT_EQ(shell::exitReport(), "");
        EXPECT_EQ(savedStake(dir.file("GEMDRAW.PKR")), c.stake < 0 ? before : c.stake);
    }
}

TEST(Hangup, StopsARunningTestAndTheHandItWasOpenedFrom) {
    TempDir dir;
    platform::Headless h;
    h.type("g\r");
    h.key(F2).key(F2).type("1000000000\r");
    h.hangUp();  // seen at once by the running test
    EXPECT_EQ(run(h, kTextTable), 0);
    EXPECT_EQ(savedStake(dir.file("GEMDRAW.PKR")), 499.0);
}

TEST(Hangup, ASaveThatFailsOrMayNotBeMadeIsReportedAfterTheScreen) {
    struct Case {
        const char* name;
        bool unreadable;  // else the file cannot be written
        int exitCode;
        std::string report;
    } cases[] = {
        {"cannot be written", false, 1, "GEMDRAW.PKR could not be written: no such file or directory"},
        {"could not be read", true, 0, "GEMDRAW.PKR was kept as it was: it could not be read (is a directory)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.unreadable) std::filesystem::create_directory(dir.file("GEMDRAW.PKR"));
        else std::filesystem::create_symlink("gone/GEMDRAW.PKR", dir.file("GEMDRAW.PKR"));
        platform::Headless h;
        h.hangUp();  // no box waits for an answer
        EXPECT_EQ(run(h, kTextTable), c.exitCode);
        EXPECT_EQ(shell::exitReport(), c.report);
    }
}
