#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "tests/viewer/viewer_support.h"

using namespace viewer_testing;

namespace {

// The order screen that follows a document that cannot be read.
void expectOrderScreen(platform::Headless& h) {
    EXPECT_EQ(h.text(2, 3, 78),
              viewer::orderPriceLine + std::string(78 - std::string(viewer::orderPriceLine).size(), ' '));
    EXPECT_EQ(h.text(2, 5, 40), std::string(viewer::orderForm[0]).substr(0, 40));
    EXPECT_EQ(h.text(2, 6, 25), std::string(viewer::orderForm[1]).substr(0, 25));
    EXPECT_EQ(h.text(2, 8, 51), "Press 'F10' to print out order form, 'Esc' to exit.");
    EXPECT_EQ(h.cursorCol(), 53);
    EXPECT_EQ(h.cursorRow(), 8);
    EXPECT_TRUE(h.cursorShown());
}

}  // namespace

TEST_F(ViewerTest, AMissingDocumentLeadsToTheOrderScreen) {
    h.then([&] {
        EXPECT_EQ(h.text(11, 7, 38), "Can't find or load file ( NOSUCH.HLP )");
        EXPECT_EQ(h.text(11, 9, 25), " Press a key to continue.");
        EXPECT_EQ(h.attr(11, 7), 0x2F);
        EXPECT_EQ(beeps(), 1u);
        // The title is not chosen by the .HLP ending alone: this name gets the one for other
        // games.
        EXPECT_EQ(h.row(1), shownRow(" Other Games"));
    });
    h.type("x");
    h.then([&] { expectOrderScreen(h); });
    // Neither an unknown key nor printing leaves the order screen; it takes Esc to do that.
    h.type("q");
    h.key(F10);
    h.then([&] {
        expectOrderScreen(h);
        EXPECT_NE(printed.find(std::string("     ") + viewer::orderForm[0] + "\r\n"), std::string::npos);
    });
    h.type(Esc);
    ASSERT_TRUE(view("NOSUCH.HLP"));
    EXPECT_FALSE(viewer::view.documentLoaded);
    EXPECT_FALSE(platform::cursorVisible(console::getCursorShape()));
}

TEST_F(ViewerTest, AReadErrorShowsItsScreenAndKeepsNothing) {
    // A directory under the document's name is found but cannot be read, which brings up the read
    // error instead of the message for a missing file.
    std::filesystem::create_directory(dir.file("GEMDRAW.HLP"));
    h.then([&] {
        EXPECT_EQ(h.text(11, 7, 29), "Error in file ( GEMDRAW.HLP )");
        EXPECT_EQ(h.attr(11, 7), 0x0F);
        EXPECT_EQ(h.row(1), shownRow(" Help"));
    });
    h.type("x");
    h.then([&] { expectOrderScreen(h); });
    h.type(Esc);
    ASSERT_TRUE(view("GEMDRAW.HLP"));
    EXPECT_FALSE(viewer::view.documentLoaded);
}

TEST_F(ViewerTest, BinaryBytesStayInsideTheTextWindow) {
    std::mt19937 rng(7);
    std::string bytes;
    for (int i = 0; i < 20000; ++i) {
        auto b = static_cast<char>(rng() % 256);
        // Byte 26 is Ctrl+Z, which ends a text early, and the rest of the random bytes would then
        // go untested.
        if (b == 26) b = 'z';  // keep going to the end
        bytes += b;
    }
    writeFile("GEMDRAW.HLP", bytes);
    const std::string title = shownRow(" Help");
    const std::string keys = h.row(25);
    // Control bytes in the text must not move the cursor, scroll the title away or spill into the
    // key line.
    auto framesIntact = [&] {
        EXPECT_EQ(h.row(1), title);
        EXPECT_EQ(h.text(1, 25, 10), " Esc=Exit ");
        EXPECT_EQ(h.attr(80, 25), 0x70);
        EXPECT_EQ(h.cursorRow(), 25);
    };
    h.then(framesIntact);
    for (uint8_t k : {PgDn, PgDn, Down, Down, Up, PgDn, PgUp, Up}) {
        h.key(k);
        h.then(framesIntact);
    }
    h.type(Esc);
    ASSERT_TRUE(view("GEMDRAW.HLP"));
    EXPECT_TRUE(viewer::view.documentComplete);
    for (const auto& line : viewer::view.lines) EXPECT_LE(line.text.size(), 255u);
}

TEST_F(ViewerTest, ALineOfAMegabyteShowsItsStart) {
    writeFile("GEMDRAW.HLP", std::string(1 << 20, 'm') + "\r\nafter\r\n");
    h.then([&] {
        EXPECT_EQ(h.row(2), std::string(79, 'm') + " ");
        EXPECT_EQ(h.row(3), shownRow("after"));
    });
    h.type(Esc);
    ASSERT_TRUE(view("GEMDRAW.HLP"));
    // The part of the long line that is dropped must be skipped up to its line end; otherwise it
    // would turn up as extra lines before "after".
    ASSERT_EQ(viewer::view.lineCount, 2);
    EXPECT_EQ(viewer::view.lines[0].text.size(), 255u);
    EXPECT_EQ(viewer::view.lines[0].size, 256);
}

