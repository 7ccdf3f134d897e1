/*
 * Decides from the X11 root window whether a window manager is present, taking a missing or
 * malformed entry as none.
 */
#include "platform/window_manager.h"

#if defined(GEM_HAVE_SDL2) && defined(GEM_HAVE_X11)

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform {

bool windowManagerRuns(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL compares this version with its own, so it must be filled in before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    ::Display* display = info.info.x11.display;
    // A window manager that follows the desktop conventions names its own
    // check window on the root window.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    // The lookup does not create the atom, so None means no client has named it on this display.
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Success also comes back for a missing property, with type None and no items, hence the
    // further checks.
    const bool named = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &items, &after, &data) == Success &&
                       type == XA_WINDOW && items == 1;
    if (data) XFree(data);
    return named;
}

}  // namespace platform

#else

namespace platform {
bool windowManagerRuns(SDL_Window*) { return true; }
}  // namespace platform

#endif
