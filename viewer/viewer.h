// The document viewer: the help and information texts in a scrolling,
// read-only window, the terms-of-use and order screens, and printing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace viewer {

// Shows fileName from the first line holding startText (from the top when
// there is none), after the terms notice when showTerms; with saveScreen the
// caller's screen comes back afterwards, as the help opened with F1 needs.
void viewDocument(const std::string& fileName, const std::string& startText, bool showTerms, bool saveScreen);

// One line of the document in memory.
struct LineRecord {
    std::string text;     // up to 255 characters
    uint16_t size = 0;    // length + 1, what the line's text takes
    uint16_t lineNumber = 0;
};

// The document in memory (one at a time).
extern std::string currentDocName;
extern std::vector<LineRecord> lines;  // in file order: line n is lines[n - 1]
extern uint16_t lineCount;
extern bool documentLoaded;
extern bool documentComplete;
extern int topLine;
extern std::string searchText;
extern int commandPos;

// Memory for documents: the PC kept its lines on the free heap, about this
// much; each line costs its record (16 bytes) and its text.
constexpr size_t kDocumentMemory = 64000;
constexpr size_t kLineCost = 16;
size_t documentMemoryFree();
// Set by the graphics table once all its image buffers are allocated: the
// viewer may then keep a document with less memory left over.
extern bool graphicsImagesAllocated;

// Screen columns a document line may use: writing the 80th would move the
// console on to the next row (and scroll on the last), so longer lines are
// cut for the screen. The printout gets the whole line.
constexpr size_t kShownColumns = 79;

bool loadDocument(const std::string& fileName);
void releaseDocument();
void resetViewer();

// The maker's texts.
extern const std::array<const char*, 18> termsText;
extern const std::array<const char*, 29> orderForm;
extern const char* const orderPriceLine;

// Printing (the body window is active on entry and on return).
bool printerReady();
bool printingStatus(bool open, bool close, bool checkKey);
void printDocument();
void printOrderForm();
void printableText(std::string& line);

}  // namespace viewer
