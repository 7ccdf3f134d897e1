// The termination chain. exitHandler is the program's own hook; a screen may
// install a temporary hook in front of it that hands back to exitHandler.
#pragma once

namespace console {

using TerminationHook = void (*)();
extern TerminationHook terminationHook;

// Puts exitHandler in front of whatever hook is installed now.
void installExitHandler();
// Puts the normal cursor back, ends the main loop and hands the chain back to
// the hook that was installed before ours.
void exitHandler();
// Runs the chain: each hook hands over to the one before it until none is left.
void runTerminationHook();
// Forgets the hook kept behind ours; a hook installed from outside stays.
void resetTermination();

}  // namespace console
