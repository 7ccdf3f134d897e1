// The boxes over the graphics table: console::Panel drawn in the 8x8 font,
// with the same frame, title, lines and closing line as on the text screen;
// the pixels under a box come back exactly when it closes.
#pragma once

#include <cstdint>

#include "console/panel.h"

namespace graphics {

// As console::showPanel: centred on the screen, or at its top with atTop,
// ending above the cards (a box with more lines than fit there scrolls);
// waits for one of the close keys and returns it.
uint8_t showPanel(const console::Panel& panel);

}  // namespace graphics
