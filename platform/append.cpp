#include "platform/append.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

// A link in a folder anyone may write to and only owners delete from (a
// sticky one, like /tmp) that neither the player nor the folder's owner made
// is not followed: someone else planted it to steer the write elsewhere.
bool plantedLink(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
    const auto slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    struct stat d {};
    if (::stat(dir.c_str(), &d) != 0) return false;
    const bool shared = (d.st_mode & S_ISVTX) && (d.st_mode & S_IWOTH);
    return shared && st.st_uid != ::geteuid() && st.st_uid != d.st_uid;
}

// Opens without blocking (a FIFO where the file should be), and only a regular file.
int openRegular(const std::string& path, int flags, FileResult& result) {
    if (plantedLink(path)) {
        result = fileFailure(EACCES);
        return -1;
    }
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        result = fileFailure(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        result = fileFailure(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        if (!S_ISDIR(st.st_mode)) result.reason = "not a regular file";
        return -1;
    }
    return fd;
}

}  // namespace

FileResult appendToFile(const std::string& path, std::span<const uint8_t> bytes, std::optional<uint64_t> cutTo) {
    FileResult r;
    const int fd = openRegular(path, O_WRONLY | O_APPEND | O_CREAT, r);
    if (fd < 0) return r;
    bool ok = !cutTo || ::ftruncate(fd, static_cast<off_t>(*cutTo)) == 0;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    ok = ok && ::fdatasync(fd) == 0;
    const int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) return fileFailure(errno);
    return ok ? FileResult{} : fileFailure(error);
}

FileResult readFileTail(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, uint64_t& size) {
    out.clear();
    size = 0;
    FileResult r;
    const int fd = openRegular(path, O_RDONLY, r);
    if (fd < 0) return r;
    struct stat st {};
    ::fstat(fd, &st);
    size = static_cast<uint64_t>(st.st_size);
    const uint64_t from = size > maxBytes ? size - maxBytes : 0;
    out.resize(static_cast<size_t>(size - from));
    size_t got = 0;
    int error = 0;
    while (got < out.size()) {
        const ssize_t n = ::pread(fd, out.data() + got, out.size() - got, static_cast<off_t>(from + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    out.resize(got);
    return error ? fileFailure(error) : FileResult{};
}

}  // namespace platform
