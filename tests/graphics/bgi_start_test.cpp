// Starting and stopping graphics, detection and the facts of each mode.
#include <vector>

#include "shell/program.h"
#include "tests/graphics/bgi_fixture.h"

using namespace graphics;
using testing_support::GraphicsTest;

namespace {

// One simulated adapter and what detection must report for it. The sizes, colours and aspect are
// compared only when usable is true, so the other rows leave them 0.
struct Adapter {
    console::Adapter adapter;
    int driver;
    int mode;
    int maxX, maxY, maxColor, xAsp;
    bool usable;  // EGA or VGA graphics
};

// The aspect is xAsp over a yAsp of 10000: at 7750 a circle 100 pixels in horizontal radius is
// about 78 in vertical radius.
const std::vector<Adapter> kAdapters = {
    {console::Adapter::VGA, VGA, VGAHi, 639, 479, 15, 10000, true},
    {console::Adapter::EGA, EGA, EGAHi, 639, 349, 15, 7750, true},
    {console::Adapter::EGA64, EGA64, EGA64Lo, 639, 199, 15, 4429, true},
    {console::Adapter::EGAMono, EGAMono, EGAMonoHi, 639, 349, 1, 7750, true},
    {console::Adapter::CGA, CGA, CGAHi, 0, 0, 0, 0, false},
    {console::Adapter::MDA, HercMono, HercMonoHi, 0, 0, 0, 0, false},
};

}  // namespace

// An adapter without a usable driver must still be identified: driver and mode are checked for
// every row, before the result decides which further checks apply.
TEST_F(GraphicsTest, DetectionFollowsTheAdapter) {
    for (const Adapter& a : kAdapters) {
        console::adapterSetting.adapter = a.adapter;
        // InitGraph replaces Detect and the mode with what it found, so both start afresh for each
        // adapter.
        int driver = Detect, mode = 0;
        InitGraph(driver, mode, "");
        // Kept in a variable because reading the result also clears it.
        const int result = GraphResult();
        EXPECT_EQ(driver, a.driver) << a.driver;
        EXPECT_EQ(mode, a.mode) << a.driver;
        if (a.usable) {
            ASSERT_EQ(result, grOk) << a.driver;
            EXPECT_TRUE(console::graphicsDisplayActive());
            EXPECT_EQ(GetMaxX(), a.maxX);
            EXPECT_EQ(GetMaxY(), a.maxY);
            EXPECT_EQ(GetMaxColor(), a.maxColor);
            int xAsp = 0, yAsp = 0;
            GetAspectRatio(xAsp, yAsp);
            EXPECT_EQ(xAsp, a.xAsp);
            EXPECT_EQ(yAsp, 10000);
            const auto fb = framebuffer();
            EXPECT_EQ(fb.width, a.maxX + 1);
            EXPECT_EQ(fb.height, a.maxY + 1);
        } else {
            // Only the EGA/VGA driver is in the program.
            EXPECT_EQ(result, grFileNotFound) << a.driver;
            EXPECT_FALSE(console::graphicsDisplayActive());
        }
        CloseGraph();
        EXPECT_FALSE(console::graphicsDisplayActive());
        // Asked only after CloseGraph, so the answer comes from a detection of its own and not
        // from graphics still open.
        EXPECT_EQ(shell::DetectGraphics(), a.usable) << a.driver;
        EXPECT_FALSE(console::graphicsDisplayActive()) << "detection leaves graphics closed";
    }
}

TEST_F(GraphicsTest, NoGraphicsWhereTheBackEndCannotShowThem) {
    // The driver is registered by the fixture, so this failure comes from the back end alone and
    // gives grError, not grFileNotFound.
    h.graphics = false;
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    EXPECT_EQ(GraphResult(), grError);
    EXPECT_EQ(GraphResult(), grOk) << "reading the result clears it";
    EXPECT_FALSE(graphicsOpen());
    EXPECT_FALSE(shell::DetectGraphics());
}

// A plain TEST, because the GraphicsTest fixture would register the driver and the font
// beforehand. It therefore has to set the back end itself, and unset it at the end before the
// local h is destroyed.
TEST(GraphicsRegistration, RefusesForeignBlocksAndNeedsTheDriver) {
    platform::Headless h;
    platform::setBackend(&h);
    console::resetConsole();
    static const char notADriver[16] = "EGAVGA driver";
    EXPECT_EQ(RegisterBGIdriver(notADriver), grInvalidDriver);
    EXPECT_EQ(RegisterBGIfont(notADriver), grInvalidFont);
    // Drops any result left by the refused registrations, so that the next reading belongs to
    // InitGraph.
    GraphResult();
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    EXPECT_EQ(GraphResult(), grFileNotFound) << "no driver registered yet";
    EXPECT_FALSE(graphicsOpen());
    EXPECT_GE(RegisterBGIdriver(builtinEgaVgaDriver()), 0);
    // A failed InitGraph can already have replaced Detect with the adapter's driver, so detection
    // has to be asked for again.
    driver = Detect;
    InitGraph(driver, mode, "");
    EXPECT_EQ(GraphResult(), grOk);
    // Without the font registered, Triplex falls back to the bitmap font.
    SetTextStyle(TriplexFont, HorizDir, 4);
    EXPECT_EQ(GraphResult(), grFontNotFound);
    TextSettingsType t;
    GetTextSettings(t);
    EXPECT_EQ(t.font, DefaultFont);
    CloseGraph();
    platform::setBackend(nullptr);
}

TEST_F(GraphicsTest, CrtModeAndBackClearsTheScreen) {
    open(EGA, EGAHi);
    SetColor(White);
    Bar(10, 10, 20, 20);
    SetViewPort(5, 5, 100, 100, true);
    // Leaves the graphics display but not the graphics session: graphicsOpen stays true, which
    // lets SetGraphMode return without another InitGraph.
    RestoreCrtMode();
    EXPECT_FALSE(console::graphicsDisplayActive());
    EXPECT_TRUE(graphicsOpen());
    SetGraphMode(GetGraphMode());
    EXPECT_TRUE(console::graphicsDisplayActive());
    // All 224000 pixels must be colour 0, so the bar is gone; the viewport set before the switch
    // is back to the full screen as well.
    EXPECT_EQ(countColour(0), 640 * 350);
    ViewPortType v;
    GetViewSettings(v);
    EXPECT_EQ(v.x2, 639);
    EXPECT_EQ(v.y2, 349);
    SetGraphMode(VGAHi);
    EXPECT_EQ(GraphResult(), grInvalidMode) << "the EGA driver has no VGA mode";
    // Comes after a refused mode and must still work: the low EGA mode has 200 rows, so the
    // largest y is 199.
    SetGraphMode(EGALo);
    EXPECT_EQ(GetMaxY(), 199);
}

TEST_F(GraphicsTest, PresentsTheFramebufferWhileOpen) {
    open(VGA, VGAHi);
    PutPixel(3, 4, Yellow);
    console::present();
    EXPECT_TRUE(h.inGraphics());
    CloseGraph();
    console::present();
    EXPECT_FALSE(h.inGraphics());
    // Read from the framebuffer after CloseGraph, so closing must neither free nor wipe it.
    EXPECT_EQ(shown(3, 4), Yellow) << "the last picture stays readable";
}
