// The page's file system has no hard links, and the game sets a damaged file
// aside as a link under the new name (which refuses a name that is taken)
// and then removes the old one. Here a "link" is a copy made under a name
// that must not exist yet: with the unlink that follows, the file moves
// without ever replacing another. Only the page has one process, so nothing
// can come between.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

extern "C" int link(const char* from, const char* to) {
    const int in = ::open(from, O_RDONLY);
    if (in < 0) return -1;
    const int out = ::open(to, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        errno = e;
        return -1;
    }
    char buf[8192];
    ssize_t n;
    bool ok = true;
    while ((n = ::read(in, buf, sizeof buf)) > 0) ok = ok && ::write(out, buf, static_cast<size_t>(n)) == n;
    ok = ok && n == 0;
    const int e = errno;
    ::close(in);
    ::close(out);
    if (ok) return 0;
    ::unlink(to);
    errno = e ? e : EIO;
    return -1;
}
