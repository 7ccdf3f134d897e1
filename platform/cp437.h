// Code page 437 as Unicode: how each byte of the text screen looks.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

char32_t cp437ToUnicode(uint8_t byte);  // 0 shows as a blank
std::string utf8(char32_t cp);
std::string cp437ToUtf8(const std::string& bytes);
// The byte whose glyph is cp, or -1 when code page 437 has none.
int unicodeToCp437(char32_t cp);
// Decode UTF-8 text to code page 437 bytes ('?' for characters it lacks).
std::string utf8ToCp437(const std::string& text);

}  // namespace platform
