// Whether a window manager looks after a window: one that would act on a
// request for full screen. Only the window back end asks.
#pragma once

struct SDL_Window;

namespace platform {

// True where it cannot tell (not X11, or a build without Xlib).
bool windowManagerRuns(SDL_Window* window);

}  // namespace platform
