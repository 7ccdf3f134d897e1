// What a back end with a picture of its own (the window, the web page's
// canvas) last showed: a copy of the display, and whether it must be drawn
// again because the program changed it or blinking moved on.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/render.h"

namespace platform {

class ShownDisplay {
public:
    // Takes what the program shows now.
    void take(const Display& d);
    Display current() const;
    // Renders into image when the picture, its blink phase at ms or the dots
    // of a text cell differ from what was rendered last, or when forced; true
    // when it rendered.
    bool render(uint64_t ms, Image& image, bool force = false, TextDots dots = TextDots::Nine);
    // Milliseconds from ms until the picture next changes by itself (the
    // cursor or blinking characters), or -1 when it does not.
    int msToNextBlink(uint64_t ms) const;
    bool inGraphics() const { return mode_ == VideoMode::Graphics; }

private:
    BlinkPhase phaseAt(uint64_t ms) const;

    std::vector<uint16_t> cells_ = std::vector<uint16_t>(2000, 0x0720);
    int cursorCol_ = 1, cursorRow_ = 1;
    uint16_t cursorShape_ = 0x2000;
    VideoMode mode_ = VideoMode::Text;
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
    BlinkPhase rendered_{};
    TextDots renderedDots_ = TextDots::Nine;
    bool changed_ = true;
};

}  // namespace platform
