// Reading a text document line by line, the way the PC read its text files:
// lines end with CR LF (a bare LF or CR also ends one), Ctrl+Z ends the text,
// and only the first characters of an over-long line are kept.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// The most of a document that is read: far more than any document of ours.
constexpr uint64_t kMaxDocumentBytes = 16u << 20;
// How much is read between two calls of TextFile::keepGoing.
constexpr uint64_t kDocumentPieceBytes = 64u << 10;

struct TextFile {
    int fd = -1;
    std::array<uint8_t, 2048> buffer{};
    size_t pos = 0;
    size_t len = 0;
    bool atEnd = false;  // end of the file or a Ctrl+Z was reached
    uint64_t bytesRead = 0;
    uint64_t nextAsk = kDocumentPieceBytes;
    // Asked after every piece read; false stops the reading (LineRead::Stopped).
    std::function<bool()> keepGoing;
};

enum class LineRead { Line, End, Error, Stopped };

// False when the file cannot be opened for reading (not there, no access).
// A path that is there but holds no document (a directory, a device, a
// named pipe, a file larger than kMaxDocumentBytes) opens without waiting on
// it and reads as an error, as a damaged file would.
bool openTextFile(TextFile& file, const std::string& path);
// The next line without its ending, cut to maxLength bytes (the rest of the
// line is skipped). End when no characters remain (or kMaxDocumentBytes
// were read); Error on a failed read; Stopped when keepGoing said so.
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
