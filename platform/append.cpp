/*
 * Appends bytes to a file and flushes them, or reads a file's last bytes, through plain
 * descriptors. Both functions open by way of openRegularFile, which fills in the result they
 * return when it gives no descriptor.
 */
#include "platform/append.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

FileResult appendToFile(const std::string& path, std::span<const uint8_t> bytes, std::optional<uint64_t> cutTo) {
    FileResult r;
    const int fd = openRegularFile(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, r);
    if (fd < 0) return r;
    // The cut comes before the write, since O_APPEND writes at whatever end the file then has. A
    // failed step skips those after it.
    bool ok = !cutTo || ::ftruncate(fd, static_cast<off_t>(*cutTo)) == 0;
    ok = ok && writeAll(fd, bytes);
    ok = ok && ::fdatasync(fd) == 0;
    // errno is saved here because close may overwrite it; the first failure is the one reported.
    const int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) return fileFailure(errno);
    return ok ? FileResult{} : fileFailure(error);
}

FileResult readFileTail(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, uint64_t& size) {
    out.clear();
    size = 0;
    FileResult r;
    const int fd = openRegularFile(path, O_RDONLY | O_CLOEXEC, r);
    if (fd < 0) return r;
    struct stat st {};
    ::fstat(fd, &st);
    size = static_cast<uint64_t>(st.st_size);
    // With 1000 bytes and maxBytes 300, reading starts at 700.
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
    // A file that shrank after fstat ends the loop early, so out keeps only the bytes read.
    out.resize(got);
    return error ? fileFailure(error) : FileResult{};
}

}  // namespace platform
