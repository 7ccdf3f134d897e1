#include "platform/setaside.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#if defined(__linux__)
#include <sys/syscall.h>
#endif

namespace platform {

namespace {

#if defined(__EMSCRIPTEN__)
bool hardLinks = false;  // the browser's file system has none
#else
bool hardLinks = true;
#endif

// What link() says where the file system has no hard links.
bool noHardLinks(int error) {
    return error == ENOSYS || error == EPERM || error == EMLINK || error == ENOTSUP || error == EOPNOTSUPP;
}

bool renameIfFree(const std::string& from, const std::string& to) {
    if (pathExists(to)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// rename() without replacing: renameat2 where the kernel has it, else a hard
// link and an unlink (both refuse an existing target). Where there are no
// hard links either (the browser's file system, some shared folders), a
// look first and a plain rename: another program could slip a file in
// between, but nothing else plays there.
bool renameNoReplace(const std::string& from, const std::string& to) {
    if (!hardLinks) return renameIfFree(from, to);
#if defined(__linux__) && defined(SYS_renameat2)
    constexpr unsigned kNoReplace = 1;  // RENAME_NOREPLACE
    if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), kNoReplace) == 0) return true;
    if (errno == EEXIST) return false;
    if (errno != ENOSYS && errno != EINVAL) return false;
#endif
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST || !noHardLinks(errno)) return false;
    return renameIfFree(from, to);
}

}  // namespace

void setAsideWithoutHardLinks(bool without) {
#if !defined(__EMSCRIPTEN__)
    hardLinks = !without;
#else
    (void)without;
#endif
}

std::string setAside(const std::string& path, const std::string& base) {
    for (int n = 1; n <= 999; ++n) {
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        if (renameNoReplace(path, name)) return name;
        if (errno != EEXIST) return "";
    }
    return "";
}

bool pathExists(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a link whose target is gone still counts.
    return ::lstat(path.c_str(), &st) == 0;
}

std::string localDateStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    return buf;
}

}  // namespace platform
