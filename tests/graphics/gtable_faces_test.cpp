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

}  // namespace
