// The program entry: start-up, the main loop and the termination chain.
#pragma once

#include <string>
#include <vector>

namespace shell {

// Runs the whole program on the back end already chosen; returns the exit code.
int RunProgram(const std::vector<std::string>& args);

// Long options that decide things before the program runs.
struct LaunchOptions {
    bool help = false;
    bool version = false;
    bool forceTerminal = false;
    bool forceWindow = false;
    bool textOnly = false;  // "-T": also means: do not open a window
};
LaunchOptions scanLaunchOptions(const std::vector<std::string>& args);
std::string usageText();
std::string versionText();

// The termination chain. exitHandler is the program's own hook; a screen may
// install a temporary hook in front of it that hands back to exitHandler.
using TerminationHook = void (*)();
extern TerminationHook terminationHook;
void exitHandler();
void runTerminationHook();

void ParseSwitches(const std::vector<std::string>& args);
void DetectTextAdapter();
bool DetectGraphics();
void QuitForTheNight();
void UseLastNightsRules();

}  // namespace shell
