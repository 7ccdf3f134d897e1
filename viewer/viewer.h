// The document viewer: the help and information texts in a scrolling,
// read-only window, the terms-of-use and order screens, and printing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/screen.h"

namespace viewer {

// Shows fileName from the first line holding startText (from the top when
// there is none), after the terms notice when showTerms; with saveScreen the
// caller's screen comes back afterwards, as the help opened with F1 needs.
void viewDocument(const std::string& fileName, const std::string& startText, bool showTerms, bool saveScreen);

// Shows lines made when asked (a strategy chart) as a document of its own,
// titled `title`, from the first line holding startText: the same scrolling,
// F9 prints them as the help is printed. "Working it out..." stands in the
// window while `make` runs. The lines are not kept afterwards.
void viewMadeDocument(const std::string& title, const std::function<std::vector<std::string>()>& make,
                      const std::string& startText, bool saveScreen);

// One line of the document in memory.
struct LineRecord {
    std::string text;   // up to 255 characters
    uint16_t size = 0;  // length + 1, what the line's text takes
    uint16_t lineNumber = 0;
};

// Memory for documents: the PC kept its lines on the free heap, about this
// much; each line costs its record (16 bytes) and its text.
constexpr size_t kDocumentMemory = 64000;
constexpr size_t kLineCost = 16;
size_t documentMemoryFree();

// The viewer's state for the whole run; resetViewer starts it afresh.
struct ViewerState {
    // The document in memory (one at a time).
    std::string currentDocName;
    std::vector<LineRecord> lines;  // in file order: line n is lines[n - 1]
    uint16_t lineCount = 0;
    bool documentLoaded = false;
    bool documentComplete = false;
    bool loadStopped = false;  // Esc while the last document was loading
    size_t memoryUsed = 0;     // what the lines cost, out of kDocumentMemory

    // Browsing.
    int topLine = 1;    // the line wanted on the first text row
    int topRecord = 0;  // the line shown there now; 0: none
    bool redraw = true;
    std::string searchText;
    int commandPos = 65;                               // the column after "Command: " on the key line
    uint16_t loadCursorShape = console::hiddenCursor;  // put back after browsing

    // Set by the graphics table once all its image buffers are allocated: the
    // viewer may then keep a document with less memory left over.
    bool graphicsImagesAllocated = false;
    // The title of a document made when asked (empty: one read from a file).
    std::string madeTitle;
};
extern ViewerState view;

// Screen columns a document line may use: writing the 80th would move the
// console on to the next row (and scroll on the last), so longer lines are
// cut for the screen. The printout gets the whole line.
constexpr size_t kShownColumns = 79;

// False when the document could not be loaded (its error told), or Esc
// stopped the loading (loadStopped).
bool loadDocument(const std::string& fileName);
void releaseDocument();
void resetViewer();

// The maker's texts.
extern const std::array<const char*, 18> termsText;
extern const std::array<const char*, 29> orderForm;
extern const char* const orderPriceLine;

// Printing (the body window is active on entry and on return).
bool printerReady();
void resetPrinting();  // with the viewer, for a new run
bool printingStatus(bool open, bool close, bool checkKey);
void printDocument();
void printOrderForm();
void printableText(std::string& line);

}  // namespace viewer
