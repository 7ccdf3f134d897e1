// Files in the current directory, read and written whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Reads at most maxBytes from the start of the file; false when it cannot be
// opened or read.
bool readFilePrefix(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out);

// Writes the bytes to a temporary file beside path, flushes it to the disk and
// renames it over path, so that a failed or interrupted write leaves the old
// file whole. False on any failure (the temporary file is removed).
bool writeFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace platform
