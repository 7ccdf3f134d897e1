/*
 * Draws lines, ellipses, text, fills and images into an in-memory framebuffer of one byte per
 * pixel and tells the console layer when to show it. The calls share one State object, st, which
 * holds the mode, the pixels and the current settings. Public functions take viewport-relative
 * coordinates, add the viewport's corner and hand screen coordinates to the helpers in the unnamed
 * namespace, which write colours through encode() and read them back through decode(). The driver
 * must be registered and InitGraph must succeed first; until then drawing calls draw nothing.
 * Failures are mostly left in st.result, where GraphResult() picks them up.
 */
#include "graphics/bgi.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "console/console.h"
#include "graphics/fontdata.h"
#include "platform/backend.h"

namespace graphics {

namespace {

struct ModeInfo {
    int driver;
    int mode;
    int width;
    int height;
    int maxColor;
    int xAsp;  // yAsp is always 10000
};

// Aspect ratios: an EGA pixel on the 640x350 screen is 0.775 as wide as it
// is tall; the 200-line modes show the same screen with 200/350 of the lines,
// so their pixels are that much taller. VGAHi has square pixels.
constexpr ModeInfo kModes[] = {
    {EGA, EGALo, 640, 200, 15, 4429},        {EGA, EGAHi, 640, 350, 15, 7750}, {EGA64, EGA64Lo, 640, 200, 15, 4429},
    {EGAMono, EGAMonoHi, 640, 350, 1, 7750}, {VGA, VGALo, 640, 200, 15, 4167}, {VGA, VGAMed, 640, 350, 15, 7292},
    {VGA, VGAHi, 640, 480, 15, 10000},
};
constexpr int kYAsp = 10000;

// Needs an exact driver and mode pair. The null result is what InitGraph and SetGraphMode turn
// into grInvalidMode, for example for EGA64 with mode 1, which has no row in the table.
const ModeInfo* findMode(int driver, int mode) {
    for (const ModeInfo& m : kModes)
        if (m.driver == driver && m.mode == mode) return &m;
    return nullptr;
}

// The highest mode number counts as the best: 2 for VGA, 3 for EGAMono. A driver without a row in
// kModes gives -1.
int bestMode(int driver) {
    int best = -1;
    for (const ModeInfo& m : kModes)
        if (m.driver == driver) best = std::max(best, m.mode);
    return best;
}

// The blocks handed to RegisterBGIdriver / RegisterBGIfont. Only their
// addresses matter: the driver and the font are part of the program.
struct BuiltinBlock {
    char name[16];
};
constexpr BuiltinBlock kEgaVgaDriver{"EGAVGA driver"};
constexpr BuiltinBlock kTriplexFontBlock{"Triplex font"};

// 8x8 fill patterns, row 0 at the top, bit 7 the leftmost pixel; they are
// fixed to the screen so neighbouring fills line up.
constexpr uint8_t kPatterns[12][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},                          // EmptyFill
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // SolidFill
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // LineFill
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // LtSlashFill
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},  // SlashFill
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},  // BkSlashFill
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // LtBkSlashFill
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // HatchFill
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // XHatchFill
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},  // InterleaveFill
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // WideDotFill
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // CloseDotFill
};

// Indexed by line style, SolidLn to DashedLn. UserBitLn is 4 and has no entry, so it must be
// handled before indexing. Bit 15 is the first pixel of a line: 0xCCCC draws two pixels, skips
// two, and so on.
constexpr unsigned kLinePatterns[4] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};

struct State {
    bool driverRegistered = false;
    bool triplexRegistered = false;
    bool open = false;
    int driver = 0;
    int mode = 0;
    // Null until the first mode is started, and kept by CloseGraph. A non-null pointer therefore
    // does not mean graphics are open; that is what `open` tells.
    const ModeInfo* info = nullptr;
    // Encoded colours, row after row from the top. The console holds a raw pointer to this
    // storage, so a change of its size has to be followed by setGraphicsDisplay, as startMode
    // does.
    std::vector<uint8_t> pixels;
    // The last failure stays here until GraphResult reads it or InitGraph starts over; a later
    // successful call does not clear it.
    int result = grOk;

