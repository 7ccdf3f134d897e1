#include "history/store.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/append.h"
#include "platform/files.h"
#include "platform/journal.h"
#include "platform/player_files.h"
#include "platform/setaside.h"

namespace history {

namespace {

std::string pathOf(const char* file) { return platform::playerFilePath(file); }

// A bad file is kept beside itself under NAME.bad (.bad-2 ...).
std::string setAsideBad(const char* file) { return platform::setAside(pathOf(file), pathOf(file) + ".bad"); }

// What the end of the history says: the last hand's number (0 for none), and
// where a torn last write begins.
struct FileEnd {
    bool whole = true;  // false: the file is not one of ours
    std::string why;
    uint64_t last = 0;
    uint64_t size = 0;
    std::optional<uint64_t> cutTo;
};

FileEnd readEnd(platform::FileResult& failure, bool& missing) {
    FileEnd e;
    std::vector<uint8_t> bytes;
    failure = platform::readFileTail(pathOf(kHistoryFileName), 2 * kMaxLineBytes + 2, bytes, e.size);
    missing = !failure && failure.error == ENOENT;
    if (!failure) return e;
    const std::string_view tail(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const bool all = bytes.size() == e.size;  // the tail is the whole file
    const size_t end = tail.rfind('\n');
    const size_t torn = end == std::string_view::npos ? tail.size() : tail.size() - end - 1;
    if (torn > 0) e.cutTo = e.size - torn;
    if (end == std::string_view::npos) {
        // Nothing whole: a first write cut short, or not ours.
        const std::string_view start = tail;
        e.whole = all && std::string_view(kHistoryVersionLine).substr(0, start.size()) == start;
        if (!e.whole) e.why = "not a hand history of this version";
        return e;
    }
    const size_t before = end == 0 ? std::string_view::npos : tail.rfind('\n', end - 1);
    if (before == std::string_view::npos && !all) {
        e.whole = false;
        e.why = "a line is too long";
        return e;
    }
    const size_t from = before == std::string_view::npos ? 0 : before + 1;
    const std::string_view line = tail.substr(from, end - from);
    if (line == kHistoryVersionLine && from == 0 && all) return e;
    HandRecord h;
    if (!decodeRecord(line, h, e.why)) {
        e.whole = false;
        e.why = "the last hand: " + e.why;
        return e;
    }
    e.last = h.number;
    return e;
}

// The number of the first hand, from the head of the file.
bool firstNumber(uint64_t& first, std::string& why) {
    std::vector<uint8_t> bytes;
    if (!platform::readFilePrefix(pathOf(kHistoryFileName), 2 * kMaxLineBytes + 2, bytes)) {
        why = "it cannot be read";
        return false;
    }
    const std::string_view head(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const size_t one = head.find('\n');
    const size_t two = one == std::string_view::npos ? one : head.find('\n', one + 1);
    HandRecord h;
    if (two == std::string_view::npos || head.substr(0, one) != kHistoryVersionLine ||
        !decodeRecord(head.substr(one + 1, two - one - 1), h, why)) {
        if (why.empty()) why = "not a hand history of this version";
        return false;
    }
    first = h.number;
    return true;
}

// A full file without its oldest hands, those numbered up to keepAfter: its
// lines taken as they are, by their numbers alone (reading every field of
// eleven thousand lines would hold up the draw that drops a block for half
// a second), a torn last line left out. False for a file not ours.
bool keptAfterDrop(platform::FileStep& step, uint64_t keepAfter, std::string& kept) {
    std::vector<uint8_t> bytes;
    if (!step.read(kHistoryFileName, kMaxFileBytes + 1, bytes)) return false;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::string head = std::string(kHistoryVersionLine) + "\n";
    if (text.substr(0, head.size()) != head) return false;
    const size_t last = text.rfind('\n');  // the end of the last whole line
    constexpr std::string_view kNumber = "hand=";
    kept = head;
    for (size_t at = head.size(); at <= last;) {
        const size_t eol = text.find('\n', at);
        const std::string_view line = text.substr(at, eol - at);
        uint64_t n = 0;
        size_t d = kNumber.size();
        if (line.substr(0, d) != kNumber || d >= line.size() || line[d] < '0' || line[d] > '9') return false;
        for (; d < line.size() && line[d] >= '0' && line[d] <= '9' && n < UINT64_MAX / 10; ++d)
            n = n * 10 + static_cast<uint64_t>(line[d] - '0');
        if (n > keepAfter) {
            kept.append(text.substr(at, last + 1 - at));
            return true;
        }
        at = eol + 1;
    }
    return true;
}

}  // namespace

LoadedHistory loadHistory() {
    LoadedHistory l;
    std::vector<uint8_t> bytes;
    // Through a step, so that a hand the journal holds and the file has not
    // taken yet is there too.
    platform::FileStep step;
    const platform::FileResult read = step.read(kHistoryFileName, kMaxFileBytes + 1, bytes);
    if (!read && read.error == ENOENT) return l;
    if (!read) {
        // Left where it is, and not written over.
        l.result = Load::Unreadable;
        l.why = "it cannot be read (" + read.reason + ")";
        return l;
    }
    DecodedHistory d;
    if (decodeHistory(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), d, l.why)) {
        l.result = Load::Loaded;
        l.hands = std::move(d.hands);
        return l;
    }
    l.keptAs = setAsideBad(kHistoryFileName);
    l.result = l.keptAs.empty() ? Load::Unreadable : Load::SetAside;
    return l;
}

Added addHands(platform::FileStep& step, std::vector<HandRecord>& hands, uint64_t after) {
    Added a;
    if (hands.empty()) return a;
    bool missing = false;
    platform::FileResult failure;
    FileEnd end = readEnd(failure, missing);
    if (!failure && !missing) {
        a.result = failure;
        return a;
    }
    uint64_t first = 0;
    if (end.whole && end.last > 0 && !firstNumber(first, end.why)) end.whole = false;
    if (!end.whole) {
        a.why = end.why;
        a.keptAs = setAsideBad(kHistoryFileName);
        if (a.keptAs.empty()) {
            a.result = platform::fileFailure(EEXIST);
            a.result.reason = "a damaged " + std::string(kHistoryFileName) + " cannot be moved aside";
            return a;
        }
        end = FileEnd{};
        missing = true;
        after = 0;
    }
    // Numbered on from the file's last hand (or from the last this game gave
    // out, should the journal still hold it).
    uint64_t number = std::max(end.last, after);
    for (HandRecord& h : hands) h.number = ++number;
    a.number = number;
    if (end.last > 0 && handsToDrop(end.last - first + hands.size()) > 0) {
        // Full: the oldest block goes first, by itself. The file is whole
        // before and after, so this needs no journal of its own.
        std::string kept;
        if (keptAfterDrop(step, number - kKeepHands, kept)) {
            a.result = platform::writeFileAtomically(pathOf(kHistoryFileName), platform::bytesOf(kept));
            if (!a.result) return a;
            end = FileEnd{};
            end.size = 1;  // the version line is there
        } else {
            const LoadedHistory all = loadHistory();  // sets a damaged file aside
            if (all.result == Load::Unreadable) {
                a.result = platform::fileFailure(EIO);
                a.result.reason = all.why;
                return a;
            }
            a.keptAs = all.keptAs;
            a.why = all.why;
            end = FileEnd{};
            missing = true;
        }
    } else if (end.cutTo && *end.cutTo > 0) {
        // The torn end of a write that was cut off goes before the hands come.
        a.result = platform::appendToFile(pathOf(kHistoryFileName), {}, end.cutTo);
        if (!a.result) return a;
    }
    const bool startsFile = missing || end.size == 0 || end.cutTo == uint64_t{0};
    std::string bytes = startsFile ? std::string(kHistoryVersionLine) + "\n" : std::string();
    if (startsFile && end.cutTo == uint64_t{0}) {
        a.result = platform::appendToFile(pathOf(kHistoryFileName), {}, uint64_t{0});
        if (!a.result) return a;
    }
    for (const HandRecord& h : hands) bytes += encodeRecord(h) + "\n";
    step.append(kHistoryFileName, platform::bytesOf(bytes));
    return a;
}

Added addHand(HandRecord hand) {
    platform::FileStep step;
    std::vector<HandRecord> one = {std::move(hand)};
    Added a = addHands(step, one, 0);
    if (!a.result) return a;
    a.result = step.commit();
    if (a.result) a.result = step.filesWritten();
    return a;
}

std::vector<HandRecord> handsAfter(platform::FileStep& step, uint64_t after, bool& restarted) {
    restarted = false;
    std::vector<uint8_t> bytes;
    std::vector<HandRecord> hands;
    if (!step.read(kHistoryFileName, kMaxFileBytes + 1, bytes)) return hands;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.substr(0, std::string_view(kHistoryVersionLine).size() + 1) != std::string(kHistoryVersionLine) + "\n")
        return hands;
    // Whole lines only, from the end back.
    size_t end = text.rfind('\n');
    for (int pass = 0; pass < 2; ++pass) {
        hands.clear();
        size_t stop = end;
        while (stop != std::string_view::npos && stop > 0) {
            const size_t from = text.rfind('\n', stop - 1);
            if (from == std::string_view::npos) break;  // the version line
            HandRecord h;
            std::string why;
            if (!decodeRecord(text.substr(from + 1, stop - from - 1), h, why)) break;
            if (pass == 0 && hands.empty() && h.number < after) {
                // Numbered from 1 again: a history started afresh.
                restarted = true;
                after = 0;
            }
            if (h.number <= after) break;
            hands.push_back(std::move(h));
            stop = from;
        }
        if (!restarted || pass == 1) break;
    }
    std::reverse(hands.begin(), hands.end());
    return hands;
}

LoadedQueue loadQueue(platform::FileStep& step) {
    LoadedQueue l;
    std::vector<uint8_t> bytes;
    const platform::FileResult read = step.read(kQueueFileName, kMaxQueueBytes + 1, bytes);
    if (!read && read.error == ENOENT) return l;
    if (!read) {
        l.result = Load::Unreadable;
        l.why = "it cannot be read (" + read.reason + ")";
        return l;
    }
    if (decodeQueue(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), l.queue, l.why)) {
        l.result = Load::Loaded;
        return l;
    }
    l.queue = ReviewQueue{};
    l.keptAs = setAsideBad(kQueueFileName);
    l.result = l.keptAs.empty() ? Load::Unreadable : Load::SetAside;
    return l;
}

LoadedQueue loadQueue() {
    platform::FileStep step;
    return loadQueue(step);
}

void saveQueue(platform::FileStep& step, const ReviewQueue& q) {
    step.replace(kQueueFileName, platform::bytesOf(encodeQueue(q)));
}

platform::FileResult saveQueue(const ReviewQueue& q) {
    platform::FileStep step;
    saveQueue(step, q);
    platform::FileResult r = step.commit();
    return r ? step.filesWritten() : r;
}

}  // namespace history
