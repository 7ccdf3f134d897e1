/*
 * Checks the numbers that place cards and pips on the screen. Some tests call the arithmetic
 * directly and need no screen; the others open an emulated adapter through the fixture, which
 * makes OpenGraphics fill the shared cardGeometry and tableSetup, and then read those. The pip
 * centres also depend on that state, so an adapter has to be open before they are asked for.
 */
#include <array>

#include "tests/graphics/gtable_fixture.h"

using testing_support::GraphicsTable;

namespace {

// Halves move away from zero on both sides, so a value and its negative round to the same
// distance: 15.5 gives 16 and -15.5 gives -16.
TEST(CardGeometry, NearestRoundsHalvesAwayFromZero) {
    EXPECT_EQ(graphics::nearest(15.5), 16);
    EXPECT_EQ(graphics::nearest(-15.5), -16);
    EXPECT_EQ(graphics::nearest(2.49), 2);
    EXPECT_EQ(graphics::nearest(-2.49), -2);
    EXPECT_EQ(graphics::nearest(93.0), 93);
}

struct ScreenCase {
    console::Adapter adapter;
    int width, height, pipWidth, pipHeight, cardTop;
};

// The fixture supplies the emulated screen and the parameter interface supplies GetParam, so the
// body runs once for each ScreenCase listed below.
class GeometryOnAdapter : public GraphicsTable, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(GeometryOnAdapter, CardsAndPipsFollowTheScreen) {
    const ScreenCase c = GetParam();
    open(c.adapter);
    const auto& g = graphics::cardGeometry;
    EXPECT_EQ(g.cardPixelWidth, c.width);
    EXPECT_EQ(g.cardPixelHeight, c.height);
    EXPECT_EQ(g.pipWidth, c.pipWidth);
    EXPECT_EQ(g.pipHeight, c.pipHeight);
    EXPECT_EQ(g.cardTop, c.cardTop);
    // Cards 80 wide at a pitch of 120 leave gaps of 40. The last one ends at 599, which leaves the
    // same 40 at the right of a 640-pixel screen.
    const std::array<int, 5> lefts = {40, 160, 280, 400, 520};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(g.cardPos[i].x, lefts[i - 1]) << "place " << i;
        EXPECT_EQ(g.cardPos[i].y, c.cardTop) << "place " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, GeometryOnAdapter,
                         ::testing::Values(ScreenCase{console::Adapter::EGA, 80, 93, 20, 16, 140},
                                           ScreenCase{console::Adapter::VGA, 80, 120, 20, 20, 192},
                                           ScreenCase{console::Adapter::EGAMono, 80, 93, 20, 16, 140}),
                         [](const auto& info) {
                             // The returned text becomes part of the test's name, so it must be
                             // unique among the cases and hold no punctuation or blanks.
                             switch (info.param.adapter) {
                                 case console::Adapter::EGA: return "EGA";
                                 case console::Adapter::VGA: return "VGA";
                                 case console::Adapter::EGAMono: return "EGAMono";
                                 default: return "Other";
                             }
                         });

TEST(CardGeometry, ComesFromTheScreenSizeAndAspect) {
    // The EGA with 64 KB: 640x200 with tall pixels.
    const auto g = graphics::cardGeometryFor(639, 199, 4500, 10000);
    EXPECT_EQ(g.cardPixelWidth, 80);
    // The aspect 4500/10000 shrinks the heights: the 120 of a square-pixel card becomes 54, and a
    // 20-pixel pip becomes 9. The card top of 80 is two fifths of the 200 lines.
    EXPECT_EQ(g.cardPixelHeight, 54);
    EXPECT_EQ(g.pipHeight, 9);
    EXPECT_EQ(g.cardTop, 80);
}

TEST_F(GraphicsTable, TheTableConstantsFollowTheAdapter) {
    open(console::Adapter::EGAMono);
    EXPECT_EQ(graphics::tableSetup.graphicsMode, graphics::EGAMonoHi);
    EXPECT_EQ(graphics::tableSetup.redSuitColour, 0);
    EXPECT_EQ(graphics::tableSetup.graphicsFelt, 0);
    // The first screen is closed before another adapter is opened; TearDown closes the second.
    graphics::CloseGraph();
    open(console::Adapter::EGA64);
    EXPECT_EQ(graphics::tableSetup.graphicsMode, graphics::EGA64Lo);
    EXPECT_EQ(graphics::tableSetup.maxY, 199);
    EXPECT_EQ(graphics::tableSetup.redSuitColour, 4);
    EXPECT_EQ(graphics::tableSetup.graphicsFelt, 2);
}

TEST(CardFaceLabels, RankCodesAndColourClasses) {
    const std::array<std::pair<const char*, int>, 8> codes = {
        {{"2", 1}, {"9", 8}, {"10", 9}, {"J", 10}, {"Q", 11}, {"K", 12}, {"A", 13}, {"JK", 14}}};
    for (const auto& [label, code] : codes) EXPECT_EQ(graphics::rankCodeOf(label), code) << label;
    // Suits 3 and 4 share class 1 with the joker's suit 7, so the joker's index is saved beside
    // theirs.
    EXPECT_EQ(graphics::colourClassOf(3), 1);
    EXPECT_EQ(graphics::colourClassOf(4), 1);
    EXPECT_EQ(graphics::colourClassOf(5), 0);
    EXPECT_EQ(graphics::colourClassOf(6), 0);
    EXPECT_EQ(graphics::colourClassOf(7), 1);
}

TEST_F(GraphicsTable, PipCentresOfATenOnEga) {
    open(console::Adapter::EGA);
    // Place 1 at (40,140), 80x93: Cx 79, Cy 185, L 60, R 98, T 163, B 207, rows 158 175 192 209.
    const std::vector<graphics::Point> expected = {{60, 158}, {98, 158}, {79, 163}, {60, 175}, {98, 175},
                                                   {60, 192}, {98, 192}, {79, 207}, {60, 209}, {98, 209}};
    // The comparison includes the order: pips run from top to bottom, and the two centre pips at
    // 163 and 207 fall between the rows of pairs.
    EXPECT_EQ(graphics::pipCentres(10, 1), expected);
    EXPECT_EQ(graphics::pipCentres(1, 1), (std::vector<graphics::Point>{{79, 185}}));
    EXPECT_EQ(graphics::pipCentres(7, 1)[2], (graphics::Point{79, 175}));
}

}  // namespace
