#include "platform/terminfo_probe.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

extern char** environ;

namespace platform {

namespace {

// Looks at the type's terminfo entry without keeping it; false for an unknown
// type. With an error pointer setupterm reports instead of ending the
// program, and an unknown type costs nothing (newterm would keep memory of it).
template <class Look>
bool lookAtEntry(const char* type, int fd, Look look) {
    int error = 0;
    TERMINAL* before = cur_term;
    if (setupterm(type, fd, &error) != OK) return false;
    const bool answer = look();
    del_curterm(set_curterm(before));
    return answer;
}

}  // namespace

bool terminalCanShowScreen(const char* type, int fd) {
    return lookAtEntry(type, fd, [] {
        const char* move = tigetstr("cup");
        return move && move != reinterpret_cast<const char*>(-1);
    });
}

namespace {

// Whether the type's own entry lacks direct colour; false for an unknown type.
bool knownWithoutDirectColour(const char* type, int fd) {
    return lookAtEntry(type, fd, [] { return tigetnum("colors") < 0x1000000 && tigetflag("RGB") <= 0; });
}

// The type goes into a terminfo source as "use=TYPE": only a plain name may.
bool plainName(std::string_view s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == '+'))
            return false;
    return true;
}

bool runQuietly(const char* const argv[]) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void removeTree(const std::string& dir) {
    std::error_code ignored;
    if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
}

}  // namespace

DirectColourEntry makeDirectColourEntry(const char* type, int fd) {
    DirectColourEntry e;
    const char* colourTerm = std::getenv("COLORTERM");
    if (!colourTerm || (std::strcmp(colourTerm, "truecolor") != 0 && std::strcmp(colourTerm, "24bit") != 0)) return e;
    const char* term = type ? type : std::getenv("TERM");
    if (!term || !plainName(term) || !knownWithoutDirectColour(term, fd)) return e;

    char dirTemplate[] = "/tmp/gemdraw-terminfo-XXXXXX";
    if (!mkdtemp(dirTemplate)) return e;
    const std::string dir = dirTemplate, source = dir + "/direct.src";
    // Colours below 8 stay the ANSI ones (so black is the terminal's own);
    // every other number is 0xRRGGBB.
    const std::string text =
        "gemdraw-direct|" + std::string(term) +
        " with direct colour,\n"
        "\tRGB, colors#0x1000000, pairs#0x10000, ccc@, initc@, oc@,\n"
        "\tsetaf=\\E[%?%p1%{8}%<%t3%p1%d%e38;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%d%;m,\n"
        "\tsetab=\\E[%?%p1%{8}%<%t4%p1%d%e48;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%d%;m,\n"
        "\tuse=" +
        std::string(term) + ",\n";
    FILE* f = std::fopen(source.c_str(), "w");
    const bool written = f && std::fputs(text.c_str(), f) >= 0;
    if (f && std::fclose(f) != 0) f = nullptr;
    const char* const tic[] = {"tic", "-x", "-o", dir.c_str(), source.c_str(), nullptr};
    if (!written || !f || !runQuietly(tic)) {
        removeTree(dir);
        return e;
    }
    if (const char* old = std::getenv("TERMINFO")) {
        e.hadTerminfo = true;
        e.savedTerminfo = old;
    }
    setenv("TERMINFO", dir.c_str(), 1);
    e.name = "gemdraw-direct";
    e.dir = dir;
    return e;
}

void removeDirectColourEntry(DirectColourEntry& e) {
    if (e.dir.empty()) return;
    if (e.hadTerminfo) setenv("TERMINFO", e.savedTerminfo.c_str(), 1);
    else unsetenv("TERMINFO");
    removeTree(e.dir);
    e = DirectColourEntry{};
}

}  // namespace platform
