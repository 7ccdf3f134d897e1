// The program entry: start-up, the main loop and the termination chain.
#pragma once

#include <string>
#include <vector>

#include "platform/window.h"

namespace shell {

// Runs the whole program on the back end already chosen; returns the exit code.
int RunProgram(const std::vector<std::string>& args);
// What the last run has to tell on standard error once the screen is put
// back (a save that failed after a hangup); empty when nothing.
const std::string& exitReport();
// Writes that, and what the statistics could not save, on standard error.
void printExitReports();

// Long options that decide things before the program runs.
struct LaunchOptions {
    bool help = false;
    bool version = false;
    bool forceTerminal = false;
    bool forceWindow = false;
    bool textOnly = false;  // "-T": also means: do not open a window
    platform::WindowRenderer renderer = platform::WindowRenderer::Automatic;
};
LaunchOptions scanLaunchOptions(const std::vector<std::string>& args);
std::string usageText();
std::string versionText();

void ParseSwitches(const std::vector<std::string>& args);
void DetectTextAdapter();
bool DetectGraphics();
void QuitForTheNight();
void UseLastNightsRules();

}  // namespace shell
