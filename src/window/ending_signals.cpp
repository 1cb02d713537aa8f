/*
 * Turns ending signals into a call on the event loop. The handler writes one byte to a socket
 * pair, and a notifier on the read end wakes the user-interface thread, which drains the pair and
 * runs the callback.
 */
#include "window/ending_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace velmora {

namespace {

int signal_pipe[2] = {-1, -1};

// Only what is safe in a signal handler: one byte into the pipe that the event loop reads.
void on_signal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signal_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void end_on_signals(QObject* owner, std::function<void()> end)
{
    // If the pair cannot be made, no handler is installed and the signals keep their default
    // action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signal_pipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [end = std::move(end)] {
        char bytes[16];
        // The read end is non-blocking, so this loop stops once the pair is empty instead of
        // stalling the thread. Signals caught before the drain lead to one call.
        while (::read(signal_pipe[0], bytes, sizeof bytes) > 0) {
        }
        end();
    });
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction was {};
        if (::sigaction(signal, nullptr, &was) == 0 && was.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = on_signal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace velmora