    // In screen pixels, both corners included, while cpX and cpY below are relative to its
    // top-left corner.
    ViewPortType view;
    int cpX = 0, cpY = 0;
    // Colours are kept just as the caller gave them and cut down by device() only when drawing, so
    // GetColor returns the full value.
    int color = 15;
    int bkColor = 0;
    LineSettingsType line;
    int writeMode = CopyPut;
    FillSettingsType fill;
    uint8_t userPattern[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    TextSettingsType text;
    // Scale of the stroked font as two fractions, used only while charSize is UserCharSize. The
    // divisors are never zero, because SetUserCharSize refuses such values.
    int multX = 1, divX = 1, multY = 1, divY = 1;
    ArcCoordsType arc;
};
State st;

// Zero before the first mode, which makes onScreen() false for each point and GetMaxX() return -1.
int width() { return st.info ? st.info->width : 0; }
int height() { return st.info ? st.info->height : 0; }
bool mono() { return st.info && st.info->maxColor == 1; }

// A colour as the mode keeps it: only the bits the mode has.
int device(int color) { return color & (st.info ? st.info->maxColor : 15); }
// What the framebuffer holds for a device colour, and back: the monochrome
// mode's one colour shows as white.
uint8_t encode(int dev) { return static_cast<uint8_t>(mono() ? (dev ? 15 : 0) : dev); }
// Masking also undoes the monochrome encoding: a stored 15 & 1 gives device colour 1 again.
int decode(uint8_t stored) { return device(stored); }

bool onScreen(int sx, int sy) { return sx >= 0 && sy >= 0 && sx < width() && sy < height(); }
// A true result also guarantees that the point lies in the framebuffer, so at() may follow without
// another check.
bool inView(int sx, int sy) {
    return sx >= st.view.x1 && sx <= st.view.x2 && sy >= st.view.y1 && sy <= st.view.y2 && onScreen(sx, sy);
}
// Does no bounds check; the caller must already know that the point is on the screen.
uint8_t& at(int sx, int sy) { return st.pixels[static_cast<size_t>(sy) * width() + sx]; }

// Plots one pixel in screen coordinates, clipped to the viewport.
void plot(int sx, int sy, int dev) {
    if (inView(sx, sy)) at(sx, sy) = encode(dev);
}

// Lines and rectangles honour the write mode. In XOR mode a pixel that a
// figure covers twice (the corners of a thick rectangle) must still flip only
// once, so those figures collect their pixels first.
struct Stroke {
    // One figure being drawn. Copy mode writes pixels at once, while XOR mode holds them back
    // until the Stroke is destroyed, so its scope decides when the figure appears and which lines
    // count as one figure. Colour and write mode are fixed at construction.
    bool xorMode;
    int dev;
    std::vector<int> hits;  // screen offsets, XOR mode only

    explicit Stroke(int color) : xorMode(st.writeMode == XORPut), dev(device(color)) {}
    void put(int sx, int sy) {
        if (!inView(sx, sy)) return;
        if (xorMode) hits.push_back(sy * width() + sx);
        else at(sx, sy) = encode(dev);
    }
    ~Stroke() {
        if (!xorMode) return;
        // std::unique drops only neighbouring duplicates, hence the sort. Without this step a
        // pixel hit twice would return to its old colour: 3 ^ 5 is 6, and 6 ^ 5 is 3 again.
        std::sort(hits.begin(), hits.end());
        hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
        for (int offset : hits) {
            uint8_t& p = st.pixels[static_cast<size_t>(offset)];
            // The XOR has to work on device colours. On the monochrome screen a stored 15 decodes
            // to 1, 1 ^ 1 is 0, and the pixel goes dark.
            p = encode(decode(p) ^ dev);
        }
    }
};

unsigned linePattern() {
    if (st.line.lineStyle == UserBitLn) return st.line.pattern & 0xFFFF;
    return kLinePatterns[st.line.lineStyle];
}

// A line in screen coordinates with the line style; a thick line is three
// parallel lines side by side across its main direction. `extend` lengthens a
// thick line by one pixel at both ends (closed rectangle corners).
void rasterLine(Stroke& s, int x1, int y1, int x2, int y2, bool extend = false) {
    const unsigned pattern = linePattern();
    const bool thick = st.line.thickness == ThickWidth;
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1, stepY = y1 < y2 ? 1 : -1;
    // Decides in which direction a thick line is widened. An exact diagonal counts as horizontal
    // and is widened up and down.
    const bool mostlyHorizontal = dx >= dy;
    if (thick && extend) {
        if (mostlyHorizontal) {
            x1 -= stepX;
            x2 += stepX;
        } else {
            y1 -= stepY;
            y2 += stepY;
        }
    }
    // Measured again because the extension above may have moved the end points, and the error
    // terms must match the line really walked.
    const int adx = std::abs(x2 - x1), ady = std::abs(y2 - y1);
    // Bresenham's algorithm for all directions, with err tracking the distance from the ideal
    // line. From (0,0) to (4,2), err starts at 2 and the pixels are (0,0), (1,0), (2,1), (3,1),
    // (4,2).
    int err = adx - ady;
    int x = x1, y = y1;
    for (int i = 0;; ++i) {
        // The pattern repeats after 16 steps and starts afresh with each line, since i counts from
        // 0. Steps are counted along the main direction, so a thick line has its three pixels on
        // or off together.
        if (pattern & (0x8000u >> (i & 15))) {
            if (!thick) {
                s.put(x, y);
            } else if (mostlyHorizontal) {
                for (int k = -1; k <= 1; ++k) s.put(x, y + k);
            } else {
                for (int k = -1; k <= 1; ++k) s.put(x + k, y);
            }
        }
        // Tested after plotting, so the end point is drawn too and a line of zero length still
        // gives one pixel.
        if (x == x2 && y == y2) break;
        // Both tests below must use the error from before either step; reading err again after the
        // x step would bend the line.
        const int e2 = 2 * err;
        if (e2 > -ady) {
            err -= ady;
            x += stepX;
        }
        if (e2 < adx) {
            err += adx;
            y += stepY;
        }
    }
}

// Converts to screen coordinates. The Stroke ends with this function, so in XOR mode each call
// flips its pixels separately from the lines before it.
void lineRel(int x1, int y1, int x2, int y2) {
    Stroke s(st.color);
    rasterLine(s, st.view.x1 + x1, st.view.y1 + y1, st.view.x1 + x2, st.view.y1 + y2);
}

// The low three bits of the screen position select row and bit, with bit 7 leftmost. Row 0 of
// LtSlashFill is 0x01, so on screen row 0 it lights x = 7, 15, 23 and so on.
bool patternBit(int sx, int sy) {
    const int p = st.fill.pattern;
    const uint8_t row = p == UserFill ? st.userPattern[sy & 7] : kPatterns[p][sy & 7];
    return (row >> (7 - (sx & 7))) & 1;
}

// Clear pattern bits paint the background colour and do not leave the old pixel showing. There is
// no clipping here; callers must pass points inside the viewport.
void fillPixel(int sx, int sy) { at(sx, sy) = encode(device(patternBit(sx, sy) ? st.fill.color : st.bkColor)); }

// Clips the corners once, not each pixel. A rectangle wholly outside the viewport ends with a
// start beyond its end, and the loops do not run.
void fillScreenRect(int x1, int y1, int x2, int y2) {
    x1 = std::max(x1, st.view.x1);
    y1 = std::max(y1, st.view.y1);
    x2 = std::min(x2, st.view.x2);
    y2 = std::min(y2, st.view.y2);
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) fillPixel(x, y);
}

