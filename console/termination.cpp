/*
 * Keeps the exit hooks as a chain behind one global pointer: a hook unlinks itself by storing its
 * predecessor there, and the runner then calls whatever the pointer holds.
 */
#include "console/termination.h"

#include "console/flags.h"
#include "console/screen.h"

namespace console {

TerminationHook terminationHook = nullptr;

namespace {

// The hook installed before ours; it runs after ours.
TerminationHook previousHook = nullptr;

}  // namespace

void installExitHandler() {
    previousHook = terminationHook;
    terminationHook = exitHandler;
}

void exitHandler() {
    setCursorShape(normalCursor);
    running = false;
    terminationHook = previousHook;
}

void runTerminationHook() {
    int guard = 0;
    while (terminationHook && guard++ < 8) {
        TerminationHook h = terminationHook;
        h();
        // A hook that leaves itself installed ends the chain, or it would run again.
        if (terminationHook == h) break;
    }
}

void resetTermination() { previousHook = nullptr; }

}  // namespace console
