#include "viewer/viewer.h"

#include <array>

#include "console/boxes.h"
#include "console/console.h"
#include "console/screen.h"
#include "platform/textfile.h"
#include "rules/rules.h"

namespace viewer {

std::string currentDocName;
std::vector<LineRecord> lines;
uint16_t lineCount = 0;
bool documentLoaded = false;
bool documentComplete = false;
int topLine = 1;
std::string searchText;
int commandPos = 65;
bool graphicsImagesAllocated = false;

namespace {

using namespace console;

constexpr int kTextRows = 23;
constexpr const char* kKeyLine = " Esc=Exit \x18\x19/Up/Dn=Scroll F9=Print all F10=Print form  Command: ";

size_t memoryUsed = 0;
int topRecord = 0;  // line number shown on the first text row; 0: none
bool redraw = true;
uint16_t loadCursorShape = hiddenCursor;

uint8_t documentAttr() { return static_cast<uint8_t>(colours.tableText | 0x0F); }

void writeDocumentLine(int number) {
    const std::string& text = lines[static_cast<size_t>(number - 1)].text;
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
    writeAt(1, 1, currentDocName == "GEMDRAW.HLP" ? " Help" : " Other Games");
    clearToLineEnd();
    writeAt(1, 25, kKeyLine);
    commandPos = cursorCol();
    clearToLineEnd();
    bodyWindow();
    textAttr = documentAttr();
    clearWindow();
}

bool termsScreen() {
    textAttr = colours.tableText;
    for (size_t i = 0; i < termsText.size(); ++i) {
        const char* line = termsText[i];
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
    fullScreenWindow();
    gotoCell(commandPos, 25);
    selectInverse();
    if (atLimit) {
        writeText(message);
        beep();
    }
    clearToLineEnd();
    bodyWindow();
    return atLimit;
}
bool topOfFile() { return stoppedAt(topLine == 1, "Top of file!"); }
bool endOfFile() { return stoppedAt(topLine + (kTextRows - 1) >= lineCount, "End of file!"); }

void showFromTopLine() {
    setCursorShape(hiddenCursor);
    if (topLine > lineCount) topLine = lineCount - (kTextRows - 1);
    if (topLine < 1) topLine = 1;
    textAttr = documentAttr();
    if (redraw) {
        topRecord = lineCount > 0 ? topLine : 0;
        int row = 1;
        for (int n = topLine; topRecord != 0 && n <= lineCount && row <= kTextRows; ++n, ++row) {
            gotoCell(1, row);
            writeDocumentLine(n);
        }
        for (; row <= kTextRows; ++row) {
            gotoCell(1, row);
            clearToLineEnd();
        }
        redraw = false;
    } else if (topRecord != 0 && topLine == topRecord - 1) {
        topRecord = topLine;
        gotoCell(1, 1);
        insertLine();
        writeDocumentLine(topLine);
    } else if (topRecord != 0 && topLine == topRecord + 1) {
        topRecord = topLine;
        gotoCell(1, 1);
        deleteLine();
        gotoCell(1, kTextRows);
        if (topLine + kTextRows - 1 <= lineCount) writeDocumentLine(topLine + kTextRows - 1);
        else clearToLineEnd();
    }
}

uint8_t readCommand() {
    fullScreenWindow();
    gotoCell(commandPos, 25);
    setCursorShape(normalCursor);
    uint8_t k;
    do {
        k = readKeyCode();
    } while (k != keyPgDn && k != keyUp && k != keyPgUp && k != keyDown && k != keyEsc && k != keyF9 &&
             k != keyF10);
    setCursorShape(hiddenCursor);
    bodyWindow();
    return k;
}

void browse() {
    topLine = 1;
    if (!searchText.empty()) {
        for (const auto& line : lines) {
            if (line.text.find(searchText) != std::string::npos) {
                topLine = line.lineNumber;
                break;
            }
        }
    }
    redraw = true;
    for (;;) {
        showFromTopLine();
        const uint8_t k = readCommand();
        if (k == keyEsc) break;
        switch (k) {
            case keyUp:
                if (!topOfFile()) --topLine;
                break;
            case keyDown:
                if (!endOfFile()) ++topLine;
                break;
            case keyPgUp:
                if (!topOfFile()) {
                    topLine -= kTextRows;
                    redraw = true;
                }
                break;
            case keyPgDn:
                if (!endOfFile()) {
                    topLine += kTextRows;
                    redraw = true;
                }
                break;
            case keyF9: printDocument(); break;
            case keyF10: printOrderForm(); break;
            default: break;
        }
    }
    setCursorShape(loadCursorShape);
}

// Whether a complete document may stay in memory for the next call.
bool mayKeep() {
    if (!documentComplete) return false;
    if (!rules::tableRules.graphicsOn) return true;
    return documentMemoryFree() > (graphicsImagesAllocated ? 7096u : 20000u);
}

}  // namespace

size_t documentMemoryFree() { return memoryUsed >= kDocumentMemory ? 0 : kDocumentMemory - memoryUsed; }

void releaseDocument() {
    lines.clear();
    lines.shrink_to_fit();
    lineCount = 0;
    memoryUsed = 0;
    topRecord = 0;
    documentLoaded = false;
    documentComplete = false;
}

bool loadDocument(const std::string& fileName) {
    std::string errorText = "Can't find or load file ( " + fileName + " )";
    loadCursorShape = getCursorShape();
    setCursorShape(hiddenCursor);
    documentLoaded = false;
    documentComplete = false;
    platform::TextFile file;
    if (!platform::openTextFile(file, platform::findDataFile(fileName))) {
        errorScreen(errorText);
        return false;
    }
    errorText = "Error in file ( " + fileName + " )";
    textAttr = static_cast<uint8_t>(colours.tableText | 0x8F);
    writeAt(2, 2, "Loading...");
    present();  // a long document on a slow disk shows it while it is read
    selectBright();
    releaseDocument();
    std::string text;
    for (;;) {
        const platform::LineRead r = platform::readTextLine(file, text, 255);
        if (r == platform::LineRead::End) break;
        if (r == platform::LineRead::Error) {
            errorScreen(errorText);
            platform::closeTextFile(file);
            return false;
        }
        const size_t cost = text.size() + kLineCost;
        if (documentMemoryFree() < cost || lineCount == UINT16_MAX) {
            errorScreen("Not enough memory");
            platform::closeTextFile(file);
            documentLoaded = true;
            return true;
        }
        LineRecord rec;
        rec.size = static_cast<uint16_t>(text.size() + 1);
        rec.lineNumber = static_cast<uint16_t>(lineCount + 1);
        rec.text = text;
        lines.push_back(std::move(rec));
        memoryUsed += cost;
        ++lineCount;
        documentLoaded = true;
    }
    platform::closeTextFile(file);
    documentLoaded = true;
    documentComplete = true;
    setCursorShape(loadCursorShape);
    return true;
}

void viewDocument(const std::string& fileName, const std::string& startText, bool showTerms, bool saveScreen) {
    // The caller's screen, and whatever it holds in the shadow, for later.
    static std::array<uint16_t, kScreenCells> callersShadow;
    if (saveScreen) {
        callersShadow = screenShadow;
        saveRect(1, 1, 80, 25);
    }
    topRecord = 0;
    searchText = startText.substr(0, 20);
    const std::string name = fileName.substr(0, 80);
    if (name != currentDocName && documentLoaded) releaseDocument();
    currentDocName = name;

    drawFrameOfViewer();
    const bool goingOn = showTerms ? termsScreen() : true;
    if (goingOn) {
        if (documentLoaded || loadDocument(currentDocName)) {
            browse();
        } else {
            orderScreen();
            releaseDocument();
            setCursorShape(hiddenCursor);
        }
    }
    fullScreenWindow();
    if (documentLoaded && !mayKeep()) releaseDocument();
    if (saveScreen) {
        restoreRect(1, 1, 80, 25);
        screenShadow = callersShadow;
    }
}

void resetViewer() {
    releaseDocument();
    currentDocName.clear();
    searchText.clear();
    topLine = 1;
    commandPos = 65;
    redraw = true;
    loadCursorShape = hiddenCursor;
    graphicsImagesAllocated = false;
}

}  // namespace viewer
