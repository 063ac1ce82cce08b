// An output port in front of another that paces what goes to the module. Messages leave one
// at a time: a message leaves when the previous one has crossed the MIDI cable. A data set of
// a burst (bank transmits, writes, pastes) waits a further gap, because the module drops
// exclusive messages that follow each other too closely. Messages leave in the order they
// were sent, with one exception: a live edit passes the burst data sets (and requests) waiting
// ahead of it that touch none of its bytes, so a slider moved during a paste reaches the
// module after the message now on the wire, not after the whole burst. Where a waiting message
// writes or reads any of its bytes, the edit stays behind that message, so the module still
// ends with the edit's value. An edit that finds an older edit of the same parameter still
// waiting takes its place, so a dragged slider never piles up behind a slow cable.
#pragma once

#include <deque>
#include <vector>

#include "midi/midi_port.h"
#include "midi/scheduler.h"

namespace quillon {

struct PacingSettings {
  Micros burstGap = std::chrono::milliseconds(20);  // silence before each data set of a burst
  int assumedBaud = 31'250;   // the cable's speed, to know when a message has left; 0: ignore
  bool coalesceEdits = true;  // a waiting edit of the same parameter is replaced by a newer one
};

class PacedOutput final : public MidiPort {
 public:
  PacedOutput(Scheduler& scheduler, MidiPort& inner, PacingSettings settings = {});
  ~PacedOutput() override;

  std::vector<std::string> portNames() override { return inner_.portNames(); }
  [[nodiscard]] PortResult open(int index) override { return inner_.open(index); }
  // Drops what has not left yet (use queued() and drain first to send it) and closes.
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

  struct Stats {
    std::size_t sent = 0;       // messages handed to the port beneath
    std::size_t coalesced = 0;  // edits replaced by a newer one before they left
    std::size_t passed = 0;     // live edits that went ahead of waiting burst messages
  };
  const Stats& stats() const { return stats_; }

 protected:
  void sendNow(std::span<const std::uint8_t> message) override;
  void deliver(std::span<const std::uint8_t> message, Pace pace,
               const Departure& departed) override;

 private:
  struct Waiting {
    std::vector<std::uint8_t> message;
    Pace pace;
    Departure departed;
  };
  Micros due(const Waiting& w, Micros wireFree, bool anySent) const;
  Micros wireTime(std::size_t bytes) const;
  bool coalesce(std::span<const std::uint8_t> message, const Departure& departed);
  // Where a live edit joins the queue: after the last waiting message it may not pass.
  std::deque<Waiting>::iterator laneFor(std::span<const std::uint8_t> message);
  void pump();

  Scheduler& scheduler_;
  MidiPort& inner_;
  PacingSettings settings_;
  std::deque<Waiting> queue_;
  bool anySent_ = false;
  Micros wireFree_{0};  // when the last message's last byte has crossed the cable
  Scheduler::TimerId timer_ = 0;
  bool timerArmed_ = false;
  Micros timerAt_{0};
  Stats stats_;
};

}  // namespace quillon
