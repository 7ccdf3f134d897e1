// The one-line field editor: a bar in the reverse attribute with a cursor,
// overwrite and insert, a set of characters that may be typed and a set of
// keys that end the editing. It knows nothing of what the text means.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

namespace console {

using CharSet = std::bitset<256>;

// The set of the given byte codes.
CharSet charSet(std::string_view codes);
// The set of the codes first..last.
CharSet charRange(uint8_t first, uint8_t last);

// Edits a field of maxLen cells (1..80) at (col, row) of the active window,
// starting from `initial`. Returns the text (at most 80 characters, neither
// trimmed nor checked) and leaves the key that ended the editing in exitKey.
std::string editField(int col, int row, int maxLen, std::string_view initial, bool upcase, const CharSet& allowed,
                      const CharSet& terminators, uint8_t& exitKey);

}  // namespace console