// Writes without clipping, so the corners must lie on the screen. Both callers pass either the
// viewport or the full screen.
void clearScreenRect(int x1, int y1, int x2, int y2) {
    const uint8_t bk = encode(device(st.bkColor));
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) at(x, y) = bk;
}

// Needs st.info to be set, since the viewport and the default colours come from the mode. The
// registrations and st.result are left alone.
void setDefaults() {
    st.view = ViewPortType{0, 0, width() - 1, height() - 1, true};
    st.cpX = st.cpY = 0;
    st.color = st.info->maxColor;
    st.bkColor = 0;
    st.line = LineSettingsType{};
    st.writeMode = CopyPut;
    st.fill = FillSettingsType{SolidFill, st.info->maxColor};
    std::fill(std::begin(st.userPattern), std::end(st.userPattern), 0xFF);
    st.text = TextSettingsType{};
    st.multX = st.divX = st.multY = st.divY = 1;
    st.arc = ArcCoordsType{};
}

// The order matters: setDefaults reads st.info, and the console may only be given the pixel
// pointer after assign(), which can move the storage. The picture is cleared even when the same
// mode is started again.
void startMode(const ModeInfo* info) {
    st.info = info;
    st.mode = info->mode;
    st.pixels.assign(static_cast<size_t>(info->width) * info->height, 0);
    setDefaults();
    console::setGraphicsDisplay(st.pixels.data(), info->width, info->height);
}

// --- Ellipses ---

double degrees(double dx, double dy) {
    double a = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
    if (a < 0) a += 360.0;
    return a;
}

// Plots the part of the ellipse (rx, ry around screen point cx, cy) from
// startAngle to endAngle counter-clockwise; angles are those of the ellipse's
// parametric form, so the ends match GetArcCoords.
void rasterEllipse(int cx, int cy, int startAngle, int endAngle, int rx, int ry) {
    const int dev = device(st.color);
    const bool thick = st.line.thickness == ThickWidth;
    bool full = endAngle - startAngle >= 360 || startAngle - endAngle >= 360;
    // The double fmod brings negative angles into range as well: -90 becomes 270.
    const double start = std::fmod(std::fmod(startAngle, 360.0) + 360.0, 360.0);
    // The counter-clockwise sweep from start to end, so an arc may pass through 0 degrees: from
    // 300 to 30 the difference is -270 and the span 90.
    double span = std::fmod(std::fmod(endAngle - startAngle, 360.0) + 360.0, 360.0);
    if (span == 0 && endAngle != startAngle) full = true;

    // Weighting dx by ry and dy by rx turns a pixel offset into the parametric angle. With radii
    // 100 and 50, the offset (71, -35) is about 45 degrees, though it is seen at about 26 from the
    // centre. The minimum weight of 1 keeps a zero radius from wiping out the other axis.
    auto wanted = [&](int dx, int dy) {
        if (full) return true;
        // Screen y grows downwards; angles grow counter-clockwise on screen.
        const double a = degrees(static_cast<double>(dx) * std::max(ry, 1), -static_cast<double>(dy) * std::max(rx, 1));
        // How far the pixel lies counter-clockwise past the start. With start 300 and span 90, a
        // pixel at 10 degrees gives 70 and is drawn.
        const double from = std::fmod(a - start + 360.0, 360.0);
        // The second test catches a pixel on the start angle that rounding has put just below it
        // and so almost a full turn away.
        return from <= span + 1e-9 || from >= 360.0 - 1e-9;
    };
    // Only the centre pixel is tested against the angles; a thick outline adds its four neighbours
    // to it. Everything goes through plot(), so ellipses ignore the write mode.
    auto put = [&](int dx, int dy) {
        if (!wanted(dx, dy)) return;
        const int x = cx + dx, y = cy + dy;
        plot(x, y, dev);
        if (thick) {
            plot(x - 1, y, dev);
            plot(x + 1, y, dev);
            plot(x, y - 1, dev);
            plot(x, y + 1, dev);
        }
    };
    // Mirrors a point of one quadrant into the others, so the loops below compute only a quarter
    // of the outline. Each mirrored point passes the angle test by itself, and points on an axis
    // are not repeated.
    auto put4 = [&](int dx, int dy) {
        put(dx, dy);
        if (dx != 0) put(-dx, dy);
        if (dy != 0) put(dx, -dy);
        if (dx != 0 && dy != 0) put(-dx, -dy);
    };

    if (rx <= 0 || ry <= 0) {
        // Degenerate: a line along the remaining axis.
        for (int dx = -std::max(rx, 0); dx <= std::max(rx, 0); ++dx) put(dx, 0);
        // A negative radius counts as 0. If neither radius is positive, both loops shrink to the
        // centre point.
        for (int dy = -std::max(ry, 0); dy <= std::max(ry, 0); ++dy) put(0, dy);
        return;
    }
    // Midpoint ellipse, region 1 (slope above -1) then region 2.
    const int64_t a2 = static_cast<int64_t>(rx) * rx, b2 = static_cast<int64_t>(ry) * ry;
    int64_t x = 0, y = ry;
    // px and py are 2*b2*x and 2*a2*y, kept up to date by additions. Region 1 lasts while px < py,
    // the part where x moves on at each step. The values are 64-bit because a2 * b2 grows with the
    // fourth power of the radius: 300 for both gives 8.1 billion.
    int64_t px = 0, py = 2 * a2 * y;
    // The ellipse equation at the midpoint (1, ry - 1/2), with the quarter rounded to a whole
    // number. A negative value means the midpoint is inside, so y stays. With radii 2 and 1, p
    // starts at -2 and the quadrant gets (0,1), (1,1) and (2,0).
    int64_t p = b2 - a2 * ry + a2 / 4;
    while (px < py) {
        put4(static_cast<int>(x), static_cast<int>(y));
        ++x;
        px += 2 * b2;
        if (p < 0) {
            p += b2 + px;
        } else {
            --y;
            py -= 2 * a2;
            p += b2 + px - py;
        }
    }
    // Region 2 steps in y, so the decision value is computed anew for the midpoint (x + 1/2, y -
    // 1).
    p = static_cast<int64_t>(b2 * (x * x + x) + b2 / 4 + a2 * (y - 1) * (y - 1) - a2 * b2);
    while (y >= 0) {
        put4(static_cast<int>(x), static_cast<int>(y));
        --y;
        py -= 2 * a2;
        // A positive value puts the midpoint outside the ellipse, so x stays; otherwise x moves
        // outwards with this step.
        if (p > 0) {
            p += a2 - py;
        } else {
            ++x;
            px += 2 * b2;
            p += a2 - py + px;
        }
    }
}

