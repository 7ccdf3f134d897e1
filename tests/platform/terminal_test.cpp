// The terminal back end on a pseudo-terminal: raw keys, the escape delay,
// waits, signals, notices and putting the tty back.
#include "platform/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <mutex>
#include <thread>

#include "tests/support/scan_codes.h"

namespace {

using Clock = std::chrono::steady_clock;

// A pseudo-terminal whose far side is drained by a thread, so the back end
// never blocks on output, and whose screen output can be searched.
class Pty {
public:
    Pty(int cols, int rows) {
        // O_NOCTTY, here and on the far side, keeps the pair from becoming the test process's
        // controlling terminal.
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        // Leaving here keeps slave_ at -1 and starts no thread, so ok() is false and the
        // destructor closes just what was opened.
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        resize(cols, rows);
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
        reader_ = std::thread([this] { drain(); });
    }
    ~Pty() {
        // The order matters: the thread polls and reads master_ until it is joined, so the
        // descriptors may be closed only after that.
        stop_ = true;
        if (reader_.joinable()) reader_.join();
        if (slave_ >= 0) close(slave_);
        if (master_ >= 0) close(master_);
    }
    bool ok() const { return slave_ >= 0; }
    int slave() const { return slave_; }
    void type(const std::string& bytes) {
        // An ASSERT in a helper ends the helper alone; the calling test goes on after a failed
        // write.
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    void resize(int cols, int rows) {
        struct winsize ws {};
        ws.ws_col = static_cast<unsigned short>(cols);
        ws.ws_row = static_cast<unsigned short>(rows);
        ioctl(master_, TIOCSWINSZ, &ws);
    }
    // Whether the terminal was sent text, waiting a little for the thread.
    bool received(const std::string& text, int ms = 2000) {
        const auto limit = Clock::now() + std::chrono::milliseconds(ms);
        // The body runs before the clock is looked at, so ms = 0 still makes one search of what
        // has arrived.
        do {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // The search covers everything since the last forget(), and the text must have
                // been sent in one piece: a cursor move in the middle of it would hide it.
                if (output_.find(text) != std::string::npos) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (Clock::now() < limit);
        return false;
    }
    void forget() {
        std::lock_guard<std::mutex> lock(mutex_);
        output_.clear();
    }

private:
    void drain() {
        char buf[4096];
        while (!stop_) {
            struct pollfd p {
                master_, POLLIN, 0
            };
            // The 10 ms limit bounds how long a set stop_ goes unnoticed. Zero is a timeout and -1
            // may be a signal that a test sent to the process and this thread took; both just go
            // round again.
            if (poll(&p, 1, 10) <= 0) continue;
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n <= 0) continue;
            std::lock_guard<std::mutex> lock(mutex_);
            output_.append(buf, static_cast<size_t>(n));
        }
    }
    int master_ = -1, slave_ = -1;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::string output_;
};

// A text screen of 80 by 25 = 2000 cells, the character in the low byte and the attribute in the
// high one: 'H' (0x48) with attribute 0x07 is 0x0748. The text starts at the top left and must fit
// the 2000 cells.
struct Screen {
    std::array<uint16_t, 2000> cells;
    explicit Screen(const std::string& text, uint8_t attr = 0x07) {
        cells.fill(static_cast<uint16_t>(' ' | attr << 8));
        // Going through uint8_t keeps a character above 0x7F from being sign-extended over the
        // attribute byte.
        for (size_t i = 0; i < text.size(); ++i) cells[i] = static_cast<uint16_t>(uint8_t(text[i]) | attr << 8);
    }
    // The Display borrows the cells, so the Screen has to outlive its use.
    platform::Display display(platform::VideoMode mode = platform::VideoMode::Text) const {
        platform::Display d;
        d.cells = cells.data();
        d.mode = mode;
        return d;
    }
};

class TerminalOnPty : public testing::Test {
protected:
    void open(int cols = 80, int rows = 25) {
        pty_ = std::make_unique<Pty>(cols, rows);
        ASSERT_TRUE(pty_->ok());
        // Taken before the back end touches the tty, so before_ holds the modes that shutdown()
        // has to bring back.
        ASSERT_EQ(tcgetattr(pty_->slave(), &before_), 0);
        std::string why;
        backend_ = platform::openTerminalBackendOn(pty_->slave(), pty_->slave(), "xterm-256color", why);
        ASSERT_TRUE(backend_) << why;
    }
    void TearDown() override {
        // The back end works on the pty's descriptor, so it is shut down and freed before the pty
        // closes. Some tests have called shutdown() already and left backend_ set, so a second
        // call must do no harm.
        if (backend_) backend_->shutdown();
        backend_.reset();
        pty_.reset();
    }
    std::vector<uint8_t> keysFor(const std::string& bytes) {
        pty_->type(bytes);
        std::deque<uint8_t> keys;
        // Everything typed at once arrives together; collect until it is quiet.
        backend_->waitInput(1000, keys);
        // The 60 ms of quiet outlast the 50 ms escape delay, so a held-back ESC would still be
        // collected. When no key is due, the first wait may use up its whole second.
        while (true) {
            const size_t had = keys.size();
            backend_->waitInput(60, keys);
            if (keys.size() == had) break;
        }
        return {keys.begin(), keys.end()};
    }

