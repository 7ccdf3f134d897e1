#include "platform/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <ctime>

#include "platform/player_files.h"
#include "platform/setaside.h"

namespace platform {

namespace {

constexpr const char* kVersionLine = "gemdraw-journal 1";

// Locks on bytes of the lock file: byte 0 for a step, byte n for the game
// in place n. Locks of the open file (not of the process) where the system
// has them, so that two opens in one process (a test) are two holders.
#if defined(__EMSCRIPTEN__)
constexpr bool kHaveLocks = false;
constexpr int kSetLock = 0, kGetLock = 0;
#elif defined(F_OFD_SETLK)
constexpr bool kHaveLocks = true;
constexpr int kSetLock = F_OFD_SETLK, kGetLock = F_OFD_GETLK;
#else
constexpr bool kHaveLocks = true;
constexpr int kSetLock = F_SETLK, kGetLock = F_GETLK;
#endif

struct FolderState {
    int fd = -1;    // the lock file, open while the game has its place
    int place = 0;  // 0: none taken
    bool inStep = false;
    std::string setAsideName;  // a damaged journal's new name, not yet told
};
FolderState folder;

struct flock byteLock(short type, off_t byte) {
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = byte;
    l.l_len = 1;
    return l;
}

// The lock file; -1 where there is none to be had (a read-only folder, a
// device in its place): the game then goes on without locks. A step made
// outside a game (gemdraw --stats) does not make one: where there is none,
// no game plays.
int openLockFile(bool make) {
    FileResult why;
    return openRegularFile(playerFilePath(kLockFileName), O_RDWR | (make ? O_CREAT : 0), why);
}

// Tries once; true also where locks are not to be had at all (the file
// system has none), as then there is nobody to wait for.
bool tryLock(int fd, off_t byte, bool& contended) {
    contended = false;
    if (!kHaveLocks || fd < 0) return true;
    struct flock l = byteLock(F_WRLCK, byte);
    if (::fcntl(fd, kSetLock, &l) == 0) return true;
    contended = errno == EAGAIN || errno == EACCES;
    return !contended;
}

void unlock(int fd, off_t byte) {
    if (!kHaveLocks || fd < 0) return;
    struct flock l = byteLock(F_UNLCK, byte);
    ::fcntl(fd, kSetLock, &l);
}

// Whether another holder (not this open file) holds the byte.
bool heldByAnother(int fd, off_t byte) {
    if (!kHaveLocks || fd < 0) return false;
    struct flock l = byteLock(F_WRLCK, byte);
    if (::fcntl(fd, kGetLock, &l) != 0) return false;
    return l.l_type != F_UNLCK;
}

void sleepMs(int ms) {
    struct timespec t {};
    t.tv_nsec = static_cast<long>(ms) * 1000000L;
    ::nanosleep(&t, nullptr);
}

uint64_t fnv1a(std::span<const uint8_t> bytes) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

std::string hex16(uint64_t v) {
    static const char digits[] = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) s[static_cast<size_t>(i)] = digits[v & 15];
    return s;
}

bool goodName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
               c == '-';
    });
}

bool parseNumber(std::string_view s, uint64_t& out) {
    if (s.empty() || s.size() > 19 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    return std::from_chars(s.data(), s.data() + s.size(), out).ec == std::errc{};
}

// The words of a header line.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> w;
    size_t at = 0;
    while (at <= line.size()) {
        const size_t space = std::min(line.find(' ', at), line.size());
        w.push_back(line.substr(at, space - at));
        at = space + 1;
    }
    return w;
}

// What the file holds now, as a Replace change names it.
FileResult currentFingerprint(const std::string& path, std::string& out) {
    std::vector<uint8_t> bytes;
    const FileResult r = readFilePrefix(path, kMaxReplaceBytes + 1, bytes);
    if (!r && r.error == ENOENT) {
        out = "-";
        return {};
    }
    if (!r) return r;
    out = fingerprint(bytes);
    return {};
}

FileResult currentSize(const std::string& path, std::string& out) {
    struct stat st {};
    std::string target = path;
    if (FileResult r = followLinks(target); !r) return r;
    if (::stat(target.c_str(), &st) != 0) {
        if (errno != ENOENT) return fileFailure(errno);
        st.st_size = 0;
    }
    out = std::to_string(st.st_size);
    return {};
}

