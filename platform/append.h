// Files that grow a line at a time: added to at their end and read from it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/files.h"

namespace platform {

// Adds bytes at the end of the regular file at path (created when missing,
// as a new file is), first cutting it to cutTo bytes when given (the torn end
// of an earlier write), and flushes it to the disk before returning, so that
// what it added outlives a power cut. Anything but a regular file, or a link
// someone else planted in a shared folder such as /tmp, is left alone (as
// openRegularFile has it).
FileResult appendToFile(const std::string& path, std::span<const uint8_t> bytes,
                        std::optional<uint64_t> cutTo = std::nullopt);

// The last maxBytes of a file (all of a smaller one), and its size.
FileResult readFileTail(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, uint64_t& size);

}  // namespace platform
