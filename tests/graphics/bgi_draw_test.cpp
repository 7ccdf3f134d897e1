// The rasterizer: viewports and clipping, lines, write modes, curves, fills.
#include <set>
#include <utility>

#include "tests/graphics/bgi_fixture.h"

using namespace graphics;
using testing_support::GraphicsTest;

namespace {

// The screen pixels (x, y) of colour c inside a rectangle.
std::set<std::pair<int, int>> pixelsOf(int c, int x1, int y1, int x2, int y2) {
    const auto fb = framebuffer();
    std::set<std::pair<int, int>> s;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (fb.pixels[y * fb.width + x] == c) s.emplace(x, y);
    return s;
}

using Extent = testing_support::PixelBox;
Extent extentOf(int c) {
    return testing_support::boxOf([c](int shown) { return shown == c; });
}

}  // namespace

TEST_F(GraphicsTest, DrawingIsRelativeToTheViewportAndClippedToIt) {
    open(VGA, VGAHi);
    MoveTo(7, 7);
    SetViewPort(100, 50, 109, 59, true);
    EXPECT_EQ(GetX(), 0);
    EXPECT_EQ(GetY(), 0);
    SetColor(Yellow);
    PutPixel(0, 0, White);
    EXPECT_EQ(shown(100, 50), White);
    EXPECT_EQ(GetPixel(0, 0), White);
    SetFillStyle(SolidFill, Red);
    Bar(5, 5, 500, 500);
    EXPECT_EQ(shown(109, 59), Red) << "the bar reaches the viewport's corner";
    Line(-50, 2, 50, 2);
    Circle(5, 5, 40);
    Rectangle(-3, -3, 12, 12);
    SetTextStyle(DefaultFont, HorizDir, 2);
    OutTextXY(-4, 3, "WWW");
    PutPixel(-1, -1, White);
    PutPixel(10, 0, White);
    int drawn = 0;
    for (int c = 1; c < 16; ++c) drawn += countColour(c);
    EXPECT_GT(drawn, 5 * 5 + 10);
    int outside = drawn;
    for (int c = 1; c < 16; ++c) outside -= static_cast<int>(pixelsOf(c, 100, 50, 109, 59).size());
    EXPECT_EQ(outside, 0) << "nothing leaks out of the viewport";

    // A viewport that does not fit the screen is refused and changes nothing.
    SetViewPort(600, 0, 640, 10, true);
    EXPECT_EQ(GraphResult(), grError);
    ViewPortType v;
    GetViewSettings(v);
    EXPECT_EQ(v.x1, 100);
    EXPECT_EQ(v.y2, 59);
    EXPECT_TRUE(v.clip);
}

TEST_F(GraphicsTest, CurrentPosition) {
    open(EGA, EGAHi);
    MoveTo(10, 20);
    LineRel(5, 0);
    EXPECT_EQ(GetX(), 15);
    LineTo(15, 30);
    MoveRel(-5, 1);
    EXPECT_EQ(GetX(), 10);
    EXPECT_EQ(GetY(), 31);
    EXPECT_EQ(picture(10, 20, 15, 22), "FFFFFF\n.....F\n.....F\n");
    Line(0, 0, 3, 3);  // Line leaves the position alone
    EXPECT_EQ(GetX(), 10);
}

TEST_F(GraphicsTest, LineStylesAndThickness) {
    open(VGA, VGAHi);
    SetLineStyle(DottedLn, 0, NormWidth);
    Line(0, 0, 15, 0);
    EXPECT_EQ(picture(0, 0, 15, 0), "FF..FF..FF..FF..\n");
    SetLineStyle(SolidLn, 0, ThickWidth);
    SetColor(Cyan);
    Line(20, 10, 30, 10);
    EXPECT_EQ(picture(20, 8, 30, 12), "...........\n33333333333\n33333333333\n33333333333\n...........\n");
    Line(40, 10, 40, 20);
    EXPECT_EQ(picture(38, 10, 42, 10), ".333.\n");
    // A thick rectangle is closed at its corners.
    ClearDevice();
    Rectangle(10, 10, 20, 20);
    EXPECT_EQ(shown(9, 9), Cyan);
    EXPECT_EQ(shown(21, 21), Cyan);
    EXPECT_EQ(shown(12, 12), Black);
    SetLineStyle(7, 0, NormWidth);
    EXPECT_EQ(GraphResult(), grError);
    LineSettingsType l;
    GetLineSettings(l);
    EXPECT_EQ(l.thickness, ThickWidth) << "a refused style changes nothing";
}

