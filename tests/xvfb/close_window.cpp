// Asks a window to close as a window manager does when its close button is clicked, for the
// scripts that drive the real window on an X server with no window manager.
//   close_window WINDOW   sends WINDOW (an id, as xdotool prints it) a WM_DELETE_WINDOW message
// Exits with status 2 on a malformed call, 1 where the message could not be sent.
#include <X11/Xlib.h>

#include <charconv>
#include <cstdio>
#include <string_view>

int main(int argc, char* argv[])
{
    const std::string_view id = argc == 2 ? argv[1] : "";
    unsigned long window = 0;
    const auto [stop, error] = std::from_chars(id.data(), id.data() + id.size(), window);
    if (id.empty() || error != std::errc() || stop != id.data() + id.size()) {
        std::fprintf(stderr, "usage: close_window WINDOW\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "close_window: cannot open the display\n");
        return 1;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XCloseDisplay(display); // sends what is queued
    return sent != 0 ? 0 : 1;
}
