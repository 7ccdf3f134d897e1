#include "platform/canvas.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <string>
#include <vector>

#include "platform/browser_keys.h"
#include "platform/printer.h"
#include "platform/render.h"
#include "platform/shown_display.h"

// The browser half (platform/canvas.js).
extern "C" {
void gem_web_start();
void gem_web_present(const uint8_t* rgba, int width, int height);
// Sleeps until a key arrives, the player leaves or timeoutMs pass; 0 only
// lets the page run (its events, its painting), negative waits for a key.
// forKey: the program waits for a key without limit (a slice of that wait
// may still end for the blinking).
void gem_web_wait(int timeoutMs, int forKey);
// The next key press: its `key` and `code` into the buffers, and 1 + its
// modifiers (1 Shift, 2 Ctrl, 4 Alt); 0 when there is none.
int gem_web_next_key(char* key, int keySize, char* code, int codeSize);
int gem_web_left();
void gem_web_tone(int hz);
int gem_web_offer(const char* name, const char* text, int length);
void gem_web_ended();
}

namespace platform {

namespace {

class Canvas final : public Backend {
public:
    Canvas() {
        gem_web_start();
        setPrinterOffer([](const std::string& text) {
            return gem_web_offer(kDefaultPrinterFile, text.data(), static_cast<int>(text.size())) != 0;
        });
    }
    ~Canvas() override { shutdown(); }

    const char* name() const override { return "canvas"; }

    void present(const Display& d) override {
        display_.take(d);
        refresh();
    }

    void waitInput(int timeoutMs, std::deque<uint8_t>& keys) override {
        const size_t had = keys.size();
        const uint64_t start = monotonicMs();
        bool yielded = false;
        for (;;) {
            if (gem_web_left()) throw Hangup();
            takeKeys(keys);
            refresh();
            if (keys.size() != had) return;
            const uint64_t now = monotonicMs();
            // Even a look for keys lets the page run once, or no key could arrive.
            if (timeoutMs >= 0 && now >= start + static_cast<uint64_t>(timeoutMs) && yielded) return;
            int slice = timeoutMs < 0 ? -1 : static_cast<int>(start + timeoutMs - std::min(now, start + timeoutMs));
            if (const int toBlink = display_.msToNextBlink(now); toBlink >= 0)
                slice = slice < 0 ? toBlink : std::min(slice, toBlink);
            gem_web_wait(slice, timeoutMs < 0);
            yielded = true;
        }
    }

    uint64_t monotonicMs() override { return steadyClockMs(); }
    TimeOfDay timeOfDay() override { return localTimeOfDay(); }

    void toneOn(int hz) override { gem_web_tone(hz); }
    void toneOff() override { gem_web_tone(0); }
    bool graphicsCapable() const override { return true; }

    void shutdown() override {
        if (ended_) return;
        ended_ = true;
        gem_web_tone(0);
        setPrinterOffer(nullptr);
        gem_web_ended();
    }

private:
    void takeKeys(std::deque<uint8_t>& keys) {
        char key[64], code[64];
        while (const int m = gem_web_next_key(key, sizeof key, code, sizeof code)) {
            const int mods = m - 1;
            const KeyMods km{(mods & 1) != 0, (mods & 2) != 0, (mods & 4) != 0};
            for (char c : browserKeyBytes(key, code, km)) keys.push_back(static_cast<uint8_t>(c));
        }
    }

    void refresh() {
        if (!display_.render(monotonicMs(), image_)) return;
        rgba_.resize(image_.pixels.size() * 4);
        uint8_t* out = rgba_.data();
        for (const uint32_t p : image_.pixels) {
            *out++ = static_cast<uint8_t>(p >> 16);
            *out++ = static_cast<uint8_t>(p >> 8);
            *out++ = static_cast<uint8_t>(p);
            *out++ = 0xFF;
        }
        gem_web_present(rgba_.data(), image_.width, image_.height);
    }

    ShownDisplay display_;
    Image image_;
    std::vector<uint8_t> rgba_;
    bool ended_ = false;
};

}  // namespace

std::unique_ptr<Backend> openCanvasBackend() { return std::make_unique<Canvas>(); }

}  // namespace platform

#endif
