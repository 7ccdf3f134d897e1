// A box of text lines drawn over the graphics table in the 8x8 font, closed
// by one of a few keys; the pixels under it come back exactly when it closes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace graphics {

// As console::showPanel: the lines (cut to 76 characters) in a double frame
// with the title in its top edge, centred on the screen; waits for one of
// closeKeys and returns it; atTop: at the top of the screen, clear of the cards.
uint8_t ShowPanel(std::string_view title, const std::vector<std::string>& lines, std::string_view closeKeys,
                  bool atTop = false);

}  // namespace graphics