FileResult finishReplace(const Journal::Change& c, const std::string& path) {
    std::string now;
    if (FileResult r = currentFingerprint(path, now); !r) return r;
    // Already there, or changed from outside since (a reset): nothing to do.
    if (now != c.before) return {};
    // The journal is on the disk: should a power cut lose the rename, the
    // next step finds the old file and writes it again.
    return writeFileAtomically(path, c.bytes, false);
}

FileResult finishAppend(const Journal::Change& c, const std::string& path) {
    uint64_t before = 0;
    parseNumber(c.before, before);
    // A file that had bytes and is gone since (set aside as damaged) is not
    // made again empty: there is nothing left to add to.
    struct stat gone {};
    if (before > 0 && ::lstat(path.c_str(), &gone) != 0 && errno == ENOENT) return {};
    FileResult why;
    const int fd = openRegularFile(path, O_WRONLY | O_CREAT, why);
    if (fd < 0) return why;
    struct stat st {};
    FileResult r;
    if (::fstat(fd, &st) != 0) {
        r = fileFailure(errno);
    } else {
        const auto size = static_cast<uint64_t>(st.st_size);
        // A part written before a kill is written again whole; a file that is
        // all there, or that changed from outside, is left as it is.
        if (size >= before && size < before + c.bytes.size()) {
            bool ok = ::ftruncate(fd, static_cast<off_t>(before)) == 0;
            ok = ok && ::lseek(fd, static_cast<off_t>(before), SEEK_SET) >= 0 && writeAll(fd, c.bytes);
            ok = ok && ::fsync(fd) == 0;
            if (!ok) r = fileFailure(errno);
        }
    }
    ::close(fd);
    return r;
}

FileResult finish(const Journal::Change& c) {
    const std::string path = playerFilePath(c.name);
    return c.kind == Journal::Kind::Replace ? finishReplace(c, path) : finishAppend(c, path);
}

}  // namespace

std::string fingerprint(std::span<const uint8_t> bytes) { return hex16(fnv1a(bytes)); }

std::string encodeJournal(const Journal& j) {
    std::string text = std::string(kVersionLine) + "\n";
    text += "step " + std::to_string(j.step) + "\n";
    for (const auto& r : j.records) {
        text += "game " + std::to_string(r.place) + " " + std::to_string(r.step) + " " +
                std::to_string(r.bytes.size()) + "\n";
        text.append(r.bytes.begin(), r.bytes.end());
        text += "\n";
    }
    for (const auto& c : j.changes) {
        text += std::string(c.kind == Journal::Kind::Replace ? "replace " : "append ") + c.name + " " + c.before + " " +
                std::to_string(c.bytes.size()) + "\n";
        text.append(c.bytes.begin(), c.bytes.end());
        text += "\n";
    }
    text += "end " + fingerprint(bytesOf(text)) + "\n";
    return text;
}

bool decodeJournal(std::string_view text, Journal& out, std::string& why) {
    auto bad = [&](const std::string& what) {
        why = what;
        return false;
    };
    if (text.size() > kMaxJournalBytes) return bad("the journal is too large");
    // The last line: "end " and the fingerprint of all before it.
    constexpr size_t kEndLine = 4 + 16 + 1;
    if (text.size() < kEndLine || text.substr(text.size() - kEndLine, 4) != "end ")
        return bad("the journal is cut short");
    const size_t endAt = text.size() - kEndLine;
    if (text.substr(endAt) != "end " + fingerprint(bytesOf(text.substr(0, endAt))) + "\n")
        return bad("the journal does not match its check");
    Journal j;
    size_t at = 0;
    auto nextLine = [&](std::string_view& line) {
        const size_t nl = text.find('\n', at);
        if (nl == std::string_view::npos || nl >= endAt) return false;
        line = text.substr(at, nl - at);
        at = nl + 1;
        return true;
    };
    auto blob = [&](uint64_t size, std::vector<uint8_t>& into) {
        if (size > endAt - at || at + size >= endAt || text[at + size] != '\n') return false;
        into.assign(text.begin() + static_cast<long>(at), text.begin() + static_cast<long>(at + size));
        at += size + 1;
        return true;
    };
    std::string_view line;
    if (!nextLine(line) || line != kVersionLine) return bad("not a journal of this version");
    if (!nextLine(line)) return bad("no step");
    auto w = words(line);
    if (w.size() != 2 || w[0] != "step" || !parseNumber(w[1], j.step)) return bad("no step");
    while (at < endAt) {
        if (!nextLine(line)) return bad("a line is cut short");
        w = words(line);
        uint64_t size = 0;
        if (w.size() == 4 && w[0] == "game") {
            Journal::Record r;
            uint64_t place = 0;
            if (!parseNumber(w[1], place) || place < 1 || place > kMaxGames || !parseNumber(w[2], r.step) ||
                !parseNumber(w[3], size) || !blob(size, r.bytes))
                return bad("a bad game record");
            r.place = static_cast<int>(place);
            j.records.push_back(std::move(r));
        } else if (w.size() == 4 && (w[0] == "replace" || w[0] == "append")) {
            Journal::Change c;
            c.kind = w[0] == "replace" ? Journal::Kind::Replace : Journal::Kind::Append;
            c.name = std::string(w[1]);
            c.before = std::string(w[2]);
            uint64_t n = 0;
            const bool beforeOk =
                c.kind == Journal::Kind::Append
                    ? parseNumber(c.before, n)
                    : c.before == "-" ||
                          (c.before.size() == 16 && std::all_of(c.before.begin(), c.before.end(), [](char ch) {
                               return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f');
                           }));
            if (!goodName(c.name) || !beforeOk || !parseNumber(w[3], size) || !blob(size, c.bytes))
                return bad("a bad change");
            j.changes.push_back(std::move(c));
        } else {
            return bad("an unknown line");
        }
    }
    out = std::move(j);
    return true;
}

