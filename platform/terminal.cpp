#include "platform/terminal.h"

namespace platform {
std::unique_ptr<Backend> openTerminalBackend(std::string& whyNot) {
    whyNot = "the terminal back end is not built yet";
    return nullptr;
}
}  // namespace platform
