// The product's own title and rights lines, shared by the menu and the
// opening show.
#pragma once

#include <string>

namespace shell {

// The product title, the release line, the rights line and the rights
// reservation with the maker's town, unpadded.
extern const char* const kTitleLine1;
extern const char* const kTitleLine2;
extern const char* const kTitleLine3;
extern const char* const kTitleLine4;
// The three-line notice of the opening show; the first begins "    Notice:".
extern const char* const kNoticeLine5;
extern const char* const kNoticeLine6;
extern const char* const kNoticeLine7;

std::string padTo(std::string text, size_t width);

}  // namespace shell
