#include "console/console.h"

#include <algorithm>
#include <cstdio>
#include <deque>

#include "console/screen.h"

namespace console {

std::array<uint16_t, kScreenCells> videoMemory{};
uint8_t textAttr = 0x07;
bool directVideo = true;
bool snowCheck = false;
bool breakCheck = true;
AdapterSetting adapterSetting{};

namespace {

struct State {
    int winLeft = 1, winTop = 1, winRight = kScreenCols, winBottom = kScreenRows;
    int col = 1, row = 1;  // the hardware cursor, screen coordinates
    uint16_t cursorShape = 0x0607;
    std::deque<uint8_t> keys;
    const uint8_t* pixels = nullptr;
    int width = 0, height = 0;
    bool graphics = false;
    uint8_t statusPort = 0;
    bool hungUp = false;
    int hangupKeys = 0;    // Esc keys given since the hangup
    bool gaveEsc = false;  // the last look for keys gave one
};
State st;

uint16_t& cell(int col, int row) { return videoMemory[(row - 1) * kScreenCols + (col - 1)]; }

void scrollUp(int top, int bottom) {
    for (int r = top; r < bottom; ++r)
        for (int c = st.winLeft; c <= st.winRight; ++c) cell(c, r) = cell(c, r + 1);
    for (int c = st.winLeft; c <= st.winRight; ++c) cell(c, bottom) = makeCell(' ', textAttr);
}

void scrollDown(int top, int bottom) {
    for (int r = bottom; r > top; --r)
        for (int c = st.winLeft; c <= st.winRight; ++c) cell(c, r) = cell(c, r - 1);
    for (int c = st.winLeft; c <= st.winRight; ++c) cell(c, top) = makeCell(' ', textAttr);
}

void newLine() {
    if (st.row < st.winBottom) {
        ++st.row;
    } else {
        scrollUp(st.winTop, st.winBottom);
    }
}

// The PC's keyboard buffer held 15 keys (an extended key is one, though it
// takes two bytes here); a key typed into a full buffer beeped and was lost.
// Without the bound, keys typed during a slow deal would play hands unseen.
constexpr size_t kKeyBufferKeys = 15;

size_t keysIn(const std::deque<uint8_t>& bytes) {
    size_t count = 0;
    for (size_t i = 0; i < bytes.size(); i += bytes[i] == 0 ? 2 : 1) ++count;
    return count;
}

// Moves what the back end delivered into the buffer, key by key; true when a
// key found the buffer full.
bool admit(std::deque<uint8_t>& incoming) {
    bool dropped = false;
    size_t held = keysIn(st.keys);
    for (size_t i = 0; i < incoming.size();) {
        const size_t len = incoming[i] == 0 && i + 1 < incoming.size() ? 2 : 1;
        if (held < kKeyBufferKeys) {
            st.keys.insert(st.keys.end(), incoming.begin() + static_cast<long>(i),
                           incoming.begin() + static_cast<long>(i + len));
            ++held;
        } else {
            dropped = true;
        }
        i += len;
    }
    incoming.clear();
    return dropped;
}

// Waits for input at most timeoutMs (negative: until some comes).
void takeInput(int timeoutMs) {
    auto& be = platform::backend();
    std::deque<uint8_t> incoming;
    be.waitInput(timeoutMs, incoming);
    if (!admit(incoming) || !soundOn) return;
    // The full-buffer beep; what is typed meanwhile meets the same full buffer.
    be.toneOn(440);
    const uint64_t end = be.monotonicMs() + 125;
    for (uint64_t now = be.monotonicMs(); now < end; now = be.monotonicMs()) {
        be.waitInput(static_cast<int>(end - now), incoming);
        admit(incoming);
    }
    be.toneOff();
}

void takeHangup() {
    // Keys typed before it still count, as they would have; Esc follows them.
    st.hungUp = true;
    platform::backend().toneOff();
}

void pump(int timeoutMs) {
    if (!st.hungUp) {
        present();
        try {
            takeInput(timeoutMs);
            return;
        } catch (const platform::Hangup&) {
            takeHangup();
        }
    }
    // A look for keys finds none every other time, so that a loop that takes
    // every waiting key ends, as one that waits for a key does.
    if (timeoutMs >= 0 && st.gaveEsc) {
        st.gaveEsc = false;
        return;
    }
    if (++st.hangupKeys > kHangupKeys) throw platform::Terminate(128 + 1, "hung up, and the game did not wind down");
    st.keys.push_back(27);
    st.gaveEsc = true;
}

}  // namespace

uint16_t cellAt(int col, int row) { return cell(col, row); }

void setWindow(int left, int top, int right, int bottom) {
    if (left < 1 || top < 1 || right > kScreenCols || bottom > kScreenRows || left > right || top > bottom) return;
    st.winLeft = left;
    st.winTop = top;
    st.winRight = right;
    st.winBottom = bottom;
    st.col = left;
    st.row = top;
}
int windowLeft() { return st.winLeft; }
int windowTop() { return st.winTop; }
int windowRight() { return st.winRight; }
int windowBottom() { return st.winBottom; }

void gotoCell(int col, int row) {
    int c = st.winLeft + col - 1, r = st.winTop + row - 1;
    // Like the CRT unit, a position outside the window is ignored.
    if (col < 1 || row < 1 || c > st.winRight || r > st.winBottom) return;
    st.col = c;
    st.row = r;
}
int cursorCol() { return st.col - st.winLeft + 1; }
int cursorRow() { return st.row - st.winTop + 1; }

void setForeground(int colour) {
    textAttr = static_cast<uint8_t>((textAttr & 0x70) | (colour & 0x0F) | (colour > 15 ? 0x80 : 0));
}
void setBackground(int colour) { textAttr = static_cast<uint8_t>((textAttr & 0x8F) | ((colour & 7) << 4)); }

void writeChar(uint8_t ch) {
    switch (ch) {
        case 7: return;  // the bell: the program beeps through beep() instead
        case 8:
            if (st.col > st.winLeft) --st.col;
            return;
        case 10: newLine(); return;
        case 13: st.col = st.winLeft; return;
        default: break;
    }
    cell(st.col, st.row) = makeCell(ch, textAttr);
    if (st.col < st.winRight) {
        ++st.col;
    } else {
        st.col = st.winLeft;
        newLine();
    }
}

void writeText(std::string_view text) {
    for (char c : text) writeChar(static_cast<uint8_t>(c));
}

void writeInt(long value, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*ld", width, value);
    writeText(buf);
}

void writeLine() {
    writeChar(13);
    writeChar(10);
}

void clearWindow() {
    for (int r = st.winTop; r <= st.winBottom; ++r)
        for (int c = st.winLeft; c <= st.winRight; ++c) cell(c, r) = makeCell(' ', textAttr);
    st.col = st.winLeft;
    st.row = st.winTop;
}

void clearToLineEnd() {
    for (int c = st.col; c <= st.winRight; ++c) cell(c, st.row) = makeCell(' ', textAttr);
}

void insertLine() { scrollDown(st.row, st.winBottom); }
void deleteLine() { scrollUp(st.row, st.winBottom); }

bool keyWaiting() {
    if (st.keys.empty()) pump(0);
    return !st.keys.empty();
}

uint8_t readRawKey() {
    while (st.keys.empty()) pump(-1);
    uint8_t k = st.keys.front();
    st.keys.pop_front();
    return k;
}

void pushKeys(std::string_view bytes) {
    for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) st.keys.push_front(static_cast<uint8_t>(*it));
}

