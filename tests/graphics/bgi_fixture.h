// The graphics services started on the headless back end in a chosen mode.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "graphics/bgi.h"
#include "platform/headless.h"
#include "tests/graphics/framebuffer_view.h"

namespace testing_support {

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setBackend(&h);
        console::resetConsole();
        graphics::RegisterBGIdriver(graphics::builtinEgaVgaDriver());
        graphics::RegisterBGIfont(graphics::builtinTriplexFont());
    }
    void TearDown() override {
        graphics::CloseGraph();
        platform::setBackend(nullptr);
    }
    // Starts the given driver and mode; fails the test when it cannot.
    void open(int driver, int mode) {
        graphics::InitGraph(driver, mode, "");
        ASSERT_EQ(graphics::GraphResult(), graphics::grOk);
    }
    // The colour the screen shows at a screen pixel (not viewport-relative).
    static int shown(int x, int y) { return testing_support::shown(x, y); }
    static int countColour(int c) { return testing_support::countColour(c); }
    // Rows of the screen rectangle as text: '.' for colour 0, a hex digit otherwise.
    static std::string picture(int x1, int y1, int x2, int y2) {
        std::string s;
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x) s += shown(x, y) ? "0123456789ABCDEF"[shown(x, y)] : '.';
            s += '\n';
        }
        return s;
    }

    platform::Headless h;
};

}  // namespace testing_support
