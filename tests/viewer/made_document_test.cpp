// A document made when asked (the strategy chart): shown, scrolled and
// printed as a file is, and gone afterwards.
#include "tests/viewer/viewer_support.h"

using namespace viewer_testing;

namespace {

std::vector<std::string> made(int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) lines.push_back("Made " + std::to_string(i));
    return lines;
}

}  // namespace

TEST_F(ViewerTest, AMadeDocumentScrollsPrintsAndGoes) {
    writeFile("GEMDRAW.HLP", numbered(5));
    int asked = 0;
    h.then([&] {
        EXPECT_EQ(screenText(1, 1, 15), " Strategy chart");
        EXPECT_EQ(screenText(1, 2, 7), "Made 10");  // from the line asked for
        EXPECT_EQ(asked, 1);
    });
    h.key(PgDn);
    h.then([&] { EXPECT_EQ(screenText(1, 2, 7), "Made 33"); });  // a page on, as a file scrolls
    h.key(F9);
    h.type(Esc);
    try {
        viewer::viewMadeDocument(
            " Strategy chart",
            [&] {
                ++asked;
                return made(40);
            },
            "Made 10", false);
    } catch (const platform::Terminate&) {
        FAIL() << "the script ran out";
    }
    std::string lines;
    for (int i = 1; i <= 40; ++i) lines += "Made " + std::to_string(i) + "\r\n";
    EXPECT_NE(printed.find(lines), std::string::npos);
    EXPECT_FALSE(viewer::view.documentLoaded);
    // The help shown next is read from its file, under its own title.
    printed.clear();
    h.then([&] {
        EXPECT_EQ(screenText(1, 1, 5), " Help");
        EXPECT_EQ(screenText(1, 2, 6), "Line 1");
    });
    h.type(Esc);
    ASSERT_TRUE(view("GEMDRAW.HLP"));
}
