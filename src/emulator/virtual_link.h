// The cable between the editor and the virtual module, as two MIDI ports: the editor's
// output ("Virtual module") and the module's answers on the editor's input. Everything
// crosses through the scheduler, so an answer always arrives as a later event, never inside
// the send that caused it. The link can model a DIN cable (31,250 baud, 10 bits a byte), a
// reply latency, lost answers and corrupted checksums (seeded).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "emulator/module_server.h"
#include "emulator/virtual_module.h"
#include "midi/midi_port.h"
#include "midi/scheduler.h"

namespace quillon {

inline constexpr const char* kVirtualModuleName = "Virtual module";

// The module's limits and faults, and the cable's speed (both ways).
struct LinkModel : ModuleLimits {
  static LinkModel din(Micros latency = 5ms) {
    LinkModel m;
    m.baud = 31'250;
    m.replyLatency = latency;
    return m;
  }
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
  using Fault = ModuleServer::Fault;
  void setFault(std::function<Fault(std::span<const Byte> answer)> fault) {
    server_.setFault(std::move(fault));
  }

  // A module that is switched off receives and answers nothing.
  void setPowered(bool on) {
    powered_ = on;
    server_.setPowered(on);
  }
  void setModel(const LinkModel& model);

  struct Stats {
    std::size_t messagesToModule = 0;
    std::size_t bytesToModule = 0;
    std::size_t messagesFromModule = 0;
    std::size_t bytesFromModule = 0;
    std::size_t dropped = 0;
    std::size_t corrupted = 0;
    std::size_t lostRequests = 0;
  };
  Stats stats() const;

  // Time a message of n bytes takes on the wire.
  Micros wireTime(std::size_t bytes) const;

 private:
  class OutPort;
  class InPort;
  void toModule(std::vector<Byte> message);
  void fromModule(Message message, Micros ready);

  Scheduler& scheduler_;
  LinkModel model_;
  ModuleServer server_;
  bool powered_ = true;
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
