// Looks a terminal type up in the terminfo database before a screen is opened
// on it (kept apart: <term.h> defines a macro for every capability name).
#pragma once

#include <string>

namespace platform {

// Whether terminfo knows the type (nullptr: $TERM) and the terminal can place
// the cursor, which showing a screen needs (TERM=dumb cannot).
bool terminalCanShowScreen(const char* type, int fd);

// A terminal that says through COLORTERM (truecolor or 24bit) that it has
// true colour, while its terminfo entry does not, gets an entry made for this
// run: the type's own, with direct-colour capabilities. While it exists,
// TERMINFO points at it. An empty name: none is needed, or none could be made.
struct DirectColourEntry {
    std::string name;
    std::string dir;
    std::string savedTerminfo;
    bool hadTerminfo = false;
};
DirectColourEntry makeDirectColourEntry(const char* type, int fd);
// Once the screen has read the entry: TERMINFO as it was, the files gone.
void removeDirectColourEntry(DirectColourEntry& entry);

}  // namespace platform
