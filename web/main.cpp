// gemdraw in a web page: the game on the canvas back end, its documents
// built into the page, the player's files in the page's own folder (kept
// in the browser's local storage by the back end).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/textfile.h"
#include "shell/program.h"

namespace {

// What a link to the page may ask for (its query string): a way to play,
// never a command or a file of its own.
bool allowedInPage(const std::string& a) {
    static const char* const kPlain[] = {"-S", "-N", "-T", "-B", "-V", "/S", "/N", "/T", "/B", "/V", "--trainer"};
    for (const char* p : kPlain)
        if (a == p) return true;
    for (const char* prefix : {"--seed=", "--adapter="})
        if (a.rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (allowedInPage(argv[i])) args.emplace_back(argv[i]);
        else std::fprintf(stderr, "gemdraw: %s is not taken in the page\n", argv[i]);
    }
    platform::keepOwnerAccess();
    // The documents are built into the page (cmake/web.cmake puts them there).
    platform::setDataDirs({"/gemdraw"});
    const char* home = std::getenv("HOME");
    const std::string dir = std::string(home && *home ? home : "/home/web_user") + "/saved";
    ::mkdir(dir.c_str(), 0700);
    if (::chdir(dir.c_str()) != 0) std::perror("gemdraw: the folder for the saved files");

    auto backend = platform::openCanvasBackend();
    platform::setBackend(backend.get());
    int rc = 0;
    try {
        rc = shell::runProgram(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gemdraw: run-time error: %s\n", e.what());
        rc = 70;
    }
    backend->shutdown();
    platform::setBackend(nullptr);
    shell::printExitReports();
    return rc;
}
