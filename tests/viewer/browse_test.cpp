/*
 * Plays whole sessions of the document viewer and checks screen, cursor, beeps and printout after
 * its keys. A test writes a document, then queues keys (h.key, h.type) and checks (h.then); they
 * run in that order inside view(), which returns once Esc has closed the viewer. The text window
 * is rows 2 to 24, 23 lines, between the title in row 1 and the key line in row 25. A document can
 * stay loaded in viewer::view after the call, so the tests that loop over cases run SetUp() again
 * for each.
 */
#include "tests/viewer/viewer_support.h"

using namespace viewer_testing;

namespace {

// Takes 64 screen columns, so 16 blanks fill row 25 and the cursor rests in column 65. size()
// would give more, as each arrow is one cell but several bytes.
const std::string kKeyLine = " Esc=Exit ↑↓/Up/Dn=Scroll F9=Print all F10=Print form  Command: ";

}  // namespace

TEST_F(ViewerTest, ThirtyLinesPageDownToTheEndAndScrollBack) {
    writeFile("GEMDRAW.HLP", numbered(30));
    h.then([&] {
        EXPECT_EQ(h.row(1), shownRow(" Help"));
        EXPECT_EQ(h.attr(1, 1), 0x70);
        EXPECT_EQ(h.attr(80, 1), 0x70);
        EXPECT_EQ(h.row(25), kKeyLine + std::string(16, ' '));
        EXPECT_EQ(h.attr(80, 25), 0x70);
        EXPECT_EQ(h.row(2), shownRow("Line 1"));
        EXPECT_EQ(h.attr(1, 2), 0x2F);
        EXPECT_EQ(h.row(24), shownRow("Line 23"));
        EXPECT_EQ(h.cursorCol(), 65);
        EXPECT_EQ(h.cursorRow(), 25);
        EXPECT_TRUE(h.cursorShown());
    });
    h.key(PgDn);
    h.then([&] {
        for (int n = 24; n <= 30; ++n) EXPECT_EQ(h.row(n - 22), shownRow("Line " + std::to_string(n)));
        for (int r = 9; r <= 24; ++r) EXPECT_EQ(h.row(r), std::string(80, ' ')) << r;
        EXPECT_EQ(h.attr(1, 24), 0x2F);
        EXPECT_EQ(beeps(), 0u);
    });
    h.key(PgDn);
    h.then([&] {
        EXPECT_EQ(h.text(65, 25, 16), "End of file!    ");
        EXPECT_EQ(h.attr(65, 25), 0x70);
        EXPECT_EQ(beeps(), 1u);
        EXPECT_EQ(h.row(2), shownRow("Line 24"));
    });
    h.key(Up);
    h.then([&] {
        EXPECT_EQ(h.text(65, 25, 16), std::string(16, ' '));
        EXPECT_EQ(h.row(2), shownRow("Line 23"));
        EXPECT_EQ(h.row(3), shownRow("Line 24"));
        EXPECT_EQ(h.row(9), shownRow("Line 30"));
        EXPECT_EQ(h.row(10), std::string(80, ' '));
    });
    h.type(Esc);
    h.recordFrames = true;
    ASSERT_TRUE(view("GEMDRAW.HLP"));
    EXPECT_TRUE(h.scriptDone());
    // "Loading..." blinks in bright white while the file is read.
    ASSERT_FALSE(h.frames.empty());
    const auto& loading = h.frames.front().cells;
    // Cell 2 * 80 + 1 counts from zero, so it is row 3, column 2. 0xAF is the window's 0x2F with
    // the blink bit 0x80 set.
    EXPECT_EQ(console::cellChar(loading[2 * 80 + 1]), 'L');
    EXPECT_EQ(console::cellAttr(loading[2 * 80 + 1]), 0xAF);
    EXPECT_EQ(console::windowTop(), 1);
    EXPECT_EQ(console::windowBottom(), 25);
    EXPECT_FALSE(platform::cursorVisible(console::getCursorShape()));
}

// Down is refused once the last line stands in row 24, so n lines allow n - 23 presses, and none
// for 23 lines or fewer. PgDn is not held to this and may leave blank rows below the end.
TEST_F(ViewerTest, DownStopsWhereTheLastLineReachesTheBottomRow) {
    struct Case {
        int lines;
        int scrolls;  // Down presses that move before "End of file!"
    } cases[] = {{23, 0}, {24, 1}, {25, 2}, {1, 0}};
    for (const auto& c : cases) {
        SetUp();
        writeFile("GEMDRAW.INF", numbered(c.lines));
        const size_t before = beeps();
        for (int i = 0; i < c.scrolls; ++i) {
            h.key(Down);
            h.then([&, i] {
                EXPECT_EQ(h.row(2), shownRow("Line " + std::to_string(i + 2))) << c.lines;
                EXPECT_EQ(h.row(24), shownRow("Line " + std::to_string(i + 24))) << c.lines;
                EXPECT_EQ(h.text(65, 25, 12), std::string(12, ' '));
            });
        }
        h.key(Down);
        h.then([&] {
            EXPECT_EQ(h.text(65, 25, 12), "End of file!") << c.lines;
            EXPECT_EQ(h.row(2), shownRow("Line " + std::to_string(c.scrolls + 1))) << c.lines;
            EXPECT_EQ(beeps(), before + 1) << c.lines;
        });
        h.type(Esc);
        ASSERT_TRUE(view("GEMDRAW.INF"));
        EXPECT_EQ(h.row(1), shownRow(" Other Games"));
        viewer::resetViewer();
    }
}

