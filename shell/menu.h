#pragma once

#include <cstdint>

namespace shell {

extern uint8_t menuChoice;  // 1..6, kept between visits
// Draws the main menu and returns the upper-case letter of the chosen entry.
char MainMenu();

}  // namespace shell