FileStep::FileStep() {
    // In a step already (a routine that makes one inside another's): only
    // the outer one locks.
    int fd = folder.fd;
    if (fd < 0) fd = ownFd_ = openLockFile(false);
    if (!folder.inStep) {
        int waitedMs = 0;
        bool contended = false;
        while (!tryLock(fd, 0, contended)) {
            if (waitedMs >= kLockWaitMs) {
                status_ = fileFailure(EWOULDBLOCK);
                status_.reason = "another game holds the folder";
                return;
            }
            const int slice = waitedMs < 20 ? 1 : 10;
            sleepMs(slice);
            waitedMs += slice;
        }
        locked_ = true;
        folder.inStep = true;
    }

    const std::string path = playerFilePath(kJournalFileName);
    std::vector<uint8_t> bytes;
    const FileResult read = readFilePrefix(path, kMaxJournalBytes + 1, bytes);
    if (!read && read.error == ENOENT) return;  // no journal yet
    journalThere_ = true;
    std::string why;
    if (!read ||
        !decodeJournal(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), journal_, why)) {
        // Damaged (or something else under its name): kept under a name of
        // its own, and the journal starts afresh.
        journal_ = Journal{};
        const std::string keptAs = setAside(path, path + ".bad");
        if (keptAs.empty()) {
            status_ = read ? fileFailure(EINVAL) : read;
            if (read) status_.reason = "the journal is damaged (" + why + ") and cannot be moved";
            return;
        }
        folder.setAsideName = keptAs;
        return;
    }
    // What an earlier step left undone (it was killed) is done now.
    for (const Journal::Change& c : journal_.changes)
        if (!finish(c)) unfinished_.push_back(c);
}

FileStep::~FileStep() {
    if (locked_) {
        unlock(folder.fd >= 0 ? folder.fd : ownFd_, 0);
        folder.inStep = false;
    }
    if (ownFd_ >= 0) ::close(ownFd_);
}

FileResult FileStep::read(const std::string& name, size_t maxBytes, std::vector<uint8_t>& out) {
    if (!status_) return status_;
    for (const Journal::Change& c : unfinished_) {
        if (c.name != name) continue;
        if (c.kind == Journal::Kind::Replace) {
            out.assign(c.bytes.begin(), c.bytes.begin() + static_cast<long>(std::min(maxBytes, c.bytes.size())));
            return {};
        }
        uint64_t before = 0;
        parseNumber(c.before, before);
        FileResult r = readFilePrefix(playerFilePath(name), std::min<uint64_t>(maxBytes, before), out);
        if (!r && r.error != ENOENT) return r;
        out.insert(out.end(), c.bytes.begin(), c.bytes.end());
        if (out.size() > maxBytes) out.resize(maxBytes);
        return {};
    }
    return readFilePrefix(playerFilePath(name), maxBytes, out);
}

void FileStep::replace(const std::string& name, std::span<const uint8_t> bytes) {
    changes_.push_back({Journal::Kind::Replace, name, "", {bytes.begin(), bytes.end()}});
}

void FileStep::append(const std::string& name, std::span<const uint8_t> bytes) {
    changes_.push_back({Journal::Kind::Append, name, "", {bytes.begin(), bytes.end()}});
}