TEST_F(GraphicsTest, XorDrawingUndoesItself) {
    open(EGA, EGAHi);
    SetFillStyle(SolidFill, Green);
    Bar(0, 0, 100, 100);
    SetWriteMode(XORPut);
    SetColor(White);
    Line(5, 5, 60, 40);
    EXPECT_EQ(shown(5, 5), Green ^ White);
    SetLineStyle(SolidLn, 0, ThickWidth);
    Rectangle(10, 10, 50, 50);
    EXPECT_EQ(shown(9, 9), Green ^ White) << "a corner covered twice flips once";
    Rectangle(10, 10, 50, 50);
    SetLineStyle(SolidLn, 0, NormWidth);
    Line(5, 5, 60, 40);
    EXPECT_EQ(countColour(Green), 101 * 101);
    // Bars and pixels are always copied.
    PutPixel(1, 1, Red);
    PutPixel(1, 1, Red);
    EXPECT_EQ(shown(1, 1), Red);
    SetWriteMode(CopyPut);
    Line(0, 0, 0, 3);
    EXPECT_EQ(shown(0, 2), White);
}

TEST_F(GraphicsTest, CirclesAreCorrectedForTheAspectRatio) {
    struct Case {
        int driver, mode, radius, yRadius;
    };
    // The vertical radius is radius * xAsp / yAsp: EGA pixels are taller than
    // wide, so an EGA circle spans fewer rows than columns.
    for (const Case c : {Case{VGA, VGAHi, 100, 100}, Case{EGA, EGAHi, 100, 78}, Case{EGA64, EGA64Lo, 40, 18}}) {
        open(c.driver, c.mode);
        SetColor(White);
        Circle(200, 100, c.radius);
        const Extent e = extentOf(White);
        EXPECT_EQ(e.left, 200 - c.radius);
        EXPECT_EQ(e.right, 200 + c.radius);
        EXPECT_EQ(e.top, 100 - c.yRadius) << c.driver;
        EXPECT_EQ(e.bottom, 100 + c.yRadius) << c.driver;
        // The ring is closed and symmetric: every pixel has its mirror
        // images and a neighbour on either side.
        const auto ring = pixelsOf(White, 0, 0, GetMaxX(), GetMaxY());
        for (const auto& [x, y] : ring) {
            EXPECT_TRUE(ring.count({400 - x, y}) && ring.count({x, 200 - y})) << x << "," << y;
            int neighbours = 0;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) neighbours += (dx || dy) && ring.count({x + dx, y + dy});
            EXPECT_GE(neighbours, 2) << x << "," << y;
        }
        ArcCoordsType a;
        GetArcCoords(a);
        EXPECT_EQ(a.xStart, 200 + c.radius);
        EXPECT_EQ(a.yStart, 100);
        CloseGraph();
    }
}

TEST_F(GraphicsTest, ArcsRunCounterClockwiseAndReportTheirEnds) {
    open(EGA, EGAHi);
    SetColor(Yellow);
    Arc(100, 100, 0, 90, 40);  // the upper right quarter
    ArcCoordsType a;
    GetArcCoords(a);
    EXPECT_EQ(a.x, 100);
    EXPECT_EQ(a.y, 100);
    EXPECT_EQ(a.xStart, 140);
    EXPECT_EQ(a.yStart, 100);
    EXPECT_EQ(a.xEnd, 100);
    EXPECT_EQ(a.yEnd, 100 - 31);  // 40 * 0.775
    Extent e = extentOf(Yellow);
    EXPECT_EQ(e.left, 100);
    EXPECT_EQ(e.right, 140);
    EXPECT_EQ(e.top, 69);
    EXPECT_EQ(e.bottom, 100);

    // Ellipse radii are pixels; 270..360 is the lower right quarter, and an
    // arc through 0 degrees wraps.
    ClearDevice();
    Ellipse(300, 100, 270, 360, 20, 10);
    e = extentOf(Yellow);
    EXPECT_EQ(e.left, 300);
    EXPECT_EQ(e.right, 320);
    EXPECT_EQ(e.top, 100);
    EXPECT_EQ(e.bottom, 110);
    GetArcCoords(a);
    EXPECT_EQ(a.xStart, 300);
    EXPECT_EQ(a.yStart, 110);
    EXPECT_EQ(a.xEnd, 320);
    ClearDevice();
    Ellipse(300, 100, 315, 45, 20, 10);
    e = extentOf(Yellow);
    EXPECT_EQ(e.right, 320);
    EXPECT_GT(e.left, 310);
    EXPECT_LT(e.top, 100);
    EXPECT_GT(e.bottom, 100);
}

