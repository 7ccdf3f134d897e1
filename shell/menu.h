#pragma once

#include <cstdint>
#include <string>

namespace shell {

extern uint8_t menuChoice;  // 1..6, kept between visits
// Draws the main menu and returns the upper-case letter of the chosen entry.
char MainMenu();

// A message shown once over the menu the next time it is drawn (cleared then).
extern std::string menuNotice;
// The box over the menu after a failed save: the reason, then Enter = quit
// without saving (true) or Esc = back to the menu (false).
bool AskQuitWithoutSaving(const std::string& why);

}  // namespace shell
