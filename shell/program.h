// The program entry: start-up, the main loop and the termination chain.
#pragma once

#include <string>
#include <vector>

#include "platform/player_files.h"
#include "shell/options.h"

namespace shell {

// Runs the whole program on the back end already chosen; returns the exit code.
int runProgram(const Arguments& arguments);
// The same from the arguments as given: the way in of the tests and tools,
// which give good ones (the entry refuses the others before anything runs).
int runProgram(const std::vector<std::string>& args);
// What the last run has to tell on standard error once the screen is put
// back (a save that failed after a hangup); empty when nothing.
const std::string& exitReport();
// Writes that, and what the statistics could not save, on standard error.
void printExitReports();

std::string usageText(const platform::PlayerFolder& folder);
std::string versionText();

void ParseSwitches(const std::vector<std::string>& args);
void DetectTextAdapter();
bool DetectGraphics();
void QuitForTheNight();
void UseLastNightsRules();

}  // namespace shell
