// A console on the headless back end, for tests of single screens and routines.
#pragma once

#include <gtest/gtest.h>

#include "console/boxes.h"
#include "console/console.h"
#include "console/screen.h"
#include "platform/headless.h"

namespace testing_support {

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setBackend(&h);
        console::resetConsole();
        console::resetScreenToolkit();
        console::resetBoxes();
        console::fillColourScheme(true, false);
    }
    void TearDown() override { platform::setBackend(nullptr); }

    // The screen as it is in memory now (no need to present first).
    static uint8_t chAt(int col, int row) { return console::cellChar(console::cellAt(col, row)); }
    static uint8_t attrAt(int col, int row) { return console::cellAttr(console::cellAt(col, row)); }
    static std::string textAt(int col, int row, int len) {
        std::string s;
        for (int c = col; c < col + len; ++c) s += static_cast<char>(chAt(c, row));
        return s;
    }

    platform::Headless h;
};

}  // namespace testing_support
