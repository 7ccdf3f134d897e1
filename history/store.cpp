#include "history/store.h"

#include <cerrno>
#include <optional>
#include <span>
#include <string_view>

#include "platform/append.h"
#include "platform/player_files.h"
#include "platform/setaside.h"

namespace history {

namespace {

std::span<const uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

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

}  // namespace

LoadedHistory loadHistory() {
    LoadedHistory l;
    std::vector<uint8_t> bytes;
    const platform::FileResult read = platform::readFilePrefix(pathOf(kHistoryFileName), kMaxFileBytes + 1, bytes);
    if (!read && read.error == ENOENT) return l;
    DecodedHistory d;
    bool ok = static_cast<bool>(read);
    if (ok) ok = decodeHistory(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), d, l.why);
    else l.why = "it cannot be read (" + read.reason + ")";
    if (ok) {
        l.result = Load::Loaded;
        l.hands = std::move(d.hands);
        return l;
    }
    l.keptAs = setAsideBad(kHistoryFileName);
    l.result = l.keptAs.empty() ? Load::Unreadable : Load::SetAside;
    return l;
}

Added addHand(HandRecord hand) {
    Added a;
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
    }
    hand.number = end.last + 1;
    a.number = hand.number;
    if (end.last > 0 && handsToDrop(end.last - first + 1) > 0) {
        // Full: the whole file again without its oldest block.
        LoadedHistory all = loadHistory();
        if (all.result == Load::SetAside || all.result == Load::Unreadable) {
            a.keptAs = all.keptAs;
            a.why = all.why;
            all.hands.clear();
            hand.number = a.number = 1;
        }
        std::vector<HandRecord> kept;
        for (HandRecord& h : all.hands)
            if (h.number + kKeepHands > hand.number) kept.push_back(std::move(h));
        kept.push_back(std::move(hand));
        a.result = platform::writeFileAtomically(pathOf(kHistoryFileName), bytesOf(encodeHistory(kept)));
        return a;
    }
    const bool startsFile = missing || end.size == 0 || end.cutTo == uint64_t{0};
    std::string bytes = startsFile ? std::string(kHistoryVersionLine) + "\n" : std::string();
    bytes += encodeRecord(hand) + "\n";
    a.result = platform::appendToFile(pathOf(kHistoryFileName), bytesOf(bytes), end.cutTo);
    return a;
}

LoadedQueue loadQueue() {
    LoadedQueue l;
    std::vector<uint8_t> bytes;
    const platform::FileResult read = platform::readFilePrefix(pathOf(kQueueFileName), kMaxQueueBytes + 1, bytes);
    if (!read && read.error == ENOENT) return l;
    bool ok = static_cast<bool>(read);
    if (ok)
        ok = decodeQueue(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), l.queue, l.why);
    else l.why = "it cannot be read (" + read.reason + ")";
    if (ok) {
        l.result = Load::Loaded;
        return l;
    }
    l.queue = ReviewQueue{};
    l.keptAs = setAsideBad(kQueueFileName);
    l.result = l.keptAs.empty() ? Load::Unreadable : Load::SetAside;
    return l;
}

platform::FileResult saveQueue(const ReviewQueue& q) {
    return platform::writeFileAtomically(pathOf(kQueueFileName), bytesOf(encodeQueue(q)));
}

}  // namespace history
