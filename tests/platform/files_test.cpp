// Replacing a file whole: through links, keeping its mode, never through a
// name someone else planted, and never leaving it half written or losing the
// old one when the write fails or is killed.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/harness.h"

using testing_support::TempDir;

namespace {

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// A directory is listed in no fixed order, so the names are sorted to compare with a literal list,
// capitals before small letters. Hidden names are listed too, so a temporary file left behind
// shows up whatever it is called.
std::vector<std::string> namesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// stat follows links, so for a link this is the mode of its target. The mask drops the file type
// and keeps the permission, set-id and sticky bits. The struct starts zeroed, so a path that
// cannot be read gives mode 0 and not a chance value.
mode_t modeOf(const std::filesystem::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

// Sets the modification time back so that the clean-up takes the file for an old one without the
// test waiting. last_write_time follows links, so on a link it would age the target.
void makeOld(const std::filesystem::path& p) {
    // An hour ago.
    const auto t = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(p, t);
}

}  // namespace

TEST(AtomicWrite, ReplacesTheFileKeepingItsModeAndMakesNewOnesAsUsual) {
    TempDir dir;
    const auto file = dir.file("GEMDRAW.PKR");
    // The old text is far longer than the new: written over in place without being cut, the file
    // would keep 4093 bytes of it.
    std::ofstream(file) << std::string(4096, 'o');
    ::chmod(file.c_str(), 0640);
    ASSERT_TRUE(platform::writeFileAtomically(file.string(), bytesOf("new")));
    EXPECT_EQ(testing_support::fileText(file), "new");
    EXPECT_EQ(modeOf(file), 0640u);

    // Fixed here so that the mode expected does not hang on the umask of whoever runs the tests:
    // 0666 less 022 is 0644.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(platform::writeFileAtomically(dir.file("fresh").string(), bytesOf("x")));
    ::umask(mask);
    EXPECT_EQ(modeOf(dir.file("fresh")), 0644u);
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"GEMDRAW.PKR", "fresh"}));
}

// A umask that shuts the owner out (the web page's is 0777) would leave new
// files of mode 000 that the game cannot read back; an ordinary one stays.
TEST(AtomicWrite, NewFilesStayTheOwnersWhateverTheUmask) {
    TempDir dir;
    // The expected mode is 0666 less the mask, once the mask no longer takes reading and writing
    // from the owner. So 0277 acts as 0077 and gives 0600 instead of 0400, while 0027 leaves the
    // owner alone and gives 0640.
    struct Case {
        mode_t umask, expectedMode;
    } cases[] = {{0777, 0600}, {0277, 0600}, {0027, 0640}, {0022, 0644}, {0, 0666}};
    // The umask can be read only by setting it; the 0 is a filler until the loop sets its own.
    const mode_t old = ::umask(0);
    for (const Case& c : cases) {
        ::umask(c.umask);
        // Called again after every change of the umask, since the mask set for this case replaces
        // whatever the last call left.
        platform::keepOwnerAccess();
        // A new name for each mask: replacing a file keeps its old mode, so a name used twice
        // would hide the effect of the second mask.
        const auto file = dir.file("new-" + std::to_string(c.umask));
        ASSERT_TRUE(platform::writeFileAtomically(file.string(), bytesOf("x")));
        EXPECT_EQ(modeOf(file), c.expectedMode) << "umask " << std::oct << c.umask;
        // Reading back shows the owner can open the file again. Root can read a file of any mode,
        // so under root it is the mode check above that tells.
        std::vector<uint8_t> back;
        EXPECT_TRUE(platform::readFilePrefix(file.string(), 16, back)) << "umask " << std::oct << c.umask;
    }
    ::umask(old);
}

