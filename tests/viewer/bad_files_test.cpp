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
        EXPECT_EQ(h.row(1), shownRow(" Other Games"));
    });
    h.type("x");
    h.then([&] { expectOrderScreen(h); });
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
        if (b == 26) b = 'z';  // keep going to the end
        bytes += b;
    }
    writeFile("GEMDRAW.HLP", bytes);
    const std::string title = shownRow(" Help");
    const std::string keys = h.row(25);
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
        EXPECT_EQ(viewer::view.lines.back().text, "Line " + std::to_string(viewer::view.lineCount));
    });
    h.type(Esc);
    ASSERT_TRUE(view("GEMDRAW.HLP"));
    EXPECT_FALSE(viewer::view.documentLoaded);  // an incomplete document is not kept
    EXPECT_EQ(viewer::documentMemoryFree(), viewer::kDocumentMemory);
}
