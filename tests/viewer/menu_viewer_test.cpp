// The viewer opened from the main menu of the whole program.
#include <gtest/gtest.h>

#include <fstream>

#include "console/screen.h"
#include "platform/printer.h"
#include "platform/textfile.h"
#include "tests/support/harness.h"
#include "viewer/viewer.h"

using testing_support::run;
using testing_support::TempDir;
namespace scan = console::scan;

namespace {

// s must not be longer than width: the subtraction is unsigned and would ask for a huge string,
// which throws.
std::string padded(const std::string& s, size_t width = 80) { return s + std::string(width - s.size(), ' '); }

// The stream is closed on return, so the bytes are written out before the program runs; binary
// mode keeps CR LF as given.
void writeFile(const TempDir& dir, const std::string& name, const std::string& bytes) {
    std::ofstream f(dir.file(name), std::ios::binary);
    f << bytes;
}

// Padded to the 37 columns read from the menu in row 10, so finding it shows that the main menu is
// back.
const char* const kMenuHelpEntry = " See License / Help for Marsh Gem    ";

}  // namespace

TEST(MenuViewer, TheTermsComeFirstAndEscReturnsWithoutLoading) {
    TempDir dir;
    // With no data folders, only files in the temporary folder are found: the help is written
    // there, GEMDRAW.INF is not, which brings up the error further down.
    platform::setDataDirs({});
    writeFile(dir, "GEMDRAW.HLP", "Help line 1\r\n");
    platform::Headless h;
    h.type("s");
    h.then([&] {
        EXPECT_EQ(h.row(1), padded(" Help"));
        EXPECT_EQ(h.text(10, 3, 61), padded(viewer::termsText[0], 61));
        EXPECT_EQ(h.row(4), std::string(80, ' '));
        // termsText[0] stands in row 3, entries 1 to 4 in rows 5 to 8 and 5 to 17 in rows 10 to
        // 22, with rows 4 and 9 left blank between the groups.
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(h.text(10, 4 + i, 61), padded(viewer::termsText[i], 61)) << i;
        EXPECT_EQ(h.row(9), std::string(80, ' '));
        for (int i = 5; i < 18; ++i) EXPECT_EQ(h.text(10, 5 + i, 61), padded(viewer::termsText[i], 61)) << i;
        EXPECT_EQ(h.text(10, 23, 25), " Press a key to continue.");
        EXPECT_EQ(h.attr(10, 3), 0x20);
        EXPECT_EQ(h.attr(11, 23), 0x2F);
        EXPECT_EQ(h.attr(1, 12), 0x2F);  // the window was cleared in the viewer's colours
        EXPECT_TRUE(h.cursorShown());
    });
    // Esc at the terms goes straight back to the menu; another key, such as the blank further
    // down, goes on to load the help.
    h.type("\x1b");
    h.then([&] {
        EXPECT_EQ(h.text(22, 10, 37), kMenuHelpEntry);
        EXPECT_FALSE(viewer::view.documentLoaded);
    });
    h.type("s");
    h.type(" ");  // past the terms into the help
    h.then([&] {
        EXPECT_EQ(h.row(2), padded("Help line 1"));
        EXPECT_EQ(h.row(3), std::string(80, ' '));
        EXPECT_EQ(h.cursorCol(), 65);
    });
    h.type("\x1b");
    h.then([&] { EXPECT_EQ(h.text(22, 10, 37), kMenuHelpEntry); });
    h.type("r");
    h.then([&] {
        EXPECT_EQ(h.row(1), padded(" Other Games"));
        EXPECT_EQ(h.text(11, 7, 39), "Can't find or load file ( GEMDRAW.INF )");
    });
    // x leaves the error message, Esc the order screen behind it, and q the program.
    h.type("x");
    h.type("\x1b");
    h.type("q");
    EXPECT_EQ(run(h, {"-T"}), 0);
    // A check inside then() that is not reached cannot fail by itself; this shows that the script
    // was played to its end.
    EXPECT_TRUE(h.scriptDone());
}

TEST(MenuViewer, TheShippedDocumentsAreFoundAndOpen) {
    TempDir dir;  // nothing here: the copies in the source tree are found
    platform::Headless h;
    h.type("r");
    h.then([&] {
        EXPECT_EQ(h.row(1), padded(" Other Games"));
        EXPECT_TRUE(viewer::view.documentComplete);
        EXPECT_NE(h.row(2), std::string(80, ' '));
    });
    h.type("\x1b");
    h.type("s");
    h.type("\r");
    h.then([&] {
        EXPECT_EQ(h.row(1), padded(" Help"));
        EXPECT_TRUE(viewer::view.documentComplete);
        EXPECT_EQ(viewer::view.currentDocName, "GEMDRAW.HLP");
    });
    h.type("\x1b");
    h.type("q");
    EXPECT_EQ(run(h, {"-T", "-N"}), 0);
}

