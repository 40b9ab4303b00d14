#pragma once
// Whether a window manager looks after the window. SDL's full screen on X
// asks the window manager to make the window cover the screen; with none
// (a bare X server) the request goes unanswered while SDL takes the window
// for the screen's size, and the picture is drawn for a size the window does
// not have.

struct SDL_Window;

namespace Kova {

/// False only on X with no window manager running (no _NET_SUPPORTING_WM_CHECK
/// on the root window); true elsewhere and whenever it cannot be told.
bool HasWindowManager(SDL_Window* window);

/// The window system's handle of the window: an X11 window id, a Wayland
/// surface, or SDL's window where the system has no handle of its own; null
/// without a window or when SDL cannot tell.
void* NativeWindowHandle(SDL_Window* window);

} // namespace Kova
