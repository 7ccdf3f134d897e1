// Program-wide flags set at start-up and read by several screens. They live
// down here so that every floor above the console can read them.
#pragma once

#include <cstdint>

namespace console {

extern bool running;
extern bool textOnly;
extern bool blackAndWhite;
extern bool cardText;
extern bool graphicsAvailable;
extern uint8_t displayMode;  // 0 text table, 1 graphics table

// Back to the values the program starts with.
void resetFlags();

}  // namespace console