TEST(MenuViewer, PrinterOptionNamesTheFile) {
    TempDir dir;
    platform::setDataDirs({});
    writeFile(dir, "GEMDRAW.INF", "Info\r\n");
    platform::Headless h;
    h.type("r");
    h.key(scan::F10);  // the order form
    h.type("\x1b");
    h.type("q");
    EXPECT_EQ(run(h, {"-T", "-N", "--printer=out.prn"}), 0);
    std::ifstream f(dir.file("out.prn"), std::ios::binary);
    const std::string printout{std::istreambuf_iterator<char>(f), {}};
    // Four CR LF pairs make 8 bytes of top margin; the form's text is indented by five blanks, and
    // a form feed ends the page.
    EXPECT_EQ(printout.substr(0, 8), "\r\n\r\n\r\n\r\n");
    EXPECT_NE(printout.find(std::string("     ") + viewer::orderForm[0] + "\r\n"), std::string::npos);
    EXPECT_EQ(printout.back(), '\f');
    EXPECT_FALSE(std::filesystem::exists(dir.file("LPT1.TXT")));
}

TEST(MenuViewer, HelpFromTheAdjustScreenOpensAtItsTopicAndPutsTheScreenBack) {
    TempDir dir;  // the shipped help from the source tree
    platform::Headless h;
    std::string adjustScreen;
    h.type("a");
    // Taken while the script plays, just before F1, because the screen to compare with exists only
    // during run().
    h.then([&] { adjustScreen = h.dump(); });
    h.key(scan::F1);
    h.then([&] {
        EXPECT_EQ(h.row(1), padded(" Help"));
        EXPECT_NE(h.row(2).find("ADJUST THE PAYOFFS AND TABLE RULES"), std::string::npos) << h.row(2);
    });
    h.key(scan::PgDn);
    h.type("\x1b");
    h.then([&] { EXPECT_EQ(h.dump(), adjustScreen); });
    h.type("\x1b");
    h.type("q");
    EXPECT_EQ(run(h, {"-T", "-N"}), 0);
    EXPECT_TRUE(h.scriptDone());
}

TEST(MenuViewer, HelpFromThePlayScreenPrintsAndPutsTheTableBackWhole) {
    TempDir dir;  // the shipped help from the source tree
    std::string printed;
    // The capture holds the address of a local string, so it must be taken away again before the
    // test returns; otherwise later printing would write to a dead object.
    platform::setPrinterCapture(&printed);
    platform::Headless h;
    std::string table;
    h.type("g");
    h.then([&] { table = h.dump(); });
    h.key(scan::F1);  // at the first bet
    h.then([&] {
        EXPECT_EQ(h.row(1), padded(" Help"));
        EXPECT_NE(h.row(2).find("3. PLAYING"), std::string::npos) << h.row(2);
    });
    h.key(scan::F9);  // the printing box opens over rows 14 to 17 of the help
    h.key(scan::PgDn);
    h.type("\x1b");
    h.then([&] {
        EXPECT_EQ(h.dump(), table);
        EXPECT_NE(printed.find("Page # 2"), std::string::npos);
    });
    h.type("\x1b");
    h.type("q");
    EXPECT_EQ(run(h, {"-T", "-N", "--seed=5"}), 0);
    EXPECT_TRUE(h.scriptDone());
    platform::setPrinterCapture(nullptr);
}

TEST(MenuViewer, AMissingHelpFromTheBetPromptLeavesTheCursorAfterThePrompt) {
    TempDir dir;
    platform::setDataDirs({});  // no help anywhere: the order screen follows
    platform::Headless h;
    std::string table;
    h.type("g");
    h.then([&] {
        table = h.dump();
        EXPECT_EQ(h.cursorCol(), 26);
        EXPECT_EQ(h.cursorRow(), 14);
    });
    h.key(scan::F1);
    h.then([&] { EXPECT_EQ(h.text(11, 7, 39), "Can't find or load file ( GEMDRAW.HLP )"); });
    h.type("x");
    h.then([&] { EXPECT_EQ(h.text(2, 8, 51), "Press 'F10' to print out order form, 'Esc' to exit."); });
    h.type("\x1b");
    h.then([&] {
        EXPECT_EQ(h.dump(), table);
        // The cursor is checked on its own: the order screen had moved it to column 53, row 8, so
        // its place after the prompt has to be restored along with the picture.
        EXPECT_EQ(h.cursorCol(), 26);
        EXPECT_EQ(h.cursorRow(), 14);
        EXPECT_TRUE(h.cursorShown());
    });
    h.type("\x1b");
    h.type("q");
    EXPECT_EQ(run(h, {"-T", "-N", "--seed=5"}), 0);
    EXPECT_TRUE(h.scriptDone());
    // The folder list outlives this test, so it is put back for tests that rely on the shipped
    // documents.
    platform::resetDataDirs();
}
