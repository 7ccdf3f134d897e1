// The terminal back end: the 80x25 text screen drawn with ncurses in the
// top-left corner of a real terminal, keys read raw from the tty and decoded
// to what a PC keyboard buffer would hold.
#include "platform/terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/cp437.h"
#include "platform/keydecode.h"
#include "platform/termcolour.h"
#include "platform/terminfo_probe.h"

namespace platform {

namespace {

constexpr int kCols = 80;
constexpr int kRows = 25;
constexpr int kCells = kCols * kRows;
// How long a lone Esc waits for the rest of an escape sequence.
constexpr uint64_t kEscDelayMs = 25;

// --- What signal handlers may touch -----------------------------------------

volatile std::sig_atomic_t pendingSignal = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t continued = 0;
volatile std::sig_atomic_t screenActive = 0;
int wakeRead = -1;
int wakeWrite = -1;
int inputFd = STDIN_FILENO;
int outputFd = STDOUT_FILENO;
// The bytes that put the terminal back (attributes, cursor, keypad, main
// screen), saved while the screen opens so a crash can write them.
char resetSequence[512];
size_t resetLength = 0;
struct termios savedTermios;
bool haveSavedTermios = false;

constexpr std::array<int, 3> kEndSignals = {SIGTERM, SIGHUP, SIGINT};
constexpr std::array<int, 6> kFatalSignals = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL, SIGQUIT};
// The other signals that end a program by default; taken only while nobody
// else (a profiler, nohup) has claimed them.
constexpr std::array<int, 10> kOtherFatalSignals = {SIGTRAP, SIGSYS,  SIGXCPU, SIGXFSZ,   SIGUSR1,
                                                    SIGUSR2, SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF};

void wake() {
    if (wakeWrite >= 0) {
        const char byte = 1;
        [[maybe_unused]] ssize_t n = write(wakeWrite, &byte, 1);
    }
}

extern "C" void onEndSignal(int signo) {
    const int savedErrno = errno;
    pendingSignal = signo;
    wake();
    errno = savedErrno;
}

extern "C" void onResize(int) {
    const int savedErrno = errno;
    resized = 1;
    wake();
    errno = savedErrno;
}

// After a stop from outside (SIGSTOP cannot be caught) the shell has put its
// own terminal modes back and written on the screen.
extern "C" void onContinue(int) {
    const int savedErrno = errno;
    continued = 1;
    wake();
    errno = savedErrno;
}

// Async-signal-safe: the saved bytes and modes, nothing else.
void putTerminalBack() {
    if (screenActive) {
        [[maybe_unused]] ssize_t n = write(outputFd, resetSequence, resetLength);
        if (haveSavedTermios) tcsetattr(inputFd, TCSAFLUSH, &savedTermios);
    }
}

extern "C" void onFatalSignal(int signo) {
    // Installed with SA_RESETHAND and SA_NODEFER: raising again ends the
    // program with the default action once the terminal is usable.
    putTerminalBack();
    raise(signo);
}

// A checking build (sanitizers) that finds a fault ends the program without
// a signal; it calls this first, so the terminal is put back for its report.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));
extern "C" void onSanitizerDeath() { putTerminalBack(); }

struct SavedAction {
    int signo;
    struct sigaction action;
};
std::array<SavedAction, kEndSignals.size() + kFatalSignals.size() + kOtherFatalSignals.size() + 2> savedActions{};
size_t savedCount = 0;

void install(int signo, void (*handler)(int), int flags) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    SavedAction& saved = savedActions[savedCount++];
    saved.signo = signo;
    sigaction(signo, &sa, &saved.action);
}

// The crash handlers run on a stack of their own, so that a stack overflow
// still puts the terminal back.
alignas(16) char alternateStack[64 * 1024];
stack_t savedStack{};
bool haveSavedStack = false;

void useAlternateStack() {
    stack_t ss{};
    ss.ss_sp = alternateStack;
    ss.ss_size = sizeof alternateStack;
    haveSavedStack = sigaltstack(&ss, &savedStack) == 0;
}

