// SIGINT and SIGTERM close the main window the way the user does, so a logout or a Ctrl+C
// still writes the settings and both image files; a second one while the queued output drains
// at exit stops the drain. The handler only writes a byte to a pipe; the window thread reads
// it and does the closing, once per signal.
#pragma once

#include <functional>

class QObject;

namespace quillon {

// Installs the handlers; `close` runs on the window thread for each signal that arrives.
void closeOnSignals(QObject* owner, std::function<void()> close);

}  // namespace quillon
