#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"

namespace platform {
// The terminal back end on a real tty; nullptr with the reason when there is none.
std::unique_ptr<Backend> openTerminalBackend(std::string& whyNot);
// The same on any tty (a pseudo-terminal in tests); terminalType nullptr: $TERM.
// Only one terminal back end may be open at a time.
std::unique_ptr<Backend> openTerminalBackendOn(int inFd, int outFd, const char* terminalType, std::string& whyNot);
}  // namespace platform
