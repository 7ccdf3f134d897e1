// Program-wide flags set at start-up and read by several screens.
#pragma once

#include <cstdint>

namespace shell {

extern bool running;
extern bool textOnly;
extern bool blackAndWhite;
extern bool cardText;
extern bool graphicsAvailable;
extern uint8_t displayMode;  // 0 text table, 1 graphics table

}  // namespace shell