void installHandlers() {
    savedCount = 0;
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(onSanitizerDeath);
    useAlternateStack();
    for (int s : kEndSignals) install(s, onEndSignal, SA_RESTART);
    install(SIGWINCH, onResize, SA_RESTART);
    install(SIGCONT, onContinue, SA_RESTART);
    for (int s : kFatalSignals) install(s, onFatalSignal, SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
    for (int s : kOtherFatalSignals) {
        struct sigaction now {};
        if (sigaction(s, nullptr, &now) == 0 && !(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_DFL)
            install(s, onFatalSignal, SA_RESETHAND | SA_NODEFER);
    }
}

void restoreHandlers() {
    for (size_t i = 0; i < savedCount; ++i) sigaction(savedActions[i].signo, &savedActions[i].action, nullptr);
    savedCount = 0;
    if (haveSavedStack) sigaltstack(&savedStack, nullptr);
    haveSavedStack = false;
}

bool openWakePipe() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    for (int fd : fds) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    wakeRead = fds[0];
    wakeWrite = fds[1];
    return true;
}

void closeWakePipe() {
    if (wakeRead >= 0) close(wakeRead);
    if (wakeWrite >= 0) close(wakeWrite);
    wakeRead = wakeWrite = -1;
}

void drainWakePipe() {
    char buf[64];
    while (read(wakeRead, buf, sizeof buf) > 0) {
    }
}

void appendCapability(const char* name) {
    char* s = tigetstr(const_cast<char*>(name));
    if (!s || s == reinterpret_cast<char*>(-1)) return;
    const size_t n = std::strlen(s);
    if (resetLength + n > sizeof resetSequence) return;
    std::memcpy(resetSequence + resetLength, s, n);
    resetLength += n;
}

bool utf8Locale() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// Glyphs need a UTF-8 locale; the player's may be plain "C" on a UTF-8 terminal.
bool chooseUtf8Locale() {
    std::setlocale(LC_CTYPE, "");
    if (utf8Locale()) return true;
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
        if (std::setlocale(LC_CTYPE, name) && utf8Locale()) return true;
    std::setlocale(LC_CTYPE, "");
    return false;
}

// How the terminal can show the 16 foreground and 8 background colours.
enum class Colours { None, Eight, Sixteen, Palette256, Direct };

class Terminal final : public Backend {
public:
    ~Terminal() override { shutdown(); }

    bool open(int in, int out, const char* type, std::string& whyNot);

    const char* name() const override { return "terminal"; }
    void present(const Display& display) override;
    void waitInput(int timeoutMs, std::deque<uint8_t>& keys) override;
    uint64_t monotonicMs() override;
    TimeOfDay timeOfDay() override;
    void toneOn(int hz) override;
    void toneOff() override;
    bool graphicsCapable() const override { return false; }
    void shutdown() override;

private:
    enum class View { Nothing, Cells, TooSmall, Graphics };

    void setUpColours();
    void paint();
    void drawCell(int index, uint16_t cell);
    void writeNotice(int row, const char* text);
    void writeTooSmallNotice();
    void dropWaitingInput();
    void takeResize();
    void readKeys(std::deque<uint8_t>& keys);
    void closeStreams(int inCopy, int outCopy);
    [[noreturn]] void hangUp();

    SCREEN* screen_ = nullptr;
    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
    bool utf8_ = true;
    Colours colours_ = Colours::None;

    // What the program last presented.
    std::array<uint16_t, kCells> wanted_{};
    int wantCol_ = 1, wantRow_ = 1;
    bool wantCursor_ = false;
    VideoMode wantMode_ = VideoMode::Text;

    // What the terminal shows now.
    View view_ = View::Nothing;
    std::array<uint16_t, kCells> shown_{};
    bool shownValid_ = false;
    int shownCursor_ = -1;  // curs_set state; -1 unknown
    int shownCol_ = 0, shownRow_ = 0;

    KeyDecoder decoder_;
    uint64_t pendingSinceMs_ = 0;
    bool toneSounding_ = false;
    int savedStderr_ = -1;  // stderr while it is kept off the screen
    bool hungUp_ = false;
};

bool Terminal::open(int in, int out, const char* type, std::string& whyNot) {
    utf8_ = chooseUtf8Locale();
    inputFd = in;
    outputFd = out;
    pendingSignal = 0;
    resized = 0;
    continued = 0;
    haveSavedTermios = tcgetattr(in, &savedTermios) == 0;
    // ncurses gets streams of its own, so that closing them leaves ours open.
    const int inCopy = fcntl(in, F_DUPFD_CLOEXEC, 0), outCopy = fcntl(out, F_DUPFD_CLOEXEC, 0);
    in_ = inCopy >= 0 ? fdopen(inCopy, "r") : nullptr;
    out_ = outCopy >= 0 ? fdopen(outCopy, "w") : nullptr;
    if (!in_ || !out_ || !openWakePipe()) {
        closeStreams(inCopy, outCopy);
        whyNot = "cannot set up the terminal";
        return false;
    }
    DirectColourEntry direct = makeDirectColourEntry(type, out);
    const char* useType = direct.name.empty() ? type : direct.name.c_str();
    // Ours before ncurses starts, so that it leaves these signals to us.
    installHandlers();
    if (terminalCanShowScreen(useType, out)) screen_ = newterm(useType, out_, in_);
    removeDirectColourEntry(direct);  // read by now
    if (!screen_) {
        restoreHandlers();
        closeWakePipe();
        closeStreams(-1, -1);
        const char* term = type ? type : std::getenv("TERM");
        whyNot = std::string("cannot drive this terminal (TERM=") + (term ? term : "") + ")";
        return false;
    }
    set_term(screen_);
    raw();  // Ctrl+C, Ctrl+S, Ctrl+Q and Ctrl+Z are keys like any other
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    typeahead(-1);  // finish every update even while keys come in
    leaveok(stdscr, FALSE);
    setUpColours();

    resetLength = 0;
    for (const char* cap : {"sgr0", "cnorm", "rmkx", "rmcup"}) appendCapability(cap);
    screenActive = 1;
    // Libraries (the sound system above all) may report on stderr at any
    // time; on the terminal that would scribble over the game's screen. It
    // goes nowhere then, or to the file GEMDRAW_STDERR names (to keep what a
    // checking build reports).
    const char* keep = std::getenv("GEMDRAW_STDERR");
    if (isatty(STDERR_FILENO) || (keep && *keep)) {
        std::fflush(stderr);
        const int sink = keep && *keep ? ::open(keep, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0644)
                                       : ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        savedStderr_ = sink >= 0 ? fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0) : -1;
        if (savedStderr_ >= 0) dup2(sink, STDERR_FILENO);
        if (sink >= 0) close(sink);
    }
    erase();
    refresh();
    return true;
}

