// gemdraw --evaluate: what five cards make, from the command line.
#pragma once

#include <string>
#include <vector>

namespace engine {

// The command-line hand check; returns the exit code, or -1 when the
// arguments do not ask for it.
int RunEvaluateCommand(const std::vector<std::string>& args);

}  // namespace engine