TEST(AtomicWrite, ALinkIsWrittenThroughAndStaysALink) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("real"));
    std::ofstream(dir.file("real") / "rules.pkr") << "old";
    ::chmod((dir.file("real") / "rules.pkr").c_str(), 0600);
    // A relative link to a relative link: both are followed from where they stand.
    std::filesystem::create_symlink("rules.pkr", dir.file("real") / "second");
    std::filesystem::create_symlink("real/second", dir.file("GEMDRAW.PKR"));
    // The bare name relies on the TempDir being the working directory. The way goes GEMDRAW.PKR,
    // real/second, real/rules.pkr; taking the second link from the working directory instead would
    // make a rules.pkr beside the first link and leave the real one old.
    ASSERT_TRUE(platform::writeFileAtomically("GEMDRAW.PKR", bytesOf("new")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("GEMDRAW.PKR")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("real") / "second"));
    EXPECT_EQ(testing_support::fileText(dir.file("real") / "rules.pkr"), "new");
    EXPECT_EQ(modeOf(dir.file("real") / "rules.pkr"), 0600u);
    EXPECT_EQ(namesIn(dir.file("real")), (std::vector<std::string>{"rules.pkr", "second"}));

    // A link whose target is not there yet: the target is made.
    std::filesystem::create_symlink("later.pkr", dir.file("dangling"));
    ASSERT_TRUE(platform::writeFileAtomically(dir.file("dangling").string(), bytesOf("made")));
    EXPECT_EQ(testing_support::fileText(dir.file("later.pkr")), "made");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("dangling")));
}

// In a shared directory (sticky and writable by all, like /tmp) a link that
// someone else planted under the file's name is not followed: the save fails
// and the file it points at is untouched. The player's own link there is.
TEST(AtomicWrite, ALinkSomeoneElsePlantedInASharedDirectoryIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
    TempDir dir;
    const auto shared = dir.file("shared");
    std::filesystem::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    std::ofstream(dir.file("victim")) << "keep";
    const auto planted = shared / "GEMDRAW.PKR";
    std::filesystem::create_symlink(dir.file("victim"), planted);
    // lchown changes the owner of the link itself; chown would follow it and give away the victim
    // file instead.
    ASSERT_EQ(::lchown(planted.c_str(), 65534, 65534), 0);
    const platform::FileResult r = platform::writeFileAtomically(planted.string(), bytesOf("rules"));
    EXPECT_FALSE(r);
    EXPECT_EQ(r.reason, "permission denied");
    EXPECT_EQ(testing_support::fileText(dir.file("victim")), "keep");
    EXPECT_TRUE(std::filesystem::is_symlink(planted));
    EXPECT_EQ(namesIn(shared), std::vector<std::string>{"GEMDRAW.PKR"});

    // The same link in the same directory, now owned by the player: nothing but the owner has
    // changed, so the refusal above came from the owner alone.
    ASSERT_EQ(::lchown(planted.c_str(), ::geteuid(), ::getegid()), 0);
    ASSERT_TRUE(platform::writeFileAtomically(planted.string(), bytesOf("rules")));
    EXPECT_EQ(testing_support::fileText(dir.file("victim")), "rules");
}

TEST(AtomicWrite, ANamePlantedWhereTheTemporaryFileUsedToGoIsNotFollowed) {
    TempDir dir;
    std::ofstream(dir.file("victim")) << "keep";
    // The names earlier versions used: the file's name, ".tmp" and a process number.
    for (const pid_t pid : {::getpid(), ::getpid() + 1})
        std::filesystem::create_symlink(dir.file("victim"), dir.file("GEMDRAW.PKR.tmp" + std::to_string(pid)));
    // A writer that opened one of the planted names would put the rules into the victim file. The
    // links must not make the save fail either.
    ASSERT_TRUE(platform::writeFileAtomically("GEMDRAW.PKR", bytesOf("rules")));
    EXPECT_EQ(testing_support::fileText(dir.file("victim")), "keep");
    EXPECT_EQ(testing_support::fileText(dir.file("GEMDRAW.PKR")), "rules");
}

TEST(AtomicWrite, AFailedWriteSaysWhyAndLeavesTheOldFileAndNothingElse) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("folder"));
    struct Case {
        const char* name;
        std::string path;
        int error;
        const char* reason;
    } cases[] = {
        {"a directory in its place", dir.file("folder").string(), EISDIR, "is a directory"},
        {"a folder that is not there", (dir.path() / "gone" / "GEMDRAW.PKR").string(), ENOENT,
         "no such file or directory"},
        {"a link in a loop", dir.file("loop").string(), ELOOP, "too many levels of symbolic links"},
    };
    // The table holds just the path, so the link can be made after it. It names itself, so
    // following it never reaches a file and ends in ELOOP.
    std::filesystem::create_symlink("loop", dir.file("loop"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::FileResult r = platform::writeFileAtomically(c.path, bytesOf("x"));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.reason, c.reason);
    }
    // The failed writes made nothing: no temporary file, and no "gone" folder for the path that
    // lacked one.
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"folder", "loop"}));
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("folder")));
}

