// The window back end on SDL's off-screen video driver: no display needed,
// the events are pushed into SDL's queue as a window system would send them.
#include "platform/window.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "console/screen.h"
#include "platform/render.h"

#ifdef GEM_HAVE_SDL2
#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// SDL's video and D-Bus libraries keep allocations to the end of the process
// (some in libraries unloaded by then, which no suppression can name); they
// are not the game's, so the leak checker looks away while these tests run.
struct ForeignLeaksIgnored {
#if defined(__SANITIZE_ADDRESS__)
    ForeignLeaksIgnored() { __lsan_disable(); }
    ~ForeignLeaksIgnored() { __lsan_enable(); }
#endif
};

std::unique_ptr<platform::Backend> openOffscreen(
    platform::WindowRenderer renderer = platform::WindowRenderer::Automatic) {
    [[maybe_unused]] static ForeignLeaksIgnored ignored;
    // Each test runs in its own process, so these settings stay with it.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("DISPLAY", ":offscreen", 1);
    std::string why;
    auto w = platform::openWindowBackend(why, renderer);
    if (!w) ADD_FAILURE() << "the off-screen window did not open: " << why;
    return w;
}

void pushKey(SDL_Keycode sym, uint16_t mod, const char* text = nullptr) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
    if (text) {
        SDL_Event t{};
        t.type = SDL_TEXTINPUT;
        std::strncpy(t.text.text, text, sizeof t.text.text - 1);
        SDL_PushEvent(&t);
    }
}

SDL_Window* theWindow() {
    SDL_Window* win = nullptr;
    for (Uint32 id = 1; id < 16 && !win; ++id) win = SDL_GetWindowFromID(id);
    return win;
}

std::deque<uint8_t> waitKeys(platform::Backend& w, int timeoutMs) {
    std::deque<uint8_t> keys;
    w.waitInput(timeoutMs, keys);
    return keys;
}

}  // namespace

TEST(WindowBackend, KeyEventsBecomeTheKeyboardBufferBytes) {
    auto w = openOffscreen();
    ASSERT_TRUE(w);
    platform::Display d;
    std::vector<uint16_t> cells(2000, 0x1741);
    d.cells = cells.data();
    w->present(d);

    pushKey(SDLK_F1, 0);
    EXPECT_EQ(waitKeys(*w, 0), (std::deque<uint8_t>{0, console::scan::F1}));
    pushKey(SDLK_q, 0, "q");
    pushKey(SDLK_q, KMOD_LSHIFT, "Q");
    EXPECT_EQ(waitKeys(*w, 0), (std::deque<uint8_t>{'q', 'Q'}));
    pushKey(SDLK_q, KMOD_LALT, "q");  // Alt+Q is a key of its own, not a letter
    pushKey(SDLK_RETURN, 0);
    EXPECT_EQ(waitKeys(*w, 0), (std::deque<uint8_t>{0, 16, 13}));
    // Alt+Enter switches full screen on and off and is no key of the program's.
    auto fullScreen = [] {
        SDL_Window* win = theWindow();
        return win && (SDL_GetWindowFlags(win) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    };
    EXPECT_FALSE(fullScreen());
    pushKey(SDLK_RETURN, KMOD_LALT);
    EXPECT_TRUE(waitKeys(*w, 0).empty());
    EXPECT_TRUE(fullScreen());
    pushKey(SDLK_KP_ENTER, KMOD_RALT);
    EXPECT_TRUE(waitKeys(*w, 0).empty());
    EXPECT_FALSE(fullScreen());

    // With nothing typed the wait lasts its time, blinking cursor and all.
    d.cursorShape = 0x0607;
    w->present(d);
    const uint64_t before = w->monotonicMs();
    EXPECT_TRUE(waitKeys(*w, 300).empty());
    const uint64_t took = w->monotonicMs() - before;
    EXPECT_GE(took, 300u);
    EXPECT_LT(took, 1500u);
    w->shutdown();
}

namespace {

// Every pixel the window shows, row after row, with its size.
std::vector<uint32_t> wholeOutput(int& w, int& h) {
    SDL_Renderer* r = theWindow() ? SDL_GetRenderer(theWindow()) : nullptr;
    w = h = 0;
    if (!r || SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0) return {};
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    SDL_RenderSetLogicalSize(r, 0, 0);  // read the whole output, then put the scaling back
    const int rc = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB888, px.data(), w * 4);
    SDL_RenderSetLogicalSize(r, 640, 480);
    if (rc != 0) return {};
    for (uint32_t& p : px) p &= 0xFFFFFF;
    return px;
}

// The colour the window shows at a point of its 640x480 picture.
uint32_t shownAt(int x, int y) {
    int w = 0, h = 0;
    const std::vector<uint32_t> px = wholeOutput(w, h);
    if (px.empty()) return 0xFFFFFFFFu;
    return px[static_cast<size_t>(y * h / 480) * w + static_cast<size_t>(x * w / 640)];
}

// Waits until the middle of the next half-period of the cursor blink that is
// (or is not) the on half.
void waitForCursorHalf(platform::Backend& w, bool on) {
    for (;;) {
        const uint64_t now = w.monotonicMs();
        const uint64_t half = now / platform::kCursorHalfPeriodMs + 1;
        const uint64_t middle = half * platform::kCursorHalfPeriodMs + platform::kCursorHalfPeriodMs / 2;
        if (((half % 2) == 0) == on) {
            waitKeys(w, static_cast<int>(middle - now));
            return;
        }
        waitKeys(w, static_cast<int>(half * platform::kCursorHalfPeriodMs + 1 - now));
    }
}

}  // namespace

