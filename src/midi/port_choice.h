// One port of the MIDI setup window's lists: the operating system's ports followed by one
// more port of the program's own (the virtual module), listed last under its own name. The
// chosen port's input reaches this port's owner like any other port's input.
#pragma once

#include <string>

#include "midi/midi_port.h"
#include "midi/scheduler.h"

namespace quillon {

inline constexpr const char* kVirtualModulePortName = "Quillon Virtual Module";

class PortChoice final : public MidiPort {
 public:
  // Input from either port is drained on the scheduler's thread; the scheduler's after()
  // must be callable from the threads that post input (RtMidi's).
  PortChoice(Scheduler& scheduler, MidiPort& system, MidiPort& extra,
             std::string extraName = kVirtualModulePortName);
  ~PortChoice() override;

  std::vector<std::string> portNames() override;
  // Index n of portNames(): the system's port n, or the extra port for the last entry. An
  // output's -1 is the system's default output, or the extra port when the system has none.
  [[nodiscard]] PortResult open(int index) override;
  void close() override;
  bool isOpen() const override;
  std::string openName() const override;
  // Whether the open port is the extra one.
  bool extraOpen() const { return active_ == &extra_ && extra_.isOpen(); }

 protected:
  void sendNow(std::span<const std::uint8_t> message) override;

 private:
  void attach(MidiPort& inner);
  Scheduler& scheduler_;
  MidiPort& system_;
  MidiPort& extra_;
  std::string extraName_;
  MidiPort* active_ = nullptr;
};

// The port names the program remembers beside the indices of the settings file, so a port
// is found again when the system lists its ports in another order.
struct RememberedPorts {
  std::string in;
  std::string out;
  std::string keyboard;
};
inline constexpr const char* kPortNamesFile = "midi_ports.txt";
RememberedPorts readRememberedPorts(const std::string& dataDir);
// Written with the temporary-file helper; a failure leaves the old file.
bool writeRememberedPorts(const std::string& dataDir, const RememberedPorts& ports);
// The index to open: the saved one when its name is the remembered one (or nothing is
// remembered), else the position of the remembered name when the list has it, else the
// saved index as it was.
int preferRemembered(const std::vector<std::string>& names, int savedIndex,
                     const std::string& remembered);

}  // namespace quillon