TEST_F(ViewerTest, PageUpNeverGoesAboveTheFirstLineAndTheTopIsReported) {
    writeFile("GEMDRAW.HLP", numbered(40));
    for (int i = 0; i < 9; ++i) h.key(Down);
    h.then([&] { EXPECT_EQ(h.row(2), shownRow("Line 10")); });
    h.key(PgUp);
    h.then([&] {
        EXPECT_EQ(h.row(2), shownRow("Line 1"));
        EXPECT_EQ(h.row(24), shownRow("Line 23"));
        EXPECT_EQ(h.text(65, 25, 12), std::string(12, ' '));
    });
    h.key(Up);
    h.then([&] {
        EXPECT_EQ(h.text(65, 25, 12), "Top of file!");
        EXPECT_EQ(beeps(), 1u);
    });
    h.key(PgUp);
    h.then([&] {
        EXPECT_EQ(h.text(65, 25, 12), "Top of file!");
        EXPECT_EQ(beeps(), 2u);
        EXPECT_EQ(h.row(2), shownRow("Line 1"));
    });
    h.type("xq");  // keys the viewer does not know are ignored
    h.then([&] { EXPECT_EQ(h.text(65, 25, 12), "Top of file!"); });
    h.type(Esc);
    ASSERT_TRUE(view("GEMDRAW.HLP"));
}

TEST_F(ViewerTest, AnEmptyDocumentShowsAnEmptyWindowAndEveryMoveIsRefused) {
    writeFile("GEMDRAW.HLP", "");
    h.then([&] {
        for (int r = 2; r <= 24; ++r) EXPECT_EQ(h.row(r), std::string(80, ' '));
        EXPECT_EQ(h.attr(40, 12), 0x2F);
    });
    const std::pair<uint8_t, const char*> moves[] = {
        {Up, "Top of file!"}, {Down, "End of file!"}, {PgUp, "Top of file!"}, {PgDn, "End of file!"}};
    size_t n = 0;
    for (const auto& [key, message] : moves) {
        h.key(key);
        // message and expected are fixed when the check is queued; a reference to n would read 4
        // in all four checks, since they run only in view().
        h.then([&, message = std::string(message), expected = ++n] {
            EXPECT_EQ(h.text(65, 25, 12), message);
            EXPECT_EQ(beeps(), expected);
        });
    }
    h.key(F9);
    h.type(Esc);
    ASSERT_TRUE(view("GEMDRAW.HLP"));
    // Printing no lines still sends the closing form feed, and an empty file counts as loaded,
    // unlike one that cannot be read.
    EXPECT_EQ(printed, "\f");
    EXPECT_TRUE(viewer::view.documentLoaded);
    EXPECT_EQ(viewer::view.lineCount, 0);
}

TEST_F(ViewerTest, StartTextOpensAtTheFirstLineHoldingIt) {
    struct Case {
        const char* startText;
        const char* firstRow;
    } cases[] = {
        {"ADJUST", "Then ADJUST the table"},
        {"BUCK", "Line 1"},    // found nowhere
        {"adjust", "Line 1"},  // exact case only
        {"", "Line 1"},
        {"PLAYING", "PLAYING here"},
    };
    std::string doc = numbered(30);
    doc += "PLAYING here\r\nThen ADJUST the table\r\nADJUST again\r\n";
    for (const auto& c : cases) {
        SetUp();
        writeFile("GEMDRAW.HLP", doc);
        h.then([&] { EXPECT_EQ(h.row(2), shownRow(c.firstRow)) << c.startText; });
        h.type(Esc);
        ASSERT_TRUE(view("GEMDRAW.HLP", c.startText, false, true));
    }
}