// Takes the centre relative to the viewport, unlike rasterEllipse, so the coordinates from
// GetArcCoords can go straight into Line or MoveTo. The sine is subtracted because screen y grows
// downwards.
void recordArc(int x, int y, int startAngle, int endAngle, int rx, int ry) {
    auto point = [&](int angle, int& px, int& py) {
        const double r = angle * std::numbers::pi / 180.0;
        px = x + static_cast<int>(std::lround(rx * std::cos(r)));
        py = y - static_cast<int>(std::lround(ry * std::sin(r)));
    };
    st.arc.x = x;
    st.arc.y = y;
    point(startAngle, st.arc.xStart, st.arc.yStart);
    point(endAngle, st.arc.xEnd, st.arc.yEnd);
}

// Gives the vertical radius that makes a circle look round: 100 becomes 78 on EGAHi (77.5 rounded)
// and stays 100 on VGAHi. Reads st.info, so callers check first that graphics are open.
int aspectRadius(int radius) {
    return static_cast<int>(std::lround(static_cast<double>(radius) * st.info->xAsp / kYAsp));
}

// --- Text ---

int bitmapScale() { return st.text.charSize == UserCharSize ? 1 : st.text.charSize; }

// Size 4 is scale 1, size 1 a quarter of it and size 10 two and a half times. Size 0 takes the
// fraction from SetUserCharSize.
double strokeScaleX() {
    return st.text.charSize == UserCharSize ? static_cast<double>(st.multX) / st.divX : st.text.charSize / 4.0;
}
double strokeScaleY() {
    return st.text.charSize == UserCharSize ? static_cast<double>(st.multY) / st.divY : st.text.charSize / 4.0;
}

const fontdata::StrokeGlyph& strokeGlyph(uint8_t ch) {
    int i = ch - fontdata::kTriplexFirstChar;
    if (i < 0 || i >= fontdata::kTriplexGlyphCount) i = 0;  // a blank
    return fontdata::kTriplexGlyphs[i];
}

// Sums the advance widths in font units, unscaled, so that textWidth rounds only once for the
// whole string.
int strokeUnits(std::string_view text) {
    int units = 0;
    for (char c : text) {
        const auto& g = strokeGlyph(static_cast<uint8_t>(c));
        units += g.right - g.left;
    }
    return units;
}

int textWidth(std::string_view text) {
    if (st.text.font == TriplexFont) return static_cast<int>(std::lround(strokeUnits(text) * strokeScaleX()));
    return static_cast<int>(text.size()) * 8 * bitmapScale();
}

int textHeight() {
    if (st.text.font == TriplexFont)
        return static_cast<int>(std::lround((fontdata::kTriplexBaseline - fontdata::kTriplexCapTop) * strokeScaleY()));
    return 8 * bitmapScale();
}