bool hungUp() { return st.hungUp; }

void toneOn(int hz) {
    if (!st.hungUp) platform::backend().toneOn(hz);
}
void toneOff() { platform::backend().toneOff(); }

void delayMs(int ms) {
    if (st.hungUp) return;
    auto& be = platform::backend();
    present();
    uint64_t deadline = be.monotonicMs() + static_cast<uint64_t>(std::max(ms, 0));
    try {
        for (;;) {
            uint64_t now = be.monotonicMs();
            if (now >= deadline) break;
            takeInput(static_cast<int>(deadline - now));
        }
    } catch (const platform::Hangup&) {
        takeHangup();
    }
}

uint64_t nowMs() { return platform::backend().monotonicMs(); }

void pauseForNotice() {
    const uint64_t until = nowMs() + kNoticeMs;
    while (!keyWaiting() && nowMs() < until) delayMs(50);
}
platform::TimeOfDay timeOfDay() { return platform::backend().timeOfDay(); }

bool parseAdapter(std::string_view text, AdapterSetting& out) {
    std::string name(text);
    int mode = -1;
    if (auto comma = name.find(','); comma != std::string::npos) {
        std::string m = name.substr(comma + 1);
        name.resize(comma);
        if (m.empty() || m.size() > 3 || !std::all_of(m.begin(), m.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        mode = std::stoi(m);
    }
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    AdapterSetting s;
    if (name == "vga") s = {Adapter::VGA, 3};
    else if (name == "ega") s = {Adapter::EGA, 3};
    else if (name == "ega64") s = {Adapter::EGA64, 3};
    else if (name == "egamono") s = {Adapter::EGAMono, 7};
    else if (name == "cga") s = {Adapter::CGA, 3};
    else if (name == "mda") s = {Adapter::MDA, 7};
    else return false;
    if (mode >= 0) {
        // Monochrome adapters only have mode 7; the colour ones the text modes 0..3.
        bool mono = s.adapter == Adapter::MDA || s.adapter == Adapter::EGAMono;
        if (mono ? mode != 7 : mode > 3) return false;
        s.videoMode = mode;
    }
    out = s;
    return true;
}

EgaInfo biosEgaInfo() {
    switch (adapterSetting.adapter) {
        case Adapter::VGA:
        case Adapter::EGA:
        case Adapter::EGA64: return {0x00, 0};
        case Adapter::EGAMono: return {0x00, 1};
        default: return {0x10, 0};
    }
}

int biosVideoMode() { return adapterSetting.videoMode; }

uint16_t getCursorShapeBios() { return st.cursorShape; }
void setCursorShapeBios(uint16_t cx) { st.cursorShape = cx; }

void biosSetCursorPos(int row0, int col0) {
    st.col = std::clamp(col0 + 1, 1, kScreenCols);
    st.row = std::clamp(row0 + 1, 1, kScreenRows);
}

uint16_t biosReadCell() { return cell(st.col, st.row); }

uint8_t readStatusPort() {
    st.statusPort ^= 1;  // every read sees the retrace begin or end
    return st.statusPort;
}

void setGraphicsDisplay(const uint8_t* pixels, int width, int height) {
    st.pixels = pixels;
    st.width = width;
    st.height = height;
    st.graphics = true;
}
void setTextDisplay() { st.graphics = false; }
bool graphicsDisplayActive() { return st.graphics; }

void present() {
    if (st.hungUp) return;  // nobody is looking, and the terminal may be gone
    platform::Display d;
    d.cells = videoMemory.data();
    d.cursorCol = st.col;
    d.cursorRow = st.row;
    d.cursorShape = st.cursorShape;
    if (st.graphics) {
        d.mode = platform::VideoMode::Graphics;
        d.pixels = st.pixels;
        d.width = st.width;
        d.height = st.height;
    }
    platform::backend().present(d);
}

void resetConsole() {
    st = State{};
    st.cursorShape = (adapterSetting.videoMode == 7) ? 0x0B0C : 0x0607;
    videoMemory.fill(makeCell(' ', 0x07));
    textAttr = 0x07;
    directVideo = true;
    snowCheck = false;
    breakCheck = true;
}

}  // namespace console
