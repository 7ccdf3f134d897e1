// The web page's back end: the screen drawn on a <canvas> as the window draws
// it, keys from the page's key presses, tones by WebAudio, and the player's
// files kept in memory and mirrored to the browser's local storage. Its
// browser half is platform/canvas.js; it exists only in the web build.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace platform {

std::unique_ptr<Backend> openCanvasBackend();

}  // namespace platform