// Draws text with its top-left corner at screen (sx, sy).
void drawText(int sx, int sy, std::string_view text) {
    if (st.text.font != TriplexFont) {
        const int dev = device(st.color);
        // Each set font pixel becomes a block of n by n screen pixels. Clear font pixels are
        // skipped, so the picture behind the text stays visible.
        const int n = bitmapScale();
        for (size_t i = 0; i < text.size(); ++i) {
            const uint8_t* rows = fontdata::kBitmap8x8[static_cast<uint8_t>(text[i])];
            const int left = sx + static_cast<int>(i) * 8 * n;
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 8; ++c)
                    if ((rows[r] >> (7 - c)) & 1)
                        for (int by = 0; by < n; ++by)
                            for (int bx = 0; bx < n; ++bx) plot(left + c * n + bx, sy + r * n + by, dev);
        }
        return;
    }
    const double kx = strokeScaleX(), ky = strokeScaleY();
    // Strokes are always thin, solid and copied, whatever the line settings.
    const LineSettingsType savedLine = st.line;
    // The settings have to be changed in st itself, because rasterLine reads the line style there
    // and Stroke the write mode. Both must be put back before returning, or the caller's own
    // settings would be lost.
    const int savedMode = st.writeMode;
    st.line = LineSettingsType{};
    st.writeMode = CopyPut;
    int units = 0;
    for (char c : text) {
        const auto& g = strokeGlyph(static_cast<uint8_t>(c));
        // Each point is scaled from the start of the whole string, not from the previous glyph, so
        // rounding errors do not add up and the drawn text agrees with textWidth.
        auto px = [&](int x) { return sx + static_cast<int>(std::lround((units + x - g.left) * kx)); };
        auto py = [&](int y) { return sy + static_cast<int>(std::lround((y - fontdata::kTriplexCapTop) * ky)); };
        bool penDown = false;
        int lastX = 0, lastY = 0;
        for (int k = 0; k < g.count; ++k) {
            const auto& p = fontdata::kTriplexPoints[g.first + k];
            // A marker, not a coordinate: it ends the current stroke, and the next point begins a
            // new one without a joining line.
            if (p.x == fontdata::kPenUp) {
                penDown = false;
                continue;
            }
            const int x = px(p.x), y = py(p.y);
            // The first point of a stroke is plotted by itself, so a stroke of a single point
            // still shows as a dot.
            Stroke s(st.color);
            if (penDown) rasterLine(s, lastX, lastY, x, y);
            else s.put(x, y);
            lastX = x;
            lastY = y;
            penDown = true;
        }
        units += g.right - g.left;
    }
    st.line = savedLine;
    st.writeMode = savedMode;
}

// Moves the corner according to the justification: centred text 41 pixels wide starts 20 to the
// left of x. LeftText and TopText need no shift. The viewport offset is added last.
void outTextAt(int x, int y, std::string_view text) {
    const int w = textWidth(text), h = textHeight();
    int left = x, top = y;
    if (st.text.horiz == CenterText) left -= w / 2;
    if (st.text.horiz == RightText) left -= w;
    if (st.text.vert == CenterText) top -= h / 2;
    if (st.text.vert == BottomText) top -= h;
    drawText(st.view.x1 + left, st.view.y1 + top, text);
}

}  // namespace

// --- Start, stop ---

const void* builtinEgaVgaDriver() { return &kEgaVgaDriver; }
const void* builtinTriplexFont() { return &kTriplexFontBlock; }

// Accepts only the address of the built-in block. A refusal is both returned and left in
// st.result; an accepted registration outlasts CloseGraph.
int RegisterBGIdriver(const void* driver) {
    if (driver != &kEgaVgaDriver) {
        st.result = grInvalidDriver;
        return grInvalidDriver;
    }
    st.driverRegistered = true;
    return 0;
}

int RegisterBGIfont(const void* font) {
    if (font != &kTriplexFontBlock) {
        st.result = grInvalidFont;
        return grInvalidFont;
    }
    st.triplexRegistered = true;
    // The returned number is the one to pass to SetTextStyle to select the font.
    return TriplexFont;
}

void DetectGraph(int& driver, int& mode) {
    if (!platform::backend().graphicsCapable()) {
        driver = grNotDetected;
        mode = 0;
        return;
    }
    using console::Adapter;
    switch (console::adapterSetting.adapter) {
        case Adapter::VGA: driver = VGA; break;
        case Adapter::EGA: driver = EGA; break;
        case Adapter::EGA64: driver = EGA64; break;
        case Adapter::EGAMono: driver = EGAMono; break;
        case Adapter::CGA: driver = CGA; break;
        case Adapter::MDA: driver = HercMono; break;
    }
    // These two adapters have no rows in kModes, so bestMode would give -1 for them.
    if (driver == CGA) mode = CGAHi;
    else if (driver == HercMono) mode = HercMonoHi;
    else mode = bestMode(driver);
}