TEST(AtomicWrite, AReadOnlyOrFullFileSystemKeepsTheOldFile) {
    // Root is not held back by permission bits, so the two kinds of user need different tests: a
    // directory of mode 0555 for an ordinary user, a real mount for root.
    if (::geteuid() != 0) {
        // Without root a read-only directory stands in for a read-only mount.
        TempDir dir;
        std::ofstream(dir.file("GEMDRAW.PKR")) << "old";
        ::chmod(dir.path().c_str(), 0555);
        // The old file itself may still be written here, but a replacement needs a new entry in
        // the directory, hence EACCES. The mode is put back before the checks, as nothing can be
        // removed from a directory that is not writable.
        const platform::FileResult r = platform::writeFileAtomically("GEMDRAW.PKR", bytesOf("new"));
        ::chmod(dir.path().c_str(), 0755);
        EXPECT_EQ(r.error, EACCES);
        EXPECT_EQ(testing_support::fileText(dir.file("GEMDRAW.PKR")), "old");
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"GEMDRAW.PKR"});
        GTEST_SKIP() << "a full disk (a small tmpfs) needs root";
    }
    TempDir dir;
    const auto disk = dir.file("disk");
    std::filesystem::create_directory(disk);
    // 16 KiB holds the three bytes of the old file with room to spare, but not the 64 KiB written
    // below.
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=16k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
    // Declared after dir, so its destructor runs first: the disk is detached before the TempDir
    // ends, also when an ASSERT returns early. MNT_DETACH works even while something on it is
    // still open.
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{disk.string()};
    const auto file = disk / "GEMDRAW.PKR";
    std::ofstream(file) << "old";

    // Full: the new bytes do not fit beside the old file.
    const platform::FileResult full = platform::writeFileAtomically(file.string(), std::vector<uint8_t>(64 * 1024, 1));
    EXPECT_EQ(full.error, ENOSPC);
    EXPECT_EQ(full.reason, "no space left on device");
    EXPECT_EQ(testing_support::fileText(file), "old");
    // What was written before the space ran out must be gone too, or it would go on filling the
    // disk.
    EXPECT_EQ(namesIn(disk), std::vector<std::string>{"GEMDRAW.PKR"});

    // Read-only.
    ASSERT_EQ(::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    // A read-only mount refuses root as well, with EROFS where the directory's mode gives EACCES.
    const platform::FileResult readOnly = platform::writeFileAtomically(file.string(), bytesOf("new"));
    EXPECT_EQ(readOnly.error, EROFS);
    EXPECT_EQ(readOnly.reason, "read-only file system");
    EXPECT_EQ(testing_support::fileText(file), "old");
}

TEST(AtomicWrite, AWriteKilledOrSignalledMidwayLeavesAWholeFile) {
    TempDir dir;
    const auto file = dir.file("GEMDRAW.PKR");
    // Large enough that writing takes a while, which gives the signals a chance to land in the
    // middle of it.
    const size_t size = 256 * 1024;
    ASSERT_TRUE(platform::writeFileAtomically(file.string(), std::vector<uint8_t>(size, 'a')));
    for (int attempt = 0; attempt < 20; ++attempt) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves by _exit or by a signal, so the destructor of its copy of dir does not
        // run and the directory stays the parent's.
        if (child == 0) {
            // As in the game: hangups only set a flag, and the write goes on.
            struct sigaction sa {};
            // sa_flags stays zero, without SA_RESTART, so a system call that a hangup interrupts
            // may fail with EINTR, and the write has to carry on from there.
            sa.sa_handler = [](int) {};
            ::sigaction(SIGHUP, &sa, nullptr);
            // Every file is filled with a single letter, from b to z and round again, so a mix of
            // two versions can be told. The loop has no end of its own: the child exits with 1 if
            // a write fails and otherwise runs until killed.
            for (uint8_t fill = 'b';; fill = fill == 'z' ? 'b' : static_cast<uint8_t>(fill + 1))
                if (!platform::writeFileAtomically(file.string(), std::vector<uint8_t>(size, fill))) ::_exit(1);
        }
        // The wait grows from 500 microseconds to 13,800 at the twentieth attempt, so the kill
        // falls at different points of a write.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + 700 * attempt));
        for (int i = 0; i < 5; ++i) ::kill(child, SIGHUP);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own";
        const std::string bytes = testing_support::fileText(file);
        ASSERT_EQ(bytes.size(), size);
        // All bytes equal to the first means one whole version, old or new; which one depends on
        // when the kill came, so either passes. The size check before it makes sure there is a
        // first byte.
        ASSERT_EQ(bytes.find_first_not_of(bytes[0]), std::string::npos) << "a mixed file after attempt " << attempt;
    }
    // A kill between naming the temporary file and renaming it may leave it;
    // the start-up clean-up takes it once it is old.
    for (const auto& name : namesIn(dir.path()))
        if (name != "GEMDRAW.PKR") makeOld(dir.file(name));
    platform::removeStaleTemporaries(file.string());
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"GEMDRAW.PKR"});
}