TEST_F(ViewerTest, AFileLargerThanDocumentMemoryShowsWhatFitted) {
    writeFile("GEMDRAW.HLP", numbered(100000));  // about a megabyte
    h.then([&] {
        EXPECT_EQ(h.text(11, 7, 17), "Not enough memory");
        EXPECT_EQ(beeps(), 1u);
    });
    h.type("x");
    h.then([&] {
        EXPECT_EQ(h.row(2), shownRow("Line 1"));
        EXPECT_FALSE(viewer::view.documentComplete);
        EXPECT_LT(viewer::documentMemoryFree(), 16 + 10u);
        // The last line kept must be a whole one, not cut off where the memory ended.
        EXPECT_EQ(viewer::view.lines.back().text, "Line " + std::to_string(viewer::view.lineCount));
    });
    h.type(Esc);
    ASSERT_TRUE(view("GEMDRAW.HLP"));
    EXPECT_FALSE(viewer::view.documentLoaded);  // an incomplete document is not kept
    EXPECT_EQ(viewer::documentMemoryFree(), viewer::kDocumentMemory);
}

// Something under a document's name that is no document (a named pipe, a
// device, a file beyond the size a document may have) is never waited on
// nor read without end: it is an error in the file. Devices are made in the
// test's own folder, never the system's.
TEST_F(ViewerTest, WhatIsNoDocumentIsAnErrorAndNeverWaitedOn) {
    struct Case {
        const char* name;
        int major, minor;  // a character device to link to; 0: something else
    };
    std::vector<Case> cases = {{"a named pipe", 0, 0}, {"a file beyond the bound", 0, 1}};
    if (::geteuid() == 0) {
        cases.push_back({"a link to a zero device", 1, 5});
        cases.push_back({"a link to a terminal device", 5, 0});
    } else {
        std::puts("[  SKIPPED ] the device cases: mknod of a character device needs root");
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir.file("GEMDRAW.HLP"));
        std::filesystem::remove(dir.file("node"));
        if (c.major != 0) {
            if (::mknod(dir.file("node").c_str(), S_IFCHR | 0666, makedev(c.major, c.minor)) != 0) {
                std::printf("[  SKIPPED ] %s: mknod is refused here\n", c.name);
                continue;
            }
            std::filesystem::create_symlink("node", dir.file("GEMDRAW.HLP"));
        } else if (c.minor == 0) {
            ASSERT_EQ(::mkfifo(dir.file("GEMDRAW.HLP").c_str(), 0600), 0);
        } else {
            writeFile("GEMDRAW.HLP", "A document\r\n");
            std::filesystem::resize_file(dir.file("GEMDRAW.HLP"), platform::kMaxDocumentBytes + 1);
        }
        h.then([&] { EXPECT_EQ(h.text(11, 7, 29), "Error in file ( GEMDRAW.HLP )"); });
        h.type("x");
        h.then([&] { expectOrderScreen(h); });
        h.type(Esc);
        ASSERT_TRUE(view("GEMDRAW.HLP"));
        EXPECT_FALSE(viewer::view.documentLoaded);
    }
    // Among the places searched, only a regular file counts: one further on is found.
    std::filesystem::create_directories(dir.file("data"));
    std::filesystem::create_directories(dir.file("installed"));
    ASSERT_EQ(::mkfifo(dir.file("data/GEMDRAW.INF").c_str(), 0600), 0);
    std::ofstream(dir.file("installed/GEMDRAW.INF"), std::ios::binary) << "Installed\r\n";
    platform::setDataDirs({dir.file("data").string(), dir.file("installed").string()});
    EXPECT_EQ(platform::findDataFile("GEMDRAW.INF"), dir.file("installed/GEMDRAW.INF").string());
}

// Loading answers Esc and a signal between pieces of the file, as every
// other wait does; Esc leaves the viewer, and no order screen follows.
TEST_F(ViewerTest, LoadingAnswersEscAndSignals) {
    writeFile("GEMDRAW.HLP", std::string(4 * platform::kDocumentPieceBytes, 'm') + "\r\nafter\r\n");
    h.typeAfter(0, Esc);  // waiting when the first piece has been read
    ASSERT_TRUE(view("GEMDRAW.HLP"));
    EXPECT_TRUE(viewer::view.loadStopped);
    EXPECT_FALSE(viewer::view.documentLoaded);
    EXPECT_TRUE(h.scriptDone());

    viewer::resetViewer();
    h.endWith(143);
    EXPECT_FALSE(view("GEMDRAW.HLP"));  // ended by the signal while loading
    EXPECT_FALSE(viewer::view.documentComplete);
}
