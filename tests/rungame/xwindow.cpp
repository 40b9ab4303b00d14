// A small X11 probe for the run-command test: it looks at a top-level window
// the way a player does and closes it the way a window manager's close button
// does (WM_DELETE_WINDOW), which xdotool cannot.
//   xwindow busy <window>   exit 0 when the window shows a picture, 1 when it is blank
//   xwindow close <window>  asks the window's program to close it

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

// A blank window (one colour, or the few of a cleared frame) has at most this many colours.
constexpr size_t kBlankColours = 4;

int Busy(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return 2;
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
        return 2;
    std::set<unsigned long> colours;
    for (int y = 0; y < attributes.height && colours.size() <= kBlankColours; y += 3)
        for (int x = 0; x < attributes.width && colours.size() <= kBlankColours; x += 3)
            colours.insert(XGetPixel(image, x, y));
    XDestroyImage(image);
    std::printf("%zu colours or more\n", colours.size());
    return colours.size() > kBlankColours ? 0 : 1;
}

int Close(Display* display, Window window)
{
    XEvent event;
    std::memset(&event, 0, sizeof(event));
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    if (!XSendEvent(display, window, False, NoEventMask, &event))
        return 2;
    XSync(display, False);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: xwindow busy|close <window id>\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "xwindow: cannot open the display\n");
        return 2;
    }
    const Window window = std::strtoul(argv[2], nullptr, 0);
    const int result = std::strcmp(argv[1], "busy") == 0    ? Busy(display, window)
                       : std::strcmp(argv[1], "close") == 0 ? Close(display, window)
                                                            : 2;
    XCloseDisplay(display);
    return result;
}
