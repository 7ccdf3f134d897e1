#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <random>

namespace platform {

namespace {

constexpr const char* kTempMark = ".tmp";
constexpr int kTempLetters = 6;  // what mkstemp puts in place of XXXXXX

struct Place {
    std::string dir;   // the directory, "." for a bare name
    std::string name;  // the file's own name
};

Place split(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::string join(const std::string& dir, const std::string& name) {
    if (dir == ".") return name;  // a relative link from the current directory stays relative
    return dir == "/" ? "/" + name : dir + "/" + name;
}

// A link in a directory that anyone may write to and only owners may delete
// from (a sticky one, like /tmp) that neither the player nor the directory's
// owner made: someone else planted it there to steer the save into another
// of the player's files. It is not followed, as the kernel's own guard of such
// links has it (that guard is not on everywhere, and a link read by hand
// would pass it anyway).
bool plantedInSharedDirectory(const std::string& link, const struct stat& linkStat) {
    struct stat dir {};
    if (::stat(split(link).dir.c_str(), &dir) != 0) return false;
    const bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
    return shared && linkStat.st_uid != ::geteuid() && linkStat.st_uid != dir.st_uid;
}

// Why what stands at a path cannot be taken as a file of ours.
FileResult kindFailure(mode_t mode) { return S_ISDIR(mode) ? fileFailure(EISDIR) : notRegularFile(); }

std::string randomLetters() {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937_64 rng{std::random_device{}() ^ static_cast<uint64_t>(::getpid())};
    std::string s;
    for (int i = 0; i < kTempLetters; ++i) s += letters[rng() % (sizeof letters - 1)];
    return s;
}

// Gives the unnamed file behind fd a fresh temporary name; empty on failure.
std::string nameUnnamed(int fd, const std::string& stem) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = stem + randomLetters();
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return name;
        if (errno != EEXIST) break;
    }
    return {};
}

mode_t modeForNewFile() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool isTemporaryName(const std::string& entry, const std::string& base) {
    const std::string stem = base + kTempMark;
    if (entry.size() <= stem.size() || entry.compare(0, stem.size(), stem) != 0) return false;
    const std::string tail = entry.substr(stem.size());
    bool allDigits = true, allAlnum = true;
    for (char c : tail) {
        allDigits = allDigits && std::isdigit(static_cast<unsigned char>(c));
        allAlnum = allAlnum && std::isalnum(static_cast<unsigned char>(c));
    }
    // Ours: six letters and digits; earlier versions of the game put the process number.
    return (allAlnum && tail.size() == kTempLetters) || (allDigits && tail.size() <= 10);
}

}  // namespace

bool writeAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

FileResult fileFailure(int error) {
    FileResult r;
    r.ok = false;
    r.error = error;
    r.reason = std::strerror(error);
    if (!r.reason.empty()) r.reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(r.reason[0])));
    return r;
}

void keepOwnerAccess() {
    const mode_t mask = ::umask(0);
    ::umask(mask & 077);
}

FileResult notRegularFile() {
    FileResult r = fileFailure(EINVAL);
    r.reason = "not a regular file";
    return r;
}

FileResult followLinks(std::string& path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? FileResult{} : fileFailure(errno);
        if (!S_ISLNK(st.st_mode)) return {};
        if (plantedInSharedDirectory(path, st)) return fileFailure(EACCES);
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) return fileFailure(errno);
        target.resize(static_cast<size_t>(n));
        path = target.front() == '/' ? target : join(split(path).dir, target);
    }
    return fileFailure(ELOOP);
}

int openRegularFile(const std::string& path, int flags, FileResult& why) {
    std::string target = path;
    if (why = followLinks(target); !why) return -1;
    // Looked at before it is opened: opening a device can act on it (a tape
    // rewinds), and a named pipe without a writer would wait.
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        why = kindFailure(st.st_mode);
        return -1;
    }
    const int fd = ::open(target.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        why = fileFailure(errno == ELOOP ? EACCES : errno);  // a link put there meanwhile
        return -1;
    }
    // And again once open, should something else have been put in its place.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = kindFailure(st.st_mode);
        ::close(fd);
        return -1;
    }
    why = {};
    return fd;
}