void InitGraph(int& driver, int& mode, std::string_view /*path*/) {
    // Any running graphics are closed before the new request is checked, so a failed call leaves
    // graphics closed, not in the old mode.
    if (st.open) CloseGraph();
    st.result = grOk;
    if (!platform::backend().graphicsCapable()) {
        st.result = grError;
        return;
    }
    // Writes to the caller's variables, which keep the detected values even if a check below
    // fails.
    if (driver == Detect) DetectGraph(driver, mode);
    if (driver == CGA || driver == HercMono || driver == MCGA || driver == ATT400 || driver == IBM8514 ||
        driver == PC3270) {
        st.result = grFileNotFound;  // only the EGA/VGA driver is in the program
        return;
    }
    if (driver != EGA && driver != EGA64 && driver != EGAMono && driver != VGA) {
        st.result = grInvalidDriver;
        return;
    }
    if (!st.driverRegistered) {
        st.result = grFileNotFound;
        return;
    }
    const ModeInfo* info = findMode(driver, mode);
    if (!info) {
        st.result = grInvalidMode;
        return;
    }
    // Reached only after all checks have passed. The driver is remembered because SetGraphMode
    // looks up its modes under it.
    st.driver = driver;
    st.open = true;
    startMode(info);
}

// Reading clears the value, so a second call gives grOk. Callers that need the result twice must
// keep it.
int GraphResult() {
    const int r = st.result;
    st.result = grOk;
    return r;
}

void SetGraphMode(int mode) {
    if (!st.open) {
        st.result = grNoInitGraph;
        return;
    }
    // The mode is looked up under the driver InitGraph started. An unknown one leaves picture and
    // settings as they were.
    const ModeInfo* info = findMode(st.driver, mode);
    if (!info) {
        st.result = grInvalidMode;
        return;
    }
    startMode(info);
}

int GetGraphMode() { return st.mode; }
int GetMaxMode() { return st.open ? bestMode(st.driver) : 0; }

// Graphics remain open, so drawing calls still change the framebuffer while the text screen is
// shown. SetGraphMode then starts with a cleared picture.
void RestoreCrtMode() {
    if (st.open) console::setTextDisplay();
}

// Does nothing when graphics are already closed. The mode data and pixels stay, so GetMaxX and
// framebuffer() still describe the last picture.
void CloseGraph() {
    if (!st.open) return;
    console::setTextDisplay();
    st.open = false;
}

bool graphicsOpen() { return st.open; }

// --- Screen facts ---

int GetMaxX() { return width() - 1; }
int GetMaxY() { return height() - 1; }
int GetMaxColor() { return st.info ? st.info->maxColor : 15; }
void GetAspectRatio(int& xAsp, int& yAsp) {
    xAsp = st.info ? st.info->xAsp : kYAsp;
    yAsp = kYAsp;
}

// --- Viewports ---

void SetViewPort(int x1, int y1, int x2, int y2, bool /*clip*/) {
    if (!st.open) return;
    // Keeps the viewport on the screen at all times, which fillScreenRect and ClearViewPort rely
    // on when they write without checking each pixel. A refused viewport leaves the old one in
    // force.
    if (x1 < 0 || y1 < 0 || x1 > x2 || y1 > y2 || x2 > GetMaxX() || y2 > GetMaxY()) {
        st.result = grError;
        return;
    }
    st.view = ViewPortType{x1, y1, x2, y2, true};
    st.cpX = st.cpY = 0;
}

void GetViewSettings(ViewPortType& view) { view = st.view; }

void ClearViewPort() {
    if (!st.open) return;
    clearScreenRect(st.view.x1, st.view.y1, st.view.x2, st.view.y2);
    st.cpX = st.cpY = 0;
}

// Clears outside the viewport as well, but leaves the viewport set, so the position returns to the
// viewport's corner and not the screen's.
void ClearDevice() {
    if (!st.open) return;
    clearScreenRect(0, 0, width() - 1, height() - 1);
    st.cpX = st.cpY = 0;
}

// --- Position ---

void MoveTo(int x, int y) {
    st.cpX = x;
    st.cpY = y;
}
// The position is not limited to the viewport; clipping happens only when something is drawn.
void MoveRel(int dx, int dy) {
    st.cpX += dx;
    st.cpY += dy;
}
int GetX() { return st.cpX; }
int GetY() { return st.cpY; }

// The position moves even when the line is clipped away or graphics are closed.
void LineTo(int x, int y) {
    if (st.open) lineRel(st.cpX, st.cpY, x, y);
    st.cpX = x;
    st.cpY = y;
}
void LineRel(int dx, int dy) { LineTo(st.cpX + dx, st.cpY + dy); }

// --- Drawing ---

void SetColor(int color) { st.color = color; }
int GetColor() { return st.color; }
// Takes effect with later fills and clears; pixels already painted keep their colour.
void SetBkColor(int color) { st.bkColor = color; }
int GetBkColor() { return st.bkColor; }

void SetLineStyle(int style, unsigned pattern, int thickness) {
    // The range check also protects the lookup in kLinePatterns, which is indexed by style.
    if (style < SolidLn || style > UserBitLn || (thickness != NormWidth && thickness != ThickWidth)) {
        st.result = grError;
        return;
    }
    // A named style ignores the pattern argument and stores its own, so GetLineSettings reports
    // the pattern in use.
    st.line = LineSettingsType{style, style == UserBitLn ? (pattern & 0xFFFF) : kLinePatterns[style], thickness};
}

void GetLineSettings(LineSettingsType& settings) { settings = st.line; }

// Other values are ignored without setting an error, and the current mode stays.
void SetWriteMode(int mode) {
    if (mode == CopyPut || mode == XORPut) st.writeMode = mode;
}

void Line(int x1, int y1, int x2, int y2) {
    if (st.open) lineRel(x1, y1, x2, y2);
}

