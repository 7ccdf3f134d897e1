// The text screen read as a picture: a region as lines, where a text stands,
// the box with a given title. A test then expects a box as it looks, line for
// line, and a failure shows both pictures as they would look on the screen.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless.h"

namespace testing_support {

using Picture = std::vector<std::string>;  // UTF-8, one line per screen row

// The cells of columns col..col+width-1 and rows row..row+height-1, 1-based.
Picture screenRegion(const platform::Headless& h, int col, int row, int width, int height);

// The first place (reading order) where text (UTF-8) stands; row 0 when nowhere.
struct Spot {
    int col = 0, row = 0;
    explicit operator bool() const { return row != 0; }
};
Spot findOnScreen(const platform::Headless& h, std::string_view text);
inline bool screenShows(const platform::Headless& h, std::string_view text) {
    return static_cast<bool>(findOnScreen(h, text));
}

// The double-framed box whose top edge holds " title ", from its top edge to
// its bottom edge; empty when there is none. where, when given, gets its
// frame's top-left corner.
Picture boxOnScreen(const platform::Headless& h, std::string_view title, Spot* where = nullptr);

// The attributes of a region as a picture: each cell the letter legend gives
// its attribute, '?' for one it does not name.
Picture attrRegion(const platform::Headless& h, int col, int row, int width, int height,
                   const std::map<uint8_t, char>& legend);

// Line for line; when they differ, both pictures in full and the first line
// that differs.
::testing::AssertionResult looksLike(const Picture& shown, const Picture& expected);

}  // namespace testing_support
