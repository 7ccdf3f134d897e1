// gemdraw: chooses the back end and runs the program on it.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/player_files.h"
#include "platform/terminal.h"
#include "platform/window.h"
#include "shell/options.h"
#include "shell/program.h"

// Exit codes: 2 for a bad argument or a player folder that cannot be used, 1 when no back end
// opens, 70 when an exception reaches this function; otherwise the result of the command or of the
// program.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    shell::Arguments arguments;
    if (const std::string problem = shell::parseArguments(args, arguments); !problem.empty()) {
        std::fputs(problem.c_str(), stderr);
        return 2;
    }
    const shell::LaunchOptions& o = arguments.launch;
    // Looked up before --help is answered because the help text is built from it; usePlayerFolder
    // takes it into use further down, past the exits for --help and --version.
    const platform::PlayerFolder folder = platform::findPlayerFolder(o.playerDir, o.userData);
    if (o.help) {
        std::fputs(shell::usageText(folder).c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::fputs(shell::versionText().c_str(), stdout);
        return 0;
    }
    platform::keepOwnerAccess();
    if (std::string why; !platform::usePlayerFolder(folder, why)) {
        std::fprintf(stderr, "gemdraw: %s\n", why.c_str());
        return 2;
    }
    // The one command given, instead of the game.
    if (arguments.command) return arguments.command(arguments.forCommand);

    std::unique_ptr<platform::Backend> backend;
    std::string whyWindow, whyTerminal;
    // --window wins over --terminal and -T. With none of them the window is tried first, and a
    // failure there falls through to the terminal below.
    const bool tryWindow = o.forceWindow || (!o.forceTerminal && !o.textOnly);
    if (tryWindow) backend = platform::openWindowBackend(whyWindow, o.renderer);
    if (!backend && o.forceWindow) {
        std::fprintf(stderr, "gemdraw: cannot open a window: %s\n", whyWindow.c_str());
        return 1;
    }
    if (!backend) backend = platform::openTerminalBackend(whyTerminal);
    if (!backend) {
        std::fprintf(stderr, "gemdraw: %s\n", whyTerminal.c_str());
        return 1;
    }
    // setBackend gets a bare pointer and the unique_ptr stays the owner, so after a normal run the
    // pointer is cleared before the back end is destroyed.
    platform::setBackend(backend.get());
    int rc = 0;
    try {
        rc = shell::runProgram(arguments);
    } catch (const std::exception& e) {
        backend->shutdown();
        std::fprintf(stderr, "gemdraw: run-time error: %s\n", e.what());
        return 70;
    } catch (...) {
        // Whatever was thrown, the terminal or window is put back first.
        backend->shutdown();
        std::fputs("gemdraw: run-time error\n", stderr);
        return 70;
    }
    // The back end goes down before the exit reports, which are meant for the ordinary terminal.
    backend->shutdown();
    platform::setBackend(nullptr);
    shell::printExitReports();
    return rc;
}
