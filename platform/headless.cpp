/*
 * Plays a queue of scripted keys, checks and endings against a virtual clock that moves only
 * through waits and advance(). The script methods append events, waitInput takes them from the
 * front, and a due time counts from when the last key or ending was taken. Output is recorded
 * against the same clock, and the text and attribute readers work from the last cell grid
 * presented.
 */
#include "platform/headless.h"

#include <cstdio>

#include "platform/cp437.h"

namespace platform {

namespace {
// Virtual time a program may go on polling after the last key of the script.
constexpr uint64_t kIdleLimitMs = 10 * 60 * 1000;
}  // namespace

Headless& Headless::type(const std::string& bytes) {
    // Each byte restarts the wait: with patienceMs at 10000, a program that only polls gets "ab"
    // at 10000 and 20000 ms. patienceMs is copied here, so a later change affects only events
    // added after it.
    for (char c : bytes) events_.push_back({std::string(1, c), nullptr, patienceMs, true});
    return *this;
}

Headless& Headless::key(uint8_t scanCode) {
    // Both bytes share one event, so a reader never finds the 0 without its scan code.
    events_.push_back({std::string{'\0', static_cast<char>(scanCode)}, nullptr, patienceMs, true});
    return *this;
}

Headless& Headless::typeAfter(uint64_t ms, const std::string& bytes) {
    events_.push_back({bytes, nullptr, ms, false});
    return *this;
}

Headless& Headless::then(std::function<void()> check) {
    events_.push_back({{}, std::move(check), 0, false});
    return *this;
}

Headless& Headless::hangUp(uint64_t afterMs) {
    events_.push_back({{}, nullptr, afterMs, true, 128 + 1, true});
    return *this;
}

Headless& Headless::endWith(int exitCode, uint64_t afterMs) {
    events_.push_back({{}, nullptr, afterMs, true, exitCode, false});
    return *this;
}

void Headless::present(const Display& d) {
    ++presents;
    last_ = d;
    // Without cells the previous grid stays, and a recorded frame repeats it.
    if (d.cells) cells_.assign(d.cells, d.cells + 2000);
    if (recordFrames) frames.push_back({clockMs_, cells_});
}

void Headless::runChecks() {
    while (!events_.empty() && events_.front().check) {
        auto check = std::move(events_.front().check);
        // Popped before the call, so a check that throws is not run again and one that extends the
        // script finds the queue consistent.
        events_.pop_front();
        check();
    }
}

void Headless::deliver(std::deque<uint8_t>& keys) {
    const Event e = events_.front();
    events_.pop_front();
    // Checks do not pass through here, so they never shift the due time of the next key.
    lastTakenMs_ = clockMs_;
    if (e.hangup) throw Hangup();
    if (e.endCode != 0) throw Terminate(e.endCode, "ended by the headless script");
    for (char c : e.bytes) keys.push_back(static_cast<uint8_t>(c));
}

void Headless::waitInput(int timeoutMs, std::deque<uint8_t>& keys) {
    // A check stands before the key it guards; run it when that key is next.
    auto nextKeyDue = [&]() -> bool {
        // Tells only whether a key or ending is left behind the checks, not whether its time has
        // come.
        size_t i = 0;
        while (i < events_.size() && events_[i].check) ++i;
        return i < events_.size();
    };
    if (timeoutMs < 0) {
        runChecks();
        if (events_.empty()) throw Terminate(143, "end of the headless script");
        Event& e = events_.front();
        if (!e.onBlock) {
            // dueTime() reads the front event, so the checks must have run first.
            uint64_t due = dueTime();
            if (due > clockMs_) clockMs_ = due;
        }
        deliver(keys);
        return;
    }
    if (!nextKeyDue()) {
        clockMs_ += static_cast<uint64_t>(timeoutMs);
        // No key will come: a program that only polls from here would wait
        // for ever. Long after anything it does on its own is over, the
        // checks left run and the script ends, as at a blocking read.
        if (clockMs_ - lastTakenMs_ >= kIdleLimitMs) {
            runChecks();
            throw Terminate(143, "end of the headless script");
        }
        return;
    }
    // Find the due time of the first key past any checks.
    size_t i = 0;
    while (events_[i].check) ++i;
    // With the last key taken at 2000 and afterMs 10000, due is 12000: a 4000 ms wait from 10000
    // stops at 12000 and delivers, while one from 6000 just ends at 10000.
    uint64_t due = lastTakenMs_ + events_[i].afterMs;
    uint64_t limit = clockMs_ + static_cast<uint64_t>(timeoutMs);
    if (due <= limit) {
        if (due > clockMs_) clockMs_ = due;
        // Run after the clock moves, so checks see the time at which the key arrives.
        runChecks();
        deliver(keys);
    } else {
        clockMs_ = limit;
    }
}

TimeOfDay Headless::timeOfDay() {
    // The virtual day starts at noon.
    uint64_t ms = 12ull * 3600 * 1000 + clockMs_;
    TimeOfDay t;
    // Wraps at midnight, as the hours do; a clock of 3723450 ms reads 13:02:03.45.
    t.micros = (ms % (24ull * 3600 * 1000)) * 1000;
    t.hours = static_cast<int>(ms / 3600000 % 24);
    t.minutes = static_cast<int>(ms / 60000 % 60);
    t.seconds = static_cast<int>(ms / 1000 % 60);
    t.hundredths = static_cast<int>(ms / 10 % 100);
    return t;
}

void Headless::toneOn(int hz) {
    // Closes the sounding tone first, so recorded tones never overlap.
    if (toneSounding_) toneOff();
    tones.push_back({hz, clockMs_, clockMs_});
    toneSounding_ = true;
}

void Headless::toneOff() {
    if (toneSounding_ && !tones.empty()) tones.back().endMs = clockMs_;
    toneSounding_ = false;
}

std::string Headless::row(int r) const { return text(1, r, 80); }

std::string Headless::text(int col, int r, int len) const {
    std::string out;
    // Columns and rows count from 1; a run past column 80 is cut there rather than continued on
    // the next row.
    for (int c = col; c < col + len && c <= 80; ++c)
        out += utf8(cp437ToUnicode(static_cast<uint8_t>(cells_[(r - 1) * 80 + (c - 1)] & 0xFF)));
    return out;
}

uint8_t Headless::attr(int col, int r) const { return static_cast<uint8_t>(cells_[(r - 1) * 80 + (col - 1)] >> 8); }
uint8_t Headless::ch(int col, int r) const { return static_cast<uint8_t>(cells_[(r - 1) * 80 + (col - 1)] & 0xFF); }

std::string Headless::dump() const {
    std::string out;
    for (int r = 1; r <= 25; ++r) out += row(r) + "\n";
    out += "--\n";
    char buf[4];
    for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
            std::snprintf(buf, sizeof buf, "%02X", attr(c, r));
            out += buf;
        }
        out += "\n";
    }
    std::snprintf(buf, sizeof buf, "%d", cursorCol());
    out += std::string("cursor ") + buf;
    std::snprintf(buf, sizeof buf, "%d", cursorRow());
    out += std::string(",") + buf + (cursorShown() ? " shown\n" : " hidden\n");
    return out;
}

}  // namespace platform
