// Console services: the 80x25 text screen held in memory (the video memory,
// the one truth of what is shown), windows, the cursor, output in the current
// attribute, the keyboard buffer, the speaker, delays and the time of day.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/backend.h"

namespace console {

constexpr int kScreenCols = 80;
constexpr int kScreenRows = 25;
constexpr int kScreenCells = kScreenCols * kScreenRows;

// Cell (col,row) is videoMemory[(row-1)*80 + (col-1)]: character in the low
// byte, attribute in the high byte.
extern std::array<uint16_t, kScreenCells> videoMemory;

inline uint16_t makeCell(uint8_t ch, uint8_t attr) { return static_cast<uint16_t>(ch | (attr << 8)); }
inline uint8_t cellChar(uint16_t cell) { return static_cast<uint8_t>(cell & 0xFF); }
inline uint8_t cellAttr(uint16_t cell) { return static_cast<uint8_t>(cell >> 8); }
uint16_t cellAt(int col, int row);  // screen coordinates, 1-based

// --- Windows and the cursor (positions are relative to the active window) ---
void setWindow(int left, int top, int right, int bottom);
int windowLeft();
int windowTop();
int windowRight();
int windowBottom();
void gotoCell(int col, int row);
int cursorCol();
int cursorRow();

// --- Output in textAttr ---
extern uint8_t textAttr;
void setForeground(int colour);
void setBackground(int colour);
void writeChar(uint8_t ch);             // 7 bell, 8 backspace, 10 line feed, 13 return
void writeText(std::string_view text);  // code page 437 bytes
void writeInt(long value, int width);   // right-aligned in width
void writeLine();                       // carriage return and line feed
void clearWindow();
void clearToLineEnd();
void insertLine();
void deleteLine();

// Console switches.
extern bool directVideo;
extern bool snowCheck;
extern bool breakCheck;

// --- Keyboard ---
bool keyWaiting();
uint8_t readRawKey();
void pushKeys(std::string_view bytes);  // put bytes back in the keyboard buffer
// After a hangup from the back end the player is gone: every key read from
// then on is Esc (a look for waiting keys finds one every other time), so
// that each screen gives up what is under way as Esc does there; delays and
// tones take no time and nothing more is shown. The menu then quits as "Q"
// does. A game that never gets back to the menu ends with Terminate after
// kHangupKeys of them.
bool hungUp();
constexpr int kHangupKeys = 10000;

// --- Speaker and timing ---
void toneOn(int hz);
void toneOff();
void delayMs(int ms);
uint64_t nowMs();
// A notice on a key line stays until a key is pressed or two seconds have
// passed; the key is left for the screen.
constexpr int kNoticeMs = 2000;
void pauseForNotice();
platform::TimeOfDay timeOfDay();

// --- Emulated PC video BIOS and hardware ---
enum class Adapter { VGA, EGA, EGA64, EGAMono, CGA, MDA };
struct AdapterSetting {
    Adapter adapter = Adapter::VGA;
    int videoMode = 3;  // the mode the adapter is in when the program starts
};
extern AdapterSetting adapterSetting;
bool parseAdapter(std::string_view text, AdapterSetting& out);  // "vga", "cga,2", ...

struct EgaInfo {
    uint8_t bl = 0x10;  // 0x10 when there is no EGA or VGA
    uint8_t bh = 0;     // not 0: the EGA drives a monochrome display
};
EgaInfo biosEgaInfo();                      // int 10h, AH=12h, BL=10h
int biosVideoMode();                        // int 10h, AH=0Fh
uint16_t getCursorShapeBios();              // int 10h, AH=03h
void setCursorShapeBios(uint16_t cx);       // int 10h, AH=01h
void biosSetCursorPos(int row0, int col0);  // int 10h, AH=02h, page 0, 0-based
uint16_t biosReadCell();                    // int 10h, AH=08h: character | attribute << 8 under the cursor
uint8_t readStatusPort();                   // port 3DAh; bit 0 toggles like the retrace

// The graphics framebuffer shown instead of the text screen while a graphics
// mode is set (owned by the graphics services).
void setGraphicsDisplay(const uint8_t* pixels, int width, int height);
void setTextDisplay();
bool graphicsDisplayActive();

// Hand the current screen to the back end (every wait does this).
void present();

// Initial values for a fresh run of the program.
void resetConsole();

}  // namespace console
