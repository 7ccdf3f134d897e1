// Where the player's own files live: the rules and stake (GEMDRAW.PKR), the
// statistics (GEMDRAW.STA), the journal and the lock of the games that play
// there, and whatever else the game keeps for the player. Every one of them
// is named through playerFilePath, so that they always stay together.
#pragma once

#include <string>

namespace platform {

// The path to open for the player's file of this name (a bare name such as
// "GEMDRAW.STA"); for now the file of that name in the current directory.
std::string playerFilePath(const std::string& name);

}  // namespace platform