TEST_F(ViewerTest, AnotherFileReleasesTheDocumentAndTheSameFileIsKept) {
    writeFile("GEMDRAW.HLP", numbered(5, "Help "));
    writeFile("GEMDRAW.INF", numbered(5, "Info "));
    h.type(Esc);
    ASSERT_TRUE(view("GEMDRAW.HLP"));
    EXPECT_TRUE(viewer::view.documentComplete);
    EXPECT_EQ(viewer::view.currentDocName, "GEMDRAW.HLP");

    // Kept in memory: a changed file is not read again for the same name.
    writeFile("GEMDRAW.HLP", numbered(5, "New help "));
    h.then([&] { EXPECT_EQ(h.row(2), shownRow("Help 1")); });
    h.type(Esc);
    ASSERT_TRUE(view("GEMDRAW.HLP"));

    // A different name drops the help from memory, so the last view below reads the rewritten
    // file.
    h.then([&] { EXPECT_EQ(h.row(2), shownRow("Info 1")); });
    h.type(Esc);
    ASSERT_TRUE(view("GEMDRAW.INF"));
    EXPECT_EQ(viewer::view.lines.front().text, "Info 1");

    h.then([&] { EXPECT_EQ(h.row(2), shownRow("New help 1")); });
    h.type(Esc);
    ASSERT_TRUE(view("GEMDRAW.HLP"));
}

TEST_F(ViewerTest, WithTheGraphicsTableOnOnlyASmallDocumentStays) {
    // 600 lines of 40 characters cost 600 * 56 = 33600 bytes: 30400 stay free.
    const std::string line(40, 'x');
    // With graphicsOn set, the cases bracket the free room needed: without images 30400 bytes are
    // enough and 19200 are not; with images 19200 are enough and 6320 are not. 200 * 42 adds 200
    // lines of 40 characters and CR LF, so 800 * 56 = 44800 of 64000 bytes are used.
    std::string big;
    for (int i = 0; i < 600; ++i) big += line + "\r\n";
    struct Case {
        std::string doc;
        bool graphicsOn;
        bool imagesAllocated;
        bool kept;
    } cases[] = {
        {big, false, false, true},
        {big, true, false, true},
        {big + big.substr(0, 200 * 42), true, false, false},  // 19200 free
        {big + big.substr(0, 200 * 42), true, true, true},
        {big + big.substr(0, 430 * 42), true, true, false},  // 6320 free
    };
    for (const auto& c : cases) {
        SetUp();
        rules::tableRules.graphicsOn = c.graphicsOn;
        viewer::view.graphicsImagesAllocated = c.imagesAllocated;
        writeFile("GEMDRAW.HLP", c.doc);
        h.type(Esc);
        ASSERT_TRUE(view("GEMDRAW.HLP"));
        EXPECT_EQ(viewer::view.documentLoaded, c.kept) << viewer::documentMemoryFree();
    }
}

TEST_F(ViewerTest, TheCallersScreenAndShadowComeBackWhole) {
    writeFile("GEMDRAW.HLP", numbered(60));
    for (int mode = 0; mode < 2; ++mode) {
        SetUp();
        console::chooseCopyMethod(mode == 0);
        for (int i = 0; i < console::kScreenCells; ++i) {
            // Character, colour and shadow follow different cycles, so a restore that is shifted,
            // cut short or mixes up the two buffers shows.
            console::videoMemory[i] =
                console::makeCell(static_cast<uint8_t>('A' + i % 26), static_cast<uint8_t>(i % 256));
            console::screenShadow[i] = static_cast<uint16_t>(i * 7);
        }
        const auto screen = console::videoMemory;
        const auto shadow = console::screenShadow;
        h.key(PgDn);
        h.key(F9);  // the printing box opens over the viewer and closes again
        h.key(F10);
        h.key(Down);
        h.type(Esc);
        ASSERT_TRUE(view("GEMDRAW.HLP", "Line 5", false, true));
        EXPECT_EQ(console::videoMemory, screen) << mode;
        EXPECT_EQ(console::screenShadow, shadow) << mode;
        EXPECT_NE(printed.find("Page # 2"), std::string::npos);
        printed.clear();
    }
}

TEST_F(ViewerTest, LongLinesAreCutAtTheSeventyNinthColumn) {
    std::string line80;
    for (int i = 0; i < 80; ++i) line80 += static_cast<char>('0' + i % 10);
    writeFile("GEMDRAW.HLP", line80 + "\r\nsecond\r\n" + numbered(30));
    h.then([&] {
        // The digits repeat every ten columns; the 80th character is left off and column 80 stays
        // blank.
        EXPECT_EQ(h.row(2), line80.substr(0, 79) + " ");
        EXPECT_EQ(h.row(3), shownRow("second"));
    });
    h.key(Down);
    h.then([&] {
        EXPECT_EQ(h.row(2), shownRow("second"));
        EXPECT_EQ(h.row(24), shownRow("Line 22"));
    });
    h.key(Up);
    h.then([&] { EXPECT_EQ(h.row(2), line80.substr(0, 79) + " "); });
    h.key(F9);
    h.type(Esc);
    ASSERT_TRUE(view("GEMDRAW.HLP"));
    EXPECT_NE(printed.find(line80 + "\r\n"), std::string::npos);  // the printout keeps the whole line
}
