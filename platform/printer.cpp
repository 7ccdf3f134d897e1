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
#include <thread>
#include <vector>

#include "platform/cp437.h"

extern char** environ;

namespace platform {

namespace {

enum class Destination { None, Spooler, File, Capture };

struct PrinterState {
    std::string file;           // from --printer=FILE; empty: spooler or the default file
    std::string* capture = nullptr;
    Destination destination = Destination::None;
    std::string lpPath;         // the lp program found on the search path
    std::string printout;       // the printout being collected
};
PrinterState printer;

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

// Waits for a child at most timeoutMs; the exit status, or -1 when it had to
// be stopped or did not end normally.
int waitChild(pid_t pid, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (r < 0 && errno != EINTR) return -1;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Runs program with argv (no shell), its standard input fed from input, its
// standard output kept in *output (or thrown away), its errors thrown away.
// The exit status, or -1 when it could not be run or did not end in time.
int runProgram(const std::string& program, const std::vector<std::string>& args, const std::string& input,
               std::string* output, const std::vector<std::string>& extraEnv, int timeoutMs) {
    int in[2] = {-1, -1}, out[2] = {-1, -1};
    if (::pipe2(in, O_CLOEXEC) != 0) return -1;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return -1;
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
    pid_t pid = ::fork();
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
    if (devNull >= 0) ::close(devNull);
    if (pid < 0) {
        ::close(in[1]);
        ::close(out[0]);
        return -1;
    }
    // A spooler that stops reading must not end the game with SIGPIPE, nor
    // one that hangs keep the game waiting past the time limit.
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    ::fcntl(in[1], F_SETFL, O_NONBLOCK);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t done = 0;
    int writeFd = in[1], readFd = captureOutput ? out[0] : -1;
    if (!captureOutput) ::close(out[0]);
    if (input.empty()) {
        ::close(writeFd);
        writeFd = -1;
    }
    while (writeFd >= 0 || readFd >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd fds[2] = {{writeFd, POLLOUT, 0}, {readFd, POLLIN, 0}};
        int ready = ::poll(fds, 2, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        if (writeFd >= 0 && fds[0].revents) {
            ssize_t n = ::write(writeFd, input.data() + done, input.size() - done);
            if (n > 0) done += static_cast<size_t>(n);
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || done == input.size()) {
                ::close(writeFd);
                writeFd = -1;
            }
        }
        if (readFd >= 0 && fds[1].revents) {
            char buf[512];
            ssize_t n = ::read(readFd, buf, sizeof buf);
            if (n > 0 && output->size() < 65536) output->append(buf, static_cast<size_t>(n));
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                ::close(readFd);
                readFd = -1;
            }
        }
    }
    if (writeFd >= 0) ::close(writeFd);
    if (readFd >= 0) ::close(readFd);
    ::sigaction(SIGPIPE, &previous, nullptr);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    timeoutMs = static_cast<int>(std::max<long long>(left.count(), 0));
    int rc = waitChild(pid, timeoutMs);
    if (done < input.size()) return -1;
    return rc;
}

// lp with a default destination; without lpstat, lp's own exit status tells.
bool spoolerAvailable() {
    printer.lpPath = findProgram("lp");
    if (printer.lpPath.empty()) return false;
    const std::string lpstat = findProgram("lpstat");
    if (lpstat.empty()) return true;
    std::string out;
    int rc = runProgram(lpstat, {"lpstat", "-d"}, "", &out, {"LC_ALL=C"}, 5000);
    return rc == 0 && out.find("system default destination:") != std::string::npos;
}

bool canAppendTo(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool appendTo(const std::string& path, const std::string& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) ok = false;
    return ok;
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

uint8_t printerStatus() {
    if (printer.capture) printer.destination = Destination::Capture;
    else if (!printer.file.empty()) printer.destination = canAppendTo(printer.file) ? Destination::File : Destination::None;
    else if (spoolerAvailable()) printer.destination = Destination::Spooler;
    else printer.destination = canAppendTo(kDefaultPrinterFile) ? Destination::File : Destination::None;
    return printer.destination == Destination::None ? (kPrinterOutOfPaper | kPrinterIoError) : 0;
}

void printerWrite(std::string_view bytes) { printer.printout.append(bytes); }

void printerFinish() {
    std::string bytes;
    bytes.swap(printer.printout);
    if (printer.destination == Destination::None) printerStatus();
    switch (printer.destination) {
        case Destination::Capture:
            if (printer.capture) printer.capture->append(bytes);
            break;
        case Destination::Spooler:
            // Should lp refuse the job, the printout is kept in the file instead of lost.
            if (runProgram(printer.lpPath, {"lp"}, toUtf8(bytes), nullptr, {}, 30000) != 0)
                appendTo(fileName(), toUtf8(bytes));
            break;
        case Destination::File:
            appendTo(fileName(), toUtf8(bytes));
            break;
        case Destination::None:
            break;  // nowhere to print: the printout is dropped, as on a printer that failed
    }
    printer.destination = Destination::None;
}

}  // namespace platform