void Rectangle(int x1, int y1, int x2, int y2) {
    if (!st.open) return;
    const int ox = st.view.x1, oy = st.view.y1;
    // One Stroke for all four sides, so in XOR mode the shared corner pixels flip once. With a
    // Stroke for each side they would flip twice and vanish.
    Stroke s(st.color);
    rasterLine(s, ox + x1, oy + y1, ox + x2, oy + y1, true);
    rasterLine(s, ox + x2, oy + y1, ox + x2, oy + y2, true);
    rasterLine(s, ox + x2, oy + y2, ox + x1, oy + y2, true);
    rasterLine(s, ox + x1, oy + y2, ox + x1, oy + y1, true);
}

void Circle(int x, int y, int radius) {
    if (!st.open) return;
    const int ry = aspectRadius(radius);
    // Drawn around the screen position but recorded relative to the viewport.
    rasterEllipse(st.view.x1 + x, st.view.y1 + y, 0, 360, radius, ry);
    recordArc(x, y, 0, 360, radius, ry);
}

void Arc(int x, int y, int startAngle, int endAngle, int radius) {
    if (!st.open) return;
    const int ry = aspectRadius(radius);
    rasterEllipse(st.view.x1 + x, st.view.y1 + y, startAngle, endAngle, radius, ry);
    recordArc(x, y, startAngle, endAngle, radius, ry);
}

void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
    if (!st.open) return;
    rasterEllipse(st.view.x1 + x, st.view.y1 + y, startAngle, endAngle, xRadius, yRadius);
    recordArc(x, y, startAngle, endAngle, xRadius, yRadius);
}

void GetArcCoords(ArcCoordsType& coords) { coords = st.arc; }

void PutPixel(int x, int y, int color) {
    if (st.open) plot(st.view.x1 + x, st.view.y1 + y, device(color));
}

// Reads anywhere on the screen: copying a picture pixel by pixel needs no
// viewport around the source.
int GetPixel(int x, int y) {
    const int sx = st.view.x1 + x, sy = st.view.y1 + y;
    // A point off the screen, or any point while graphics are closed, reads as colour 0, which
    // cannot be told from a real 0.
    if (!st.open || !onScreen(sx, sy)) return 0;
    return decode(at(sx, sy));
}

// --- Fills ---

void SetFillStyle(int pattern, int color) {
    if (pattern < EmptyFill || pattern > UserFill) {
        st.result = grError;
        return;
    }
    st.fill = FillSettingsType{pattern, color};
}

void SetFillPattern(const uint8_t pattern[8], int color) {
    // Copies the eight rows, so the caller's array may change or go away afterwards.
    std::copy(pattern, pattern + 8, st.userPattern);
    st.fill = FillSettingsType{UserFill, color};
}

void GetFillSettings(FillSettingsType& settings) { settings = st.fill; }

void Bar(int x1, int y1, int x2, int y2) {
    if (!st.open) return;
    // The corners may come in any order. Both are included, so equal corners paint one pixel.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    fillScreenRect(st.view.x1 + x1, st.view.y1 + y1, st.view.x1 + x2, st.view.y1 + y2);
}

// Scanline flood fill with an explicit stack: first marks the whole area
// (every pixel 4-connected to the seed that is not the border colour, inside
// the viewport) as runs of pixels, then paints the runs, so pattern pixels
// that happen to have the border colour cannot stop the fill half way.
void FloodFill(int x, int y, int border) {
    if (!st.open) return;
    const int sx = st.view.x1 + x, sy = st.view.y1 + y;
    if (!inView(sx, sy)) return;
    // The border is reduced like any drawn colour, so that it can match what decode() returns. On
    // a 16-colour mode 132 compares as 4.
    const int borderDev = device(border);
    if (decode(at(sx, sy)) == borderDev) return;

    const int vx1 = st.view.x1, vy1 = st.view.y1;
    const int vx2 = std::min(st.view.x2, width() - 1), vy2 = std::min(st.view.y2, height() - 1);
    const int vw = vx2 - vx1 + 1, vh = vy2 - vy1 + 1;
    // One flag for each viewport pixel, indexed from the viewport's corner. The marks end the
    // search, since the pixels themselves do not change until the end.
    std::vector<uint8_t> marked(static_cast<size_t>(vw) * vh, 0);
    auto isMarked = [&](int px, int py) -> uint8_t& { return marked[static_cast<size_t>(py - vy1) * vw + (px - vx1)]; };
    // Does not check bounds; the callers compare with the viewport's edges first.
    auto open = [&](int px, int py) { return !isMarked(px, py) && decode(at(px, py)) != borderDev; };

    struct Run {
        int y, left, right;
    };
    std::vector<Run> runs;
    std::vector<std::pair<int, int>> stack{{sx, sy}};
    while (!stack.empty()) {
        auto [px, py] = stack.back();
        stack.pop_back();
        // The same stretch can be pushed from several runs, so an entry may have been marked since
        // it was pushed.
        if (!open(px, py)) continue;
        int left = px, right = px;
        while (left > vx1 && open(left - 1, py)) --left;
        while (right < vx2 && open(right + 1, py)) ++right;
        for (int i = left; i <= right; ++i) isMarked(i, py) = 1;
        runs.push_back({py, left, right});
        // Looks only straight above and below the run, so the fill does not slip through a border
        // that is closed diagonally.
        for (int ny : {py - 1, py + 1}) {
            if (ny < vy1 || ny > vy2) continue;
            bool inRun = false;
            for (int i = left; i <= right; ++i) {
                if (open(i, ny)) {
                    // Only the first pixel of each open stretch is pushed, as the run search
                    // widens it later. With 3, 4, 5 and 8 open, 3 and 8 go on the stack.
                    if (!inRun) stack.emplace_back(i, ny);
                    inRun = true;
                } else {
                    inRun = false;
                }
            }
        }
    }
    for (const Run& r : runs)
        for (int px = r.left; px <= r.right; ++px) fillPixel(px, r.y);
}