TEST_F(GraphicsTest, FloodFillStopsAtTheBorderColourOnly) {
    open(VGA, VGAHi);
    // A U-shaped room in red with a white stroke and a green spot inside,
    // and a red box outside that must stay unfilled.
    SetColor(Red);
    Rectangle(10, 10, 60, 60);
    Line(30, 10, 30, 50);  // splits the top: the fill must go round below
    SetColor(White);
    Line(15, 20, 25, 20);
    PutPixel(45, 45, Green);
    SetColor(Red);
    Rectangle(100, 10, 120, 30);
    SetFillStyle(SolidFill, Blue);
    FloodFill(20, 30, Red);
    const int room = 49 * 49 - 40;  // inside the rectangle, less the divider
    EXPECT_EQ(countColour(Blue), room);
    EXPECT_EQ(shown(45, 45), Blue) << "colours other than the border are filled over";
    EXPECT_EQ(shown(110, 20), Black);
    EXPECT_EQ(shown(5, 5), Black);

    // Filling in the border colour itself, and a seed on the border.
    SetFillStyle(SolidFill, Red);
    FloodFill(110, 20, Red);
    EXPECT_EQ(shown(110, 20), Red);
    const int reds = countColour(Red);
    FloodFill(10, 10, Red);
    EXPECT_EQ(countColour(Red), reds);
}

TEST_F(GraphicsTest, FloodFillWithAPatternAndTheViewportAsBorder) {
    open(EGA, EGAHi);
    SetViewPort(100, 100, 199, 149, true);
    // A pattern whose set pixels have the border colour must not stop the fill.
    SetFillStyle(InterleaveFill, Yellow);
    SetBkColor(Black);
    FloodFill(50, 25, Yellow);
    EXPECT_EQ(countColour(Yellow), 100 * 50 / 2);
    EXPECT_EQ(countColour(Yellow) + static_cast<int>(pixelsOf(Black, 100, 100, 199, 149).size()), 100 * 50);
    EXPECT_EQ(shown(99, 100), Black);
    EXPECT_EQ(shown(200, 149), Black);
    // A whole screen filled at once: an iterative fill has no depth to run out of.
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
    SetFillStyle(SolidFill, Cyan);
    FloodFill(0, 0, White);
    EXPECT_EQ(countColour(Cyan), 640 * 350);
}

TEST_F(GraphicsTest, FillPatternsAndBars) {
    open(VGA, VGAHi);
    SetBkColor(Blue);
    struct Case {
        int pattern;
        int set;  // pixels of the fill colour in an 8x8 cell
    };
    for (const Case c : {Case{EmptyFill, 0}, Case{SolidFill, 64}, Case{LtSlashFill, 8}, Case{InterleaveFill, 32},
                         Case{WideDotFill, 4}}) {
        ClearDevice();
        SetFillStyle(c.pattern, LightRed);
        Bar(23, 15, 16, 8);  // corners in any order
        EXPECT_EQ(countColour(LightRed), c.set) << c.pattern;
        EXPECT_EQ(countColour(LightRed) + static_cast<int>(pixelsOf(Blue, 16, 8, 23, 15).size()), 64) << c.pattern;
    }
    // Light slash is a rising diagonal.
    SetFillStyle(LtSlashFill, LightRed);
    ClearDevice();
    Bar(0, 0, 7, 7);
    EXPECT_EQ(shown(7, 0), LightRed);
    EXPECT_EQ(shown(0, 7), LightRed);
    SetFillStyle(13, Red);
    EXPECT_EQ(GraphResult(), grError);
}

TEST_F(GraphicsTest, ColoursKeepOnlyTheBitsOfTheMode) {
    open(VGA, VGAHi);
    SetColor(132);  // 84h: red on a 16-colour screen
    EXPECT_EQ(GetColor(), 132);
    Line(0, 0, 0, 0);
    EXPECT_EQ(GetPixel(0, 0), Red);
    CloseGraph();

    // The monochrome EGA has colours 0 and 1; its 1 shows as white.
    open(EGAMono, EGAMonoHi);
    EXPECT_EQ(GetMaxColor(), 1);
    PutPixel(0, 0, White);
    PutPixel(1, 0, Red);
    PutPixel(2, 0, LightCyan);
    EXPECT_EQ(GetPixel(0, 0), 1);
    EXPECT_EQ(GetPixel(1, 0), 0);
    EXPECT_EQ(GetPixel(2, 0), 1);
    EXPECT_EQ(picture(0, 0, 2, 0), "F.F\n");
    SetFillStyle(SolidFill, GetMaxColor());
    SetColor(1);
    Rectangle(10, 10, 20, 20);
    FloodFill(15, 15, GetMaxColor());
    EXPECT_EQ(countColour(White), 2 + 11 * 11);
}
