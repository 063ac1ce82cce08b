// Time for the core: callbacks run later on the owner's thread, never inside the call that
// asked for them. The application drives it with its timers; tests and benchmarks with a
// manual clock that advances virtual time.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace quillon {

using Micros = std::chrono::microseconds;
using namespace std::chrono_literals;

class Scheduler {
 public:
  using TimerId = std::uint64_t;
  virtual ~Scheduler() = default;
  // Runs `callback` once, `delay` from now (0 = as soon as the owner's loop runs again).
  virtual TimerId after(Micros delay, std::function<void()> callback) = 0;
  // Forgets a timer that has not run yet; harmless for one that has.
  virtual void cancel(TimerId id) = 0;
  virtual Micros now() const = 0;
};

// Virtual time: nothing runs until the test advances the clock. Timers due at the same time
// run in the order they were set.
class ManualScheduler final : public Scheduler {
 public:
  TimerId after(Micros delay, std::function<void()> callback) override;
  void cancel(TimerId id) override;
  Micros now() const override { return now_; }

  // Runs every timer due up to now + span, moving the clock to each one's time.
  void advance(Micros span);
  // Runs timers in time order until none is left or `limit` of virtual time has passed;
  // returns false when timers were still waiting at the limit.
  bool runUntilIdle(Micros limit = std::chrono::hours(1));
  // Runs the next timer, if any. Returns false when none waits.
  bool runNext();
  std::size_t pending() const { return timers_.size(); }

 private:
  Micros now_{0};
  TimerId next_ = 1;
  // (due time, sequence) -> callback
  std::map<std::pair<Micros, TimerId>, std::function<void()>> timers_;
};

}  // namespace quillon
