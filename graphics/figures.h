// The court figures, drawn inside the picture viewport of a Jack, Queen or
// King (w and h are the viewport's width - 1 and height - 1). The figure is the
// same for every suit; it is saved as an image once drawn.
#pragma once

namespace graphics {
void drawJackFigure(int w, int h);
void drawQueenFigure(int w, int h);
void drawKingFigure(int w, int h);
}  // namespace graphics
