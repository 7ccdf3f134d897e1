/*
 * Keeps its own copy of the last display and redraws only when something visible differs. take
 * compares and copies, recording any difference in changed_; render weighs that flag with the
 * blink phase and dot width last drawn, and clears it only after producing a picture that is not
 * empty. msToNextBlink tells the caller how long the picture holds if no new display is taken.
 */
#include "platform/shown_display.h"

#include <algorithm>
#include <cstring>

namespace platform {

void ShownDisplay::take(const Display& d) {
    if (d.mode != mode_) {
        mode_ = d.mode;
        changed_ = true;
    }
    // Null cells leave the previous copy in place.
    if (d.cells && !std::equal(d.cells, d.cells + 2000, cells_.begin())) {
        std::copy(d.cells, d.cells + 2000, cells_.begin());
        changed_ = true;
    }
    if (d.cursorCol != cursorCol_ || d.cursorRow != cursorRow_ || d.cursorShape != cursorShape_) {
        cursorCol_ = d.cursorCol;
        cursorRow_ = d.cursorRow;
        cursorShape_ = d.cursorShape;
        changed_ = true;
    }
    if (d.mode == VideoMode::Graphics) {
        const size_t n = d.pixels ? static_cast<size_t>(std::max(d.width, 0)) * std::max(d.height, 0) : 0;
        if (d.width != width_ || d.height != height_ || pixels_.size() != n ||
            (n && std::memcmp(pixels_.data(), d.pixels, n) != 0)) {
            width_ = d.width;
            height_ = d.height;
            pixels_.assign(d.pixels, d.pixels + n);
            changed_ = true;
        }
    }
}

// The result points into this object's vectors, so use it before the next take.
Display ShownDisplay::current() const {
    Display d;
    d.cells = cells_.data();
    d.cursorCol = cursorCol_;
    d.cursorRow = cursorRow_;
    d.cursorShape = cursorShape_;
    d.mode = mode_;
    d.pixels = pixels_.empty() ? nullptr : pixels_.data();
    d.width = width_;
    d.height = height_;
    return d;
}

BlinkPhase ShownDisplay::phaseAt(uint64_t ms) const {
    BlinkPhase phase = blinkPhaseAt(ms);
    if (mode_ == VideoMode::Graphics) return {};
    // A blink that affects nothing on screen is pinned to true, so render sees no phase change and
    // does not redraw for it.
    if (!cursorVisible(cursorShape_)) phase.cursorShown = true;
    if (!std::any_of(cells_.begin(), cells_.end(), [](uint16_t c) { return (c & 0x8000) != 0; }))
        phase.blinkShown = true;
    return phase;
}

bool ShownDisplay::render(uint64_t ms, Image& image, bool force, TextDots dots) {
    const BlinkPhase phase = phaseAt(ms);
    const bool phaseChanged = phase.blinkShown != rendered_.blinkShown || phase.cursorShown != rendered_.cursorShown;
    const bool dotsChanged = mode_ != VideoMode::Graphics && dots != renderedDots_;
    if (!changed_ && !phaseChanged && !dotsChanged && !force) return false;
    renderDisplay(current(), phase, image, dots);
    // changed_ stays set after an empty image, so the next call tries again.
    if (image.width <= 0 || image.height <= 0) return false;
    rendered_ = phase;
    renderedDots_ = dots;
    changed_ = false;
    return true;
}

// At 300 ms the cursor has 133 - 34 = 99 ms left and the characters 267 - 33 = 234, so 99 is
// returned.
int ShownDisplay::msToNextBlink(uint64_t ms) const {
    if (!displayBlinks(current())) return -1;
    // Wake for the next change of the cursor's or the characters' blink.
    const int toCursor = kCursorHalfPeriodMs - static_cast<int>(ms % kCursorHalfPeriodMs);
    const int toBlink = kBlinkHalfPeriodMs - static_cast<int>(ms % kBlinkHalfPeriodMs);
    return std::min(toCursor, toBlink);
}

}  // namespace platform
