// What presenting costs the terminal back end: the program presents on every
// key test and delay, so a screen that did not change must cost next to
// nothing, and one changed cell little more than its own bytes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/terminal.h"

namespace {

// A pseudo-terminal of 80x25 whose output a thread throws away.
struct DrainedPty {
    int master = -1, slave = -1;
    std::atomic<bool> stop{false};
    std::thread reader;
    DrainedPty() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        struct winsize ws {};
        ws.ws_col = 80;
        ws.ws_row = 25;
        ioctl(master, TIOCSWINSZ, &ws);
        slave = open(ptsname(master), O_RDWR | O_NOCTTY);
        reader = std::thread([this] {
            char buf[8192];
            while (!stop) {
                struct pollfd p {
                    master, POLLIN, 0
                };
                if (poll(&p, 1, 10) > 0 && read(master, buf, sizeof buf) <= 0) continue;
            }
        });
    }
    ~DrainedPty() {
        stop = true;
        if (reader.joinable()) reader.join();
        if (slave >= 0) close(slave);
        if (master >= 0) close(master);
    }
};

void presentLoop(benchmark::State& state, bool changeOneCell) {
    DrainedPty pty;
    std::string why;
    auto backend =
        pty.slave >= 0 ? platform::openTerminalBackendOn(pty.slave, pty.slave, "xterm-256color", why) : nullptr;
    if (!backend) {
        state.SkipWithError(("no pseudo-terminal: " + why).c_str());
        return;
    }
    std::array<uint16_t, 2000> cells;
    cells.fill(0x2020);
    platform::Display d;
    d.cells = cells.data();
    backend->present(d);
    uint8_t n = 0;
    for (auto _ : state) {
        if (changeOneCell) cells[1000] = static_cast<uint16_t>(0x2030 + (n++ % 10));
        backend->present(d);
    }
    backend->shutdown();
}

void BM_TerminalPresentUnchanged(benchmark::State& state) { presentLoop(state, false); }
void BM_TerminalPresentOneCellChanged(benchmark::State& state) { presentLoop(state, true); }

}  // namespace

BENCHMARK(BM_TerminalPresentUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TerminalPresentOneCellChanged)->Unit(benchmark::kMicrosecond);
