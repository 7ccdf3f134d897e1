#include "platform/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>

#include "platform/files.h"

namespace platform {

namespace {

std::string realPath(const char* path) {
    char buf[PATH_MAX];
    return ::realpath(path, buf) ? std::string(buf) : std::string();
}

std::string executableDir() {
    std::string exe = realPath("/proc/self/exe");
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

std::vector<std::string> defaultDataDirs() {
    std::vector<std::string> dirs;
    if (const char* data = std::getenv("GEMDRAW_DATA"); data && *data) dirs.emplace_back(data);
    const std::string exeDir = executableDir();
    // Run from its build tree, the game reads the documents of its sources,
    // named by a file the build leaves beside it. An installed copy has no
    // such file, and its binary names no directory of the build machine.
    if (!exeDir.empty()) {
        std::ifstream sources(exeDir + "/gemdraw-sources");
        if (std::string dir; std::getline(sources, dir) && !dir.empty()) dirs.push_back(dir);
    }
    // Installed under any prefix: PREFIX/bin/gemdraw, PREFIX/share/gemdraw.
    if (const std::string beside = exeDir.empty() ? "" : realPath((exeDir + "/../share/gemdraw").c_str());
        !beside.empty())
        dirs.push_back(beside);
#ifdef GEM_INSTALL_DATADIR
    dirs.emplace_back(GEM_INSTALL_DATADIR);
#endif
    return dirs;
}

// Filled during static initialisation, so a later change to GEMDRAW_DATA has no effect until
// resetDataDirs builds the list again.
std::vector<std::string> dataDirs = defaultDataDirs();

constexpr int kEndOfFile = -1;
constexpr int kReadFailed = -2;
constexpr int kStopped = -3;

int nextByte(TextFile& f, bool consume) {
    if (f.pos == f.len) {
        // A file that grows while it is read ends at the bound.
        if (f.bytesRead >= kMaxDocumentBytes) return kEndOfFile;
        if (f.keepGoing && f.bytesRead >= f.nextAsk) {
            f.nextAsk = f.bytesRead + kDocumentPieceBytes;
            if (!f.keepGoing()) return kStopped;
        }
        for (;;) {
            ssize_t n = ::read(f.fd, f.buffer.data(), f.buffer.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return kReadFailed;
            if (n == 0) return kEndOfFile;
            f.pos = 0;
            f.len = static_cast<size_t>(n);
            f.bytesRead += static_cast<uint64_t>(n);
            break;
        }
    }
    uint8_t b = f.buffer[f.pos];
    if (consume) ++f.pos;
    return b;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool openTextFile(TextFile& file, const std::string& path) {
    file = TextFile{};
    FileResult why;
    file.fd = openRegularFile(path, O_RDONLY, why);
    // Not there, or not ours to read: not found. Something else under the name: an error in the file.
    if (file.fd < 0) return why.error == EISDIR || why.error == notRegularFile().error;
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || static_cast<uint64_t>(st.st_size) > kMaxDocumentBytes) closeTextFile(file);
    return true;
}

LineRead readTextLine(TextFile& f, std::string& line, size_t maxLength) {
    line.clear();
    if (f.fd < 0) return LineRead::Error;
    if (f.atEnd) return LineRead::End;
    bool any = false;
    for (;;) {
        int c = nextByte(f, true);
        if (c == kReadFailed) return LineRead::Error;
        if (c == kStopped) return LineRead::Stopped;
        if (c == kEndOfFile || c == 26) {
            f.atEnd = true;
            return any ? LineRead::Line : LineRead::End;
        }
        any = true;
        if (c == '\n') return LineRead::Line;
        if (c == '\r') {
            int next = nextByte(f, false);
            if (next == '\n') nextByte(f, true);
            return LineRead::Line;
        }
        if (line.size() < maxLength) line.push_back(static_cast<char>(c));
    }
}

void closeTextFile(TextFile& f) {
    if (f.fd >= 0) ::close(f.fd);
    f.fd = -1;
}

std::string findDataFile(const std::string& name) {
    if (name.empty() || name.front() == '/') return name;
    for (const auto& dir : dataDirs) {
        if (dir.empty()) continue;
        std::string path = dir + "/" + name;
        if (isRegularFile(path)) return path;
    }
    return name;  // the current directory, last
}

std::vector<std::string> currentDataDirs() { return dataDirs; }

void setDataDirs(std::vector<std::string> dirs) { dataDirs = std::move(dirs); }
void resetDataDirs() { dataDirs = defaultDataDirs(); }

}  // namespace platform
