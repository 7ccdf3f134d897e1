#include <array>
#include <string>
#include <vector>

#include "tests/graphics/gtable_fixture.h"

using testing_support::GraphicsTable;
using testing_support::IndexedImage;
using testing_support::matchesGolden;

namespace {

struct FaceCard {
    std::string label;
    int suit;
};

// The 53 cards of the pack: each suit Two to Ace, then the joker.
std::vector<FaceCard> wholePack() {
    std::vector<FaceCard> cards;
    for (int suit = 3; suit <= 6; ++suit)
        for (int rank = 1; rank <= 13; ++rank) {
            std::string label, suitLabel;
            engine::labelsOf(engine::Card{static_cast<uint8_t>(rank), static_cast<uint8_t>(suit), 1}, label, suitLabel);
            cards.push_back({label, suit});
        }
    cards.push_back({"JK", engine::kJokerSuit});
    return cards;
}

class CardFaces : public GraphicsTable {
protected:
    void SetUp() override {
        GraphicsTable::SetUp();
        open(console::Adapter::VGA);
        graphics::DrawGraphicsTable();
        graphics::PrimeCardImages();
    }
    // Every card of the pack drawn at place 1 by draw, one picture each.
    template <typename Draw>
    std::vector<IndexedImage> drawPack(Draw draw) {
        std::vector<IndexedImage> faces;
        for (const auto& c : wholePack()) {
            graphics::ClearCardPlace(1);
            draw(1, c.label, c.suit);
            faces.push_back(cardArea(1));
        }
        return faces;
    }
};

TEST_F(CardFaces, EveryFullFaceOnVga) {
    const auto faces = drawPack(graphics::DrawCardFace);
    EXPECT_TRUE(matchesGolden("gtable_faces_vga", testing_support::contactSheet(faces, 13, 4, graphics::Green)));
}

TEST_F(CardFaces, EveryShadedFaceOnVga) {
    const auto faces = drawPack(graphics::DrawCardToDraw);
    EXPECT_TRUE(matchesGolden("gtable_shaded_vga", testing_support::contactSheet(faces, 13, 4, graphics::Green)));
}

// Every shape is saved the first time and put back later; the face must not
// change by that, for any card (the ten's first pip is put in AND mode over
// its wide index, the index is put over the centre).
TEST_F(GraphicsTable, AFaceFromSavedImagesEqualsTheFirstOne) {
    open(console::Adapter::VGA);
    graphics::DrawGraphicsTable();
    for (const auto& c : wholePack()) {
        graphics::resetCardImages();
        graphics::ClearCardPlace(2);
        graphics::DrawCardFace(2, c.label, c.suit);
        const IndexedImage first = cardArea(2);
        graphics::ClearCardPlace(2);
        graphics::DrawCardFace(2, c.label, c.suit);
        EXPECT_EQ(difference(cardArea(2), first), "") << c.label << " of suit " << c.suit;
    }
}

TEST_F(GraphicsTable, TheJokerIndexIsSavedUnderTheColourOfItsSuit) {
    open(console::Adapter::VGA);
    graphics::DrawGraphicsTable();
    graphics::PrimeCardImages();
    EXPECT_FALSE(graphics::cardImages.index[14][0].empty());
    EXPECT_TRUE(graphics::cardImages.index[14][1].empty());
    graphics::DrawCardFace(3, "JK", engine::kJokerSuit);
    EXPECT_FALSE(graphics::cardImages.index[14][1].empty());
}

TEST_F(GraphicsTable, PrimingLeavesTheDemonstrationCardsAndEveryPicture) {
    open(console::Adapter::EGA);
    graphics::DrawGraphicsTable();
    graphics::PrimeCardImages();
    EXPECT_TRUE(graphics::allPipImagesSaved());
    EXPECT_FALSE(graphics::cardImages.jack.empty());
    EXPECT_FALSE(graphics::cardImages.queen.empty());
    EXPECT_FALSE(graphics::cardImages.king.empty());
    EXPECT_FALSE(graphics::cardImages.joker.empty());
    std::vector<IndexedImage> primed;
    for (int i = 1; i <= 5; ++i) primed.push_back(cardArea(i));
    const std::array<FaceCard, 5> shown = {{{"A", 6}, {"K", 6}, {"Q", 6}, {"J", 6}, {"JK", 6}}};
    for (int i = 1; i <= 5; ++i) {
        graphics::DrawCardFace(i, shown[i - 1].label, shown[i - 1].suit);
        EXPECT_EQ(difference(cardArea(i), primed[i - 1]), "") << "place " << i;
    }
}

TEST_F(GraphicsTable, ACourtCardShowsTheSameFigureInEverySuit) {
    open(console::Adapter::VGA);
    graphics::DrawGraphicsTable();
    const auto& g = graphics::cardGeometry;
    // The picture lies below the index and the small pip.
    auto picture = [&](int place) {
        const auto p = g.cardPos[place];
        return testing_support::crop(screen(), p.x + 20, p.y + 30, p.x + g.cardPixelWidth - 21,
                                     p.y + g.cardPixelHeight - 31);
    };
    graphics::DrawCardFace(1, "Q", 3);
    graphics::DrawCardFace(2, "Q", 5);
    EXPECT_EQ(difference(picture(1), picture(2)), "");
    graphics::resetCardImages();
    graphics::DrawCardFace(3, "K", 6);
    graphics::resetCardImages();
    graphics::DrawCardFace(4, "K", 4);
    EXPECT_EQ(difference(picture(3), picture(4)), "");
}

TEST_F(GraphicsTable, OnTheMonochromeEgaHeartsAreBlack) {
    open(console::Adapter::EGAMono);
    graphics::DrawGraphicsTable();
    graphics::DrawCardFace(1, "A", 3);
    const IndexedImage card = cardArea(1);
    int black = 0;
    for (uint8_t px : card.pixels) {
        EXPECT_TRUE(px == 0 || px == 15);
        black += px == 0;
    }
    // The outline, the index and the filled heart.
    const int outline = 2 * (86 + 99) - 4;
    EXPECT_GT(black, outline + 100);
}

TEST_F(GraphicsTable, AHeartPutsTheTableModeBackFirst) {
    open(console::Adapter::VGA);
    graphics::SetGraphMode(graphics::VGAMed);
    graphics::DrawPip(100, 100, 3);
    EXPECT_EQ(graphics::GetGraphMode(), graphics::VGAHi);
    graphics::SetGraphMode(graphics::VGAMed);
    graphics::DrawPip(100, 100, 5);
    EXPECT_EQ(graphics::GetGraphMode(), graphics::VGAMed);
}

}  // namespace

