/*
 * Implements ManualScheduler over a map keyed by (due time, id). Ids only grow, so begin() is
 * always the next timer due, and ties run in the order they were set.
 */
#include "midi/scheduler.h"

namespace quillon {

Scheduler::TimerId ManualScheduler::after(Micros delay, std::function<void()> callback) {
  if (delay < Micros{0}) delay = Micros{0};
  const TimerId id = next_++;
  timers_.emplace(std::make_pair(now_ + delay, id), std::move(callback));
  return id;
}

// Searches linearly because the map is ordered by time, not by id; an unknown id changes nothing.
void ManualScheduler::cancel(TimerId id) {
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->first.second == id) {
      timers_.erase(it);
      return;
    }
  }
}

bool ManualScheduler::runNext() {
  if (timers_.empty()) return false;
  auto it = timers_.begin();
  now_ = std::max(now_, it->first.first);
  // Moved out and erased before it runs, so the callback may itself set or cancel timers.
  auto callback = std::move(it->second);
  timers_.erase(it);
  callback();
  return true;
}

void ManualScheduler::advance(Micros span) {
  const Micros end = now_ + span;
  while (!timers_.empty() && timers_.begin()->first.first <= end) runNext();
  now_ = end;
}

bool ManualScheduler::runUntilIdle(Micros limit) {
  const Micros end = now_ + limit;
  while (!timers_.empty()) {
    if (timers_.begin()->first.first > end) return false;
    runNext();
  }
  return true;
}

}  // namespace quillon