// --- Text ---

void SetTextStyle(int font, int direction, int charSize) {
    // A font that cannot be used is reported, but the call goes on with the default font, so size
    // and direction still take effect.
    if (font < 0 || font > 10) {
        st.result = grInvalidFontNum;
        font = DefaultFont;
    } else if (font == TriplexFont && !st.triplexRegistered) {
        st.result = grFontNotFound;
        font = DefaultFont;
    } else if (font != DefaultFont && font != TriplexFont) {
        st.result = grFontNotFound;  // no other stroked font is in the program
        font = DefaultFont;
    }
    if (direction != HorizDir) st.result = grError;  // only horizontal text is drawn
    st.text.font = font;
    st.text.direction = HorizDir;
    // Sizes above 10 become 10 and negative ones become 0, which is UserCharSize.
    st.text.charSize = std::clamp(charSize, 0, 10);
}

void SetUserCharSize(int multX, int divX, int multY, int divY) {
    if (multX <= 0 || divX <= 0 || multY <= 0 || divY <= 0) {
        st.result = grError;
        return;
    }
    st.multX = multX;
    st.divX = divX;
    st.multY = multY;
    st.divY = divY;
    // Selects the user size at once. A later SetTextStyle with a size above 0 switches back to the
    // fixed sizes, but the fractions are kept.
    st.text.charSize = UserCharSize;
}

void SetTextJustify(int horiz, int vert) {
    if (horiz < LeftText || horiz > RightText || vert < BottomText || vert > TopText) {
        st.result = grError;
        return;
    }
    st.text.horiz = horiz;
    st.text.vert = vert;
}

void GetTextSettings(TextSettingsType& settings) { settings = st.text; }

void OutText(std::string_view text) {
    if (st.open) outTextAt(st.cpX, st.cpY, text);
    // Centred and right-justified text leaves the position where it is, and y does not change in
    // any case.
    if (st.text.horiz == LeftText) st.cpX += textWidth(text);
}

void OutTextXY(int x, int y, std::string_view text) {
    if (st.open) outTextAt(x, y, text);
}

int TextWidth(std::string_view text) { return textWidth(text); }
int TextHeight(std::string_view /*text*/) { return textHeight(); }

// --- Images ---

unsigned ImageSize(int x1, int y1, int x2, int y2) {
    // Both corners count and may come in any order: (0,0) to (9,9) is 10 by 10 pixels and needs
    // 104 bytes.
    const unsigned w = static_cast<unsigned>(std::abs(x2 - x1)) + 1;
    const unsigned h = static_cast<unsigned>(std::abs(y2 - y1)) + 1;
    return 4 + w * h;
}

// The buffer must hold at least ImageSize() bytes for the same corners. Pixels go through
// GetPixel, so areas off the screen are stored as 0 and the viewport does not limit the copy.
void GetImage(int x1, int y1, int x2, int y2, void* bitmap) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const uint16_t size[2] = {static_cast<uint16_t>(x2 - x1), static_cast<uint16_t>(y2 - y1)};
    auto* out = static_cast<uint8_t*>(bitmap);
    // Copied as bytes, so the buffer needs no particular alignment.
    std::memcpy(out, size, sizeof size);
    out += sizeof size;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) *out++ = static_cast<uint8_t>(GetPixel(x, y));
}

void PutImage(int x, int y, const void* bitmap, int op) {
    if (!st.open) return;
    uint16_t size[2];
    const auto* in = static_cast<const uint8_t*>(bitmap);
    std::memcpy(size, in, sizeof size);
    in += sizeof size;
    const int w = size[0] + 1, h = size[1] + 1;
    const int maxColor = GetMaxColor();
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            // The byte is taken before the clipping test, so the read position stays in step with
            // the image when pixels are skipped.
            const int src = device(*in++);
            const int sx = st.view.x1 + x + i, sy = st.view.y1 + y + j;
            if (!inView(sx, sy)) continue;
            const int dst = decode(at(sx, sy));
            int v = src;
            switch (op) {
                case XORPut: v = dst ^ src; break;
                case OrPut: v = dst | src; break;
                case AndPut: v = dst & src; break;
                // The mask keeps the inverted value within the mode's colours: 5 becomes 10 on a
                // 16-colour mode.
                case NotPut: v = ~src & maxColor; break;
                default: break;
            }
            at(sx, sy) = encode(v);
        }
    }
}

// --- For back ends, tests and golden images ---

FramebufferView framebuffer() {
    // Before the first mode there is no picture, and the view is a null pointer with zero size.
    // Otherwise it points into st.pixels, so it should be fetched again after a mode is started.
    if (st.pixels.empty()) return {};
    return FramebufferView{st.pixels.data(), width(), height()};
}

}  // namespace graphics
