// The games that play in one folder of the player's files, and the steps in
// which they change those files together.
//
// A game takes a place in the folder when it starts: a byte of the lock file
// GEMDRAW.LCK, locked for as long as it runs (the lock goes with the process,
// however it ends, a kill included). The player's files change in steps, one
// game at a time (byte 0 of the lock): each step is written whole to the
// journal GEMDRAW.JNL first, and only then to the files, so that whatever
// moment a kill or a power cut comes at, the files hold either the step
// before or, once the next step has finished what the journal holds, all
// of this one. The journal also keeps a record for each game that plays
// (the game puts in it what it must not lose: the rules in force with the
// stake); the record of a game that ended without giving up its place is
// taken over by the next game to start.
//
// Where the file system has no locks (or the browser build), steps still
// go through the journal, one game being the only one there can be.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace platform {

constexpr const char* kJournalFileName = "GEMDRAW.JNL";
constexpr const char* kLockFileName = "GEMDRAW.LCK";
constexpr int kMaxGames = 64;                  // places in one folder
constexpr size_t kMaxReplaceBytes = 1u << 20;  // a file a step writes whole
constexpr size_t kMaxJournalBytes = 8u << 20;  // what the journal may hold
constexpr int kLockWaitMs = 5000;              // how long a step waits for another one

// What the journal holds. Tests and tools read it; the game goes through
// enterFolder and FileStep.
struct Journal {
    struct Record {
        int place = 0;      // the game's place (1 .. kMaxGames)
        uint64_t step = 0;  // the step that wrote it last
        std::vector<uint8_t> bytes;
    };
    enum class Kind { Replace, Append };
    struct Change {
        Kind kind = Kind::Replace;
        std::string name;  // the player's file (a bare name)
        // What the file held before: Replace: its fingerprint, "-" when it
        // was not there; Append: its size in bytes.
        std::string before;
        std::vector<uint8_t> bytes;  // Replace: the whole file; Append: what is added
    };
    uint64_t step = 0;
    std::vector<Record> records;
    std::vector<Change> changes;
};
std::string encodeJournal(const Journal& j);
// False (with why) for anything but a whole journal this version wrote.
bool decodeJournal(std::string_view text, Journal& out, std::string& why);
// The fingerprint of a file's bytes (16 hexadecimal digits).
std::string fingerprint(std::span<const uint8_t> bytes);

// --- This game's place ---
struct Arrival {
    bool othersPlaying = false;      // another game plays in the folder now
    std::vector<uint8_t> recovered;  // the record taken over; empty when there was none
    std::string keptAs;              // a damaged journal was set aside under this name
};
// Start-up: takes a place in the folder, finishes a step a killed game left
// half done, and takes over the most recent record of the games that ended
// without giving up their place (the records of the others go).
Arrival enterFolder();
// Whether another game plays in the folder now.
bool othersPlaying();
// Gives this game's place up (its record stays in the journal unless a step
// dropped it). Also when the program starts afresh in the same process.
void leaveFolder();
// The name a damaged journal was set aside under since the last call ("" if none).
std::string takeJournalSetAside();

// --- Steps ---
class FileStep {
public:
    // Waits (at most kLockWaitMs) until no other game is in a step, then
    // finishes what the journal holds of an earlier step.
    FileStep();
    ~FileStep();
    FileStep(const FileStep&) = delete;
    FileStep& operator=(const FileStep&) = delete;

    // Whether the step can be made; else why not (the journal cannot be
    // read, another game held the folder too long).
    const FileResult& status() const { return status_; }
    // A player's file as it stands in this step: what the journal holds
    // for it when the file itself could not take that yet.
    FileResult read(const std::string& name, size_t maxBytes, std::vector<uint8_t>& out);
    // What commit writes: a file anew (at most kMaxReplaceBytes), or bytes
    // added at a file's end.
    void replace(const std::string& name, std::span<const uint8_t> bytes);
    void append(const std::string& name, std::span<const uint8_t> bytes);
    // This game's record, written with the step.
    void setGameRecord(std::span<const uint8_t> record);
    // This game's record goes with the step (a game that quits as it
    // should); those of games that ended without "Q" stay, for the next
    // game to start.
    void dropGameRecords();
    // The journal, then the files. The result is the journal's: once it is
    // written the step is kept, and a file that could not take its part
    // (filesWritten says why) takes it in a later step.
    FileResult commit();
    const FileResult& filesWritten() const { return filesWritten_; }

private:
    struct Pending {
        Journal::Change change;
        bool done = false;
    };
    FileResult status_;
    FileResult filesWritten_;
    bool locked_ = false;
    bool journalThere_ = false;
    int ownFd_ = -1;  // a lock file opened for this step only (no place taken)
    Journal journal_;
    std::vector<Journal::Change> unfinished_;  // of the journal's, what the files did not take
    std::vector<Journal::Change> changes_;     // this step's
    bool recordSet_ = false;
    bool dropRecords_ = false;
    std::vector<uint8_t> record_;
    friend Arrival enterFolder();
};

}  // namespace platform
