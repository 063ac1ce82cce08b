#include "midi/paced_output.h"

#include <algorithm>

namespace quillon {

PacedOutput::PacedOutput(Scheduler& scheduler, MidiPort& inner, PacingSettings settings)
    : MidiPort(Direction::kOutput), scheduler_(scheduler), inner_(inner), settings_(settings) {
  inner_.setErrorHandler([this](std::string_view text) { reportError(text); });
}

PacedOutput::~PacedOutput() {
  if (timerArmed_) scheduler_.cancel(timer_);
}

void PacedOutput::close() {
  // What has not left yet is dropped with the port.
  queue_.clear();
  inner_.close();
}

void PacedOutput::sendNow(std::span<const std::uint8_t> message) {
  inner_.send(message);
}

void PacedOutput::deliver(std::span<const std::uint8_t> message, Pace pace) {
  queue_.push_back({{message.begin(), message.end()}, pace});
  pump();
}

PacedOutput::QueueState PacedOutput::queued() const {
  QueueState state;
  state.messages = queue_.size();
  Micros at = scheduler_.now();
  Micros last = lastSent_;
  std::size_t lastSize = lastSize_;
  for (const Waiting& w : queue_) {
    state.bytes += w.message.size();
    Micros due = at;
    if (w.pace == Pace::kBurst && last >= Micros{0}) {
      due = std::max(due, last + wireTime(lastSize) + settings_.burstGap);
    }
    last = due;
    lastSize = w.message.size();
    at = due;
  }
  if (!queue_.empty()) state.estimated = at + wireTime(lastSize) - scheduler_.now();
  return state;
}

std::vector<std::vector<std::uint8_t>> PacedOutput::discardQueued() {
  std::vector<std::vector<std::uint8_t>> dropped;
  dropped.reserve(queue_.size());
  for (Waiting& w : queue_) dropped.push_back(std::move(w.message));
  queue_.clear();
  if (timerArmed_) {
    scheduler_.cancel(timer_);
    timerArmed_ = false;
  }
  return dropped;
}

Micros PacedOutput::wireTime(std::size_t bytes) const {
  if (settings_.assumedBaud <= 0) return Micros{0};
  return Micros{static_cast<std::int64_t>(bytes) * 10'000'000 / settings_.assumedBaud};
}

Micros PacedOutput::earliest(const Waiting& w) const {
  if (w.pace != Pace::kBurst || lastSent_ < Micros{0}) return Micros{0};
  return lastSent_ + wireTime(lastSize_) + settings_.burstGap;
}

void PacedOutput::pump() {
  while (!queue_.empty()) {
    const Micros due = earliest(queue_.front());
    const Micros now = scheduler_.now();
    if (due > now) {
      if (!timerArmed_) {
        timerArmed_ = true;
        timer_ = scheduler_.after(due - now, [this] {
          timerArmed_ = false;
          pump();
        });
      }
      return;
    }
    Waiting w = std::move(queue_.front());
    queue_.pop_front();
    lastSent_ = now;
    lastSize_ = w.message.size();
    inner_.send(w.message);
  }
}

}  // namespace quillon