FileResult readFilePrefix(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out) {
    out.clear();
    FileResult opened;
    const int fd = openRegularFile(path, O_RDONLY, opened);
    if (fd < 0) return opened;
    // Room as the file's size says (a byte more, to see it grow), not the
    // bound: a bound of megabytes is not cleared for a file of a few bytes.
    struct stat st {};
    const size_t sized = ::fstat(fd, &st) == 0 ? static_cast<size_t>(st.st_size) + 1 : 4096;
    std::vector<uint8_t> bytes;
    size_t got = 0;
    int error = 0;
    while (got < maxBytes) {
        if (got == bytes.size()) bytes.resize(std::min(maxBytes, std::max(sized, 2 * got)));
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            break;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (error != 0) return fileFailure(error);
    bytes.resize(got);
    out = std::move(bytes);
    return {};
}

FileResult writeFileAtomically(const std::string& path, std::span<const uint8_t> bytes, bool flushDirectory) {
    std::string target = path;
    if (FileResult r = followLinks(target); !r) return r;
    const Place place = split(target);
    const std::string stem = join(place.dir, place.name + kTempMark);

    mode_t mode = modeForNewFile();
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        // A device or a named pipe under the name is left as it is: renamed
        // over, /dev/null itself would become a file.
        if (!S_ISREG(old.st_mode)) return kindFailure(old.st_mode);
        mode = old.st_mode & 07777;
    }

    // First without a name, so that a crash leaves nothing behind; else
    // under a fresh name that nobody else can have planted.
    int error = 0;
    for (const bool unnamed : {true, false}) {
        std::string name;
        int fd = -1;
        if (unnamed) {
#if defined(O_TMPFILE) && !defined(__EMSCRIPTEN__)
            fd = ::open(place.dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
#else
            continue;  // no unnamed files (nor links to give them a name) here
#endif
        } else {
            name = stem + std::string(kTempLetters, 'X');
            fd = ::mkostemp(name.data(), O_CLOEXEC);
        }
        if (fd < 0) {
            error = errno;
            continue;
        }
        bool ok = writeAll(fd, bytes);
        // The owner is kept where we may (a player running as root in someone's folder).
        if (ok && exists && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        }
        ok = ok && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
        if (!ok) error = errno;
        if (ok && unnamed) {
            name = nameUnnamed(fd, stem);
            if (name.empty()) {
                // No way to give it a name here (no /proc): the named way instead.
                error = errno;
                ::close(fd);
                continue;
            }
        }
        if (::close(fd) != 0 && ok) {
            ok = false;
            error = errno;
        }
        if (ok && ::rename(name.c_str(), target.c_str()) != 0) {
            ok = false;
            error = errno;
        }
        if (!ok) {
            if (!name.empty()) ::unlink(name.c_str());
            return fileFailure(error);
        }
        // The rename itself is on the disk only once the directory is.
        if (!flushDirectory) return {};
        const int dirFd = ::open(place.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            ::fsync(dirFd);
            ::close(dirFd);
        }
        return {};
    }
    return fileFailure(error);
}

int removeStaleTemporaries(const std::string& path, int olderThanSeconds) {
    std::string target = path;
    if (!followLinks(target)) return 0;
    const Place place = split(target);
    DIR* dir = ::opendir(place.dir.c_str());
    if (!dir) return 0;
    const int dirFd = ::dirfd(dir);
    const time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        const std::string entry = e->d_name;
        if (!isTemporaryName(entry, place.name)) continue;
        struct stat st {};
        if (::fstatat(dirFd, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        if (now - st.st_mtime < olderThanSeconds) continue;
        if (::unlinkat(dirFd, entry.c_str(), 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

}  // namespace platform
