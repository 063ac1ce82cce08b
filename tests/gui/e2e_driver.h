// What the end-to-end drivers of the window program share: waiting on the event loop for a
// condition, and finding a port of the virtual module by its client name.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <functional>
#include <string>
#include <vector>

namespace quillon::e2e {

// Runs the event loop until `done` holds (true) or `ms` milliseconds have passed (false).
inline bool waitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// The index of the first port whose name holds `client`, or -1.
inline int portOf(const std::vector<std::string>& names, const std::string& client) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i].find(client) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace quillon::e2e
