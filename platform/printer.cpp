#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/files.h"

extern char** environ;

namespace platform {

namespace {

enum class Destination { None, Spooler, File, Capture, Offer };

// Every wait is cut in slices of this length, between which the wait hook
// runs; no printout waits longer than the job limit for its destination.
constexpr int kSliceMs = 10;
constexpr int kJobLimitMs = 30000;
constexpr int kStatusLimitMs = 5000;
constexpr size_t kPiece = 4096;
// runProgram: the program could not run, did not end in time or was killed;
// or the wait hook stopped it.
constexpr int kRunFailed = -1;
constexpr int kRunStopped = -2;
constexpr int kStillRunning = -3;

struct PrinterState {
    std::string file;  // from --printer=FILE; empty: spooler or the default file
    std::string* capture = nullptr;
    PrinterOffer offer;
    Destination destination = Destination::None;
    std::string lpPath;    // the lp program found on the search path
    std::string printout;  // the printout being collected
    int fd = -1;           // the file printed to, open from the status check to the end
    PrinterWaitHook hook;
};
PrinterState printer;

using Clock = std::chrono::steady_clock;

int msSince(Clock::time_point t) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

bool hookSaysStop() { return printer.hook && printer.hook(); }

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// A reader that goes away must not end the game with SIGPIPE.
class IgnoreSigpipe {
public:
    IgnoreSigpipe() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGPIPE, &ignore, &previous_);
    }
    ~IgnoreSigpipe() { ::sigaction(SIGPIPE, &previous_, nullptr); }

private:
    struct sigaction previous_ {};
};

// A program run for the printer; one still running when this goes (the
// player stopped it, a signal ends the game) is killed and reaped.
class Child {
public:
    ~Child() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    void started(pid_t pid) { pid_ = pid; }
    // The exit status once it has ended (kRunFailed when it did not end
    // normally); kStillRunning while it runs.
    int ended() {
        int status = 0;
        const pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == 0 || (r < 0 && errno == EINTR)) return kStillRunning;
        pid_ = -1;
        return r > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : kRunFailed;
    }

private:
    pid_t pid_ = -1;
};

std::string findProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        // An empty entry stands for the current directory.
        std::string candidate = end > start ? dirs.substr(start, end - start) + "/" + name : std::string("./") + name;
        struct stat st {};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

// Runs program with argv (no shell), its standard input fed from input, its
// standard output kept in *output (or thrown away), its errors thrown away.
// Between slices of the wait the hook runs. The exit status, kRunFailed when
// it could not be run, did not end within limitMs or did not take all of
// its input, kRunStopped when the hook stopped it.
int runProgram(const std::string& program, const std::vector<std::string>& args, const std::string& input,
               std::string* output, const std::vector<std::string>& extraEnv, int limitMs) {
    int in[2] = {-1, -1}, out[2] = {-1, -1};
    if (::pipe2(in, O_CLOEXEC) != 0) return kRunFailed;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return kRunFailed;
    }
    int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStrings(extraEnv);
    std::vector<char*> envp;
    for (auto& e : envStrings) envp.push_back(e.data());
    for (char** e = environ; e && *e; ++e) envp.push_back(*e);
    envp.push_back(nullptr);

    const bool captureOutput = output != nullptr;
    Child child;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here to exec.
        ::dup2(in[0], 0);
        if (captureOutput) ::dup2(out[1], 1);
        else if (devNull >= 0) ::dup2(devNull, 1);
        if (devNull >= 0) ::dup2(devNull, 2);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    closeFd(devNull);
    int writeFd = in[1], readFd = out[0];
    if (pid < 0) {
        closeFd(writeFd);
        closeFd(readFd);
        return kRunFailed;
    }
    child.started(pid);
    IgnoreSigpipe noSigpipe;
    // Closed however the wait ends (a signal ending the game included).
    struct Fds {
        int& w;
        int& r;
        ~Fds() {
            closeFd(w);
            closeFd(r);
        }
    } fds{writeFd, readFd};
    ::fcntl(writeFd, F_SETFL, O_NONBLOCK);
    if (!captureOutput) closeFd(readFd);
    if (input.empty()) closeFd(writeFd);
    const auto begun = Clock::now();
    size_t done = 0;
    for (;;) {
        pollfd p[2] = {{writeFd, POLLOUT, 0}, {readFd, POLLIN, 0}};
        const bool piping = writeFd >= 0 || readFd >= 0;
        if (piping) ::poll(p, 2, kSliceMs);
        // As much as the pipe takes now, in pieces.
        while (writeFd >= 0 && p[0].revents) {
            const ssize_t n = ::write(writeFd, input.data() + done, std::min(kPiece, input.size() - done));
            if (n > 0) done += static_cast<size_t>(n);
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || done == input.size()) closeFd(writeFd);
            if (n <= 0) break;
        }
        if (readFd >= 0 && p[1].revents) {
            char buf[512];
            const ssize_t n = ::read(readFd, buf, sizeof buf);
            if (n > 0 && output->size() < 65536) output->append(buf, static_cast<size_t>(n));
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) closeFd(readFd);
        }
        if (writeFd < 0 && readFd < 0) {
            const int rc = child.ended();
            if (rc != kStillRunning) return done < input.size() ? kRunFailed : rc;
            if (!piping) {
                // Only the end is waited for now.
                pollfd none{-1, 0, 0};
                ::poll(&none, 1, kSliceMs);
            }
        }
        if (hookSaysStop()) return kRunStopped;
        if (msSince(begun) >= limitMs) return kRunFailed;  // Child kills it
    }
}

