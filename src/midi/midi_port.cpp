#include "midi/midi_port.h"

namespace quillon {

void MidiPort::send(std::span<const std::uint8_t> message, Pace pace, const Departure& departed) {
  if (direction_ != Direction::kOutput) {
    reportError("This port can't send.");
  } else if (!isOpen()) {
    reportError("The output port is closed: the message was not sent.");
  } else {
    deliver(message, pace, departed);
    return;
  }
  // It will never leave; whoever waits for it must not wait for ever.
  if (departed) departed(message, std::chrono::microseconds{0}, Fate::kLeft);
}

void MidiPort::setWakeHandler(WakeHandler handler) {
  WakeHandler wake;
  {
    std::lock_guard lock(mutex_);
    wake_ = std::move(handler);
    // What arrived before anyone listened would otherwise wait for the next message, which
    // may never come: the module answers nothing until asked again.
    if (!inbox_.empty() || !errors_.empty()) wake = wake_;
  }
  if (wake) wake();
}

void MidiPort::post(std::vector<std::uint8_t> message) {
  if (message.empty()) return;
  if (message[0] != 0xF0 && filter_[message[0]]) return;
  WakeHandler wake;
  {
    std::lock_guard lock(mutex_);
    inbox_.push_back(std::move(message));
    wake = wake_;
  }
  if (wake) wake();
}

void MidiPort::postError(std::string text) {
  WakeHandler wake;
  {
    std::lock_guard lock(mutex_);
    errors_.push_back(std::move(text));
    wake = wake_;
  }
  if (wake) wake();
}

std::size_t MidiPort::drain() {
  std::deque<std::string> errors;
  {
    std::lock_guard lock(mutex_);
    errors.swap(errors_);
  }
  for (const std::string& e : errors) reportError(e);
  std::size_t handed = 0;
  while (receiving_) {
    std::vector<std::uint8_t> message;
    {
      std::lock_guard lock(mutex_);
      if (inbox_.empty()) break;
      message = std::move(inbox_.front());
      inbox_.pop_front();
    }
    ++handed;
    if (input_) input_(message);
  }
  return handed;
}

std::size_t MidiPort::waiting() const {
  std::lock_guard lock(mutex_);
  return inbox_.size();
}

void MidiPort::reportError(std::string_view text) {
  if (error_) error_(text);
}

}  // namespace quillon
