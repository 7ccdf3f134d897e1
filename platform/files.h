// Files read and written whole.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// How reading or writing a file went: on failure the errno value and the
// reason in words ("no space left on device").
struct FileResult {
    bool ok = true;
    int error = 0;
    std::string reason;
    explicit operator bool() const { return ok; }
};
FileResult fileFailure(int error);
// A path that names something other than a regular file (a device, a named
// pipe, a socket): such a thing is never read as a file of the game's nor
// replaced by one. The reason reads "not a regular file".
FileResult notRegularFile();

// The file a path finally names, through any symbolic links (a link whose
// target does not exist yet names that target). A link that someone other
// than the player or the folder's owner put in a folder all may write to and
// only owners may delete from (a sticky one, like /tmp) is taken as planted
// and not followed: permission denied.
FileResult followLinks(std::string& path);

// Opens path (open(2) flags; O_CREAT makes it with mode 0666 less the umask)
// only when it is, or is a link to, a regular file, and never through a
// planted link; without waiting on a device or a named pipe. -1 with why on
// failure (a directory: "is a directory"; anything else: notRegularFile()).
int openRegularFile(const std::string& path, int flags, FileResult& why);

// A text's bytes, to write as they are.
inline std::span<const uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Writes all the bytes at the file's offset, again after an interrupted or a
// short write; false with errno set (ENOSPC where the disk took nothing).
bool writeAll(int fd, std::span<const uint8_t> bytes);

// Lets the owner read and write the files the program creates: a umask that
// takes that away (a web page's starts at 0777, which gave files of mode 000)
// keeps only its bits for the group and others.
void keepOwnerAccess();

// Reads at most maxBytes from the start of the file. A file that is not there
// fails with ENOENT; one that exists but cannot be read with its own reason;
// anything but a regular file (or a link to one) is not opened at all.
FileResult readFilePrefix(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out);

// Replaces the file at path with bytes so that it is always either the old
// file or the new one, whole, even after a crash or a full disk: the bytes
// go to a temporary file beside it (created without a name where the file
// system allows, else under a fresh name of its own with O_EXCL, mode 0600),
// which takes the old file's mode, is flushed to the disk and renamed over
// it; then the directory is flushed. A path that is a symbolic link is
// written through: the link's target is replaced, and the link stays. Only a
// regular file is replaced: a device, a named pipe or a directory in its
// place (or at the end of the link) fails and stays as it is. On failure
// the old file is untouched and no temporary file is left.
// flushDirectory false leaves the rename to be flushed with the directory
// later, for a file whose new bytes a journal already keeps.
FileResult writeFileAtomically(const std::string& path, std::span<const uint8_t> bytes, bool flushDirectory = true);

// Removes the temporary files that writeFileAtomically left for path (after
// a crash or a kill), when they are regular files of this user older than
// olderThanSeconds. Nothing else is touched. Returns how many went.
int removeStaleTemporaries(const std::string& path, int olderThanSeconds = 60);

}  // namespace platform
