// The graphics table opened on the headless back end with an emulated adapter.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "engine/cards.h"
#include "graphics/bgi.h"
#include "graphics/cards.h"
#include "graphics/play.h"
#include "graphics/table.h"
#include "platform/headless.h"
#include "rules/rules.h"
#include "tests/graphics/framebuffer_view.h"
#include "tests/support/golden.h"

namespace testing_support {

class GraphicsTable : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setBackend(&h);
        console::resetConsole();
        rules::resetRules();
        rules::ApplyGenerous();
        rules::ApplyDefaults();
        engine::resetCards();
        graphics::resetCardImages();
        graphics::RegisterBGIdriver(graphics::builtinEgaVgaDriver());
        graphics::RegisterBGIfont(graphics::builtinTriplexFont());
    }
    void TearDown() override {
        graphics::CloseGraph();
        platform::setBackend(nullptr);
    }
    // Opens the table's graphics on the given adapter; fails the test when it cannot.
    void open(console::Adapter adapter) {
        console::adapterSetting.adapter = adapter;
        ASSERT_TRUE(graphics::OpenGraphics());
    }
    static IndexedImage screen() { return testing_support::screen(); }
    static int shown(int x, int y) { return testing_support::shown(x, y); }
    static int countIn(int c) { return countColour(c); }
    // Card place i with its outline, as on the screen now.
    static IndexedImage cardArea(int place) {
        const auto& g = graphics::cardGeometry;
        const int b = graphics::tableSetup.border;
        const auto p = g.cardPos[place];
        return crop(screen(), p.x - b + 1, p.y - b + 1, p.x + g.cardPixelWidth + b - 1,
                    p.y + g.cardPixelHeight + b - 1);
    }

    // "" when a and b are alike, else how many pixels differ and where the first is.
    static std::string difference(const IndexedImage& a, const IndexedImage& b) {
        if (a.width != b.width || a.height != b.height) return "sizes differ";
        int n = 0, fx = 0, fy = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i)
            if (a.pixels[i] != b.pixels[i] && n++ == 0) {
                fx = static_cast<int>(i % a.width);
                fy = static_cast<int>(i / a.width);
            }
        if (n == 0) return "";
        return std::to_string(n) + " pixels differ, the first at (" + std::to_string(fx) + "," + std::to_string(fy) +
               ")";
    }

    platform::Headless h;
};

}  // namespace testing_support
