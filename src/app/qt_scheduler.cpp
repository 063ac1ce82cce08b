/*
 * Runs the core's timers on the window thread. after() takes an id under the mutex, then either
 * starts a single-shot QTimer at once or queues start() to the window thread and records the id in
 * inFlight_. cancel() stops a live timer, or marks a still-queued id so that start() drops it when
 * it arrives. Each timer that fires removes itself from timers_ before running its callback.
 */
#include "app/qt_scheduler.h"

#include <QThread>
#include <QTimer>

namespace quillon {

QtScheduler::QtScheduler(QObject* parent) : QObject(parent) {
  clock_.start();
}

QtScheduler::~QtScheduler() {
  for (auto& [id, timer] : timers_) delete timer;
}

Scheduler::TimerId QtScheduler::after(Micros delay, std::function<void()> callback) {
  TimerId id = 0;
  const bool here = QThread::currentThread() == thread();
  {
    std::lock_guard lock(mutex_);
    id = next_++;
    // Only ids asked for from another thread are recorded here, so that a cancel() arriving before
    // start() can be remembered.
    if (!here) inFlight_[id] = false;
  }
  if (here) {
    start(id, delay, std::move(callback));
  } else {
    QMetaObject::invokeMethod(
        this,
        [this, id, delay, cb = std::move(callback)]() mutable { start(id, delay, std::move(cb)); },
        Qt::QueuedConnection);
  }
  return id;
}

void QtScheduler::start(TimerId id, Micros delay, std::function<void()> callback) {
  {
    std::lock_guard lock(mutex_);
    if (const auto it = inFlight_.find(id); it != inFlight_.end()) {
      const bool cancelled = it->second;
      inFlight_.erase(it);
      if (cancelled) return;
    }
  }
  auto* timer = new QTimer(this);
  timer->setSingleShot(true);
  timer->setTimerType(Qt::PreciseTimer);
  // Qt counts in milliseconds: a delay is rounded up, so nothing runs early.
  const auto ms = (delay.count() + 999) / 1000;
  // For example, a delay of 1,500 µs becomes (1500 + 999) / 1000 = 2 ms, and a negative delay is
  // clamped to 0.
  timer->setInterval(static_cast<int>(std::max<std::int64_t>(0, ms)));
  connect(timer, &QTimer::timeout, this, [this, id, timer, cb = std::move(callback)] {
    // The entry is erased before cb runs, so a cancel() of this id from inside the callback finds
    // nothing left to stop.
    timers_.erase(id);
    timer->deleteLater();
    cb();
  });
  timers_.emplace(id, timer);
  timer->start();
}

void QtScheduler::cancel(TimerId id) {
  if (QThread::currentThread() != thread()) {
    QMetaObject::invokeMethod(
        this, [this, id] { cancel(id); }, Qt::QueuedConnection);
    return;
  }
  if (const auto it = timers_.find(id); it != timers_.end()) {
    it->second->stop();
    it->second->deleteLater();
    timers_.erase(it);
    return;
  }
  std::lock_guard lock(mutex_);
  // A timer asked for from another thread may not exist yet: it is dropped when it comes.
  if (const auto it = inFlight_.find(id); it != inFlight_.end()) it->second = true;
}

Micros QtScheduler::now() const {
  return Micros{clock_.nsecsElapsed() / 1000};
}

std::size_t QtScheduler::pending() const {
  // Counts only timers already created on the window thread; ones still queued from another thread
  // are not included.
  return timers_.size();
}

}  // namespace quillon
