/*
 * Finds which folder holds the player's files and builds the paths to them. findPlayerFolder only
 * looks: the PlayerFolder it returns carries a problem text when the choice cannot be used.
 * usePlayerFolder takes that result, makes missing folders where the result allows it, and stores
 * the choice in folderInUse, which playerFilePath reads for each name. Until that has succeeded
 * with a named folder, names are left relative to the current directory.
 */
#include "platform/player_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

namespace {

std::string folderInUse;  // "": the current directory

std::string currentDirectory() {
    std::vector<char> buf(4096);
    // ERANGE means the path did not fit, so the buffer doubles and the call is repeated; any other
    // error gives "." instead.
    while (!::getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE) return ".";
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

std::string absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    const std::string here = currentDirectory();
    // With "/home/a" as the current directory, "save" gives "/home/a/save", while "" and "." both
    // give "/home/a".
    return path.empty() || path == "." ? here : here + "/" + path;
}

// The trailing slashes go ("/a/b/" -> "/a/b"), "/" stays.
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

const char* environment(const char* name) {
    const char* v = std::getenv(name);
    // A variable set to nothing counts as unset, so an empty XDG_DATA_HOME lets HOME decide.
    return v && *v ? v : nullptr;
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a link to nowhere exists here but is no folder for isFolder.
    return ::lstat(path.c_str(), &st) == 0;
}

// A named folder must be there: a mistyped name makes no folder of its own.
void checkNamedFolder(PlayerFolder& f) {
    if (isFolder(f.path)) return;
    f.problem = (exists(f.path) ? "the player's folder " + f.path + " (" + f.namedBy + ") is not a folder"
                                : "there is no folder " + f.path + " for the player's files (" + f.namedBy + ")");
}

// Each missing folder of the path, from the top down, mode 0700.
bool makeFolders(const std::string& path, std::string& why) {
    // Starting at 1 skips the leading slash, and running to path.size() takes in the last part:
    // "/a/b" tries "/a", then "/a/b".
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/') continue;
        const std::string part = path.substr(0, at);
        if (isFolder(part)) continue;
        // EEXIST is no failure if another process made the folder since the check above.
        if (::mkdir(part.c_str(), 0700) != 0 && !(errno == EEXIST && isFolder(part))) {
            why = "cannot make the folder " + part + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

}  // namespace

std::string playerFilePath(const std::string& name) { return folderInUse.empty() ? name : folderInUse + "/" + name; }

PlayerFolder findPlayerFolder(const std::optional<std::string>& playerDir, bool userData) {
    PlayerFolder f;
    if (playerDir && userData) {
        f.path = absolute(".");
        f.problem = "--player-dir and --user-data cannot be given together";
        return f;
    }
    if (playerDir) {
        f.namedBy = "--player-dir";
        f.path = withoutTrailingSlash(absolute(*playerDir));
        checkNamedFolder(f);
    } else if (userData) {
        // As the XDG base directories say: a relative XDG_DATA_HOME is ignored.
        f.namedBy = "--user-data";
        f.makeIfMissing = true;
        const char* data = environment("XDG_DATA_HOME");
        const char* home = environment("HOME");
        if (data && data[0] == '/') f.path = withoutTrailingSlash(data) + "/gemdraw";
        else if (home && home[0] == '/') f.path = withoutTrailingSlash(home) + "/.local/share/gemdraw";
        else f.problem = "no per-user data folder: neither XDG_DATA_HOME nor HOME names a folder";
        // Only something in the way is a problem here; a folder that is merely missing is left for
        // usePlayerFolder to make.
        if (f.problem.empty() && exists(f.path) && !isFolder(f.path))
            f.problem = "the per-user data folder " + f.path + " is not a folder";
    } else if (const char* named = environment(kPlayerFolderVariable)) {
        f.namedBy = kPlayerFolderVariable;
        f.path = withoutTrailingSlash(absolute(named));
        checkNamedFolder(f);
    } else {
        f.path = currentDirectory();
    }
    return f;
}

bool usePlayerFolder(const PlayerFolder& f, std::string& why) {
    if (!f.problem.empty()) {
        why = f.problem;
        return false;
    }
    // Either failure returns before folderInUse changes, so the earlier choice stays in force.
    if (f.makeIfMissing && !makeFolders(f.path, why)) return false;
    // Without a namedBy the path is dropped, so names stay bare and follow a later change of
    // directory.
    folderInUse = f.namedBy.empty() ? "" : f.path;
    return true;
}

std::string playerFolderInUse() { return folderInUse.empty() ? currentDirectory() : folderInUse; }

void usePlayerFolderOfCurrentDirectory() { folderInUse.clear(); }

}  // namespace platform
