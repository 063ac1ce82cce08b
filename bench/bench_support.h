// What the benchmarks share: an output port that only counts, and the process's CPU clock.
#pragma once

#include <time.h>

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "midi/midi_port.h"

namespace quillon::bench {

// An output port that only counts what it is handed.
class CountingPort final : public MidiPort {
 public:
  CountingPort() : MidiPort(Direction::kOutput) {}
  std::vector<std::string> portNames() override { return {"counter"}; }
  PortResult open(int) override { return PortResult::success(); }
  void close() override {}
  bool isOpen() const override { return true; }
  std::string openName() const override { return "counter"; }
  std::size_t messages = 0;
  std::size_t bytes = 0;

 protected:
  void sendNow(std::span<const std::uint8_t> m) override {
    ++messages;
    bytes += m.size();
  }
};

// Seconds of CPU this process has used.
inline double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace quillon::bench
