// A real-time scheduler and event loop for the console programs (the window program uses its
// toolkit's timers). after() may be called from any thread; callbacks run on the thread
// that calls run().
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>

#include "midi/scheduler.h"

namespace quillon {

class EventLoop final : public Scheduler {
 public:
  EventLoop();
  TimerId after(Micros delay, std::function<void()> callback) override;
  void cancel(TimerId id) override;
  Micros now() const override;

  // Runs callbacks until stop() or until `limit` has passed.
  void run(Micros limit = Micros::max());
  // Any thread, and signal handlers through requestStop().
  void stop();
  // Lets run() go again after stop().
  void restart() { stop_ = false; }
  bool stopped() const { return stop_; }

  // For signal handlers: sets a flag the loop looks at every 50 ms.
  static void requestStop() { stopRequested_ = true; }
  static void clearStop() { stopRequested_ = false; }
  static bool stopWasRequested() { return stopRequested_; }

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point start_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  TimerId next_ = 1;
  std::map<std::pair<Micros, TimerId>, std::function<void()>> timers_;
  std::atomic<bool> stop_{false};
  static inline std::atomic<bool> stopRequested_{false};
};

}  // namespace quillon
