#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"

namespace platform {
// The terminal back end on a real tty; nullptr with the reason when there is none.
std::unique_ptr<Backend> openTerminalBackend(std::string& whyNot);
}  // namespace platform
