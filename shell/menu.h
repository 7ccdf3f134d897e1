#pragma once

#include <cstdint>
#include <string>

namespace shell {

// The menu's state for the whole run; a new run starts from MenuState{}.
struct MenuState {
    uint8_t choice = 3;  // 1..6, kept between visits
    // A message shown once over the menu the next time it is drawn (cleared then).
    std::string notice;
};
extern MenuState menu;

// Draws the main menu and returns the upper-case letter of the chosen entry.
char MainMenu();

// The box over the menu after a failed save: the reason, then Enter = quit
// without saving (true) or Esc = back to the menu (false).
bool askQuitWithoutSaving(const std::string& why);

// The box over the menu when "Q" finds that another game saved its stake
// since this one started: 'Y' = save this game's over it, 'N' = quit
// without saving, Esc = back to the menu.
char askSaveOverAnotherGame(double theirStake, double ourStake);

}  // namespace shell