TEST(AtomicWrite, OnlyOldTemporaryFilesOfOurOwnAreCleanedUp) {
    TempDir dir;
    std::ofstream(dir.file("victim")) << "keep";
    const std::vector<std::string> ours = {"GEMDRAW.PKR.tmpAb3xYz", "GEMDRAW.PKR.tmp4242"};
    // Each of these misses the pattern by one thing: five characters after ".tmp", seven, six with
    // a dash among them, the name of another file, and no ending at all.
    const std::vector<std::string> others = {"GEMDRAW.PKR.tmpAb3xY", "GEMDRAW.PKR.tmpAb3xYz7", "GEMDRAW.PKR.tmp-12345",
                                             "OTHER.PKR.tmpAb3xYz", "GEMDRAW.PKR"};
    for (const auto& n : ours) std::ofstream(dir.file(n)) << "left";
    for (const auto& n : others) std::ofstream(dir.file(n)) << "left";
    // "Fresh1" has six letters and digits and fits the pattern, so its age alone keeps it: it
    // stands for another game's write under way.
    std::ofstream(dir.file("GEMDRAW.PKR.tmpFresh1")) << "in use";
    // A link with our name pattern is somebody else's: neither it nor its target goes.
    std::filesystem::create_symlink(dir.file("victim"), dir.file("GEMDRAW.PKR.tmpLink99"));
    // The link is passed over because setting its time would act on the victim file and not on the
    // link.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename() != "GEMDRAW.PKR.tmpFresh1" && !e.is_symlink()) makeOld(e.path());
    // The number returned counts the files removed, the two in ours.
    EXPECT_EQ(platform::removeStaleTemporaries("GEMDRAW.PKR"), 2);
    for (const auto& n : ours) EXPECT_FALSE(std::filesystem::exists(dir.file(n))) << n;
    for (const auto& n : others) EXPECT_TRUE(std::filesystem::exists(dir.file(n))) << n;
    EXPECT_TRUE(std::filesystem::exists(dir.file("GEMDRAW.PKR.tmpFresh1")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("GEMDRAW.PKR.tmpLink99")));
    EXPECT_EQ(testing_support::fileText(dir.file("victim")), "keep");
}

TEST(AtomicWrite, WhereAnUnnamedFileCannotBeNamedANamedOneOfItsOwnIsUsed) {
    if (::geteuid() != 0) GTEST_SKIP() << "hiding /proc from one process needs root";
    TempDir dir;
    std::ofstream(dir.file("GEMDRAW.PKR")) << "old";
    ::chmod(dir.file("GEMDRAW.PKR").c_str(), 0640);
    // /proc is hidden in a child so that the test's own process keeps it. The exit code tells the
    // outcomes apart: 2 if /proc could not be hidden, which skips the test, 1 if the write failed,
    // 0 if it was done.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The mounts are made private before the tmpfs goes over /proc; where they are shared, it
    // would otherwise spread to the namespace the child came from.
    if (child == 0) {
        // Without /proc the unnamed file cannot be given a name.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", "/proc", "tmpfs", 0, "size=4k") != 0)
            ::_exit(2);
        ::_exit(platform::writeFileAtomically("GEMDRAW.PKR", bytesOf("new")) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot hide /proc here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(testing_support::fileText(dir.file("GEMDRAW.PKR")), "new");
    // The other way of writing keeps the same promises: the old mode stays, and the named
    // temporary file is gone after the rename.
    EXPECT_EQ(modeOf(dir.file("GEMDRAW.PKR")), 0640u);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"GEMDRAW.PKR"});
}
