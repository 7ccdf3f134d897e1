// Where the player's own files live: the rules and stake (GEMDRAW.PKR), the
// statistics (GEMDRAW.STA), the journal and the lock of the games that play
// there, and whatever else the game keeps for the player. Every one of them
// is named through playerFilePath, so that they always stay together.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The path to open for the player's file of this name (a bare name such as
// "GEMDRAW.STA"): in the player's folder when one is in use, else in the
// current directory.
std::string playerFilePath(const std::string& name);

// The environment variable that names the player's folder.
constexpr const char* kPlayerFolderVariable = "GEMDRAW_PLAYER_DIR";

// Which folder the player's files are in, as the command line and the
// environment say, looked up without making or changing anything: a folder
// named by --player-dir, else the per-user data folder with --user-data
// ($XDG_DATA_HOME/gemdraw, or ~/.local/share/gemdraw), else the folder
// GEMDRAW_PLAYER_DIR names, else the current directory.
struct PlayerFolder {
    std::string path;     // absolute
    std::string namedBy;  // "--player-dir", "--user-data", kPlayerFolderVariable, or "" for the current directory
    bool makeIfMissing = false;  // the per-user data folder is made when it is not there
    std::string problem;         // why it cannot be used; "" when it can
};
PlayerFolder findPlayerFolder(const std::optional<std::string>& playerDir, bool userData);

// From now on the player's files are named in that folder; the per-user
// data folder is made first when missing (mode 0700, and so are the
// folders above it that are missing). False, with why, when it cannot be
// used (the files stay in the current directory).
bool usePlayerFolder(const PlayerFolder& folder, std::string& why);

// The folder in use, absolute; and back to the current directory.
std::string playerFolderInUse();
void usePlayerFolderOfCurrentDirectory();

}  // namespace platform