// "10" fits its corner on every ten: the top-left index beside the shaded
// face's small pip, and the turned copy at the bottom right, are whole.
TEST_F(GraphicsTable, BothIndicesOfATenAreWhole) {
    for (auto adapter : {console::Adapter::VGA, console::Adapter::EGA}) {
        open(adapter);
        graphics::DrawGraphicsTable();
        const auto& g = graphics::cardGeometry;
        const int m = graphics::tableSetup.margin;
        const auto p = g.cardPos[1];
        auto redIn = [&](int x1, int y1, int x2, int y2) {
            int n = 0;
            for (int y = y1; y <= y2; ++y)
                for (int x = x1; x <= x2; ++x) n += shown(x, y) == graphics::Red;
            return n;
        };
        // The label alone on a white card, where the index goes.
        graphics::ClearCardPlace(1);
        graphics::SetViewPort(p.x, p.y, p.x + g.cardPixelWidth - 1, p.y + g.cardPixelHeight - 1, true);
        graphics::SetFillStyle(graphics::SolidFill, graphics::White);
        graphics::Bar(0, 0, g.cardPixelWidth - 1, g.cardPixelHeight - 1);
        graphics::useTriplex(44);
        graphics::SetColor(graphics::Red);
        graphics::OutTextXY(m, 1, "10");
        graphics::fullScreenViewport();
        // The index rectangle that is turned and copied: two blanks wide.
        const int w = graphics::TextWidth("  "), h = graphics::TextHeight("M") + 2;
        const int label = redIn(p.x, p.y, p.x + g.cardPixelWidth / 2, p.y + h);
        ASSERT_GT(label, 20);

        // Only the label is red in the top-left corner of a shaded ten; its
        // small pip keeps clear of it.
        graphics::ClearCardPlace(1);
        graphics::DrawCardToDraw(1, "10", 3);
        EXPECT_EQ(redIn(p.x, p.y, p.x + m + graphics::TextWidth("10"), p.y + h), label);

        for (bool saved : {false, true}) {
            if (!saved) graphics::resetCardImages();
            graphics::ClearCardPlace(1);
            graphics::DrawCardFace(1, "10", 3);
            const int left = p.x + m - 1, top = p.y + 1;
            EXPECT_EQ(redIn(left, top, left + w - 1, top + h - 1), label) << (saved ? "saved" : "first");
            const int ax = p.x + g.cardPixelWidth - 1 - m, ay = p.y + g.cardPixelHeight - 2;
            EXPECT_EQ(redIn(ax - w + 1, ay - h + 1, ax, ay), label) << (saved ? "saved" : "first");
        }
        graphics::CloseGraph();
    }
}

// The Queen's hair is filled with cyan dots, on every colour screen.
TEST_F(GraphicsTable, TheQueensHairIsFilledWithCyanDots) {
    // The 200-line screen's cards are so small that its hair holds one dot.
    const std::pair<console::Adapter, int> screens[] = {
        {console::Adapter::VGA, 4}, {console::Adapter::EGA, 4}, {console::Adapter::EGA64, 1}};
    for (const auto& [adapter, dots] : screens) {
        open(adapter);
        graphics::DrawGraphicsTable();
        graphics::resetCardImages();
        graphics::DrawCardFace(1, "Q", 6);
        const IndexedImage card = cardArea(1);
        int cyan = 0;
        for (uint8_t px : card.pixels) cyan += px == graphics::Cyan;
        EXPECT_GE(cyan, dots) << static_cast<int>(adapter);
        graphics::CloseGraph();
    }
}