TEST(WindowBackend, TheCursorBlinksWhileWaitingAndGraphicsFillTheWindowAt4By3) {
    auto w = openOffscreen();
    ASSERT_TRUE(w);
    std::vector<uint16_t> cells(2000, 0x0720);
    platform::Display d;
    d.cells = cells.data();
    d.cursorCol = 1;
    d.cursorRow = 1;
    d.cursorShape = 0x0007;  // a block over the whole cell
    w->present(d);
    // Nothing is presented again from outside: the wait itself keeps the blink going.
    for (bool on : {false, true, false}) {
        waitForCursorHalf(*w, on);
        EXPECT_EQ(shownAt(4, 10), on ? 0xAAAAAAu : 0x000000u) << (on ? "on" : "off");
    }

    // 640x350 stretched to the window's 4:3: the boundary at line 175 lands at 240 of 480.
    std::vector<uint8_t> px(640 * 350, 4);
    std::fill(px.begin() + 640 * 175, px.end(), 1);
    d.mode = platform::VideoMode::Graphics;
    d.pixels = px.data();
    d.width = 640;
    d.height = 350;
    w->present(d);
    EXPECT_EQ(shownAt(320, 2), 0xAA0000u);
    EXPECT_EQ(shownAt(320, 236), 0xAA0000u);
    EXPECT_EQ(shownAt(320, 244), 0x0000AAu);
    EXPECT_EQ(shownAt(639, 478), 0x0000AAu);
    w->shutdown();
}

// At a scale that is no whole number the text screen is one picture: no
// column of the window is left black between the cells of a light grey screen.
TEST(WindowBackend, TextAtAFractionalScaleHasNoGapsBetweenTheCells) {
    auto w = openOffscreen(platform::WindowRenderer::Software);
    ASSERT_TRUE(w);
    std::vector<uint16_t> cells(2000, 0x7720);  // blanks on light grey
    platform::Display d;
    d.cells = cells.data();
    w->present(d);
    for (const auto& [width, height] : {std::pair{680, 510}, {700, 525}, {760, 570}, {1000, 750}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        SDL_SetWindowSize(theWindow(), width, height);
        waitKeys(*w, 0);
        int ow = 0, oh = 0;
        const std::vector<uint32_t> px = wholeOutput(ow, oh);
        ASSERT_EQ(ow, width);
        ASSERT_EQ(oh, height);
        std::vector<int> blackColumns;
        for (int x = 0; x < ow; ++x)
            if (px[static_cast<size_t>(oh / 2) * ow + x] != 0xAAAAAA) blackColumns.push_back(x);
        EXPECT_TRUE(blackColumns.empty())
            << blackColumns.size() << " columns are not grey, the first at " << blackColumns.front();
    }
    w->shutdown();
}

// Below 640x480 the graphics screen would lose pixel rows and the text its
// dots: the window goes no smaller.
TEST(WindowBackend, TheWindowIsNeverSmallerThanThePictureWhole) {
    auto w = openOffscreen(platform::WindowRenderer::Software);
    ASSERT_TRUE(w);
    std::vector<uint16_t> cells(2000, 0x0720);
    platform::Display d;
    d.cells = cells.data();
    w->present(d);
    SDL_SetWindowSize(theWindow(), 600, 450);
    waitKeys(*w, 0);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(theWindow(), &ww, &wh);
    EXPECT_GE(ww, 640);
    EXPECT_GE(wh, 480);
    w->shutdown();
}

TEST(WindowBackend, ClosingTheWindowIsAHangup) {
    auto w = openOffscreen();
    ASSERT_TRUE(w);
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_THROW(waitKeys(*w, -1), platform::Hangup);
    // Nothing can arrive from a closed window: a later wait must not block.
    EXPECT_THROW(waitKeys(*w, -1), platform::Hangup);
}

TEST(WindowBackend, SignalsFromOutsideEndTheWait) {
    auto w = openOffscreen();
    ASSERT_TRUE(w);
    std::raise(SIGINT);
    try {
        waitKeys(*w, -1);
        ADD_FAILURE() << "the wait went on after SIGINT";
    } catch (const platform::Terminate& t) {
        EXPECT_EQ(t.exitCode, 130);
    }
    w->shutdown();
    // Shutting down puts the handlers back as they were.
    struct sigaction now {};
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST(WindowBackend, OpeningWithoutADisplayFailsFastWithAReason) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::string why;
    EXPECT_EQ(platform::openWindowBackend(why), nullptr);
    EXPECT_NE(why.find("display"), std::string::npos) << why;
}

#endif
