// What the end-to-end drivers of the window program share: waiting on the event loop for a
// condition, finding a port of the virtual module by its client name, and the program started
// on the module's ports.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"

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

// The program as the drivers run it: offscreen, its data in `dataDir`, on the ports of the
// module's JACK client `client`, with the module's identity answered. Null, and `error` says
// why, when it did not get there.
inline std::unique_ptr<Application> startOnModule(const std::string& client,
                                                  const std::string& dataDir, std::string& error) {
  auto options = parseOptions({"--api", "jack", "--splash-ms", "0", "--data-dir", dataDir}, error);
  if (!options) return nullptr;
  auto app = std::make_unique<Application>(*options);
  if (!app->start()) {
    error = "the program did not start";
    return nullptr;
  }
  app->startupRoutine();
  const int in = portOf(app->setup.inputNames(), client);
  const int out = portOf(app->setup.outputNames(), client);
  if (in < 0 || out < 0) {
    error = "no port of " + client;
    return nullptr;
  }
  app->setup.enable(in, out, -1, false, false);
  // The program asks again while no answer comes, for about 10 s.
  Identity& identity = app->engine.identity;
  if (!waitFor([&] { return identity.online() || identity.gaveUp(); }, 30000) ||
      !identity.online()) {
    error = "the module did not answer the identity request";
    return nullptr;
  }
  return app;
}

// Waits until no operation runs and nothing is left to send or waited for, with the operation
// window gone; false when that took longer than `ms`.
inline bool idle(Application& app, int ms = 30000) {
  return waitFor(
      [&] {
        return app.session.TransferState == transfer::kNone && app.paced.pending() == 0 &&
               !app.engine.RPQ.window().visible && !app.engine.exchange.waiting();
      },
      ms);
}

}  // namespace quillon::e2e
