#include "graphics/figures.h"

#include <algorithm>
#include <cmath>

#include "graphics/bgi.h"
#include "graphics/cards.h"

namespace graphics {

namespace {

int part(double fraction, int size) { return static_cast<int>(fraction * size); }

void solid(int colour) { SetFillStyle(SolidFill, colour); }

}  // namespace

void drawJackFigure(int w, int h) {
    SetColor(Black);
    SetLineStyle(SolidLn, 0, NormWidth);
    // The cap, closed at the top by the picture's frame.
    const int ox = part(0.3, w), oy = part(0.2, h);
    MoveTo(part(0.2, w), 1);
    LineTo(ox, oy);
    LineRel(w / 2, 1);
    LineTo(part(0.9, w), 1);
    SetFillStyle(LtSlashFill, LightRed);
    FloodFill((part(0.2, w) + part(0.9, w)) / 2, oy / 2 + 1, Black);
    // The brim runs on to the back of the head, so the face stays apart from the top corner.
    Line(ox + w / 2, oy + 1, w, oy + 1);

    // Six strands of hair hanging from under the brim at the back of the head.
    const int hairTop = oy + 3;
    for (int k = 0; k < 6; ++k) {
        const int x = ox + w / 2 - 2 - 2 * k;
        Line(x, hairTop, x, hairTop + 17);
        Line(x, hairTop + 17, x + 3, hairTop + 20);
    }

    // The profile, looking left, from the cap's lower-left corner down to the chest.
    MoveTo(ox, oy);
    LineTo(ox - 1, oy + 4);  // forehead
    LineTo(ox - 4, oy + 8);  // nose
    LineTo(ox - 1, oy + 9);
    LineTo(ox - 1, oy + 11);           // upper lip
    LineTo(ox + 1, oy + 11);           // mouth
    LineTo(ox - 1, oy + 12);           // lower lip
    Arc(ox - 1, oy + 14, 90, 270, 2);  // chin
    ArcCoordsType chin;
    GetArcCoords(chin);
    MoveTo(chin.xEnd, chin.yEnd);
    LineTo(ox + 3, oy + 19);  // jaw
    LineTo(ox + 3, oy + 24);  // neck
    const int collarX = ox + 3, collarY = oy + 24;
    Line(collarX, collarY, collarX, h);                      // the coat's front edge
    Line(collarX, collarY, w, collarY + (h - collarY) / 3);  // the collar
    solid(LightCyan);
    FloodFill(ox + 4, oy + 6, Black);
    solid(LightBlue);
    FloodFill(w - 2, h - 2, Black);
    // The eye, and its brow.
    PutPixel(ox + 1, oy + 5, Black);
    Line(ox, oy + 3, ox + 2, oy + 3);
}

void drawQueenFigure(int w, int h) {
    SetColor(Black);
    SetLineStyle(SolidLn, 0, NormWidth);
    const int cx = w / 2 - 1, cy = h / 3 - 1;
    const int rx = w / 5, ry = h / 6;
    // The face: the left half, and a quarter three pixels wider for the cheek.
    Ellipse(cx, cy, 90, 270, rx, ry);
    Ellipse(cx, cy, 270, 360, rx + 3, ry);

    // Thirteen nested arcs of hair over the head, every other one drawn, closed at the ends.
    const int outerX = w / 2 - 2, outerY = cy - 3, innerX = rx + 3, innerY = ry;
    auto arcX = [&](int k) { return innerX + (12 - k) * (outerX - innerX) / 12; };
    auto arcY = [&](int k) { return innerY + (12 - k) * (outerY - innerY) / 12; };
    for (int k = 0; k <= 12; k += 2) Ellipse(cx, cy, 0, 180, arcX(k), arcY(k));
    Line(cx - arcX(0), cy, cx - rx, cy);
    Line(cx + innerX, cy, cx + arcX(0), cy);
    // The bands lie a pixel or two apart, and their staircases touch here and
    // there, so one fill does not run the length of a band: each is filled
    // from points all along its middle, wherever the felt of the face is
    // still bare. (Unset pattern bits are painted in the background colour,
    // so a filled pixel is never white again.)
    SetFillStyle(WideDotFill, Cyan);
    for (int k = 0; k < 12; k += 2) {
        const double mx = (arcX(k) + arcX(k + 2)) / 2.0, my = (arcY(k) + arcY(k + 2)) / 2.0;
        for (int degrees = 0; degrees <= 180; degrees += 3) {
            const double a = degrees * 3.14159265358979 / 180;
            const int x = cx + static_cast<int>(std::lround(mx * std::cos(a)));
            const int y = std::min(cy - 1, cy - static_cast<int>(std::lround(my * std::sin(a))));
            if (GetPixel(x, y) == White) FloodFill(x, y, Black);
        }
    }

    // Neck and shoulders; a V neckline keeps the neck apart from the gown.
    const int neckL = cx - rx / 2, neckR = cx + rx / 2 + 1, neckY = cy + ry + h / 8;
    Line(neckL, cy + ry - 2, neckL, neckY);
    Line(neckR, cy + ry - 2, neckR, neckY);
    Line(neckL, neckY, cx, neckY + 4);
    Line(neckR, neckY, cx, neckY + 4);
    Line(neckL, neckY, 0, neckY + h / 6);
    Line(neckR, neckY, w, neckY + h / 6);
    solid(LightCyan);
    FloodFill(cx, cy, Black);
    FloodFill(cx, neckY - 1, Black);
    solid(LightRed);
    FloodFill(2, h - 2, Black);
    if (GetPixel(w - 2, h - 2) != LightRed) FloodFill(w - 2, h - 2, Black);

    // Eye, nose and lips.
    const int eyeY = cy - ry / 4;
    Line(cx - rx / 2 - 1, eyeY - 2, cx - rx / 4, eyeY - 2);
    PutPixel(cx - rx / 3, eyeY, Black);
    PutPixel(cx + rx / 2, eyeY, Black);
    Line(cx, eyeY, cx - 1, cy + ry / 4);
    Line(cx - 1, cy + ry / 4, cx + 1, cy + ry / 4);
    Line(cx - 2, cy + ry / 2, cx + 2, cy + ry / 2);
    PutPixel(cx, cy + ry / 2 + 1, Black);

    // A necklace across the neck.
    SetLineStyle(DottedLn, 0, NormWidth);
    Line(neckL, neckY - 2, neckR, neckY - 2);
    SetLineStyle(SolidLn, 0, NormWidth);

    // The crown on the hair: five yellow lines, filled, with a band of jewels across.
    const int xl = cx - w / 6, xr = cx + w / 6, yt = 1, yb = cy - ry - 1 > 4 ? cy - ry - 1 : 4;
    const int ym = yt + (yb - yt) / 2;
    SetColor(Yellow);
    MoveTo(xl, yb);
    LineTo(xl, yt);
    LineTo(cx, ym);
    LineTo(xr, yt);
    LineTo(xr, yb);
    LineTo(xl, yb);
    solid(Yellow);
    FloodFill(cx, ym + 1, Yellow);
    SetWriteMode(XORPut);
    SetColor(White);
    Line(xl + 1, yb - 1, xr - 1, yb - 1);
    SetWriteMode(CopyPut);
    SetColor(Black);
}

void drawKingFigure(int w, int h) {
    SetColor(Black);
    SetLineStyle(SolidLn, 0, NormWidth);
    const int q = w / 4, left = w / 2 - q, right = w / 2 + q, crownY = part(0.2, h);
    const int u = tableSetup.unit;
    // The crown: a slant, an arch along its foot, and an upright, closed by the frame above.
    Line(part(0.1, w), 0, left, crownY);
    Ellipse(w / 2, crownY, 0, 180, q, u);
    Line(right, crownY, right, 0);
    solid(Yellow);
    FloodFill(w / 2, (crownY - u) / 2, Black);

    // Hair at both sides of the face.
    for (int k = 0; k < 3; ++k) {
        Line(left + 2 * k, crownY + 1, left + 2 * k, part(0.45, h));
        Line(right - 2 * k, crownY + 1, right - 2 * k, part(0.45, h));
    }
    // Eyes, nose and mouth.
    const int eyeY = part(0.3, h);
    Arc(w / 2 - w / 8, eyeY, 180, 360, 2);
    Arc(w / 2 + w / 8, eyeY, 180, 360, 2);
    Line(w / 2, eyeY, w / 2 - 2, part(0.4, h));
    Line(w / 2 - 2, part(0.4, h), w / 2 + 1, part(0.4, h));
    Line(w / 2 - 3, part(0.46, h), w / 2 + 3, part(0.46, h));
    // The beard.
    for (int k = 0; k <= 4; ++k)
        Line(left + 2 + k * (right - left - 4) / 4, part(0.5, h), w / 2 + (k - 2) * 2, part(0.6, h));

    // The robe, outlined in blue inside the frame, with a collar down the middle.
    const int shoulderY = part(0.62, h), sideY = part(0.75, h);
    SetColor(Blue);
    MoveTo(1, h - 1);
    LineTo(1, sideY);
    LineTo(left, shoulderY);
    LineTo(right, shoulderY);
    LineTo(w - 1, sideY);
    LineTo(w - 1, h - 1);
    LineTo(1, h - 1);
    Line(w / 2 - w / 8, shoulderY, w / 2, h - 1);
    Line(w / 2 + w / 8, shoulderY, w / 2, h - 1);
    SetFillStyle(InterleaveFill, Blue);
    FloodFill(3, h - 3, Blue);
    FloodFill(w - 3, h - 3, Blue);
    solid(Cyan);
    FloodFill(w / 2, shoulderY + 2, Blue);
    SetColor(Black);
}

}  // namespace graphics
