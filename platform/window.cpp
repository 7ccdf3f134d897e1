#include "platform/window.h"

#ifdef GEM_HAVE_SDL2

#include <SDL.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/audio.h"
#include "platform/render.h"
#include "platform/shown_display.h"
#include "platform/window_keys.h"
#include "platform/window_manager.h"

namespace platform {

namespace {

// Signals from outside end the program the way the terminal's do.
volatile std::sig_atomic_t pendingSignal = 0;
// A handler may do very little, so it only notes the number, and checkSignal acts on it from the
// normal flow of waitInput. A second signal before that look replaces the first.
extern "C" void onSignal(int sig) { pendingSignal = sig; }

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kLogicalWidth = 640;  // every mode is shown at 4:3
constexpr int kLogicalHeight = 480;
// The smallest picture that keeps every pixel row of the 480-line graphics
// screen and every dot of the 8-dot text cells: the window goes no smaller.
constexpr int kMinimumWidth = kLogicalWidth;
constexpr int kMinimumHeight = kLogicalHeight;
// Longest sleep between looks at the signal flag.
constexpr int kMaxSliceMs = 100;

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

class Window final : public Backend {
public:
    ~Window() override { shutdown(); }

    bool open(std::string& whyNot) {
        if (!envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY")) {
            whyNot = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
            return false;
        }
        // The program handles SIGINT and SIGTERM itself; SDL must not turn them into a quit event.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        // Only the kind of display that is there is tried (a failed Wayland probe talks on stderr).
        if (!envSet("SDL_VIDEODRIVER")) {
            if (!envSet("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
            else if (!envSet("DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
        }
        // Drawing through an OpenGL that runs on the processor costs some
        // ninety megabytes and a thread per core for the same picture.
        if (choice == WindowRenderer::Software || (choice == WindowRenderer::Automatic && openGlWouldBeSoftware()))
            useSoftwareRenderer();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            whyNot = std::string("no video: ") + SDL_GetError();
            return false;
        }
        videoUp_ = true;
        if (!createWindowAndRenderer(whyNot)) return false;
        SDL_SetWindowMinimumSize(window_, kMinimumWidth, kMinimumHeight);
        SDL_RenderSetLogicalSize(renderer_, kLogicalWidth, kLogicalHeight);
        // Shown only once it can be drawn in (a renderer may also have to
        // replace the window it is given).
        SDL_ShowWindow(window_);
        SDL_StartTextInput();
        for (int sig : kSignals) {
            struct sigaction sa {};
            sa.sa_handler = onSignal;
            sigemptyset(&sa.sa_mask);
            sigaction(sig, &sa, &oldActions_[slot(sig)]);
        }
        signalsSet_ = true;
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderPresent(renderer_);
        return true;
    }

    const char* name() const override { return "window"; }
    WindowRenderer choice = WindowRenderer::Automatic;

private:
    static void useSoftwareRenderer() {
        // The window's own surface too, not an OpenGL texture behind it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }

    // Whether this renderer draws through an OpenGL that runs on the CPU.
    static bool openGlIsSoftware(SDL_Renderer* r) {
        // Needs the renderer's OpenGL context to be current, as it is just after creation.
        // Comparing six letters accepts "opengl" as well as "opengles2"; SDL's own software
        // renderer is ruled out first because it uses no OpenGL. The function is looked up at run
        // time, so the program need not link to an OpenGL library.
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(r, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) || !info.name ||
            std::strncmp(info.name, "opengl", 6) != 0)
            return false;
        using GetString = const unsigned char* (*)(unsigned);
        const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        if (!getString) return false;
        const auto* name = reinterpret_cast<const char*>(getString(0x1F01));  // GL_RENDERER
        if (!name) return false;
        for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
            if (std::strstr(name, soft)) return true;
        return false;
    }

    // Asked of a child process, so that a software OpenGL's threads and
    // memory end with it; false when it cannot tell.
    static bool openGlWouldBeSoftware() {
        // The child sends one byte: 's' for a software OpenGL, 'a' for anything else, '?' when
        // video did not start. Only 's' gives true, so a failed pipe or fork, a crash or a timeout
        // all leave SDL's own choice of renderer in force.
        int fds[2];
        if (pipe(fds) != 0) return false;
        const pid_t pid = fork();
        if (pid < 0) {
            close(fds[0]);
            close(fds[1]);
            return false;
        }
        if (pid == 0) {
            close(fds[0]);
            char answer = '?';
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
                SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
                SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : nullptr;
                answer = r && openGlIsSoftware(r) ? 's' : 'a';
            }
            [[maybe_unused]] const ssize_t n = write(fds[1], &answer, 1);
            // _exit skips the exit handlers and stdio buffers inherited from the parent, which
            // would otherwise be run or flushed twice.
            _exit(0);
        }
        // With the parent's write end closed, a child that dies silently makes read return 0 at
        // once, and answer keeps its 0.
        close(fds[1]);
        char answer = 0;
        pollfd p{fds[0], POLLIN, 0};
        int ready;
        // Waits up to three seconds; a retry after an interrupting signal starts the three seconds
        // afresh.
        do ready = poll(&p, 1, 3000);
        while (ready < 0 && errno == EINTR);
        if (ready > 0) {
            ssize_t n;
            do n = read(fds[0], &answer, 1);
            while (n < 0 && errno == EINTR);
        } else {
            // A child stuck in a driver would make the waitpid below block without limit, so it is
            // killed first.
            kill(pid, SIGKILL);
        }
        close(fds[0]);
        // Collects the child so that no zombie process remains.
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return answer == 's';
    }

    bool createWindowAndRenderer(std::string& whyNot) {
        int scale = 1;
        // The doubled window needs a usable area of at least 1320 by 1040, the margins leaving
        // room for borders and a title bar. A usable 1920 by 1040 gives a 1280 by 960 window; 1366
        // by 768 stays at 640 by 480. If the bounds cannot be read, the scale stays 1.
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 2 * kLogicalWidth + 40 &&
            usable.h >= 2 * kLogicalHeight + 80)
            scale = 2;
        window_ = SDL_CreateWindow("Marsh Gem video poker", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   kLogicalWidth * scale, kLogicalHeight * scale,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
        if (!window_) {
            // The error text is fetched before shutdown, whose SDL calls could replace it.
            whyNot = std::string("cannot create a window: ") + SDL_GetError();
            shutdown();
            return false;
        }
        const bool software = choiceIsSoftware();
        // Flags of 0 let SDL pick a renderer. If that fails, software drawing is tried before
        // giving up.
        renderer_ = SDL_CreateRenderer(window_, -1, software ? SDL_RENDERER_SOFTWARE : 0);
        if (!renderer_ && !software) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            whyNot = std::string("cannot draw in the window: ") + SDL_GetError();
            shutdown();
            return false;
        }
        return true;
    }

    // Reads the hint back instead of looking at choice, so the result covers useSoftwareRenderer
    // and also an SDL_RENDER_DRIVER set in the environment.
    static bool choiceIsSoftware() {
        const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        return driver && std::strcmp(driver, "software") == 0;
    }

public:
    void present(const Display& d) override {
        display_.take(d);
        refresh();
    }

    void waitInput(int timeoutMs, std::deque<uint8_t>& keys) override {
        const size_t had = keys.size();
        const uint64_t start = monotonicMs();
        for (;;) {
            checkSignal();
            SDL_Event e;
            while (SDL_PollEvent(&e)) handle(e, keys);
            refresh();
            if (keys.size() != had) return;
            const uint64_t now = monotonicMs();
            if (timeoutMs >= 0 && now >= start + static_cast<uint64_t>(timeoutMs)) return;
            int slice = kMaxSliceMs;
            if (timeoutMs >= 0) slice = std::min<int>(slice, static_cast<int>(start + timeoutMs - now));
            if (const int toBlink = display_.msToNextBlink(now); toBlink >= 0) slice = std::min(slice, toBlink);
            if (SDL_WaitEventTimeout(&e, std::max(slice, 1))) handle(e, keys);
        }
    }

    uint64_t monotonicMs() override { return steadyClockMs(); }
    TimeOfDay timeOfDay() override { return localTimeOfDay(); }

    void toneOn(int hz) override { audioToneOn(hz); }
    void toneOff() override { audioToneOff(); }
    bool graphicsCapable() const override { return true; }

    // Can run after a partial open and again from the destructor: each SDL release is guarded and
    // its pointer or flag then cleared, while audioClose is called every time. The texture belongs
    // to the renderer and the renderer to the window, which fixes their order.
    void shutdown() override {
        audioClose();
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        texture_ = nullptr;
        renderer_ = nullptr;
        window_ = nullptr;
        if (videoUp_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            SDL_Quit();
            videoUp_ = false;
        }
        if (signalsSet_) {
            // Restored last, so a signal that comes during the teardown is only noted and does not
            // cut it short.
            for (int sig : kSignals) sigaction(sig, &oldActions_[slot(sig)], nullptr);
            signalsSet_ = false;
        }
    }

private:
    // Whatever is not SIGTERM or SIGINT lands in slot 2, so another entry in kSignals needs its
    // own slot and a larger oldActions_.
    static int slot(int sig) { return sig == SIGTERM ? 0 : sig == SIGINT ? 1 : 2; }

    // Once the end has come, every later wait ends the same way: the window
    // is gone for the player, and nothing more can arrive from it.
    void checkSignal() {
        // The first cause wins: once endCode_ is set, later signals are taken and dropped. The
        // code is 128 plus the signal number, so SIGTERM (15) throws Terminate with 143, while
        // SIGHUP (1) gives 129 and throws Hangup.
        if (int sig = pendingSignal) {
            pendingSignal = 0;
            if (endCode_ == 0) {
                endCode_ = 128 + sig;
                endWhy_ = "ended by a signal";
            }
        }
        if (endCode_ == 128 + SIGHUP) throw Hangup();
        if (endCode_ != 0) throw Terminate(endCode_, endWhy_);
    }

    // The close button is a hangup: the game winds down and saves.
    [[noreturn]] void closed() {
        // A cause recorded earlier is kept, so closing the window after a SIGTERM still ends as
        // Terminate. endCode_ is nonzero by the next line, so checkSignal throws.
        if (endCode_ == 0) endCode_ = 128 + SIGHUP;
        checkSignal();
        throw Hangup();
    }

    void handle(const SDL_Event& e, std::deque<uint8_t>& keys) {
        switch (e.type) {
            case SDL_QUIT: closed();
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed();
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) keepMinimumSize();
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED)
                    redraw_ = true;
                break;
            case SDL_KEYDOWN: {
                const SDL_Keycode sym = e.key.keysym.sym;
                const uint16_t mod = e.key.keysym.mod;
                if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT)) {
                    if (!e.key.repeat) toggleFullScreen();
                    swallowText_ = true;
                    break;
                }
                for (char c : keyDownBytes(sym, mod)) keys.push_back(static_cast<uint8_t>(c));
                swallowText_ = keyDownSwallowsText(mod);
                break;
            }
            case SDL_TEXTINPUT:
                if (!swallowText_)
                    for (char c : textInputBytes(e.text.text)) keys.push_back(static_cast<uint8_t>(c));
                swallowText_ = false;
                break;
            default: break;
        }
    }

    // The size limit is only a hint to the window manager; without one (or
    // with one that ignores it) the window is put back to the smallest size
    // whole. Full screen takes what the display has.
    void keepMinimumSize() {
        if (ownFullScreen_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN)) return;
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w < kMinimumWidth || h < kMinimumHeight)
            SDL_SetWindowSize(window_, std::max(w, kMinimumWidth), std::max(h, kMinimumHeight));
    }

    void toggleFullScreen() {
        bool full = false;
        // Leaving is tested first, in the two ways full screen can have been entered: by this
        // class itself, which restores the saved rectangle, or through SDL, which remembers the
        // window's size.
        if (ownFullScreen_) {
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
            ownFullScreen_ = false;
        } else if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
            SDL_SetWindowFullscreen(window_, 0);
        } else if (!windowManagerRuns(window_)) {
            // No one would act on a request for full screen, while SDL would
            // already draw at the display's size: the window takes the whole
            // display itself, so the picture always fits the window it is in.
            SDL_Rect bounds;
            // An unknown display index (negative) falls back to display 0. If the bounds cannot be
            // read, the window and mouse pointer stay as they were.
            if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &bounds) != 0) return;
            // Place and size are saved before the border goes and the window moves, since these
            // are what the next toggle restores.
            SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
            SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
            ownFullScreen_ = full = true;
        } else {
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
            full = true;
        }
        // This is the mouse pointer, not the text cursor.
        SDL_ShowCursor(full ? SDL_DISABLE : SDL_ENABLE);
        redraw_ = true;
    }

    // Draws again when the picture or its blink phase changed, or the window needs it.
    void refresh() {
        if (!renderer_) return;
        // Fewer than 720 pixels across cannot show every dot of the text:
        // the frame is composed without the cells' ninth dots and scaled
        // once, as a whole (cell by cell, a fractional scale rounds to gaps).
        const TextDots dots = pictureWidth() < kTextWidth ? TextDots::Eight : TextDots::Nine;
        const bool fresh = display_.render(monotonicMs(), image_, !texture_, dots);
        if (!fresh && (!redraw_ || !texture_)) return;
        if (fresh) {
            if (!texture_ || image_.width != texWidth_ || image_.height != texHeight_) {
                if (texture_) SDL_DestroyTexture(texture_);
                texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                             image_.width, image_.height);
                if (!texture_) return;
                texWidth_ = image_.width;
                texHeight_ = image_.height;
            }
            SDL_UpdateTexture(texture_, nullptr, image_.pixels.data(), image_.width * 4);
        }
        redraw_ = false;
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    // How many pixels across the 4:3 picture takes in the window.
    int pictureWidth() const {
        // Measured in real pixels, which can outnumber the window's own units on a high-density
        // display. An output of 1280 by 600 gives min(1280, 800) = 800, enough for every text dot;
        // 640 by 480 gives 640, which is not. If the size is unknown, 640 is assumed.
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return kLogicalWidth;
        return std::min(w, h * kLogicalWidth / kLogicalHeight);
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int texWidth_ = 0, texHeight_ = 0;
    bool videoUp_ = false;
    bool signalsSet_ = false;
    struct sigaction oldActions_[3]{};

    ShownDisplay display_;  // what the program showed last
    Image image_;
    bool redraw_ = true;
    bool swallowText_ = false;
    bool ownFullScreen_ = false;  // the whole display, taken without a window manager
    SDL_Rect windowed_{};         // where the window was before
    int endCode_ = 0;
    const char* endWhy_ = "";
};

}  // namespace

std::unique_ptr<Backend> openWindowBackend(std::string& whyNot, WindowRenderer renderer) {
    auto w = std::make_unique<Window>();
    // Set before open, which reads it when choosing the renderer. If open fails, destroying the
    // Window releases whatever it had already started.
    w->choice = renderer;
    if (!w->open(whyNot)) return nullptr;
    return w;
}

}  // namespace platform

#else

namespace platform {
// Keeps the same signature, so callers need no conditional code and handle this like any other
// failure to open.
std::unique_ptr<Backend> openWindowBackend(std::string& whyNot, WindowRenderer) {
    whyNot = "this build has no window back end (SDL2 was not found)";
    return nullptr;
}
}  // namespace platform

#endif
