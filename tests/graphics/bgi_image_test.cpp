// Saving rectangles as images and putting them back.
#include <cstring>
#include <vector>

#include "tests/graphics/bgi_fixture.h"

using namespace graphics;
using testing_support::GraphicsTest;

namespace {

std::vector<uint8_t> grab(int x1, int y1, int x2, int y2) {
    std::vector<uint8_t> image(ImageSize(x1, y1, x2, y2));
    GetImage(x1, y1, x2, y2, image.data());
    return image;
}

}  // namespace

TEST_F(GraphicsTest, AnImageStartsWithItsSizeLessOne) {
    open(EGA, EGAHi);
    const auto image = grab(10, 20, 29, 24);
    uint16_t words[2];
    std::memcpy(words, image.data(), sizeof words);
    EXPECT_EQ(words[0], 19);
    EXPECT_EQ(words[1], 4);
    EXPECT_GE(image.size(), 4u + 20 * 5);
}

TEST_F(GraphicsTest, ImagesPutInEachMode) {
    open(VGA, VGAHi);
    // Source: four pixels of four colours; destination: the same four over a
    // light grey (7) ground.
    PutPixel(0, 0, Black);
    PutPixel(1, 0, Blue);
    PutPixel(2, 0, LightRed);  // 12
    PutPixel(3, 0, White);
    const auto image = grab(0, 0, 3, 0);
    struct Case {
        int op;
        const char* row;
    };
    for (const Case c : {Case{CopyPut, ".1CF"}, Case{XORPut, "76B8"}, Case{AndPut, ".14 7"}, Case{OrPut, "77FF"},
                         Case{NotPut, "FE3."}}) {
        SetFillStyle(SolidFill, LightGray);
        Bar(100, 10, 103, 10);
        PutImage(100, 10, image.data(), c.op);
        std::string row = picture(100, 10, 103, 10);
        row.pop_back();
        std::string want = c.row;
        want.erase(std::remove(want.begin(), want.end(), ' '), want.end());
        EXPECT_EQ(row, want) << c.op;
    }
}

TEST_F(GraphicsTest, AndPutKeepsWhatTheImageLeavesWhite) {
    open(EGA, EGAHi);
    // A white pip box with a black mark, put in AND mode over a red stroke:
    // the stroke survives where the pip box is white.
    SetFillStyle(SolidFill, White);
    Bar(0, 0, 9, 9);
    SetColor(Black);
    Line(4, 4, 5, 5);
    const auto pip = grab(0, 0, 9, 9);
    SetFillStyle(SolidFill, White);
    Bar(100, 100, 119, 119);
    SetColor(Red);
    Line(100, 102, 119, 102);
    PutImage(100, 100, pip.data(), AndPut);
    EXPECT_EQ(shown(101, 102), Red);
    EXPECT_EQ(shown(104, 104), Black);
    EXPECT_EQ(shown(103, 103), White);
    PutImage(100, 100, pip.data(), CopyPut);
    EXPECT_EQ(shown(101, 102), White);
}

TEST_F(GraphicsTest, ImagesAreViewportRelativeAndClipped) {
    open(EGA, EGAHi);
    SetFillStyle(SolidFill, Yellow);
    Bar(0, 0, 9, 9);
    const auto square = grab(0, 0, 9, 9);
    SetViewPort(200, 100, 204, 104, true);
    PutImage(-3, -3, square.data(), CopyPut);
    EXPECT_EQ(countColour(Yellow), 100 + 5 * 5);
    EXPECT_EQ(shown(200, 100), Yellow);
    EXPECT_EQ(shown(206, 100), Black);
    // GetImage reads through the viewport's origin but not its clip.
    const auto wide = grab(-200, -100, -191, -91);
    EXPECT_EQ(wide, square);
}
