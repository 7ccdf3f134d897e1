// Looks a terminal type up in the terminfo database before a screen is opened
// on it (kept apart: <term.h> defines a macro for every capability name).
#pragma once

namespace platform {

// Whether terminfo knows the type (nullptr: $TERM) and the terminal can place
// the cursor, which showing a screen needs (TERM=dumb cannot).
bool terminalCanShowScreen(const char* type, int fd);

}  // namespace platform
