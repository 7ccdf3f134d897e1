#include "platform/terminfo_probe.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace platform {

bool terminalCanShowScreen(const char* type, int fd) {
    // With an error pointer setupterm reports instead of ending the program,
    // and an unknown type costs nothing (newterm would keep memory of it).
    int error = 0;
    TERMINAL* before = cur_term;
    if (setupterm(type, fd, &error) != OK) return false;
    const char* move = tigetstr("cup");
    const bool canMove = move && move != reinterpret_cast<const char*>(-1);
    del_curterm(set_curterm(before));
    return canMove;
}

}  // namespace platform
