/*
 * Lays out the five card places and paints the cards on a BGI screen. ComputeCardGeometry has to
 * run first, because the drawing routines take positions and sizes from the shared cardGeometry,
 * with margins and colours from tableSetup. ShowCard picks between the white face and the shaded
 * one; the white face goes through drawCentre to the pips, a court figure or the joker. Pips,
 * figures, the joker picture and the turned corner indices fill cardImages on first use, and an
 * empty entry there means "draw it now and save it". The viewport, font and line style are global
 * BGI state, so routines often hand back the full-screen viewport that the next one counts on.
 */
#include "graphics/cards.h"

#include <cmath>
#include <cstring>

#include "console/console.h"
#include "engine/cards.h"
#include "graphics/bgi.h"
#include "graphics/figures.h"

namespace graphics {

TableSetup tableSetup;
CardGeometry cardGeometry;
CardImages cardImages;

namespace {

const TableSetup& ts() { return tableSetup; }
const CardGeometry& geo() { return cardGeometry; }

// Hearts and diamonds are drawn only in the mode chosen for the table; a
// screen left in another mode is set back first.
void ensureTableMode() {
    if (GetGraphMode() != tableSetup.graphicsMode) SetGraphMode(tableSetup.graphicsMode);
}

int suitColour(int suit) { return colourClassOf(suit) == 0 ? Black : tableSetup.redSuitColour; }

void thinSolidLines() { SetLineStyle(SolidLn, 0, NormWidth); }

// The card outline of place i: a thick black rectangle just outside the card.
void drawOutline(int place) {
    // With a border of 3 and a card 80 pixels wide at x = 40, the rectangle's sides run along x =
    // 38 and x = 121, while the card itself covers 40 to 119. The viewport clips the outer part of
    // the thick line on the left and top.
    const Point p = geo().cardPos[place];
    const int b = ts().border, w = geo().cardPixelWidth, h = geo().cardPixelHeight;
    SetViewPort(p.x - b + 1, p.y - b + 1, p.x + w + b, p.y + h + b, true);
    SetColor(Black);
    SetLineStyle(SolidLn, 0, ThickWidth);
    Rectangle(0, 0, b + w, b + h);
    // The line style is global, so the thick one must not leak into the pips and figures drawn
    // next.
    thinSolidLines();
}

void setCardViewport(int place) {
    const Point p = geo().cardPos[place];
    // Viewport corners are inclusive, hence the - 1: an 80 pixel card ends at p.x + 79.
    SetViewPort(p.x, p.y, p.x + geo().cardPixelWidth - 1, p.y + geo().cardPixelHeight - 1, true);
}

void drawHeart(int cx, int cy, int top, int bottom) {
    const int red = ts().redSuitColour;
    // For a 20 by 20 pip and unit 2: hw = 10, r = 4, ry = 6 and ym = 7. The lobes are centred 3
    // pixels left and right of cx, so they overlap in the middle and leave no gap at the top.
    const int hw = geo().pipWidth / 2, r = hw / 2 - 1;
    const int ry = geo().pipHeight / 3, ym = top + ry - 1 + ts().unit;
    const int xl = cx - r + 1, xr = cx + r - 1;
    SetColor(red);
    Ellipse(xl, ym, 0, 180, r, ry);
    Ellipse(xr, ym, 0, 180, r, ry);
    Line(xl - r + 1, ym + 1, cx, bottom - 1);
    Line(xr + r - 1, ym + 1, cx, bottom - 1);
    SetFillStyle(SolidFill, red);
    // The fill stops at red, so the outline must be closed and drawn in that same colour before
    // this point, with the seed inside it.
    FloodFill(cx, cy + 1, red);
}

void drawDiamond(int cx, int top) {
    const int hh = geo().pipHeight / 2;
    SetColor(ts().redSuitColour);
    // Built from horizontal lines, so no fill is needed. With a pip height of 20, hh is 10: rows 0
    // to 9 widen to 19 pixels, and rows 10 to 18 narrow again to one.
    for (int k = 0; k <= hh - 1; ++k) Line(cx - k, top + k, cx + k, top + k);
    for (int k = 1; k <= hh - 1; ++k) Line(cx - (hh - 1) + k, top + hh - 1 + k, cx + (hh - 1) - k, top + hh - 1 + k);
}

void drawClub(int cx, int top, int bottom) {
    // For a pip width of 20, r is 4; with unit 2 the lower circles sit 6 rows below the upper one
    // and 4 pixels to either side.
    const int r = geo().pipWidth / 2 / 2 - 1, u = ts().unit;
    const Point centres[3] = {{cx, top + r - 1}, {cx - r, top + 2 * r + u - 1}, {cx + r, top + 2 * r + u - 1}};
    SetColor(Black);
    SetFillStyle(SolidFill, Black);
    for (const Point& c : centres) {
        Circle(c.x, c.y, r);
        FloodFill(c.x, c.y, Black);
    }
    // The stem starts inside the upper circle and runs between the lower two, which joins the
    // three leaves.
    Line(cx, top + r, cx, bottom);
}

void drawSpade(int cx, int cy, int top, int bottom) {
    const int hw = geo().pipWidth / 2, hh = geo().pipHeight / 2, r = hw / 2 - 1;
    // A heart turned over: straight sides run down from the tip to row ym, and the lower halves of
    // two ellipses close the shape just beneath. The stem and its foot are added after the fill.
    const int ry = geo().pipHeight / 3, ym = top + hh - 1;
    const int xl = cx - r + 1, xr = cx + r - 1;
    SetColor(Black);
    Line(cx, top, xl - r + 1, ym);
    Line(cx, top, xr + r - 1, ym);
    Ellipse(xl, ym + 1, 180, 360, r, ry);
    Ellipse(xr, ym + 1, 180, 360, r, ry);
    SetFillStyle(SolidFill, Black);
    FloodFill(cx, cy - 1, Black);
    Line(cx, ym, cx, bottom);
    Line(cx - ts().margin, bottom, cx + ts().margin, bottom);
}

// Insets of the picture of a court card or the joker, in the Triplex 44/100
// metrics the index was written with.
struct PictureBox {
    int x1, y1, x2, y2;
};
PictureBox pictureBox(int place) {
    const Point p = geo().cardPos[place];
    // Text is measured in the font now set, so useTriplex(44) must be in force, as DrawCardFace
    // arranges. Another font would give a box that no longer matches the saved pictures.
    const int fx = TextWidth("M") + 2 * ts().margin;
    int fy = TextHeight("M") + 3 * ts().unit;
    // The top inset must clear the taller of the index letter and the small pip beside it.
    if (fy < ts().unit + geo().pipHeight) fy = ts().unit + geo().pipHeight;
    return {p.x + fx - 1, p.y + fy - 1, p.x + geo().cardPixelWidth - 1 - fx + 1,
            p.y + geo().cardPixelHeight - 1 - fy + 1};
}

void drawCourt(int place, char court, int suit) {
    const Point p = geo().cardPos[place];
    fullScreenViewport();
    // The suit pip lies outside the picture box and is drawn for each card, which lets one saved
    // figure serve all four suits.
    DrawPip(p.x + TextWidth("M") + geo().pipWidth / 2 + ts().margin - 1, p.y + geo().pipHeight / 2, suit);
    const PictureBox box = pictureBox(place);
    SetViewPort(box.x1, box.y1, box.x2, box.y2, true);
    const int w = box.x2 - box.x1, h = box.y2 - box.y1;
    SetColor(Black);
    thinSolidLines();
    Rectangle(0, 0, w, h);
    SavedImage& image = court == 'J' ? cardImages.jack : court == 'Q' ? cardImages.queen : cardImages.king;
    if (!image.empty()) {
        PutImage(0, 0, image.data(), CopyPut);
        return;
    }
    if (court == 'J') drawJackFigure(w, h);
    else if (court == 'Q') drawQueenFigure(w, h);
    else drawKingFigure(w, h);
    SetWriteMode(CopyPut);
    thinSolidLines();
    // The viewport is still the picture box, so the saved area starts at 0, 0 and includes the
    // frame.
    image = saveImage(0, 0, w, h);
}

void drawJokerPicture(int place) {
    const PictureBox box = pictureBox(place);
    SetViewPort(box.x1, box.y1, box.x2, box.y2, true);
    if (!cardImages.joker.empty()) {
        PutImage(0, 0, cardImages.joker.data(), CopyPut);
        return;
    }
    const int w = box.x2 - box.x1, h = box.y2 - box.y1;
    SetColor(Black);
    thinSolidLines();
    Rectangle(0, 0, w, h);
    const int step = TextHeight("M") + ts().unit;
    // A line of text is written only if its last row still fits within h, so none is cut off at
    // the foot.
    for (int y = 0; y + TextHeight(" JoKeR") - 1 <= h; y += step) OutTextXY(0, y, " JoKeR");
    cardImages.joker = saveImage(0, 0, w, h);
}

void drawPips(int place, std::string_view label, int suit) {
    fullScreenViewport();
    // The label must not be empty. "10" is known by its leading 1, "7" gives 7, and a label
    // starting with neither a digit from 1 to 9, such as "A", gives one pip.
    const int count = label[0] == '1' ? 10 : (label[0] >= '2' && label[0] <= '9') ? label[0] - '0' : 1;
    const auto centres = pipCentres(count, place);
    for (size_t n = 0; n < centres.size(); ++n)
        // The ten's first pip overlaps the wide "10" index: put it so the index shows through.
        DrawPip(centres[n].x, centres[n].y, suit, (count == 10 && n == 0) ? AndPut : CopyPut);
}

void drawCentre(int place, std::string_view label, int suit) {
    // The joker is tested first, since its label also begins with J and would otherwise be drawn
    // as a Jack.
    if (label == "JK") drawJokerPicture(place);
    else if (label[0] == 'J' || label[0] == 'Q' || label[0] == 'K') drawCourt(place, label[0], suit);
    else drawPips(place, label, suit);
}

}  // namespace

// Negative values are mirrored before rounding: 2.5 gives 3 and -2.5 gives -3.
int nearest(double v) { return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

CardGeometry cardGeometryFor(int maxX, int maxY, int xAsp, int yAsp) {
    CardGeometry g;
    const double aspect = static_cast<double>(xAsp) / yAsp;
    // Eight card widths fill the screen: five cards, four gaps of half a card and half a card at
    // each side. On 640 by 480 with square pixels a card is 80 by 120, a pip 20 by 20, cardTop is
    // 192 and the left edges are 40, 160, 280, 400 and 520.
    g.cardPixelWidth = (maxX + 1) / 8;
    g.cardPixelHeight = nearest(g.cardPixelWidth * 1.5 * aspect);
    g.pipWidth = g.cardPixelWidth / 4;
    g.pipHeight = nearest(g.pipWidth * aspect);
    g.cardTop = nearest((maxY + 1) / 200.0 * 80);
    for (int i = 1; i <= 5; ++i)
        g.cardPos[i] = {g.cardPixelWidth / 2 + (i - 1) * (g.cardPixelWidth + g.cardPixelWidth / 2), g.cardTop};
    return g;
}

// Reads the limits and aspect of the current mode, so graphics must already be open. Call it
// before any card is drawn, since the saved images take their sizes from this geometry.
void ComputeCardGeometry() {
    int xAsp = 10000, yAsp = 10000;
    GetAspectRatio(xAsp, yAsp);
    cardGeometry = cardGeometryFor(GetMaxX(), GetMaxY(), xAsp, yAsp);
}

bool allPipImagesSaved() {
    for (int s = 3; s <= 6; ++s)
        if (cardImages.pip[s].empty()) return false;
    return true;
}

int rankCodeOf(std::string_view label) {
    // "10" and "JK" are compared whole before the switch on the first character, which would take
    // "JK" for a Jack. An empty or unknown label gives 0, still a valid row of the index table.
    if (label == "10") return 9;
    if (label == "JK") return 14;
    if (label.empty()) return 0;
    switch (label[0]) {
        case 'J': return 10;
        case 'Q': return 11;
        case 'K': return 12;
        case 'A': return 13;
        default: return (label[0] >= '2' && label[0] <= '9') ? label[0] - '0' - 1 : 0;
    }
}

int colourClassOf(int suit) { return (suit == 5 || suit == 6) ? 0 : 1; }

std::vector<Point> pipCentres(int count, int place) {
    const Point p = geo().cardPos[place];
    const int w = geo().cardPixelWidth, h = geo().cardPixelHeight;
    // For the card at 40, 192 measuring 80 by 120, the centre is 79, 251, the columns are 60 and
    // 98, and t and b are 222 and 280. The four rows used by nines and tens are 216, 239, 262 and
    // 285.
    const int cx = p.x + w / 2 - 1, cy = p.y + h / 2 - 1;
    const int l = cx - w / 4 + 1, r = cx + w / 4 - 1;
    const int t = cy - h / 4 + 1, b = cy + h / 4 - 1;
    const int s = h / 5, r1 = p.y + s, r2 = r1 + s - 1, r3 = r2 + s - 1, r4 = r3 + s - 1;
    switch (count) {
        case 1: return {{cx, cy}};
        case 2: return {{cx, t}, {cx, b}};
        case 3: return {{cx, t}, {cx, cy}, {cx, b}};
        case 4: return {{l, t}, {r, t}, {l, b}, {r, b}};
        case 5: return {{l, t}, {r, t}, {cx, cy}, {l, b}, {r, b}};
        case 6: return {{l, t}, {r, t}, {l, cy}, {r, cy}, {l, b}, {r, b}};
        case 7: return {{l, t}, {r, t}, {cx, r2}, {l, cy}, {r, cy}, {l, b}, {r, b}};
        case 8: return {{l, t}, {r, t}, {cx, r2}, {l, cy}, {r, cy}, {cx, r3}, {l, b}, {r, b}};
        case 9: return {{l, r1}, {r, r1}, {l, r2}, {r, r2}, {cx, cy}, {l, r3}, {r, r3}, {l, r4}, {r, r4}};
        case 10: return {{l, r1}, {r, r1}, {cx, t}, {l, r2}, {r, r2}, {l, r3}, {r, r3}, {cx, b}, {l, r4}, {r, r4}};
        // An unsupported count yields no centres, so nothing is drawn.
        default: return {};
    }
}

void fullScreenViewport() { SetViewPort(0, 0, GetMaxX(), GetMaxY(), true); }

void useTriplex(int hundredths) {
    SetTextStyle(TriplexFont, HorizDir, UserCharSize);
    // The same ratio on both axes keeps the letters in proportion: 44 means 44/100 of the font's
    // base size.
    SetUserCharSize(hundredths, 100, hundredths, 100);
    SetTextJustify(LeftText, TopText);
}

void useBitmapFont() {
    SetTextStyle(DefaultFont, HorizDir, 1);
    SetTextJustify(LeftText, TopText);
}

SavedImage saveImage(int x1, int y1, int x2, int y2) {
    // Corners are inclusive and relative to the current viewport. If ImageSize reports 0 the
    // result stays empty, and callers then draw the shape afresh next time.
    SavedImage image(ImageSize(x1, y1, x2, y2));
    if (!image.empty()) GetImage(x1, y1, x2, y2, image.data());
    return image;
}

int imageWidth(const SavedImage& image) {
    uint16_t w = 0;
    // The size words are copied out with memcpy because the buffer is plain bytes; anything
    // shorter than the 4 byte header counts as width 0.
    if (image.size() >= 4) std::memcpy(&w, image.data(), 2);
    return image.size() >= 4 ? w + 1 : 0;
}

int imageHeight(const SavedImage& image) {
    uint16_t h = 0;
    if (image.size() >= 4) std::memcpy(&h, image.data() + 2, 2);
    return image.size() >= 4 ? h + 1 : 0;
}

void ClearCardPlace(int place) {
    const Point p = geo().cardPos[place];
    const int b = ts().border;
    fullScreenViewport();
    SetFillStyle(SolidFill, ts().graphicsFelt);
    // Reaches past the card to take in the outline as well: a card at x = 40, 80 wide with border
    // 3, is cleared from 38 to 122.
    Bar(p.x - b + 1, p.y - b + 1, p.x + geo().cardPixelWidth + b - 1, p.y + geo().cardPixelHeight + b - 1);
}

// The centre is in screen coordinates, so a saved pip needs the full-screen viewport set by the
// caller. The op applies only to a saved image; a first drawing ignores it.
void DrawPip(int cx, int cy, int suit, int op) {
    const int left = cx - geo().pipWidth / 2 + 1, top = cy - geo().pipHeight / 2 + 1;
    const int right = left + geo().pipWidth - 1, bottom = top + geo().pipHeight - 1;
    if (suit == 3 || suit == 4) ensureTableMode();
    // Suits other than 3 to 6 have no pip, and this must come before the table lookup below.
    if (suit < 3 || suit > 6) return;
    SavedImage& image = cardImages.pip[suit];
    if (!image.empty()) {
        PutImage(left, top, image.data(), op);
        return;
    }
    thinSolidLines();
    SetWriteMode(CopyPut);
    // Drawn clipped to the pip box, so that the first pip shows exactly what
    // the saved image will show (a club's top circle reaches one row above it).
    SetViewPort(left, top, right, bottom, true);
    // The shapes are drawn relative to the pip box, so the centre and bottom are converted to
    // viewport coordinates. For a 20 by 20 pip they become 9, 9 and 19.
    const int vx = cx - left, vy = cy - top, vb = bottom - top;
    switch (suit) {
        case 3: drawHeart(vx, vy, 0, vb); break;
        case 4: drawDiamond(vx, 0); break;
        case 5: drawClub(vx, 0, vb); break;
        default: drawSpade(vx, vy, 0, vb); break;
    }
    // The corners passed to saveImage are screen coordinates, so the pip viewport has to go first.
    fullScreenViewport();
    image = saveImage(left, top, right, bottom);
}

void DrawCardFace(int place, std::string_view label, int suit) {
    const Point p = geo().cardPos[place];
    const int w = geo().cardPixelWidth, h = geo().cardPixelHeight, m = ts().margin;
    const bool joker = label == "JK";
    drawOutline(place);
    setCardViewport(place);
    SetFillStyle(SolidFill, White);
    Bar(0, 0, w - 1, h - 1);
    useTriplex(44);
    const int colourClass = colourClassOf(suit);
    SetColor(suitColour(suit));
    OutTextXY(m, 1, joker ? "JKR" : label);

    // The index area in screen coordinates, measured while the Triplex font is still set; it is
    // two blanks wide, or as wide as "JKR" for the joker.
    const int left = p.x + m - 1, top = p.y + 1;
    const int right = left + TextWidth(joker ? "JKR" : "  ") - 1, bottom = top + TextHeight("M") + 1;
    fullScreenViewport();

    const int ax = p.x + w - 1 - m, ay = p.y + h - 2;
    // Hearts and diamonds share one saved index per rank, as do clubs and spades, because only the
    // colour differs.
    SavedImage& index = cardImages.index[rankCodeOf(label)][colourClass];
    if (index.empty()) {
        // The first face of a rank and colour: turn the index by 180 degrees pixel by pixel.
        for (int dy = 0; dy <= bottom - top; ++dy)
            for (int dx = 0; dx <= right - left; ++dx) PutPixel(ax - dx, ay - dy, GetPixel(left + dx, top + dy));
        index = saveImage(ax - (right - left), ay - (bottom - top), ax, ay);
        drawCentre(place, label, suit);
    } else {
        drawCentre(place, label, suit);
        fullScreenViewport();
        // The saved size places the image so that its bottom right pixel falls on ax, ay again.
        PutImage(ax - (imageWidth(index) - 1), ay - (imageHeight(index) - 1), index.data(), CopyPut);
    }
    fullScreenViewport();
}

void DrawCardToDraw(int place, std::string_view label, int suit) {
    const Point p = geo().cardPos[place];
    const int w = geo().cardPixelWidth, h = geo().cardPixelHeight, m = ts().margin;
    drawOutline(place);
    setCardViewport(place);
    SetFillStyle(InterleaveFill, Cyan);
    Bar(0, 0, w - 1, h - 1);
    // The font is set before the white patch is drawn, because the patch is as wide as the label
    // plus the margin and a pip.
    useTriplex(44);
    SetFillStyle(SolidFill, White);
    Bar(0, 0, TextWidth(label) + m + geo().pipWidth, geo().pipHeight + 1);
    SetColor(suitColour(suit));
    if (label == "JK") {
        OutTextXY(0, 0, "JKR");
        fullScreenViewport();
        // The joker has no suit pip, so it ends here.
        return;
    }
    OutTextXY(m, 1, label);
    fullScreenViewport();
    // The wider "10" pushes the pip further right: 6 pixels instead of 2 with a margin of 2.
    const int o = label == "10" ? 3 * m : m;
    DrawPip(p.x + TextWidth("M") + geo().pipWidth / 2 + o - 1, p.y + geo().pipHeight / 2, suit);
}

void ShowCard(int place) {
    // The labels are made for this place before rankLabel is read below.
    engine::MakeLabels(place);
    const engine::Card& c = engine::hand.place[place];
    if (c.held == 1) DrawCardFace(place, engine::rankLabel, c.suit);
    else DrawCardToDraw(place, engine::rankLabel, c.suit);
}

// Fills cardImages by really drawing sample cards on the table, which stay on the screen
// afterwards. It needs the geometry computed and the table mode set.
void PrimeCardImages() {
    struct Demo {
        int place;
        const char* label;
        int suit;
    };
    auto deal = [](const Demo& d) {
        engine::DealTick();
        DrawCardFace(d.place, d.label, d.suit);
        engine::PacingPause();
    };
    // The four aces and the joker (its index in black) leave every pip and the joker picture saved.
    for (const Demo& d : {Demo{1, "A", 6}, Demo{2, "A", 3}, Demo{3, "A", 5}, Demo{4, "A", 4}, Demo{5, "JK", 6}})
        deal(d);
    console::delayMs(100);
    // One suit is enough here, as the figures do not depend on it. Places 4, 3 and 2 still show
    // aces, which the new faces paint over completely.
    for (const Demo& d : {Demo{4, "J", 6}, Demo{3, "Q", 6}, Demo{2, "K", 6}}) deal(d);
    console::delayMs(100);
}

}  // namespace graphics
