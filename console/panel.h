// A box of text lines over whatever the text screen shows, closed by one of a
// few keys; the cells under it come back exactly when it closes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace console {

// The lines (code page 437, cut to 76 characters) in a double frame with the
// title in its top edge, centred on the screen in the message colours. Waits
// for one of closeKeys (key codes, letters upper case); every other key is
// ignored. Returns the key that closed it. atTop puts it at the top of the
// screen instead, clear of the cards.
uint8_t showPanel(std::string_view title, const std::vector<std::string>& lines, std::string_view closeKeys,
                  bool atTop = false);

// Where showPanel puts a box of these lines: its frame's corners, 1-based.
struct PanelPlace {
    int left = 0, top = 0, width = 0, height = 0;
};
PanelPlace panelPlace(const std::vector<std::string>& lines, bool atTop);

}  // namespace console
