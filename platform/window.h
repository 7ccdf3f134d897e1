#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"

namespace platform {
// The window back end; nullptr with the reason when no display can be opened.
std::unique_ptr<Backend> openWindowBackend(std::string& whyNot);
}  // namespace platform