void Terminal::setUpColours() {
    colours_ = Colours::None;
    if (!has_colors() || start_color() == ERR) return;
    if (COLORS >= 8 && COLOR_PAIRS >= 64) colours_ = Colours::Eight;
    if (COLORS >= 16 && COLOR_PAIRS > 128) colours_ = Colours::Sixteen;
    if (COLORS >= 256 && COLOR_PAIRS > 128) colours_ = Colours::Palette256;
    if (COLORS >= 0x1000000 && COLOR_PAIRS > 128) colours_ = Colours::Direct;
    if (colours_ == Colours::Eight) {
        // Pairs 1..63: every pair but light grey on light grey, which shows
        // the same as a blank in black on light grey.
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 8; ++fg) {
                const int pair = 1 + fg + 8 * bg;
                if (pair < COLOR_PAIRS)
                    init_pair(static_cast<short>(pair), static_cast<short>(ansiForVga(fg)),
                              static_cast<short>(ansiForVga(bg)));
            }
        return;
    }
    if (colours_ == Colours::None) return;
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 16; ++fg) {
            int f = 0, b = 0;
            switch (colours_) {
                case Colours::Sixteen:
                    f = ansiForVga(fg) + (fg & 8);
                    b = ansiForVga(bg);
                    break;
                case Colours::Palette256:
                    f = nearestXterm256(vgaRgb(fg));
                    b = nearestXterm256(vgaRgb(bg));
                    break;
                default:  // direct colour: the number is the RGB value itself (black: the terminal's)
                    f = static_cast<int>(vgaRgb(fg));
                    b = static_cast<int>(vgaRgb(bg));
                    break;
            }
            init_extended_pair(1 + fg + 16 * bg, f, b);
        }
}

