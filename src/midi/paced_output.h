// An output port in front of another that paces bursts. Messages leave strictly in the order
// they were sent. A data set of a burst waits until the previous message has had time to
// cross a MIDI cable and then a further gap, because the module drops exclusive messages that
// follow each other too closely; edits and requests wait only for what is queued before them.
#pragma once

#include <deque>
#include <vector>

#include "midi/midi_port.h"
#include "midi/scheduler.h"

namespace quillon {

struct PacingSettings {
  Micros burstGap = std::chrono::milliseconds(20);  // silence before each data set of a burst
  int assumedBaud = 31'250;  // the cable's speed, to know when a message has left; 0: ignore
};

class PacedOutput final : public MidiPort {
 public:
  PacedOutput(Scheduler& scheduler, MidiPort& inner, PacingSettings settings = {});
  ~PacedOutput() override;

  std::vector<std::string> portNames() override { return inner_.portNames(); }
  [[nodiscard]] PortResult open(int index) override { return inner_.open(index); }
  void close() override;
  bool isOpen() const override { return inner_.isOpen(); }
  std::string openName() const override { return inner_.openName(); }

  void setSettings(const PacingSettings& settings) { settings_ = settings; }
  // Messages waiting to leave.
  std::size_t pending() const { return queue_.size(); }

  // What is still waiting to leave, and about how long it will take to leave.
  struct QueueState {
    std::size_t messages = 0;
    std::size_t bytes = 0;
    Micros estimated{0};
  };
  QueueState queued() const;
  // Drops what has not left yet and returns it, oldest first, so the caller can say what was
  // not sent.
  std::vector<std::vector<std::uint8_t>> discardQueued();

 protected:
  void sendNow(std::span<const std::uint8_t> message) override;
  void deliver(std::span<const std::uint8_t> message, Pace pace) override;

 private:
  struct Waiting {
    std::vector<std::uint8_t> message;
    Pace pace;
  };
  Micros earliest(const Waiting& w) const;
  Micros wireTime(std::size_t bytes) const;
  void pump();

  Scheduler& scheduler_;
  MidiPort& inner_;
  PacingSettings settings_;
  std::deque<Waiting> queue_;
  Micros lastSent_{-1};
  std::size_t lastSize_ = 0;
  Scheduler::TimerId timer_ = 0;
  bool timerArmed_ = false;
};

}  // namespace quillon
