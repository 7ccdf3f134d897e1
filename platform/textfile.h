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

// Where a document the game ships is found: $GEMDRAW_DATA; the source tree
// when the game runs from its build tree; share/gemdraw beside the bin/ the
// game runs from; the directory it was configured to be installed in; then
// the current directory. Returns the first path that exists, else the bare name.
std::string findDataFile(const std::string& name);
// The directories searched before the current one (tests replace them).
std::vector<std::string> currentDataDirs();
void setDataDirs(std::vector<std::string> dirs);
void resetDataDirs();

}  // namespace platform
