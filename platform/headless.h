// The headless back end: a real back end with no screen of its own. Keys come
// from a script, time is a virtual clock (delays take no real time), tones and
// what was shown are recorded for inspection.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

class Headless final : public Backend {
public:
    struct Tone {
        int hz;
        uint64_t startMs;
        uint64_t endMs;  // equal to startMs while the tone still sounds
    };
    struct Frame {
        uint64_t atMs;
        std::vector<uint16_t> cells;
    };

    // Script. Keys typed with type() or key() answer the program's next
    // blocking read at once; a program that only polls (or waits in delays)
    // sees them after `patienceMs` of virtual time. Keys given with
    // typeAfter() become available that many virtual ms after the event
    // before them was taken. then() runs a check just before the key that
    // follows it is delivered, or when the script runs out.
    Headless& type(const std::string& bytes);                    // one event per byte
    Headless& key(uint8_t scanCode);                             // an extended key: 0, scan code
    Headless& typeAfter(uint64_t ms, const std::string& bytes);  // all bytes at once
    Headless& then(std::function<void()> check);
    // The player goes away (as SIGHUP or the window's close button): the next
    // blocking read, or a wait afterMs later, throws Hangup.
    Headless& hangUp(uint64_t afterMs = 0);
    // A signal from outside: the next blocking read, or a wait afterMs later,
    // throws Terminate(exitCode).
    Headless& endWith(int exitCode, uint64_t afterMs = 0);
    bool scriptDone() const { return events_.empty(); }
    uint64_t patienceMs = 10000;

    // What the program showed last.
    std::string row(int row) const;                     // UTF-8, 80 characters
    std::string text(int col, int row, int len) const;  // UTF-8
    uint8_t attr(int col, int row) const;
    uint8_t ch(int col, int row) const;
    int cursorCol() const { return last_.cursorCol; }
    int cursorRow() const { return last_.cursorRow; }
    bool cursorShown() const { return cursorVisible(last_.cursorShape); }
    uint16_t cursorShape() const { return last_.cursorShape; }
    bool inGraphics() const { return last_.mode == VideoMode::Graphics; }
    // The whole screen as UTF-8 text, then the attributes as hex, then the cursor.
    std::string dump() const;
    const std::vector<uint16_t>& cells() const { return cells_; }

    std::vector<Tone> tones;
    bool recordFrames = false;
    std::vector<Frame> frames;
    bool graphics = true;  // whether to offer graphics
    uint64_t presents = 0;

    // Backend
    const char* name() const override { return "headless"; }
    void present(const Display& display) override;
    void waitInput(int timeoutMs, std::deque<uint8_t>& keys) override;
    uint64_t monotonicMs() override { return clockMs_; }
    TimeOfDay timeOfDay() override;
    void toneOn(int hz) override;
    void toneOff() override;
    bool graphicsCapable() const override { return graphics; }

    void advance(uint64_t ms) { clockMs_ += ms; }

private:
    struct Event {
        std::string bytes;
        std::function<void()> check;
        uint64_t afterMs = 0;  // after the previous event was taken
        bool onBlock = false;  // a blocking read takes it at once
        int endCode = 0;       // not 0: the wait ends the program instead
        bool hangup = false;
    };
    void runChecks();
    void deliver(std::deque<uint8_t>& keys);
    uint64_t dueTime() const { return lastTakenMs_ + events_.front().afterMs; }

    std::deque<Event> events_;
    uint64_t clockMs_ = 0;
    uint64_t lastTakenMs_ = 0;
    Display last_{};
    std::vector<uint16_t> cells_ = std::vector<uint16_t>(2000, 0x0720);
    bool toneSounding_ = false;
};

}  // namespace platform
