// Keeping a file under a new name beside it, never over another file.
#pragma once

#include <string>

namespace platform {

// Renames path to the first of base, base-2, base-3 ... that does not exist
// yet (base itself being a name beside path). Returns the name it now has, or
// "" when it could not be moved (the file stays where it was).
std::string setAside(const std::string& path, const std::string& base);

// Where the file system has no hard links (always in the browser build):
// a look, then a plain rename. Tests turn it on to try that way here.
void setAsideWithoutHardLinks(bool without);

// Whether anything (a file, a directory, a dangling link) has this name.
bool pathExists(const std::string& path);

// Today's local date as YYYYMMDD, for names of kept files.
std::string localDateStamp();

}  // namespace platform
