// Starts a program on the X display and reports, on one line, how long after the start its
// first top-level window was mapped and then first painted, and the program's peak memory
// once the window is up. The program is watched from the outside, so it needs no change.
//
//   startup_probe [--title TEXT] [--settle-ms N] [--timeout-ms N] PROGRAM [ARGS...]
//
// Prints: map_ms=... paint_ms=... peak_kb=... size=WxH title=ok|other|unknown
// Exits 1 when no window showed in time.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

double now_ms()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void sleep_ms(double ms)
{
    const long long ns = (long long)(ms * 1e6);
    timespec t{time_t(ns / 1000000000), long(ns % 1000000000)};
    nanosleep(&t, nullptr);
}

// A window being unmapped or destroyed while it is read is not a failure of the probe.
int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

long window_pid(Display* display, Window window)
{
    const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", True);
    if (pid_atom == None)
        return -1;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && count == 1 && format == 32)
        pid = long(*reinterpret_cast<unsigned long*>(data));
    if (data != nullptr)
        XFree(data);
    return pid;
}

std::string window_title(Display* display, Window window)
{
    const Atom name_atom = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, name_atom, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr && format == 8)
        title.assign(reinterpret_cast<char*>(data), count);
    if (data != nullptr)
        XFree(data);
    return title;
}

// Painted: most of the window's middle row is no longer the black it showed when mapped
// (the window has no background of its own, so the server leaves the root's black there).
bool painted(Display* display, Window window, int width, int height)
{
    XImage* row = XGetImage(display, window, 0, height / 2, unsigned(width), 1, AllPlanes, ZPixmap);
    if (row == nullptr)
        return false;
    int lit = 0;
    for (int x = 0; x < width; ++x)
        if ((XGetPixel(row, x, 0) & 0xFFFFFF) != 0)
            ++lit;
    XDestroyImage(row);
    return lit * 2 > width;
}

long peak_kb(pid_t pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    FILE* status = std::fopen(path.c_str(), "r");
    if (status == nullptr)
        return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(status);
    return kb;
}

void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        sleep_ms(10);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

int usage()
{
    std::fprintf(stderr, "usage: startup_probe [--title TEXT] [--settle-ms N] [--timeout-ms N] PROGRAM [ARGS...]\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    std::string expected_title;
    bool check_title = false;
    double settle_ms = 200, timeout_ms = 20000;
    int first = 1;
    for (; first < argc && std::strncmp(argv[first], "--", 2) == 0; first += 2) {
        if (first + 1 >= argc)
            return usage();
        const std::string option = argv[first];
        if (option == "--title") {
            expected_title = argv[first + 1];
            check_title = true;
        } else if (option == "--settle-ms") {
            settle_ms = std::atof(argv[first + 1]);
        } else if (option == "--timeout-ms") {
            timeout_ms = std::atof(argv[first + 1]);
        } else {
            return usage();
        }
    }
    if (first >= argc)
        return usage();

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "startup_probe: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(ignore_x_errors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    const int x_fd = ConnectionNumber(display);
    fcntl(x_fd, F_SETFD, FD_CLOEXEC);

    const double start = now_ms();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        return 2;
    }
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execv(argv[first], argv + first);
        _exit(127);
    }

    // The first ordinary top-level window of the child to be mapped.
    Window window = None;
    double map_ms = -1;
    while (window == None) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "startup_probe: %s ended before showing a window\n", argv[first]);
            return 1;
        }
        const double left = timeout_ms - (now_ms() - start);
        if (left <= 0) {
            std::fprintf(stderr, "startup_probe: no window of %s within %.0f ms\n", argv[first], timeout_ms);
            stop(pid);
            return 1;
        }
        if (XPending(display) == 0) {
            pollfd p{x_fd, POLLIN, 0};
            poll(&p, 1, left < 50 ? int(left) + 1 : 50);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify || event.xmap.event != root || event.xmap.override_redirect)
            continue;
        const double at = now_ms();
        const long owner = window_pid(display, event.xmap.window);
        if (owner != -1 && owner != pid)
            continue;
        window = event.xmap.window;
        map_ms = at - start;
    }

    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    double paint_ms = -1;
    while (now_ms() - start < timeout_ms) {
        if (painted(display, window, attributes.width, attributes.height)) {
            paint_ms = now_ms() - start;
            break;
        }
        sleep_ms(0.5);
    }
    const std::string title = window_title(display, window);

    sleep_ms(settle_ms);
    const long kb = peak_kb(pid);
    stop(pid);

    std::printf("map_ms=%.2f paint_ms=%.2f peak_kb=%ld size=%dx%d title=%s\n", map_ms, paint_ms, kb, attributes.width,
                attributes.height,
                !check_title              ? "unknown"
                : title == expected_title ? "ok"
                                          : "other");
    XCloseDisplay(display);
    return paint_ms < 0 ? 1 : 0;
}
