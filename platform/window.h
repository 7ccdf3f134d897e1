#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"

namespace platform {

// How the window draws: Automatic takes the graphics card's renderer where
// there is one and SDL's own software renderer where the only OpenGL is a
// software one (it draws the same picture with far less memory and threads).
enum class WindowRenderer { Automatic, Software, Accelerated };

// The window back end; nullptr with the reason when no display can be opened.
std::unique_ptr<Backend> openWindowBackend(std::string& whyNot, WindowRenderer renderer = WindowRenderer::Automatic);

}  // namespace platform
