// The core's time on Qt's event loop: each callback is a single-shot QTimer on the window
// thread. after() may be called from any thread (RtMidi's input thread wakes the owner this
// way); the timer is then created on the window thread.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <mutex>
#include <unordered_map>

#include "midi/scheduler.h"

class QTimer;

namespace quillon {

class QtScheduler final : public QObject, public Scheduler {
 public:
  explicit QtScheduler(QObject* parent = nullptr);
  ~QtScheduler() override;

  TimerId after(Micros delay, std::function<void()> callback) override;
  void cancel(TimerId id) override;
  Micros now() const override;
  std::size_t pending() const;

 private:
  void start(TimerId id, Micros delay, std::function<void()> callback);
  QElapsedTimer clock_;
  mutable std::mutex mutex_;
  TimerId next_ = 1;
  std::unordered_map<TimerId, QTimer*> timers_;  // window thread only
  // Timers asked for from another thread that do not exist yet, and whether they were
  // cancelled meanwhile.
  std::unordered_map<TimerId, bool> inFlight_;
};

}  // namespace quillon
