// The player's five cards on the graphics table: geometry, outlines, the white
// face with its corner indices, pips, court figures, the joker, the shaded
// face of a card to be drawn and the bare place. Every shape that takes many
// drawing steps is drawn once, saved as an image and afterwards only put back.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace graphics {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// The table's constants for one visit, chosen when graphics open.
struct TableSetup {
    int graphicsMode = 2;   // the mode chosen for this visit (VGAHi)
    int redSuitColour = 4;  // 0 on the monochrome EGA
    int graphicsFelt = 2;   // the table's background; 0 on the monochrome EGA
    int unit = 2;
    int margin = 2;
    int border = 3;  // thickness of the card outline
    int maxColour = 15;
    int maxX = 639;
    int maxY = 479;
};
extern TableSetup tableSetup;

struct CardGeometry {
    int cardPixelWidth = 0;
    int cardPixelHeight = 0;
    int pipWidth = 0;
    int pipHeight = 0;
    int cardTop = 0;
    std::array<Point, 6> cardPos{};  // [1..5], top-left corners
};
extern CardGeometry cardGeometry;

// The integer nearest to v, halves away from zero.
int nearest(double v);
// The geometry of a screen of (maxX+1) x (maxY+1) pixels with aspect xAsp/yAsp.
CardGeometry cardGeometryFor(int maxX, int maxY, int xAsp, int yAsp);
// cardGeometry from the screen now set.
void ComputeCardGeometry();

// A saved image as GetImage makes it; empty until first drawn.
using SavedImage = std::vector<uint8_t>;

struct CardImages {
    std::array<SavedImage, 7> pip;  // [3..6] by suit
    SavedImage jack, queen, king, joker;
    std::array<std::array<SavedImage, 2>, 15> index;  // rotated corner index [rank code 1..14][colour class]
};
extern CardImages cardImages;

bool allPipImagesSaved();

// Rank code of a label: "2".."9" -> 1..8, "10" -> 9, J Q K A -> 10..13, "JK" -> 14.
int rankCodeOf(std::string_view label);
// 0 for clubs and spades (black), 1 for every other suit, the joker's included.
int colourClassOf(int suit);
// The pip centres of a number card or ace at place i, in drawing order.
std::vector<Point> pipCentres(int count, int place);

void ShowCard(int place);
void DrawCardFace(int place, std::string_view label, int suit);
void DrawCardToDraw(int place, std::string_view label, int suit);
void ClearCardPlace(int place);
// One pip centred at (cx, cy); a saved pip is put with op (CopyPut or AndPut).
void DrawPip(int cx, int cy, int suit, int op = 0);
void PrimeCardImages();

// Helpers shared with the panels.
void fullScreenViewport();
void useTriplex(int hundredths);
void useBitmapFont();
SavedImage saveImage(int x1, int y1, int x2, int y2);
int imageWidth(const SavedImage& image);   // the first size word + 1
int imageHeight(const SavedImage& image);  // the second size word + 1

}  // namespace graphics
