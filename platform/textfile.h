// Reading a text document line by line, the way the PC read its text files:
// lines end with CR LF (a bare LF or CR also ends one), Ctrl+Z ends the text,
// and only the first characters of an over-long line are kept.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct TextFile {
    int fd = -1;
    std::array<uint8_t, 2048> buffer{};
    size_t pos = 0;
    size_t len = 0;
    bool atEnd = false;  // end of the file or a Ctrl+Z was reached
};

enum class LineRead { Line, End, Error };

// False when the file cannot be opened for reading.
bool openTextFile(TextFile& file, const std::string& path);
// The next line without its ending, cut to maxLength bytes (the rest of the
// line is skipped). End when no characters remain; Error on a failed read.
LineRead readTextLine(TextFile& file, std::string& line, size_t maxLength = 255);
void closeTextFile(TextFile& file);

// Where a document the game ships is found: the current directory first, then
// the directory the game was installed with, then the source tree it was built
// from. Returns the first path that exists, or the bare name when none does.
std::string findDataFile(const std::string& name);
// The directories searched after the current one (tests replace them).
void setDataDirs(std::vector<std::string> dirs);
void resetDataDirs();

}  // namespace platform