void FileStep::setGameRecord(std::span<const uint8_t> record) {
    record_.assign(record.begin(), record.end());
    recordSet_ = true;
}

void FileStep::dropGameRecords() { dropRecords_ = true; }

FileResult FileStep::commit() {
    if (!status_) return status_;
    // Nothing to keep: no journal is made for it.
    if (!journalThere_ && changes_.empty() && !recordSet_) return {};
    Journal next;
    next.step = journal_.step + 1;
    // The records: this game's as set; the others go on, those of games
    // that ended without "Q" too, for the next game to start to take over.
    for (const Journal::Record& r : journal_.records) {
        if (r.place == folder.place && folder.place != 0) {
            if (!recordSet_ && !dropRecords_) next.records.push_back(r);
            continue;
        }
        next.records.push_back(r);
    }
    if (recordSet_ && folder.place != 0) next.records.push_back({folder.place, next.step, record_});
    std::sort(next.records.begin(), next.records.end(),
              [](const Journal::Record& a, const Journal::Record& b) { return a.place < b.place; });

    // The changes: what an earlier step left undone, joined with this
    // step's. The file still stands where an undone change starts from: a
    // whole file anew supersedes it, bytes added go onto it.
    next.changes = unfinished_;
    for (Journal::Change& c : changes_) {
        const auto earlier = std::find_if(next.changes.begin(), next.changes.end(),
                                          [&](const Journal::Change& e) { return e.name == c.name; });
        if (earlier != next.changes.end() && c.kind == Journal::Kind::Append) {
            earlier->bytes.insert(earlier->bytes.end(), c.bytes.begin(), c.bytes.end());
            continue;
        }
        if (earlier != next.changes.end()) next.changes.erase(earlier);
        const std::string path = playerFilePath(c.name);
        const FileResult r =
            c.kind == Journal::Kind::Replace ? currentFingerprint(path, c.before) : currentSize(path, c.before);
        if (!r) return r;
        next.changes.push_back(std::move(c));
    }

    const std::string text = encodeJournal(next);
    if (FileResult r = writeFileAtomically(playerFilePath(kJournalFileName), bytesOf(text)); !r) return r;
    journal_ = next;
    unfinished_.clear();
    changes_.clear();
    recordSet_ = dropRecords_ = false;
    filesWritten_ = {};
    for (const Journal::Change& c : journal_.changes) {
        if (FileResult r = finish(c); !r) {
            unfinished_.push_back(c);
            if (filesWritten_) filesWritten_ = r;
        }
    }
    return {};
}

Arrival enterFolder() {
    leaveFolder();
    Arrival a;
    folder.fd = openLockFile(true);
    {
        FileStep step;
        // A place of its own: the first one free.
        for (int p = 1; p <= kMaxGames && folder.place == 0; ++p) {
            bool contended = false;
            if (tryLock(folder.fd, p, contended)) folder.place = p;
        }
        if (folder.place == 0) folder.place = kMaxGames;  // more games than places: share the last
        for (int p = 1; p <= kMaxGames && !a.othersPlaying; ++p)
            a.othersPlaying = p != folder.place && heldByAnother(folder.fd, p);
        // The last game that ended without giving up its place (a kill, a
        // power cut): its record is this game's now. Older ones go.
        const Journal::Record* last = nullptr;
        bool orphans = false;
        for (const Journal::Record& r : step.journal_.records) {
            if (r.place != folder.place && heldByAnother(folder.fd, r.place)) continue;
            orphans = true;
            if (!last || r.step > last->step) last = &r;
        }
        const bool tookOne = last != nullptr;
        if (tookOne) a.recovered = last->bytes;
        if (orphans && step.status()) {
            std::erase_if(step.journal_.records, [&](const Journal::Record& r) {
                return r.place == folder.place || !heldByAnother(folder.fd, r.place);
            });
            if (tookOne) step.setGameRecord(a.recovered);
            step.commit();
        }
    }
    a.keptAs = takeJournalSetAside();
    return a;
}

bool othersPlaying() {
    if (folder.fd < 0) return false;
    for (int p = 1; p <= kMaxGames; ++p)
        if (p != folder.place && heldByAnother(folder.fd, p)) return true;
    return false;
}

void leaveFolder() {
    if (folder.fd >= 0) ::close(folder.fd);  // and with it the locks of this open file
    folder.fd = -1;
    folder.place = 0;
    folder.inStep = false;
}

std::string takeJournalSetAside() {
    std::string name;
    name.swap(folder.setAsideName);
    return name;
}

}  // namespace platform
