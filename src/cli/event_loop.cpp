/*
 * Keeps the timers in a map keyed by due time and then id, so the earliest timer comes first and
 * timers due at the same time run in the order they were scheduled. run() removes one due timer at
 * a time under the mutex and calls it after the lock is released, so a callback may schedule or
 * cancel timers.
 */
#include "cli/event_loop.h"

namespace quillon {

EventLoop::EventLoop() : start_(Clock::now()) {}

Micros EventLoop::now() const {
  return std::chrono::duration_cast<Micros>(Clock::now() - start_);
}

Scheduler::TimerId EventLoop::after(Micros delay, std::function<void()> callback) {
  if (delay < Micros{0}) delay = Micros{0};
  TimerId id;
  {
    std::lock_guard lock(mutex_);
    id = next_++;
    timers_.emplace(std::make_pair(now() + delay, id), std::move(callback));
  }
  wake_.notify_one();
  return id;
}

void EventLoop::cancel(TimerId id) {
  std::lock_guard lock(mutex_);
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->first.second == id) {
      timers_.erase(it);
      return;
    }
  }
}

void EventLoop::stop() {
  stop_ = true;
  wake_.notify_one();
}

void EventLoop::run(Micros limit) {
  const Micros end = limit == Micros::max() ? Micros::max() : now() + limit;
  while (!stop_ && !stopRequested_ && now() < end) {
    std::function<void()> callback;
    {
      std::unique_lock lock(mutex_);
      Micros wait = 50ms;
      // The wait is capped at 50 ms and at the time left to the limit, so the stop flags are
      // polled at least that often.
      if (!timers_.empty()) wait = std::min(wait, timers_.begin()->first.first - now());
      if (end != Micros::max()) wait = std::min(wait, end - now());
      if (wait > Micros{0}) wake_.wait_for(lock, wait);
      if (!timers_.empty() && timers_.begin()->first.first <= now()) {
        auto it = timers_.begin();
        callback = std::move(it->second);
        timers_.erase(it);
      }
    }
    if (callback) callback();
  }
}

}  // namespace quillon
