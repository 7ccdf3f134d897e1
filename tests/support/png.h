// A small PNG writer and reader for golden images: 8-bit RGB, stored
// (uncompressed) deflate blocks, no dependency. The reader takes the files the
// writer makes (any PNG of 8-bit RGB with stored blocks and filter 0).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/render.h"

namespace testing_support {

// Writes img (0xRRGGBB pixels) as a PNG; false when the file cannot be written.
bool writePng(const std::string& path, const platform::Image& img);
std::string encodePng(const platform::Image& img);

std::optional<platform::Image> readPng(const std::string& path);
std::optional<platform::Image> decodePng(const std::string& bytes);

// Compares img with the reviewed golden file. A missing golden file is
// written and the comparison fails (a person looks at it before committing);
// on a mismatch the image is written beside it as NAME-ACTUAL.png. Returns an
// empty string on a match, else what went wrong.
std::string compareWithGolden(const platform::Image& img, const std::string& goldenPath);

}  // namespace testing_support
