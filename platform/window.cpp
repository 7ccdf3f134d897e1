#include "platform/window.h"

namespace platform {
std::unique_ptr<Backend> openWindowBackend(std::string& whyNot) {
    whyNot = "this build has no window back end";
    return nullptr;
}
}  // namespace platform
