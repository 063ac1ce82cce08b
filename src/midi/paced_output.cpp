#include "midi/paced_output.h"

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

Micros PacedOutput::earliest(const Waiting& w) const {
  if (w.pace != Pace::kBurst || lastSent_ < Micros{0}) return Micros{0};
  Micros wire{0};
  if (settings_.assumedBaud > 0) {
    wire = Micros{static_cast<std::int64_t>(lastSize_) * 10'000'000 / settings_.assumedBaud};
  }
  return lastSent_ + wire + settings_.burstGap;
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
