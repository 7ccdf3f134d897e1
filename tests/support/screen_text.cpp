/*
 * Reads the headless text screen, 25 rows of 80 cells counted from 1, into lines that tests
 * compare as whole pictures. The box search looks for the title between blanks, walks from it
 * along the top edge to both corners and down the left side, then cuts out that rectangle.
 */
#include "tests/support/screen_text.h"

#include <algorithm>

namespace testing_support {

namespace {

// Code page 437 bytes of ╔, ╗, ╚ and ║, because ch() is compared by cell byte, not as UTF-8.
constexpr uint8_t kTopLeft = 0xC9, kTopRight = 0xBB, kBottomLeft = 0xC8, kSide = 0xBA;

// Counts characters by skipping UTF-8 continuation bytes: "║ Hi" is 6 bytes but 4 cells.
int codePoints(std::string_view utf8) {
    return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

Picture screenRegion(const platform::Headless& h, int col, int row, int width, int height) {
    Picture lines;
    for (int r = row; r < row + height && r <= 25; ++r) lines.push_back(h.text(col, r, width));
    return lines;
}

Spot findOnScreen(const platform::Headless& h, std::string_view text) {
    for (int r = 1; r <= 25; ++r) {
        const std::string line = h.row(r);
        if (const size_t at = line.find(text); at != std::string::npos)
            return {1 + codePoints(std::string_view(line).substr(0, at)), r};
    }
    return {};
}

Picture boxOnScreen(const platform::Headless& h, std::string_view title, Spot* where) {
    const Spot t = findOnScreen(h, " " + std::string(title) + " ");
    if (!t) return {};
    int left = t.col;
    while (left > 1 && h.ch(left, t.row) != kTopLeft) --left;
    // Starts just past the blank after the title: " Drill " found at column 10 fills 10 to 16, so
    // the walk begins at 17.
    int right = t.col + codePoints(title) + 2;
    while (right < 80 && h.ch(right, t.row) != kTopRight) ++right;
    // Both walks also stop at the screen's edge, so the corners are checked again.
    if (h.ch(left, t.row) != kTopLeft || h.ch(right, t.row) != kTopRight) return {};
    int bottom = t.row + 1;
    while (bottom <= 25 && h.ch(left, bottom) == kSide) ++bottom;
    // The row is tested first, so no cell below row 25 is read here.
    if (bottom > 25 || h.ch(left, bottom) != kBottomLeft) return {};
    if (where) *where = {left, t.row};
    return screenRegion(h, left, t.row, right - left + 1, bottom - t.row + 1);
}

Picture attrRegion(const platform::Headless& h, int col, int row, int width, int height,
                   const std::map<uint8_t, char>& legend) {
    Picture lines;
    for (int r = row; r < row + height && r <= 25; ++r) {
        std::string line;
        for (int c = col; c < col + width && c <= 80; ++c) {
            const auto it = legend.find(h.attr(c, r));
            line += it == legend.end() ? '?' : it->second;
        }
        lines.push_back(line);
    }
    return lines;
}

::testing::AssertionResult looksLike(const Picture& shown, const Picture& expected) {
    if (shown == expected) return ::testing::AssertionSuccess();
    auto all = [](const Picture& p) {
        std::string s;
        for (const auto& l : p) s += "  |" + l + "|\n";
        return s.empty() ? std::string("  (nothing)\n") : s;
    };
    // When one picture is the start of the other, this ends at the shorter one's length.
    size_t first = 0;
    while (first < shown.size() && first < expected.size() && shown[first] == expected[first]) ++first;
    return ::testing::AssertionFailure() << "the picture differs from line " << first + 1 << "\nshown:\n"
                                         << all(shown) << "expected:\n"
                                         << all(expected);
}

}  // namespace testing_support
