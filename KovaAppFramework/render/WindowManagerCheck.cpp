/*
 * Asks SDL which window system is behind a window, then looks for a window manager or picks out
 * the native handle. Both functions query afresh at each call and keep no state.
 */
#include "KovaAppFramework/render/WindowManagerCheck.h"

#include <cstdint>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace Kova {

bool HasWindowManager(SDL_Window* window)
{
    SDL_SysWMinfo info;
    // SDL checks this version before filling the struct, so it must be set ahead of the query.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return true;
    Display* display = info.info.x11.display;
    // A compliant window manager names its own window on the root window.
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    // The True above forbids creating the atom, so None means no client has interned the name and
    // no window manager can have set it.
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                                    &count, &after, &data);
    // A missing property also returns Success, with type None and count 0, so the status alone
    // proves nothing.
    const bool found = status == Success && type == XA_WINDOW && count == 1;
    if (data)
        XFree(data);
    return found;
}

void* NativeWindowHandle(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info))
        return nullptr;
    switch (info.subsystem) {
#if defined(SDL_VIDEO_DRIVER_X11)
    case SDL_SYSWM_X11:
        return reinterpret_cast<void*>(static_cast<uintptr_t>(info.info.x11.window));
#endif
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
    case SDL_SYSWM_WAYLAND:
        return info.info.wl.surface;
#endif
    default:
        return window;
    }
}

} // namespace Kova
