// The journal and the lock of the games in one folder: a step is all or
// nothing across kills, steps of two processes never interleave, and the
// record of a game that ended without leaving goes to the next game.
#include "platform/journal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/harness.h"

using testing_support::TempDir;

namespace {

void writeAll(const std::filesystem::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }
std::span<const uint8_t> spanOf(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

platform::Journal sample() {
    platform::Journal j;
    j.step = 41;
    // Bytes of every kind, line ends and the words of the format included.
    std::string binary = "end 0123\nreplace x - 3\n";
    for (int b = 0; b < 256; ++b) binary += static_cast<char>(b);
    j.records.push_back({1, 40, bytesOf(binary)});
    j.records.push_back({7, 41, {}});
    j.changes.push_back({platform::Journal::Kind::Replace, "GEMDRAW.STA", "-", bytesOf("hands 1\n")});
    j.changes.push_back(
        {platform::Journal::Kind::Replace, "GEMDRAW.X", platform::fingerprint(spanOf("old")), bytesOf(binary)});
    j.changes.push_back({platform::Journal::Kind::Append, "GEMDRAW.HIS", "1234", bytesOf("a line\n")});
    return j;
}

bool sameJournal(const platform::Journal& a, const platform::Journal& b) {
    if (a.step != b.step || a.records.size() != b.records.size() || a.changes.size() != b.changes.size()) return false;
    for (size_t i = 0; i < a.records.size(); ++i)
        if (a.records[i].place != b.records[i].place || a.records[i].step != b.records[i].step ||
            a.records[i].bytes != b.records[i].bytes)
            return false;
    for (size_t i = 0; i < a.changes.size(); ++i)
        if (a.changes[i].kind != b.changes[i].kind || a.changes[i].name != b.changes[i].name ||
            a.changes[i].before != b.changes[i].before || a.changes[i].bytes != b.changes[i].bytes)
            return false;
    return true;
}

// A child process that runs body and then exits (as a kill would end it:
// no destructor runs, the place it took stays locked to the end).
template <typename Body>
pid_t child(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(Journal, ReadsBackWhatWasWrittenAndRefusesEveryDamagedForm) {
    const std::string text = platform::encodeJournal(sample());
    platform::Journal back;
    std::string why;
    ASSERT_TRUE(platform::decodeJournal(text, back, why)) << why;
    EXPECT_TRUE(sameJournal(back, sample()));
    // Cut at any byte, or any byte changed: never taken as a journal.
    for (size_t n = 0; n < text.size(); ++n) {
        platform::Journal j;
        EXPECT_FALSE(platform::decodeJournal(text.substr(0, n), j, why)) << "cut at " << n;
        std::string flipped = text;
        flipped[n] = static_cast<char>(flipped[n] ^ 0x20);
        EXPECT_FALSE(platform::decodeJournal(flipped, j, why)) << "changed at " << n;
    }
    // Well formed and checked, but not ours to act on: a path as a name, a
    // place beyond the last.
    for (const auto& [what, edit] : std::vector<std::pair<std::string, platform::Journal>>{
             {"a name with a folder",
              [] {
                  platform::Journal j;
                  j.changes.push_back({platform::Journal::Kind::Replace, "../x", "-", {}});
                  return j;
              }()},
             {"a place out of range",
              [] {
                  platform::Journal j;
                  j.records.push_back({platform::kMaxGames + 1, 1, {}});
                  return j;
              }()},
         }) {
        platform::Journal j;
        EXPECT_FALSE(platform::decodeJournal(platform::encodeJournal(edit), j, why)) << what;
    }
}

// What a step killed between its journal and its files left is done by
// the next step: a whole file written anew, bytes added written once and
// whole. A file changed from outside since (a reset) is left as it is.
TEST(Journal, TheNextStepFinishesWhatAKilledStepLeft) {
    TempDir dir;
    writeAll(dir.file("A"), "old");
    writeAll(dir.file("B"), "changed since");
    writeAll(dir.file("H"), "one\ntw");  // a kill in the middle of the second line
    platform::Journal j;
    j.step = 5;
    j.changes.push_back({platform::Journal::Kind::Replace, "A", platform::fingerprint(spanOf("old")), bytesOf("new")});
    j.changes.push_back({platform::Journal::Kind::Replace, "B", platform::fingerprint(spanOf("old")), bytesOf("new")});
    j.changes.push_back({platform::Journal::Kind::Replace, "C", "-", bytesOf("made")});
    j.changes.push_back({platform::Journal::Kind::Append, "H", "4", bytesOf("two\n")});
    // Set aside since the step: not made again, empty.
    j.changes.push_back({platform::Journal::Kind::Append, "G", "4", bytesOf("two\n")});
    writeAll(dir.file(platform::kJournalFileName), platform::encodeJournal(j));
    {
        platform::FileStep step;
        ASSERT_TRUE(step.status()) << step.status().reason;
    }
    EXPECT_EQ(testing_support::fileText(dir.file("A")), "new");
    EXPECT_EQ(testing_support::fileText(dir.file("B")), "changed since");
    EXPECT_EQ(testing_support::fileText(dir.file("C")), "made");
    EXPECT_EQ(testing_support::fileText(dir.file("H")), "one\ntwo\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("G")));
    // Done once: a later step adds nothing again.
    {
        platform::FileStep step;
        std::vector<uint8_t> h;
        ASSERT_TRUE(step.read("H", 100, h));
        EXPECT_EQ(std::string(h.begin(), h.end()), "one\ntwo\n");
        step.append("H", spanOf("three\n"));
        ASSERT_TRUE(step.commit());
    }
    { platform::FileStep step; }
    EXPECT_EQ(testing_support::fileText(dir.file("H")), "one\ntwo\nthree\n");
}

// A file that cannot take its part (a link into a folder that is not there)
// keeps it in the journal: later steps read it from there and build on it,
// and once the folder is there the file gets all of it.
TEST(Journal, AFileThatCannotTakeItsPartGetsItLater) {
    TempDir dir;
    std::filesystem::create_symlink("gone/S", dir.file("S"));
    std::string last;
    for (const std::string text : {"1", "12", "123"}) {
        platform::FileStep step;
        std::vector<uint8_t> was;
        step.read("S", 100, was);
        EXPECT_EQ(std::string(was.begin(), was.end()), last);
        last = text;
        step.replace("S", spanOf(text));
        ASSERT_TRUE(step.commit());
        EXPECT_FALSE(step.filesWritten());
        EXPECT_EQ(step.filesWritten().reason, "no such file or directory");
    }
    std::filesystem::create_directory(dir.file("gone"));
    { platform::FileStep step; }
    EXPECT_EQ(testing_support::fileText(dir.file("gone") / "S"), "123");
}

// Steps of two games never interleave: each adds one to a count read in
// its step, many times over, and no addition is lost.
TEST(Journal, StepsOfTwoGamesNeverInterleave) {
    TempDir dir;
    constexpr int kSteps = 150;
    auto adder = [] {
        platform::enterFolder();
        for (int i = 0; i < kSteps; ++i) {
            platform::FileStep step;
            if (!step.status()) ::_exit(2);
            std::vector<uint8_t> bytes;
            step.read("COUNT", 32, bytes);
            const int n = bytes.empty() ? 0 : std::stoi(std::string(bytes.begin(), bytes.end()));
            step.replace("COUNT", spanOf(std::to_string(n + 1)));
            if (!step.commit()) ::_exit(3);
        }
    };
    const pid_t a = child(adder), b = child(adder);
    EXPECT_EQ(waitFor(a), 0);
    EXPECT_EQ(waitFor(b), 0);
    EXPECT_EQ(testing_support::fileText(dir.file("COUNT")), std::to_string(2 * kSteps));
}

// The record of a game that ended without giving up its place goes to the
// next game that starts; that of a game still playing stays its own.
TEST(Journal, TheNextGameTakesOverTheRecordOfOneThatEndedWithoutLeaving) {
    TempDir dir;
    int toParent[2], toChild[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    // A game that keeps a record, then plays on until told.
    const pid_t playing = child([&] {
        platform::enterFolder();
        {
            platform::FileStep step;
            step.setGameRecord(spanOf("still playing"));
            step.commit();
        }
        char c = 'r';
        ::write(toParent[1], &c, 1);
        ::read(toChild[0], &c, 1);
    });
    char c = 0;
    ASSERT_EQ(::read(toParent[0], &c, 1), 1);
    // One that keeps a record and is gone (a kill: no leaving).
    const pid_t killed = child([] {
        const platform::Arrival a = platform::enterFolder();
        if (!a.othersPlaying) ::_exit(4);
        platform::FileStep step;
        step.setGameRecord(spanOf("stake 777.25"));
        step.commit();
        ::kill(::getpid(), SIGKILL);
    });
    EXPECT_EQ(waitFor(killed), -1);

    platform::Arrival next = platform::enterFolder();
    EXPECT_TRUE(next.othersPlaying);
    EXPECT_EQ(std::string(next.recovered.begin(), next.recovered.end()), "stake 777.25");
    platform::leaveFolder();
    // This game left without its record dropped: the one after it takes it over.
    next = platform::enterFolder();
    EXPECT_EQ(std::string(next.recovered.begin(), next.recovered.end()), "stake 777.25");
    // Quitting as it should, the record goes; the playing game's stays.
    {
        platform::FileStep step;
        step.dropGameRecords();
        ASSERT_TRUE(step.commit());
    }
    platform::leaveFolder();
    next = platform::enterFolder();
    EXPECT_TRUE(next.recovered.empty());
    platform::leaveFolder();

    ::write(toChild[1], &c, 1);
    EXPECT_EQ(waitFor(playing), 0);
    // Gone without leaving too: the next game takes its record.
    next = platform::enterFolder();
    EXPECT_FALSE(next.othersPlaying);
    EXPECT_EQ(std::string(next.recovered.begin(), next.recovered.end()), "still playing");
    platform::leaveFolder();
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) ::close(fd);
}

TEST(Journal, ADamagedJournalIsSetAsideAndStartsAfresh) {
    TempDir dir;
    std::string text = platform::encodeJournal(sample());
    writeAll(dir.file(platform::kJournalFileName), text.substr(0, text.size() / 2));
    const platform::Arrival a = platform::enterFolder();
    platform::leaveFolder();
    EXPECT_EQ(a.keptAs, std::string(platform::kJournalFileName) + ".bad");
    EXPECT_EQ(testing_support::fileText(dir.file(a.keptAs)), text.substr(0, text.size() / 2));
    EXPECT_TRUE(a.recovered.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file(platform::kJournalFileName)));
}
