// The one boundary between the game and the machine it runs on. Everything the
// game shows, hears from the keyboard or plays on the speaker passes through a
// Backend; nothing else in the program touches the operating system for that.
#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>

namespace platform {

enum class VideoMode { Text, Graphics };

// What a back end presents: the text screen of 80x25 cells (character in the
// low byte, attribute in the high byte, as in video memory) with its cursor,
// or the indexed graphics framebuffer while a graphics mode is set.
struct Display {
    const uint16_t* cells = nullptr;  // 2000 cells, row after row
    int cursorCol = 1;                // 1-based screen column
    int cursorRow = 1;                // 1-based screen row
    uint16_t cursorShape = 0x2000;    // BIOS cursor shape; 0x2000 bit set = hidden
    VideoMode mode = VideoMode::Text;
    const uint8_t* pixels = nullptr;  // width*height colour indices 0..15
    int width = 0;
    int height = 0;
};

inline bool cursorVisible(uint16_t shape) { return (shape & 0x2000) == 0; }

struct TimeOfDay {
    int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
    uint64_t micros = 0;  // microseconds since midnight, the clock's full resolution
};

// Thrown out of a wait when the program must end without "Q": a signal
// (SIGTERM, SIGHUP, SIGINT from outside), the window being closed, or the end
// of a headless script. The program entry catches it and runs the exit chain.
struct Terminate : std::runtime_error {
    int exitCode;
    explicit Terminate(int code, const std::string& why = "terminated") : std::runtime_error(why), exitCode(code) {}
};

// Thrown out of a wait when the player has gone: the terminal hung up
// (SIGHUP, or it closed) or the window's close button was pressed. The
// console turns it into Esc keys so that the game winds down and saves.
struct Hangup : Terminate {
    Hangup() : Terminate(128 + 1, "hung up") {}
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* name() const = 0;

    // Show the display as it is now.
    virtual void present(const Display& display) = 0;

    // Wait at most timeoutMs (negative: without limit) for keyboard input and
    // append the key bytes as the PC keyboard buffer holds them: a character
    // code, or 0 followed by the scan code for an extended key. Returns early
    // as soon as anything arrived. May throw Terminate.
    virtual void waitInput(int timeoutMs, std::deque<uint8_t>& keys) = 0;

    // Milliseconds on a monotonic clock (virtual in the headless back end).
    virtual uint64_t monotonicMs() = 0;
    virtual TimeOfDay timeOfDay() = 0;

    // The PC speaker.
    virtual void toneOn(int hz) = 0;
    virtual void toneOff() = 0;

    // Whether this back end can show a graphics framebuffer at all.
    virtual bool graphicsCapable() const = 0;

    // Called when the program leaves: put the terminal or window back.
    virtual void shutdown() {}
};

// The machine's clocks, for the back ends that run in real time.
uint64_t steadyClockMs();
TimeOfDay localTimeOfDay();

// The back end in use; set once by the program entry.
Backend& backend();
void setBackend(Backend* b);

}  // namespace platform
