#pragma once
#include <QObject>

#include <functional>

namespace velmora {

// SIGTERM, SIGINT and SIGHUP (a logout, `kill`, Ctrl+C) end the program as Quit does:
// `end` runs on the user-interface thread, from the event loop, so that the program goes
// the normal way out and removes what it made. A signal that the program was started
// with ignored (as `nohup` does) stays ignored.
void end_on_signals(QObject* owner, std::function<void()> end);

} // namespace velmora
