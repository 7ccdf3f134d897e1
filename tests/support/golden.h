// Golden images of the graphics screen: small paletted PNG files (zlib does
// the compression), and the comparison that keeps them honest.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // one colour index 0..15 per pixel, row after row
};

// The 16 colours of the default EGA/VGA palette, as red, green, blue.
extern const std::array<std::array<uint8_t, 3>, 16> egaPalette;

// A 4-bit paletted PNG, deflate-compressed. False when the file cannot be written.
bool writePng(const std::filesystem::path& file, const IndexedImage& image);
// Reads a paletted PNG of bit depth 1, 2, 4 or 8 (any filter). False, with
// the reason, for anything else.
bool readPng(const std::filesystem::path& file, IndexedImage& image, std::string& why);

// Compares image with tests/data/golden/NAME.png. A missing golden is written
// (for a person to look at before it is committed) and the check fails; on a
// mismatch NAME-ACTUAL.png is written in the build directory and the check fails.
::testing::AssertionResult matchesGolden(const std::string& name, const IndexedImage& image);

// Puts images side by side on a sheet, gap pixels of colour `background` apart,
// `perRow` to a row.
IndexedImage contactSheet(const std::vector<IndexedImage>& images, int perRow, int gap, uint8_t background);

// The rectangle (x1,y1)-(x2,y2) of an image.
IndexedImage crop(const IndexedImage& image, int x1, int y1, int x2, int y2);

}  // namespace testing_support