void Terminal::drawCell(int index, uint16_t cell) {
    const uint8_t ch = static_cast<uint8_t>(cell & 0xFF);
    const uint8_t attr = static_cast<uint8_t>(cell >> 8);
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 7;
    attr_t a = (attr & 0x80) ? A_BLINK : A_NORMAL;
    int pair = 0;
    wchar_t glyph[2] = {static_cast<wchar_t>(ch == 0 ? U' ' : cp437ToUnicode(ch)), 0};
    switch (colours_) {
        case Colours::None:
            // As on a monochrome display: a light grey background is reverse
            // video (bars, messages, card faces), any other is plain, so the
            // felt does not drown what stands on it in reverse.
            if (fg & 8) a |= A_BOLD;
            if (bg == 7) a |= A_REVERSE;
            if ((fg & 7) == bg && !(fg & 8)) glyph[0] = L' ';  // unseen in colour, unseen here
            break;
        case Colours::Eight:
            if (fg & 8) a |= A_BOLD;
            pair = 1 + (fg & 7) + 8 * bg;
            if (pair >= COLOR_PAIRS) {
                pair = 1 + 8 * bg;  // same colour on same colour: a blank looks alike
                glyph[0] = L' ';
            }
            break;
        default: pair = 1 + fg + 16 * bg; break;
    }
    if (!utf8_ && glyph[0] > 0x7E) glyph[0] = L'?';
    cchar_t cc;
    setcchar(&cc, glyph, a, 0, &pair);
    mvadd_wch(index / kCols, index % kCols, &cc);
}

void Terminal::writeNotice(int row, const char* text) {
    if (row >= LINES) return;
    mvaddnstr(row, 0, text, COLS);
}

