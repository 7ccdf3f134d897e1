// The graphics table opened on the headless back end with an emulated adapter.
#pragma once

#include <gtest/gtest.h>

#include "console/console.h"
#include "engine/cards.h"
#include "graphics/bgi.h"
#include "graphics/cards.h"
#include "graphics/play.h"
#include "graphics/table.h"
#include "platform/headless.h"
#include "rules/rules.h"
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
        graphics::ResetCardImages();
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
    static IndexedImage screen() {
        const auto fb = graphics::framebuffer();
        IndexedImage im;
        im.width = fb.width;
        im.height = fb.height;
        im.pixels.assign(fb.pixels, fb.pixels + fb.width * fb.height);
        return im;
    }
    static int shown(int x, int y) {
        const auto fb = graphics::framebuffer();
        return fb.pixels[y * fb.width + x];
    }
    // Card place i with its outline, as on the screen now.
    static IndexedImage cardArea(int place) {
        const auto& g = graphics::cardGeometry;
        const int b = graphics::tableSetup.border;
        const auto p = g.cardPos[place];
        return crop(screen(), p.x - b + 1, p.y - b + 1, p.x + g.cardPixelWidth + b - 1, p.y + g.cardPixelHeight + b - 1);
    }

    platform::Headless h;
};

}  // namespace testing_support