// lp with a default destination; without lpstat, lp's own exit status tells.
bool spoolerAvailable() {
    printer.lpPath = findProgram("lp");
    if (printer.lpPath.empty()) return false;
    const std::string lpstat = findProgram("lpstat");
    if (lpstat.empty()) return true;
    std::string out;
    int rc = runProgram(lpstat, {"lpstat", "-d"}, "", &out, {"LC_ALL=C"}, kStatusLimitMs);
    return rc == 0 && out.find("system default destination:") != std::string::npos;
}

// Opened without waiting: a named pipe that nobody reads, or a device that
// does not answer, is a printer that is off-line. The file the game picks
// by itself (LPT1.TXT) must be a regular file, or a link to one; a device
// or a pipe is printed to only when named with --printer. Neither follows a
// link that someone else planted in a shared folder.
int openPrinterFile(const std::string& path, bool named) {
    FileResult why;
    if (!named) return openRegularFile(path, O_WRONLY | O_APPEND | O_CREAT, why);
    std::string target = path;
    if (!followLinks(target)) return -1;
    return ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW, 0644);
}

// Writes in pieces, the hook running whenever the destination makes the
// game wait; gives up after the job limit without progress.
PrintResult writeToPrinterFile(int fd, const std::string& bytes) {
    IgnoreSigpipe noSigpipe;
    size_t done = 0;
    auto progress = Clock::now();
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, std::min(kPiece, bytes.size() - done));
        if (n > 0) {
            done += static_cast<size_t>(n);
            progress = Clock::now();
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || errno != EAGAIN) return PrintResult::Failed;  // a full disk, a reader gone, a broken device
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, kSliceMs);
        if (hookSaysStop()) return PrintResult::Stopped;
        if (msSince(progress) >= kJobLimitMs) return PrintResult::Failed;
    }
    return PrintResult::Printed;
}

std::string fileName() { return printer.file.empty() ? kDefaultPrinterFile : printer.file; }

std::string toUtf8(const std::string& cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (char c : cp437) {
        const auto b = static_cast<uint8_t>(c);
        if (b < 0x80) out.push_back(c);
        else out += utf8(cp437ToUnicode(b));
    }
    return out;
}

}  // namespace

void setPrinterFile(const std::string& path) { printer.file = path; }
void setPrinterCapture(std::string* sink) { printer.capture = sink; }
void setPrinterWaitHook(PrinterWaitHook hook) { printer.hook = std::move(hook); }
void setPrinterOffer(PrinterOffer offer) { printer.offer = std::move(offer); }

uint8_t printerStatus() {
    closeFd(printer.fd);
    printer.destination = Destination::None;
    if (printer.capture) {
        printer.destination = Destination::Capture;
    } else if (printer.offer) {
        printer.destination = Destination::Offer;
    } else if (!printer.file.empty() || !spoolerAvailable()) {
        // The file is held open to the end of the printout: a reader at a
        // named pipe must not see it end before it starts.
        printer.fd = openPrinterFile(fileName(), !printer.file.empty());
        if (printer.fd >= 0) printer.destination = Destination::File;
    } else {
        printer.destination = Destination::Spooler;
    }
    return printer.destination == Destination::None ? (kPrinterOutOfPaper | kPrinterIoError) : 0;
}

void printerWrite(std::string_view bytes) { printer.printout.append(bytes); }

PrintResult printerFinish() {
    std::string bytes;
    bytes.swap(printer.printout);
    if (printer.destination == Destination::None) printerStatus();
    const Destination destination = printer.destination;
    printer.destination = Destination::None;
    struct Closer {
        ~Closer() { closeFd(printer.fd); }
    } closer;
    switch (destination) {
        case Destination::Capture:
            if (printer.capture) printer.capture->append(bytes);
            return PrintResult::Printed;
        case Destination::Offer:
            return printer.offer && printer.offer(toUtf8(bytes)) ? PrintResult::Printed : PrintResult::Failed;
        case Destination::Spooler: {
            const std::string text = toUtf8(bytes);
            const int rc = runProgram(printer.lpPath, {"lp"}, text, nullptr, {}, kJobLimitMs);
            if (rc == 0) return PrintResult::Printed;
            if (rc == kRunStopped) return PrintResult::Stopped;
            // Should lp refuse the job, the printout is kept in the file instead of lost.
            printer.fd = openPrinterFile(fileName(), !printer.file.empty());
            if (printer.fd < 0) return PrintResult::Failed;
            const PrintResult r = writeToPrinterFile(printer.fd, text);
            return r != PrintResult::Stopped && ::close(std::exchange(printer.fd, -1)) != 0 ? PrintResult::Failed : r;
        }
        case Destination::File: {
            const PrintResult r = writeToPrinterFile(printer.fd, toUtf8(bytes));
            return r != PrintResult::Stopped && ::close(std::exchange(printer.fd, -1)) != 0 ? PrintResult::Failed : r;
        }
        case Destination::None: break;
    }
    return PrintResult::Failed;  // nowhere to print
}

}  // namespace platform
