// The cable between the editor and the virtual module, as two MIDI ports: the editor's
// output ("Virtual module") and the module's answers on the editor's input. Everything
// crosses through the scheduler, so an answer always arrives as a later event, never inside
// the send that caused it. The link can model a DIN cable (31,250 baud, 10 bits a byte), a
// reply latency, lost answers and corrupted checksums (seeded).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>

#include "emulator/virtual_module.h"
#include "midi/midi_port.h"
#include "midi/scheduler.h"

namespace quillon {

inline constexpr const char* kVirtualModuleName = "Virtual module";

struct LinkModel {
  int baud = 0;                 // 0: no wire time; 31250 models a MIDI cable
  Micros replyLatency{0};       // module's time from a request's last byte to its answer
  double dropAnswers = 0.0;     // chance that an answer is lost (0-1)
  double corruptAnswers = 0.0;  // chance that an answer's checksum is wrong (0-1)
  std::uint32_t seed = 1;

  static LinkModel din(Micros latency = 5ms) { return {31'250, latency, 0.0, 0.0, 1}; }
};

class VirtualLink {
 public:
  VirtualLink(Scheduler& scheduler, VirtualModule& module, LinkModel model = {});
  ~VirtualLink();
  VirtualLink(const VirtualLink&) = delete;
  VirtualLink& operator=(const VirtualLink&) = delete;

  // The editor's output to the module, and its input from the module.
  MidiPort& output();
  MidiPort& input();

  // What happens to one answer on its way back, decided before the random model: tests pick
  // exact answers to lose or damage.
  enum class Fault { kNone, kDrop, kCorrupt };
  void setFault(std::function<Fault(std::span<const Byte> answer)> fault) {
    fault_ = std::move(fault);
  }

  // A module that is switched off receives and answers nothing.
  void setPowered(bool on) { powered_ = on; }
  void setModel(const LinkModel& model);

  struct Stats {
    std::size_t messagesToModule = 0;
    std::size_t bytesToModule = 0;
    std::size_t messagesFromModule = 0;
    std::size_t bytesFromModule = 0;
    std::size_t dropped = 0;
    std::size_t corrupted = 0;
  };
  const Stats& stats() const { return stats_; }

  // Time a message of n bytes takes on the wire.
  Micros wireTime(std::size_t bytes) const;

 private:
  class OutPort;
  class InPort;
  void toModule(std::vector<Byte> message);
  void fromModule(Message message, Micros ready);

  Scheduler& scheduler_;
  VirtualModule& module_;
  LinkModel model_;
  std::mt19937 random_;
  bool powered_ = true;
  std::function<Fault(std::span<const Byte>)> fault_;
  Micros outBusyUntil_{0};
  Micros inBusyUntil_{0};
  Stats stats_;
  std::unique_ptr<OutPort> out_;
  std::unique_ptr<InPort> in_;
};

// Makes `port` drain its input on the scheduler's thread whenever input arrives. The
// scheduler's after() must be callable from the thread that posts input.
void drainOn(Scheduler& scheduler, MidiPort& port);

}  // namespace quillon