    std::unique_ptr<Pty> pty_;
    std::unique_ptr<platform::Backend> backend_;
    struct termios before_ {};
};

}  // namespace

// Ordinary keys come as one byte and extended ones as 0 and a scan code: UTF-8 C3 A9 gives 0x82,
// ESC [ A gives 0 and scan::Up. The cases share one back end, so a byte left over from one would
// spoil the next.
TEST_F(TerminalOnPty, KeysArriveRawAsThePcKeyboardBufferHoldsThem) {
    namespace scan = testing_support::scan;
    open();
    // clang-format off
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = {
        // no signals, no flow control, no newline translation
        {"\x03", {3}},   {"\x13", {19}}, {"\x11", {17}}, {"\x1a", {26}}, {"\x1c", {28}},
        {"\r", {13}},    {"\x7f", {8}},  {"\t", {9}},    {"\xc3\xa9", {0x82}},
        {"\x1b[A", {0, scan::Up}},      {"\x1bOP", {0, scan::F1}},
        {"\x1b[21~", {0, scan::F10}},   {"\x1b[1;2P", {0, scan::shiftF(1)}},
    };
    // clang-format on
    for (const auto& [bytes, want] : cases) EXPECT_EQ(keysFor(bytes), want) << testing::PrintToString(bytes);
}

TEST_F(TerminalOnPty, ALoneEscArrivesPromptlyAndTimeoutsHold) {
    open();
    pty_->type("\x1b");
    std::deque<uint8_t> keys;
    const auto t0 = Clock::now();
    // With no time limit, the end of the escape delay is what must finish this wait: until then
    // the ESC could be the start of a sequence such as ESC [ A.
    backend_->waitInput(-1, keys);
    const auto tookMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
    EXPECT_EQ(std::vector<uint8_t>(keys.begin(), keys.end()), std::vector<uint8_t>{27});
    EXPECT_LT(tookMs, 50 + 100);  // the escape delay plus a scheduling margin

    keys.clear();
    const uint64_t m0 = backend_->monotonicMs();
    backend_->waitInput(40, keys);
    const uint64_t waited = backend_->monotonicMs() - m0;
    EXPECT_TRUE(keys.empty());
    EXPECT_GE(waited, 40u);
    EXPECT_LT(waited, 40u + 200u);

    backend_->waitInput(0, keys);  // a poll does not wait
    EXPECT_TRUE(keys.empty());
}

TEST_F(TerminalOnPty, ASignalEndsABlockingWait) {
    open();
    for (int sig : {SIGTERM, SIGINT}) {
        std::thread sender([sig] {
            // The pause gives the main thread time to be blocked in waitInput() when the signal
            // comes.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            kill(getpid(), sig);
        });
        std::deque<uint8_t> keys;
        // Stays 0 if the wait returns without throwing, which then fails the check below.
        int code = 0;
        try {
            backend_->waitInput(-1, keys);
        } catch (const platform::Terminate& t) {
            code = t.exitCode;
        }
        sender.join();
        // The shell's convention for death by signal: 143 for SIGTERM (15), 130 for SIGINT (2).
        EXPECT_EQ(code, 128 + sig);
        // Once a signal came, every later wait ends too.
        EXPECT_THROW(backend_->waitInput(-1, keys), platform::Terminate);
        // The ended state sticks to this back end, so the next signal gets a new one on a new pty.
        // The last round also leaves a fresh one for the hangup below.
        backend_->shutdown();
        backend_.reset();
        pty_.reset();
        open();
    }
    // A hangup is not an end: the program winds down and saves.
    std::thread sender([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        kill(getpid(), SIGHUP);
    });
    std::deque<uint8_t> keys;
    // EXPECT_THROW catches the exception, so the join is reached; destroying a thread that is
    // still joinable would end the process.
    EXPECT_THROW(backend_->waitInput(-1, keys), platform::Hangup);
    sender.join();
}

TEST_F(TerminalOnPty, ShowsTheScreenOrANoticeAndPutsTheTtyBack) {
    open();
    Screen s("Hello from the felt");
    backend_->present(s.display());
    EXPECT_TRUE(pty_->received("Hello from the felt"));
    backend_->present(s.display(platform::VideoMode::Graphics));
    EXPECT_TRUE(pty_->received("The graphics table cannot be shown in a terminal."));

    struct termios during {};
    // The modes belong to the tty and not to a descriptor, so what the back end set can be read
    // through the pty's own.
    ASSERT_EQ(tcgetattr(pty_->slave(), &during), 0);
    EXPECT_EQ(during.c_lflag & (ECHO | ICANON | ISIG), 0u);
    EXPECT_EQ(during.c_iflag & (IXON | ICRNL), 0u);

    backend_->shutdown();
    struct termios after {};
    ASSERT_EQ(tcgetattr(pty_->slave(), &after), 0);
    EXPECT_EQ(after.c_lflag & (ECHO | ICANON | ISIG), before_.c_lflag & (ECHO | ICANON | ISIG));
    EXPECT_EQ(after.c_iflag & (IXON | ICRNL), before_.c_iflag & (IXON | ICRNL));
    backend_.reset();
}

TEST_F(TerminalOnPty, ASmallTerminalAsksForMoreUntilItGrows) {
    open(70, 20);
    Screen s("Whole again");
    backend_->present(s.display());
    EXPECT_TRUE(pty_->received("please make it larger"));
    pty_->forget();
    pty_->resize(80, 25);
    raise(SIGWINCH);  // the pty's session is not ours, so the kernel tells nobody
    std::deque<uint8_t> keys;
    // present() is not called again: the wait itself has to notice the new size and draw the
    // screen that was held back.
    backend_->waitInput(20, keys);
    EXPECT_TRUE(pty_->received("Whole again"));
}

// The request is wrapped to whatever size there is, and no key acts while
// the game cannot be seen, nor one typed meanwhile once it can.
TEST_F(TerminalOnPty, ASmallTerminalWrapsItsRequestAndTakesNoKeys) {
    open(30, 5);
    Screen s("Whole again");
    backend_->present(s.display());
    // Each row is looked for by itself, since the rows need not arrive as one run of text. At 30
    // columns the first holds 29 characters; the next word, "80", would make it 32.
    for (const char* line :
         {"Marsh Gem needs a terminal of", "80 columns by 25 rows.", "This one has 30 by 5: please", "make it larger."})
        EXPECT_TRUE(pty_->received(line)) << line;
    EXPECT_TRUE(keysFor("q\x1b[B").empty());
    // This key is left unread in the tty until the terminal has grown, so the next wait meets the
    // old key and the new size together and must drop the key.
    pty_->type("q");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pty_->resize(80, 25);
    raise(SIGWINCH);
    std::deque<uint8_t> keys;
    backend_->waitInput(100, keys);
    EXPECT_TRUE(keys.empty());
    EXPECT_TRUE(pty_->received("Whole again"));
    // Dropping ends with the small size: a key typed from now on counts again.
    EXPECT_EQ(keysFor("q"), std::vector<uint8_t>{'q'});
}

// A few cells still get the request, in short.
TEST_F(TerminalOnPty, ATinyTerminalGetsTheRequestInShort) {
    open(12, 4);
    Screen s("Whole again");
    backend_->present(s.display());
    // "Needs 80x25," is exactly the 12 columns wide, and the four pieces fill the four rows.
    for (const char* line : {"Needs 80x25,", "has 12x4:", "make it", "larger."})
        EXPECT_TRUE(pty_->received(line)) << line;
}

TEST_F(TerminalOnPty, AfterAStopFromOutsideTheModesAndTheScreenComeBack) {
    open();
    Screen s("Still at the table");
    backend_->present(s.display());
    ASSERT_TRUE(pty_->received("Still at the table"));
    // What a shell does while the program is stopped: its own modes, its own text.
    struct termios shell = before_;
    shell.c_lflag |= ECHO | ICANON | ISIG;
    ASSERT_EQ(tcsetattr(pty_->slave(), TCSANOW, &shell), 0);
    pty_->forget();
    // The process never really stopped; the signal alone has to make the next wait set the modes
    // and draw again.
    raise(SIGCONT);
    std::deque<uint8_t> keys;
    backend_->waitInput(20, keys);
    struct termios now {};
    ASSERT_EQ(tcgetattr(pty_->slave(), &now), 0);
    EXPECT_EQ(now.c_lflag & (ECHO | ICANON | ISIG), 0u);
    EXPECT_TRUE(pty_->received("Still at the table"));
    // With ISIG left on, the tty would take 0x03 as its interrupt character and not pass it on.
    EXPECT_EQ(keysFor("\x03"), std::vector<uint8_t>{3});
}

TEST_F(TerminalOnPty, AStormOfResizesHoldsNoWaitUp) {
    open();
    Screen s("Steady");
    backend_->present(s.display());
    std::atomic<bool> stop{false};
    std::thread storm([&] {
        // The storm ends by itself after 5 s, so a wait that it holds up still returns and fails
        // the time check instead of hanging the test.
        const auto limit = Clock::now() + std::chrono::seconds(5);
        while (!stop && Clock::now() < limit) kill(getpid(), SIGWINCH);
    });
    std::deque<uint8_t> keys;
    const uint64_t t0 = backend_->monotonicMs();
    // These ask for 5 x 20 = 100 ms in all and the polls below for none, so the 2500 ms limit
    // leaves wide room for a slow machine.
    for (int i = 0; i < 5; ++i) backend_->waitInput(20, keys);
    for (int i = 0; i < 20; ++i) backend_->waitInput(0, keys);
    const uint64_t took = backend_->monotonicMs() - t0;
    stop = true;
    storm.join();
    EXPECT_LT(took, 2500u);  // not held until the storm is over
    pty_->forget();
    // One more resize after the storm shows that the redraw still works.
    raise(SIGWINCH);
    backend_->waitInput(20, keys);
    EXPECT_TRUE(pty_->received("Steady"));
}

TEST(Terminal, RefusesWhatItCannotDrive) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string why;
    // A pipe is no tty, so this is refused whatever the terminal type.
    EXPECT_EQ(platform::openTerminalBackendOn(fds[0], fds[1], "xterm", why), nullptr);
    EXPECT_NE(why.find("gemdraw needs a terminal (or a display for its window)"), std::string::npos);
    close(fds[0]);
    close(fds[1]);

