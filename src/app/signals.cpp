#include "app/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QMetaObject>
#include <QSocketNotifier>
#include <csignal>

namespace quillon {
namespace {

int gPipe[2] = {-1, -1};

extern "C" void onSignal(int) {
  const char byte = 1;
  // Only async-signal-safe work here: one write, whose result changes nothing.
  [[maybe_unused]] const auto n = ::write(gPipe[1], &byte, 1);
}

}  // namespace

void closeOnSignals(QObject* owner, std::function<void()> close) {
  if (gPipe[0] < 0 && ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, owner);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                   [owner, close = std::move(close)] {
                     char buffer[16];
                     ssize_t n = 0;
                     while ((n = ::read(gPipe[0], buffer, sizeof buffer)) > 0) {
                       // Each signal's closing runs after this handler has returned, so that
                       // the next signal is seen while a closing still waits (a drain at exit).
                       for (ssize_t i = 0; i < n; ++i) {
                         QMetaObject::invokeMethod(owner, close, Qt::QueuedConnection);
                       }
                     }
                   });
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace quillon