namespace {

// Text broken into lines of at most width characters, at blanks where it can
// be; a word longer than a line is cut.
std::vector<std::string> wrapWords(const std::string& text, int width) {
    std::vector<std::string> lines;
    const size_t w = static_cast<size_t>(std::max(width, 1));
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ') ++at;
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(at, end - at);
        at = end;
        while (!word.empty()) {
            const size_t room = line.empty() ? w : (line.size() + 1 < w ? w - line.size() - 1 : 0);
            if (word.size() <= room) {
                line += (line.empty() ? "" : " ") + word;
                word.clear();
            } else if (line.empty()) {
                lines.push_back(word.substr(0, w));
                word.erase(0, w);
            } else {
                lines.push_back(line);
                line.clear();
            }
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

// The request for a larger terminal, fitted to the size there is: each
// sentence on lines of its own where the rows allow, else run together, else
// in short.
void Terminal::writeTooSmallNotice() {
    const std::string cols = std::to_string(COLS), rows = std::to_string(LINES);
    const std::string need = "Marsh Gem needs a terminal of 80 columns by 25 rows.";
    const std::string have = "This one has " + cols + " by " + rows + ": please make it larger.";
    std::vector<std::string> lines = wrapWords(need, COLS);
    const std::vector<std::string> second = wrapWords(have, COLS);
    lines.insert(lines.end(), second.begin(), second.end());
    for (const std::string& shorter :
         {need + " " + have, "Needs 80x25, has " + cols + "x" + rows + ": make it larger."}) {
        if (static_cast<int>(lines.size()) <= LINES) break;
        lines = wrapWords(shorter, COLS);
    }
    for (size_t r = 0; r < lines.size(); ++r) writeNotice(static_cast<int>(r), lines[r].c_str());
}

void Terminal::paint() {
    if (!screen_) return;
    View want = View::Cells;
    if (LINES < kRows || COLS < kCols) want = View::TooSmall;
    else if (wantMode_ == VideoMode::Graphics) want = View::Graphics;
    bool changed = false;
    if (want != view_) {
        view_ = want;
        shownValid_ = false;
        attrset(A_NORMAL);
        erase();
        changed = true;
        if (want == View::TooSmall) {
            writeTooSmallNotice();
        } else if (want == View::Graphics) {
            writeNotice(0, "The graphics table cannot be shown in a terminal.");
        }
    }
    if (view_ == View::Cells) {
        for (int i = 0; i < kCells; ++i) {
            if (shownValid_ && shown_[i] == wanted_[i]) continue;
            drawCell(i, wanted_[i]);
            shown_[i] = wanted_[i];
            changed = true;
        }
        shownValid_ = true;
    }
    const int cursor = (view_ == View::Cells && wantCursor_) ? 1 : 0;
    if (cursor != shownCursor_) {
        curs_set(cursor);
        shownCursor_ = cursor;
        changed = true;
    }
    if (cursor && (wantCol_ != shownCol_ || wantRow_ != shownRow_)) changed = true;
    if (!changed) return;
    if (cursor) {
        move(wantRow_ - 1, wantCol_ - 1);
        shownCol_ = wantCol_;
        shownRow_ = wantRow_;
    }
    refresh();
}

void Terminal::present(const Display& d) {
    if (d.cells) std::copy(d.cells, d.cells + kCells, wanted_.begin());
    wantCol_ = std::clamp(d.cursorCol, 1, kCols);
    wantRow_ = std::clamp(d.cursorRow, 1, kRows);
    wantCursor_ = cursorVisible(d.cursorShape);
    wantMode_ = d.mode;
    paint();
}

void Terminal::takeResize() {
    struct winsize ws {};
    if (ioctl(outputFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) resizeterm(ws.ws_row, ws.ws_col);
    // Keys typed while the game could not be seen are not taken.
    if (view_ == View::TooSmall) dropWaitingInput();
    // Draw everything anew: the terminal may have lost or shifted what it showed.
    view_ = View::Nothing;
    shownCursor_ = -1;
    clearok(curscr, TRUE);
    paint();
}

void Terminal::dropWaitingInput() {
    tcflush(inputFd, TCIFLUSH);
    std::deque<uint8_t> dropped;
    decoder_.flush(dropped);
}

void Terminal::readKeys(std::deque<uint8_t>& keys) {
    uint8_t buf[256];
    const ssize_t n = read(inputFd, buf, sizeof buf);
    if (n > 0) {
        const bool wasPending = decoder_.pending();
        decoder_.feed(buf, static_cast<size_t>(n), keys);
        if (decoder_.pending() && !wasPending) pendingSinceMs_ = monotonicMs();
        return;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    // End of input or an error on the tty: the terminal has gone away.
    hangUp();
}

void Terminal::waitInput(int timeoutMs, std::deque<uint8_t>& keys) {
    const size_t before = keys.size();
    const uint64_t start = monotonicMs();
    for (;;) {
        if (pendingSignal == SIGHUP) hangUp();
        if (pendingSignal) throw Terminate(128 + pendingSignal, "ended by a signal");
        if (continued) {
            continued = 0;
            resized = 0;
            reset_prog_mode();  // raw keys again, keypad on
            takeResize();
        } else if (resized) {
            resized = 0;
            takeResize();
        }
        const uint64_t now = monotonicMs();
        if (decoder_.pending() && now - pendingSinceMs_ >= kEscDelayMs) decoder_.flush(keys);
        if (view_ == View::TooSmall) keys.resize(before);  // nothing may act unseen
        if (keys.size() > before) return;

        int wait = -1;
        if (timeoutMs >= 0)
            wait = static_cast<int>(std::max<int64_t>(0, timeoutMs - static_cast<int64_t>(now - start)));
        if (decoder_.pending()) {
            const int escLeft = static_cast<int>(kEscDelayMs - (now - pendingSinceMs_));
            wait = wait < 0 ? escLeft : std::min(wait, escLeft);
        }
        struct pollfd fds[2] = {{inputFd, POLLIN, 0}, {wakeRead, POLLIN, 0}};
        const int ready = poll(fds, 2, wait);
        if (ready < 0 && errno != EINTR) hangUp();
        if (ready > 0) {
            if (fds[1].revents) drainWakePipe();
            if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) readKeys(keys);
        }
        if (view_ == View::TooSmall) keys.resize(before);
        if (keys.size() > before) return;
        // A resize that came meanwhile is drawn by the next call: a storm of
        // them must not hold the program's delays up.
        if (timeoutMs >= 0 && monotonicMs() - start >= static_cast<uint64_t>(timeoutMs) && !pendingSignal) return;
    }
}

uint64_t Terminal::monotonicMs() { return steadyClockMs(); }

TimeOfDay Terminal::timeOfDay() { return localTimeOfDay(); }

// The speaker, through the sound device when there is one. Without one the
// program's timing still holds: the delays between toneOn and toneOff are the
// program's own.
void Terminal::toneOn(int hz) {
    toneSounding_ = true;
    audioToneOn(hz);
}

void Terminal::toneOff() {
    if (!toneSounding_) return;
    toneSounding_ = false;
    audioToneOff();
}

// The player has gone: the program winds down and saves. What it still
// writes to the terminal must not wait for a reader that may never come.
void Terminal::hangUp() {
    if (!hungUp_) {
        hungUp_ = true;
        fcntl(outputFd, F_SETFL, fcntl(outputFd, F_GETFL) | O_NONBLOCK);
    }
    pendingSignal = 0;
    throw Hangup();
}

void Terminal::shutdown() {
    if (!screen_) return;
    toneOff();
    audioClose();
    screenActive = 0;
    curs_set(1);
    attrset(A_NORMAL);
    endwin();
    if (hungUp_) fcntl(outputFd, F_SETFL, fcntl(outputFd, F_GETFL) & ~O_NONBLOCK);
    delscreen(screen_);
    screen_ = nullptr;
    if (savedStderr_ >= 0) {
        std::fflush(stderr);
        dup2(savedStderr_, STDERR_FILENO);
        close(savedStderr_);
        savedStderr_ = -1;
    }
    restoreHandlers();
    closeWakePipe();
    closeStreams(-1, -1);
    if (haveSavedTermios) tcsetattr(inputFd, TCSADRAIN, &savedTermios);
}

void Terminal::closeStreams(int inCopy, int outCopy) {
    if (in_) std::fclose(in_);
    else if (inCopy >= 0) close(inCopy);
    if (out_) std::fclose(out_);
    else if (outCopy >= 0) close(outCopy);
    in_ = out_ = nullptr;
}

}  // namespace

std::unique_ptr<Backend> openTerminalBackend(std::string& whyNot) {
    return openTerminalBackendOn(STDIN_FILENO, STDOUT_FILENO, nullptr, whyNot);
}

std::unique_ptr<Backend> openTerminalBackendOn(int inFd, int outFd, const char* terminalType, std::string& whyNot) {
    if (!isatty(inFd) || !isatty(outFd)) {
        whyNot = "standard input and output are not a terminal: gemdraw needs a terminal (or a display for its window)";
        return nullptr;
    }
    auto t = std::make_unique<Terminal>();
    if (!t->open(inFd, outFd, terminalType, whyNot)) return nullptr;
    return t;
}

}  // namespace platform