    Pty pty(80, 25);
    ASSERT_TRUE(pty.ok());
    for (const char* type : {"dumb", "no-such-terminal"}) {
        why.clear();
        EXPECT_EQ(platform::openTerminalBackendOn(pty.slave(), pty.slave(), type, why), nullptr) << type;
        EXPECT_NE(why.find(std::string("TERM=") + type), std::string::npos) << why;
    }
}

TEST_F(TerminalOnPty, StderrStaysOffTheScreenWhileTheGameShowsIt) {
    // Does the work of open() by hand, because stderr has to point at the pty before the back end
    // starts.
    pty_ = std::make_unique<Pty>(80, 25);
    ASSERT_TRUE(pty_->ok());
    const int realStderr = dup(STDERR_FILENO);
    dup2(pty_->slave(), STDERR_FILENO);
    std::string why;
    backend_ = platform::openTerminalBackendOn(pty_->slave(), pty_->slave(), "xterm-256color", why);
    ASSERT_TRUE(backend_) << why;
    // Writes to the descriptor itself, as a C library would, past any stream buffer.
    [[maybe_unused]] ssize_t n = write(STDERR_FILENO, "ALSA noise\n", 11);
    backend_->shutdown();
    n = write(STDERR_FILENO, "back on stderr\n", 15);
    dup2(realStderr, STDERR_FILENO);
    close(realStderr);
    EXPECT_TRUE(pty_->received("back on stderr"));
    EXPECT_FALSE(pty_->received("ALSA noise", 0));  // it would have come before
}

TEST_F(TerminalOnPty, GemdrawStderrKeepsWhatIsSaidWhileTheScreenIsUp) {
    // An array and not a pointer to a literal, because mkstemp writes the real name over the X's.
    char name[] = "/tmp/gemdraw-stderr-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    // Set before open(), so that the back end finds it when it starts.
    setenv("GEMDRAW_STDERR", name, 1);
    open();
    [[maybe_unused]] ssize_t n = write(STDERR_FILENO, "a checker's report\n", 19);
    backend_->shutdown();
    unsetenv("GEMDRAW_STDERR");
    // Longer than the 19 bytes expected, so anything extra in the file would show in the
    // comparison.
    std::string kept(64, '\0');
    // The fixture's own open() hides the system call, hence the leading colons.
    const int in = ::open(name, O_RDONLY);
    // A failed read gives -1, which would turn into a huge size; it is raised to 0 and leaves an
    // empty string.
    kept.resize(static_cast<size_t>(std::max<ssize_t>(0, read(in, kept.data(), kept.size()))));
    close(in);
    unlink(name);
    EXPECT_EQ(kept, "a checker's report\n");
    EXPECT_FALSE(pty_->received("a checker's report", 0));
}
