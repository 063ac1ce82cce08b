// A port that lists names but never receives or sends anything: the system's ports where
// the program runs without them (tests, the smoke run), and the external keyboard's entry
// for the virtual module, which has no keys.
#pragma once

#include "midi/midi_port.h"

namespace quillon {

class SilentPort final : public MidiPort {
 public:
  SilentPort(Direction direction, std::vector<std::string> names)
      : MidiPort(direction), names_(std::move(names)) {}
  std::vector<std::string> portNames() override { return names_; }
  [[nodiscard]] PortResult open(int index) override {
    const int count = static_cast<int>(names_.size());
    if (index == -1 && direction() == Direction::kOutput && count > 0) index = 0;
    if (index < 0 || index >= count) return PortResult::failure("No MIDI port.");
    open_ = true;
    return PortResult::success();
  }
  void close() override { open_ = false; }
  bool isOpen() const override { return open_; }
  std::string openName() const override { return open_ ? names_.front() : std::string(); }

 protected:
  void sendNow(std::span<const std::uint8_t>) override {}

 private:
  std::vector<std::string> names_;
  bool open_ = false;
};

}  // namespace quillon
