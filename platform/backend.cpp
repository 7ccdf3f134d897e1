/*
 * Keeps a borrowed pointer to the chosen back end; asking too early throws.
 */
#include "platform/backend.h"

namespace platform {

namespace {
Backend* current = nullptr;
}

Backend& backend() {
    if (!current) throw std::logic_error("no back end chosen");
    return *current;
}

void setBackend(Backend* b) { current = b; }

}  // namespace platform
