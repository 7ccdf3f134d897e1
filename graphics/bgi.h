// Graphics services: a small BGI-style graphics interface of our own over an
// indexed framebuffer of 16 colours. The EGA/VGA device driver and the stroked
// Triplex font live in the program and are handed over with RegisterBGIdriver
// and RegisterBGIfont before InitGraph; nothing is ever loaded from disk.
//
// Coordinates are pixels relative to the viewport's top-left corner; every
// drawing operation is clipped to the viewport. Angles are degrees,
// counter-clockwise from 3 o'clock. Colours are indices 0..GetMaxColor() of the
// default palette; a larger value keeps only the bits the mode has (132 is red
// on a 16-colour mode).
#pragma once

#include <cstdint>
#include <string_view>

namespace graphics {

// --- Results (GraphResult) ---
constexpr int grOk = 0;
constexpr int grNoInitGraph = -1;
constexpr int grNotDetected = -2;
constexpr int grFileNotFound = -3;
constexpr int grInvalidDriver = -4;
constexpr int grNoLoadMem = -5;
constexpr int grNoScanMem = -6;
constexpr int grNoFloodMem = -7;
constexpr int grFontNotFound = -8;
constexpr int grNoFontMem = -9;
constexpr int grInvalidMode = -10;
constexpr int grError = -11;
constexpr int grIOerror = -12;
constexpr int grInvalidFont = -13;
constexpr int grInvalidFontNum = -14;

// --- Drivers ---
constexpr int Detect = 0;
constexpr int CGA = 1;
constexpr int MCGA = 2;
constexpr int EGA = 3;
constexpr int EGA64 = 4;
constexpr int EGAMono = 5;
constexpr int IBM8514 = 6;
constexpr int HercMono = 7;
constexpr int ATT400 = 8;
constexpr int VGA = 9;
constexpr int PC3270 = 10;

// --- Modes (per driver) ---
constexpr int CGAHi = 4;       // CGA 640x200, 2 colours (detection only)
constexpr int EGALo = 0;       // 640x200, 16 colours
constexpr int EGAHi = 1;       // 640x350, 16 colours
constexpr int EGA64Lo = 0;     // 640x200, 16 colours
constexpr int EGA64Hi = 1;     // 640x350, 4 colours (not offered: grInvalidMode)
constexpr int EGAMonoHi = 3;   // 640x350, monochrome
constexpr int HercMonoHi = 0;  // 720x348 (detection only)
constexpr int VGALo = 0;       // 640x200, 16 colours
constexpr int VGAMed = 1;      // 640x350, 16 colours
constexpr int VGAHi = 2;       // 640x480, 16 colours

// --- Colours of the default palette ---
constexpr int Black = 0, Blue = 1, Green = 2, Cyan = 3, Red = 4, Magenta = 5, Brown = 6, LightGray = 7, DarkGray = 8,
              LightBlue = 9, LightGreen = 10, LightCyan = 11, LightRed = 12, LightMagenta = 13, Yellow = 14, White = 15;

// --- Lines ---
constexpr int SolidLn = 0, DottedLn = 1, CenterLn = 2, DashedLn = 3, UserBitLn = 4;
constexpr int NormWidth = 1, ThickWidth = 3;

// --- Write modes (SetWriteMode: copy and XOR) and image operations (PutImage) ---
constexpr int CopyPut = 0, XORPut = 1, OrPut = 2, AndPut = 3, NotPut = 4;

// --- Fill patterns (8x8, fixed to the screen) ---
constexpr int EmptyFill = 0, SolidFill = 1, LineFill = 2, LtSlashFill = 3, SlashFill = 4, BkSlashFill = 5,
              LtBkSlashFill = 6, HatchFill = 7, XHatchFill = 8, InterleaveFill = 9, WideDotFill = 10, CloseDotFill = 11,
              UserFill = 12;

// --- Text ---
constexpr int DefaultFont = 0;  // 8x8 bitmap
constexpr int TriplexFont = 1;  // stroked
constexpr int HorizDir = 0, VertDir = 1;
constexpr int UserCharSize = 0;
constexpr int LeftText = 0, CenterText = 1, RightText = 2;  // horizontal justification
constexpr int BottomText = 0, TopText = 2;                  // vertical (CenterText too)

struct ViewPortType {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // screen pixels, inclusive
    bool clip = true;
};
struct ArcCoordsType {
    int x = 0, y = 0;            // centre
    int xStart = 0, yStart = 0;  // where the last arc began
    int xEnd = 0, yEnd = 0;      // and where it ended
};
struct TextSettingsType {
    int font = DefaultFont;
    int direction = HorizDir;
    int charSize = 1;
    int horiz = LeftText;
    int vert = TopText;
};
struct LineSettingsType {
    int lineStyle = SolidLn;
    unsigned pattern = 0xFFFF;
    int thickness = NormWidth;
};
struct FillSettingsType {
    int pattern = SolidFill;
    int color = White;
};

// --- Start, stop ---
// The driver and font built into the program, to hand to the Register calls.
const void* builtinEgaVgaDriver();
const void* builtinTriplexFont();
// A number >= 0 when accepted; grInvalidDriver / grInvalidFont when the block
// is not a driver / font this interface knows.
int RegisterBGIdriver(const void* driver);
int RegisterBGIfont(const void* font);

// What the adapter offers (from the --adapter emulation), without starting
// graphics: EGA, EGA64, EGAMono or VGA with their best mode, CGA or HercMono
// for the adapters without EGA graphics, grNotDetected when the back end
// cannot show graphics at all.
void DetectGraph(int& driver, int& mode);
// Starts graphics. With driver Detect the adapter is detected and driver and
// mode are set to what was found. Afterwards GraphResult() tells whether it
// worked: grError when the back end cannot show graphics, grFileNotFound when
// the driver needed is not registered (only the EGA/VGA driver is built in, so
// a CGA or Hercules adapter cannot start), grInvalidMode for a mode the driver
// lacks. The path is accepted for the interface's sake; nothing is read.
void InitGraph(int& driver, int& mode, std::string_view path);
int GraphResult();  // the last error, and back to grOk
// Shows graphics again in the given mode: clears the screen and puts every
// setting (viewport, colours, styles, position) back to its default.
void SetGraphMode(int mode);
int GetGraphMode();
int GetMaxMode();
// Back to the text screen; the graphics state stays for a later SetGraphMode.
void RestoreCrtMode();
// Ends graphics and shows the text screen.
void CloseGraph();
bool graphicsOpen();  // between a successful InitGraph and CloseGraph

// --- Screen facts ---
int GetMaxX();
int GetMaxY();
int GetMaxColor();
void GetAspectRatio(int& xAsp, int& yAsp);  // xAsp / yAsp = pixel width / pixel height

// --- Viewports ---
void SetViewPort(int x1, int y1, int x2, int y2, bool clip);  // clipping is always on
void GetViewSettings(ViewPortType& view);
void ClearViewPort();
void ClearDevice();

// --- Position ---
void MoveTo(int x, int y);
void MoveRel(int dx, int dy);
int GetX();
int GetY();
void LineTo(int x, int y);
void LineRel(int dx, int dy);

// --- Drawing ---
void SetColor(int color);
int GetColor();
void SetBkColor(int color);  // the colour that empty fills and clearing paint
int GetBkColor();
void SetLineStyle(int style, unsigned pattern, int thickness);
void GetLineSettings(LineSettingsType& settings);
void SetWriteMode(int mode);  // CopyPut or XORPut: lines and rectangles
void Line(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
// Circles and arcs are corrected for the aspect ratio: the vertical radius is
// radius * xAsp / yAsp pixels. Ellipse takes both radii in pixels.
void Circle(int x, int y, int radius);
void Arc(int x, int y, int startAngle, int endAngle, int radius);
void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);
void GetArcCoords(ArcCoordsType& coords);
void PutPixel(int x, int y, int color);
int GetPixel(int x, int y);

// --- Fills ---
void SetFillStyle(int pattern, int color);
void SetFillPattern(const uint8_t pattern[8], int color);  // selects UserFill
void GetFillSettings(FillSettingsType& settings);
void Bar(int x1, int y1, int x2, int y2);  // filled, no outline
// Fills the area around (x, y) that is bounded by the border colour (or the
// viewport) with the fill pattern and colour.
void FloodFill(int x, int y, int border);

// --- Text (code page 437 bytes) ---
// Size 1..10 for the bitmap font (8n x 8n); the Triplex font at size 4 is its
// natural size. Size 0 is the user size of SetUserCharSize, which the bitmap
// font ignores: it then draws and measures as size 1.
void SetTextStyle(int font, int direction, int charSize);
void SetUserCharSize(int multX, int divX, int multY, int divY);
void SetTextJustify(int horiz, int vert);
void GetTextSettings(TextSettingsType& settings);
// Left-justified text advances the current position by its width.
void OutText(std::string_view text);
void OutTextXY(int x, int y, std::string_view text);
int TextWidth(std::string_view text);
int TextHeight(std::string_view text);

// --- Images ---
// An image is two 16-bit words, width - 1 and height - 1, followed by one
// byte per pixel, row after row.
unsigned ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, void* bitmap);
void PutImage(int x, int y, const void* bitmap, int op);  // CopyPut, XORPut, OrPut, AndPut, NotPut

// --- For back ends, tests and golden images ---
// The graphics screen as colour indices 0..15 of the default palette, row
// after row (a monochrome mode shows its colour 1 as 15, white). It keeps the
// last picture after CloseGraph until the next InitGraph.
struct FramebufferView {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};
FramebufferView framebuffer();

}  // namespace graphics
