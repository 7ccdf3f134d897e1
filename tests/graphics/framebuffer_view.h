// What the graphics screen shows now, read straight from the framebuffer.
#pragma once

#include <algorithm>

#include "graphics/bgi.h"
#include "tests/support/golden.h"

namespace testing_support {

// The whole screen as an image.
inline IndexedImage screen() {
    const auto fb = graphics::framebuffer();
    IndexedImage im;
    im.width = fb.width;
    im.height = fb.height;
    im.pixels.assign(fb.pixels, fb.pixels + fb.width * fb.height);
    return im;
}

// The colour at a screen pixel (not viewport-relative).
inline int shown(int x, int y) {
    const auto fb = graphics::framebuffer();
    return fb.pixels[y * fb.width + x];
}

// How many pixels of the whole screen show colour c.
inline int countColour(int c) {
    const auto fb = graphics::framebuffer();
    int n = 0;
    for (int i = 0; i < fb.width * fb.height; ++i) n += fb.pixels[i] == c;
    return n;
}

// The bounding box of the screen pixels whose colour passes a test.
struct PixelBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};
template <class Test>
PixelBox boxOf(Test colourPasses) {
    const auto fb = graphics::framebuffer();
    PixelBox b;
    for (int y = 0; y < fb.height; ++y)
        for (int x = 0; x < fb.width; ++x)
            if (colourPasses(fb.pixels[y * fb.width + x])) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

}  // namespace testing_support
