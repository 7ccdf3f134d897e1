/*
 * Prints the loaded document or the order form as plain text lines while a box on screen offers to
 * stop. A printout asks printerReady first, then opens the box, writes its lines with a key check
 * after each, ends with a form feed and goes to finishPrintout. The box's state and the cells
 * under both boxes are shared through one static record, so a box must be opened before it is
 * closed.
 */
#include <array>
#include <string>

#include "console/boxes.h"
#include "console/console.h"
#include "console/screen.h"
#include "platform/printer.h"
#include "viewer/viewer.h"

namespace viewer {

namespace {

using namespace console;

// Each box keeps what lies under it in a buffer of its own, so that a screen
// held in the shadow for the viewer's caller stays whole.
constexpr int kStatusLeft = 21, kStatusTop = 5, kStatusWidth = 37, kStatusHeight = 4;
constexpr int kPrintingLeft = 22, kPrintingTop = 14, kPrintingWidth = 35, kPrintingHeight = 4;
// printingBoxOpen is true only while finishPrintout waits in printerFinish; while lines are being
// written, the print loops check the keys themselves.
struct PrintingState {
    std::array<uint16_t, kStatusWidth * kStatusHeight> statusBoxCells{};
    std::array<uint16_t, kPrintingWidth * kPrintingHeight> printingBoxCells{};
    bool printingBoxOpen = false;
};
PrintingState printing;

// While the printer is waited for: keys and signals are seen, and Esc asks
// whether to stop once the printing box is up.
bool stopWhileWaiting() {
    delayMs(20);
    // With the flag false nothing is asked, so the stop question is never written over a screen
    // without the box.
    return printing.printingBoxOpen && !printingStatus(false, false, true);
}

void showOffLine() {
    fullScreenWindow();
    saveRectTo(kStatusLeft, kStatusTop, kStatusWidth, kStatusHeight, printing.statusBoxCells.data());
    textAttr = colours.message;
    // The frame call takes top, left, bottom, right: rows 5 to 8 and columns 21 to 57.
    drawDoubleFrame(kStatusTop, kStatusLeft, kStatusTop + kStatusHeight - 1, kStatusLeft + kStatusWidth - 1);
    writeAt(22, 6, "Printer is off-line or out of paper");
    gotoCell(25, 7);
    pressAKey();
    restoreRectFrom(kStatusLeft, kStatusTop, kStatusWidth, kStatusHeight, printing.statusBoxCells.data());
    bodyWindow();
}

// Hands the printout over while the printing box still stands, then closes
// the box; a printout that failed shows the off-line box.
void finishPrintout() {
    printing.printingBoxOpen = true;
    platform::PrintResult r;
    try {
        r = platform::printerFinish();
    } catch (...) {
        // Cleared before the exception travels on, or a later wait would ask its question with no
        // box standing.
        printing.printingBoxOpen = false;
        throw;
    }
    printing.printingBoxOpen = false;
    printingStatus(false, true, false);
    if (r == platform::PrintResult::Failed) showOffLine();
}

void printLine(const std::string& text) {
    platform::printerWrite(text);
    platform::printerWrite("\r\n");
}
void formFeed() { platform::printerWrite("\f"); }

}  // namespace

void resetPrinting() { printing = PrintingState{}; }

bool printerReady() {
    platform::setPrinterWaitHook(stopWhileWaiting);
    const uint8_t status = platform::printerStatus();
    if ((status & (platform::kPrinterOutOfPaper | platform::kPrinterIoError)) == 0) return true;
    showOffLine();
    return false;
}

// Open saves the cells under the box, close puts them back and returns at once, and checkKey reads
// at most one waiting key. False means that the printout is to stop.
bool printingStatus(bool open, bool close, bool checkKey) {
    bool result = true;
    if (open) {
        fullScreenWindow();
        saveRectTo(kPrintingLeft, kPrintingTop, kPrintingWidth, kPrintingHeight, printing.printingBoxCells.data());
        textAttr = colours.reverse;
        drawFrame(kPrintingLeft, kPrintingTop, kPrintingWidth, kPrintingHeight);
        textAttr = colours.message;
        writeAt(24, 15, "Printing.  Press 'Esc' to stop.");
        bodyWindow();
    } else if (close) {
        fullScreenWindow();
        restoreRectFrom(kPrintingLeft, kPrintingTop, kPrintingWidth, kPrintingHeight, printing.printingBoxCells.data());
        bodyWindow();
        return true;
    }
    if (checkKey && keyWaiting()) {
        // Any key but Esc is taken and dropped here.
        if (readKeyCode() == keyEsc) {
            fullScreenWindow();
            textAttr = colours.message;
            writeAt(24, 16, "Stop printing [Y/N]? ");
            setCursorShape(normalCursor);
            uint8_t k;
            do {
                k = upperKey(readKeyCode());
            } while (k != 'Y' && k != 'N' && !hungUp());
            if (hungUp()) k = 'Y';  // the player has gone: the printout stops
            setCursorShape(hiddenCursor);
            // After N the 21 spaces wipe exactly the length of the question; after Y it stays
            // until the box is closed.
            if (k == 'Y') result = false;
            else writeAt(24, 16, std::string(21, ' '));
            bodyWindow();
        }
    }
    return result;
}

void printDocument() {
    if (!view.documentLoaded || !printerReady()) return;
    bool go = printingStatus(true, false, false);
    int lineOnPage = 0;
    int page = 1;
    for (size_t i = 0; i < view.lines.size() && go; ++i) {
        // A page takes 54 document lines under its 4 heading lines: of 120 lines, page 1 has 1 to
        // 54, page 2 has 55 to 108 and page 3 the rest.
        if (++lineOnPage == 55) {
            formFeed();
            lineOnPage = 1;
            ++page;
        }
        if (lineOnPage == 1) {
            printLine("");
            printLine("");
            printLine("Page # " + std::to_string(page));
            printLine("");
        }
        // Works on a copy, since the stored line is still needed with its original bytes for the
        // screen.
        std::string copy = view.lines[i].text;
        printableText(copy);
        printLine(copy);
        go = printingStatus(false, false, true);
    }
    formFeed();
    finishPrintout();
}

void printOrderForm() {
    if (!printerReady()) return;
    for (int i = 0; i < 4; ++i) printLine("");
    bool go = printingStatus(true, false, false);
    for (int i = 1; i <= 29 && go; ++i) {
        std::string line = orderForm[static_cast<size_t>(i - 1)];
        printableText(line);
        printLine("     " + line);
        // These places count from 1 and are tied to the order of orderForm; a line inserted there
        // shifts every blank line after it.
        if (i == 2 || i == 5 || i == 11 || i == 12 || i == 15 || i == 16 || i == 22 || i == 23) printLine("");
        go = printingStatus(false, false, true);
    }
    formFeed();
    finishPrintout();
}

// Turns code page 437 signs into ASCII in place, so a line may grow. The loop then meets the rest
// of a longer replacement, which matches no case and stays. Bytes not listed pass unchanged.
void printableText(std::string& line) {
    // Where char is signed, 0xDA would read as a negative number and match no case without this
    // cast.
    auto at = [&](size_t i) { return static_cast<uint8_t>(line[i]); };
    for (size_t i = 0; i < line.size(); ++i) {
        switch (at(i)) {
            case 3: line[i] = 'H'; break;
            case 4: line[i] = 'D'; break;
            case 5: line[i] = 'C'; break;
            case 6: line[i] = 'S'; break;
            case 0xDA:
            case 0xBF:
            case 0xC0:
            case 0xD9:
            case 0xC9:
            case 0xBB:
            case 0xC8:
            case 0xBC: line[i] = '+'; break;
            case 0xC4:
            case 0xCD: line[i] = '-'; break;
            case 0xB3:
            case 0xBA: line[i] = '|'; break;
            case 0xB0: line[i] = ':'; break;
            case 0xF1: line.replace(i, 1, "+-"); break;
            case 0x11:
            case 0x1B:
                // The three-byte Enter arrow is tried first; taken singly its bytes would come out
                // as "<--+" instead of "<-|".
                if (i + 2 < line.size() && at(i + 1) == 0xC4 && at(i + 2) == 0xD9) line.replace(i, 3, "<-|");
                else line.replace(i, 1, "<-");
                break;
            case 0x10:
            case 0x1A: line.replace(i, 1, "->"); break;
            case 0x18: line.replace(i, 1, "Up"); break;
            case 0x19: line.replace(i, 1, "Dn"); break;
            default: break;
        }
    }
}

}  // namespace viewer
