// The window program for a benchmark: offscreen unless a platform is named, messages written
// to the stream instead of shown in boxes, a data folder of its own, the application started
// against the virtual module with no splash. Window thread only.
#pragma once

#include <QApplication>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "app/application.h"
#include "bench/bench_support.h"

class QSlider;

namespace quillon {
class AMAIN;
}

namespace quillon::bench {

struct SliderEvents {
  double cpuMs = 0;  // a key event's
  std::size_t sent = 0;
};

class AppFixture {
 public:
  AppFixture(int& argc, char** argv);
  // Hands the output back to the paced output and closes the main window.
  ~AppFixture();
  AppFixture(const AppFixture&) = delete;
  AppFixture& operator=(const AppFixture&) = delete;

  // The data folder: what a benchmark lays there before start() is read at the start.
  const QTemporaryDir& dir() const { return dir_; }
  std::string path(const QString& name) const { return dir_.filePath(name).toStdString(); }

  // Builds and starts the program, runs its start-up routine and waits until the module is
  // on line and the start-up's requests are answered (a window measured before then would be
  // refilled by the answers as they arrive): false when it did not start or never settled.
  bool start();
  // Until no operation runs and nothing waits to leave for the module (ten seconds at most):
  // false when it did not come to rest.
  bool settle();
  Application& app() { return *app_; }
  AMAIN& main();

  // From now on only the windows are measured: what is sent is counted by port() and goes
  // nowhere.
  void countOutput();
  const CountingPort& port() const { return port_; }

  // Arrow keys sent to `slider`, twenty to the right then twenty to the left, `count` in all:
  // the CPU time of one, from the Qt key event to the bytes at port(), and the data sets sent.
  SliderEvents slide(QSlider* slider, int count);

 private:
  QApplication qapp_;
  QTemporaryDir dir_;
  CountingPort port_;
  std::unique_ptr<Application> app_;
  bool counting_ = false;
};

}  // namespace quillon::bench
