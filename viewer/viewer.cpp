/*
 * Shows a text, read from a file or made by a callback, in a scrolling window between a title row
 * and a key line. Either way the lines go into the shared view record, and browse then alternates
 * between painting and waiting for a command until Esc. Painting compares the line wanted on top
 * with the one shown there, so that a step of one line scrolls instead of redrawing. Helpers that
 * write on the title or key line switch to the full-screen window and must return to the body
 * window, where the text is drawn.
 */
#include "viewer/viewer.h"

#include <array>

#include "console/boxes.h"
#include "console/console.h"
#include "console/screen.h"
#include "platform/textfile.h"
#include "rules/rules.h"

namespace viewer {

// Outlives each call: a document still loaded is shown again without reading the file when the
// same name is asked for.
ViewerState view;

namespace {

using namespace console;

// The 25 screen rows less the title row and the key line.
constexpr int kTextRows = 23;
constexpr const char* kKeyLine = " Esc=Exit \x18\x19/Up/Dn=Scroll F9=Print all F10=Print form  Command: ";

// Sets all four foreground bits and keeps the background: 0x17 becomes 0x1F.
uint8_t documentAttr() { return static_cast<uint8_t>(colours.tableText | 0x0F); }

// Numbers count from 1 and must lie within lineCount; the caller has already placed the cursor at
// the start of the row.
void writeDocumentLine(int number) {
    const std::string& text = view.lines[static_cast<size_t>(number - 1)].text;
    writeText(std::string_view(text).substr(0, kShownColumns));
    clearToLineEnd();
}

void errorScreen(const std::string& message) {
    bodyWindow();
    clearWindow();
    beep();
    writeAt(11, 6, message);
    writeAt(11, 8, " Press a key to continue.");
    setCursorShape(normalCursor);
    readKeyCode();
}

void drawFrameOfViewer() {
    setCursorShape(hiddenCursor);
    fullScreenWindow();
    textAttr = colours.reverse;
    writeAt(1, 1,
            !view.madeTitle.empty()                ? view.madeTitle
            : view.currentDocName == "GEMDRAW.HLP" ? " Help"
                                                   : " Other Games");
    clearToLineEnd();
    writeAt(1, 25, kKeyLine);
    // Taken before the rest of the row is cleared: the key line is 64 characters long, so commands
    // and messages start at column 65.
    view.commandPos = cursorCol();
    clearToLineEnd();
    bodyWindow();
    textAttr = documentAttr();
    clearWindow();
}

// False when Esc was pressed, and viewDocument then neither loads nor browses.
bool termsScreen() {
    textAttr = colours.tableText;
    for (size_t i = 0; i < termsText.size(); ++i) {
        const char* line = termsText[i];
        // Each line goes one row below the cursor, and the extra writeLine leaves a gap under the
        // title. From row 1 the title lands on row 2, the next line on 4, item 1 on 9, the last
        // line on 21 and the prompt on 22 of 23 rows.
        int row = cursorRow() + 1;
        if (line[0] == '1') ++row;
        gotoCell(10, row);
        writeText(line);
        if (i == 0) writeLine();
    }
    textAttr = static_cast<uint8_t>(textAttr | 0x0F);
    writeAt(10, cursorRow() + 1, " Press a key to continue.");
    setCursorShape(normalCursor);
    const uint8_t k = readKeyCode();
    setCursorShape(hiddenCursor);
    return k != keyEsc;
}

// Shown when a document could not be loaded for any reason but Esc.
void orderScreen() {
    bodyWindow();
    clearWindow();
    writeAt(2, 2, orderPriceLine);
    writeAt(2, 4, orderForm[0]);
    writeAt(2, 5, orderForm[1]);
    writeAt(2, 7, "Press 'F10' to print out order form, 'Esc' to exit.");
    // The cursor waits here. Kept locally, not with saveCursorPos: the bet
    // prompt that opened the help has its own cursor place remembered there.
    const int waitCol = cursorCol(), waitRow = cursorRow();
    uint8_t k;
    do {
        k = upperKey(readKeyCode());
        if (k == keyF10 && printerReady()) printOrderForm();
        gotoCell(waitCol, waitRow);
    } while (k != keyEsc);
}

// Top-of-file and end-of-file checks: true when the move must not be made.
bool stoppedAt(bool atLimit, const char* message) {
    // Runs before every move, allowed or not, because clearing from here also removes the message
    // of an earlier refused move.
    fullScreenWindow();
    gotoCell(view.commandPos, 25);
    selectInverse();
    if (atLimit) {
        writeText(message);
        beep();
    }
    clearToLineEnd();
    bodyWindow();
    return atLimit;
}
bool topOfFile() { return stoppedAt(view.topLine == 1, "Top of file!"); }
bool endOfFile() { return stoppedAt(view.topLine + (kTextRows - 1) >= view.lineCount, "End of file!"); }

// Paints all rows when redraw is set, or scrolls by one row when topLine is next to topRecord.
// When the two are equal, as after a refused move or a printout, nothing is drawn.
void showFromTopLine() {
    setCursorShape(hiddenCursor);
    // An empty document comes through here: 1 is above 0, so topLine becomes -22 and the next line
    // makes it 1 again. That line also catches a PgUp near the top, such as 10 - 23 = -13.
    if (view.topLine > view.lineCount) view.topLine = view.lineCount - (kTextRows - 1);
    if (view.topLine < 1) view.topLine = 1;
    textAttr = documentAttr();
    if (view.redraw) {
        view.topRecord = view.lineCount > 0 ? view.topLine : 0;
        int row = 1;
        for (int n = view.topLine; view.topRecord != 0 && n <= view.lineCount && row <= kTextRows; ++n, ++row) {
            gotoCell(1, row);
            writeDocumentLine(n);
        }
        for (; row <= kTextRows; ++row) {
            gotoCell(1, row);
            clearToLineEnd();
        }
        view.redraw = false;
    } else if (view.topRecord != 0 && view.topLine == view.topRecord - 1) {
        view.topRecord = view.topLine;
        gotoCell(1, 1);
        // The rows below move down and keep their text, so only the first row needs writing.
        insertLine();
        writeDocumentLine(view.topLine);
    } else if (view.topRecord != 0 && view.topLine == view.topRecord + 1) {
        view.topRecord = view.topLine;
        gotoCell(1, 1);
        deleteLine();
        gotoCell(1, kTextRows);
        if (view.topLine + kTextRows - 1 <= view.lineCount) writeDocumentLine(view.topLine + kTextRows - 1);
        else clearToLineEnd();
    }
}

uint8_t readCommand() {
    fullScreenWindow();
    gotoCell(view.commandPos, 25);
    setCursorShape(normalCursor);
    uint8_t k;
    do {
        k = readKeyCode();
    } while (k != keyPgDn && k != keyUp && k != keyPgUp && k != keyDown && k != keyEsc && k != keyF9 && k != keyF10);
    setCursorShape(hiddenCursor);
    bodyWindow();
    return k;
}

void browse() {
    view.topLine = 1;
    if (!view.searchText.empty()) {
        for (const auto& line : view.lines) {
            if (line.text.find(view.searchText) != std::string::npos) {
                view.topLine = line.lineNumber;
                break;
            }
        }
    }
    // The window still holds a notice or the terms, so the first painting must cover every row.
    view.redraw = true;
    for (;;) {
        showFromTopLine();
        const uint8_t k = readCommand();
        if (k == keyEsc) break;
        switch (k) {
            case keyUp:
                if (!topOfFile()) --view.topLine;
                break;
            case keyDown:
                if (!endOfFile()) ++view.topLine;
                break;
            case keyPgUp:
                if (!topOfFile()) {
                    view.topLine -= kTextRows;
                    view.redraw = true;
                }
                break;
            case keyPgDn:
                if (!endOfFile()) {
                    // May stop with the last line alone on top: with 100 lines, 77 + 23 = 100. The
                    // check above keeps it from going past lineCount.
                    view.topLine += kTextRows;
                    view.redraw = true;
                }
                break;
            case keyF9: printDocument(); break;
            case keyF10: printOrderForm(); break;
            default: break;
        }
    }
    setCursorShape(view.loadCursorShape);
}

// With the graphics table on, a document kept in memory must leave the room
// the table needs on the heap: 7096 bytes for its own use, and 12904 more for
// its five image buffers until they are allocated.
constexpr size_t kGraphicsTableRoom = 7096;
constexpr size_t kImageBuffersRoom = 12904;

// Whether a complete document may stay in memory for the next call.
bool mayKeep() {
    if (!view.documentComplete) return false;
    if (!rules::tableRules.graphicsOn) return true;
    // With both amounts 20000 bytes must be exceeded, so the document may cost less than 44000 of
    // the 64000; once the images are allocated, less than 56904.
    return documentMemoryFree() > kGraphicsTableRoom + (view.graphicsImagesAllocated ? 0 : kImageBuffersRoom);
}

}  // namespace

// Stops at 0, as the unsigned difference would wrap to a huge number; viewMadeDocument adds its
// lines without checking the limit.
size_t documentMemoryFree() { return view.memoryUsed >= kDocumentMemory ? 0 : kDocumentMemory - view.memoryUsed; }

// The name in currentDocName stays, so callers must go by documentLoaded to know whether there are
// lines.
void releaseDocument() {
    view.lines.clear();
    view.lines.shrink_to_fit();
    view.lineCount = 0;
    view.memoryUsed = 0;
    view.topRecord = 0;
    view.documentLoaded = false;
    view.documentComplete = false;
}

namespace {

// Loading answers Esc, a signal and a hangup as every wait does: between
// pieces of the file it looks at the keyboard. Any other key stays for the
// viewer.
bool loadingGoesOn() {
    if (!keyWaiting()) return true;
    const uint8_t k = readRawKey();
    if (k == keyEsc || k == 21) return false;  // Ctrl+U acts as Esc
    // An extended key comes as a 0 and then its code; both go back together, with the length given
    // because the first byte is 0.
    if (k == 0 && keyWaiting()) {
        const char extended[2] = {0, static_cast<char>(readRawKey())};
        pushKeys(std::string_view(extended, 2));
    } else {
        pushKeys(std::string_view(reinterpret_cast<const char*>(&k), 1));
    }
    return true;
}

}  // namespace

// True also for a document cut short by lack of memory; documentComplete tells the difference.
bool loadDocument(const std::string& fileName) {
    view.loadStopped = false;
    std::string errorText = "Can't find or load file ( " + fileName + " )";
    view.loadCursorShape = getCursorShape();
    setCursorShape(hiddenCursor);
    view.documentLoaded = false;
    view.documentComplete = false;
    platform::TextFile file;
    if (!platform::openTextFile(file, platform::findDataFile(fileName))) {
        errorScreen(errorText);
        return false;
    }
    file.keepGoing = loadingGoesOn;
    errorText = "Error in file ( " + fileName + " )";
    textAttr = static_cast<uint8_t>(colours.tableText | 0x8F);
    writeAt(2, 2, "Loading...");
    present();  // a long document on a slow disk shows it while it is read
    selectBright();
    // The old lines go only now, once the new file has been opened.
    releaseDocument();
    std::string text;
    for (;;) {
        const platform::LineRead r = platform::readTextLine(file, text, 255);
        if (r == platform::LineRead::End) break;
        if (r == platform::LineRead::Stopped) {
            platform::closeTextFile(file);
            releaseDocument();
            view.loadStopped = true;
            setCursorShape(view.loadCursorShape);
            return false;
        }
        if (r == platform::LineRead::Error) {
            errorScreen(errorText);
            platform::closeTextFile(file);
            return false;
        }
        const size_t cost = text.size() + kLineCost;
        // A line of 60 characters costs 76 bytes. Even empty lines reach the memory limit at 4000,
        // long before the 16-bit line number runs out.
        if (documentMemoryFree() < cost || view.lineCount == UINT16_MAX) {
            errorScreen("Not enough memory");
            platform::closeTextFile(file);
            // The part read so far can be browsed, but mayKeep refuses to hold it for the next
            // call.
            view.documentLoaded = true;
            return true;
        }
        LineRecord rec;
        rec.size = static_cast<uint16_t>(text.size() + 1);
        rec.lineNumber = static_cast<uint16_t>(view.lineCount + 1);
        rec.text = text;
        view.lines.push_back(std::move(rec));
        view.memoryUsed += cost;
        ++view.lineCount;
        view.documentLoaded = true;
    }
    platform::closeTextFile(file);
    // Needed for an empty file, where the loop never set it.
    view.documentLoaded = true;
    view.documentComplete = true;
    setCursorShape(view.loadCursorShape);
    return true;
}

void viewDocument(const std::string& fileName, const std::string& startText, bool showTerms, bool saveScreen) {
    // The caller's screen, and whatever it holds in the shadow, for later.
    static std::array<uint16_t, kScreenCells> callersShadow;
    if (saveScreen) {
        // There is one static copy, so a second call made while this one runs with saveScreen
        // would overwrite it.
        callersShadow = screenShadow;
        saveRect(1, 1, 80, 25);
    }
    view.topRecord = 0;
    view.searchText = startText.substr(0, 20);
    const std::string name = fileName.substr(0, 80);
    // Only another document's lines are dropped; those of the same name skip loadDocument below.
    if (name != view.currentDocName && view.documentLoaded) releaseDocument();
    view.currentDocName = name;

    drawFrameOfViewer();
    const bool goingOn = showTerms ? termsScreen() : true;
    if (goingOn) {
        if (view.documentLoaded || loadDocument(view.currentDocName)) {
            browse();
        } else if (!view.loadStopped) {
            orderScreen();
            releaseDocument();
            setCursorShape(hiddenCursor);
        }
    }
    fullScreenWindow();
    // Decided after browsing, against the graphics setting in force at that moment.
    if (view.documentLoaded && !mayKeep()) releaseDocument();
    if (saveScreen) {
        restoreRect(1, 1, 80, 25);
        screenShadow = callersShadow;
    }
}

void viewMadeDocument(const std::string& title, const std::function<std::vector<std::string>()>& make,
                      const std::string& startText, bool saveScreen) {
    static std::array<uint16_t, kScreenCells> callersShadow;
    if (saveScreen) {
        callersShadow = screenShadow;
        saveRect(1, 1, 80, 25);
    }
    // The lines take the document's place: a file shown next is read again.
    releaseDocument();
    view.currentDocName.clear();
    view.topRecord = 0;
    view.searchText = startText.substr(0, 20);
    view.madeTitle = title;
    drawFrameOfViewer();
    textAttr = static_cast<uint8_t>(colours.tableText | 0x8F);
    writeAt(2, 2, "Working it out...");
    present();
    textAttr = documentAttr();
    view.loadCursorShape = getCursorShape();
    // make runs once, after the notice is on screen, and its result lives until the loop ends.
    for (const std::string& text : make()) {
        LineRecord rec;
        rec.text = text.substr(0, 255);
        rec.size = static_cast<uint16_t>(rec.text.size() + 1);
        rec.lineNumber = static_cast<uint16_t>(view.lineCount + 1);
        view.memoryUsed += rec.text.size() + kLineCost;
        view.lines.push_back(std::move(rec));
        ++view.lineCount;
    }
    view.documentLoaded = view.documentComplete = true;
    browse();
    fullScreenWindow();
    releaseDocument();
    // Left set, this title would head the next document read from a file.
    view.madeTitle.clear();
    if (saveScreen) {
        restoreRect(1, 1, 80, 25);
        screenShadow = callersShadow;
    }
}

void resetViewer() {
    // Also clears graphicsImagesAllocated, so the larger reserve counts again until that flag is
    // set anew.
    view = ViewerState{};
    resetPrinting();
}

}  // namespace viewer
