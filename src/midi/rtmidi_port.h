// MIDI ports of the operating system: ALSA through RtMidi, JACK through libjack (every port of
// the program on one JACK client; see jack_midi.h). Input arrives on the back end's own
// thread; the adapter only queues the message there and wakes the owner, who drains the port
// on its own thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "midi/jack_midi.h"
#include "midi/midi_port.h"

class RtMidiIn;
class RtMidiOut;

namespace quillon {

enum class MidiApi { kDefault, kAlsa, kJack };

// "alsa", "jack" or "default"; nothing for any other text.
std::optional<MidiApi> parseMidiApi(std::string_view text);
std::string_view apiName(MidiApi api);

class RtMidiPort final : public MidiPort {
 public:
  RtMidiPort(Direction direction, MidiApi api, std::string clientName = "Quillon");
  ~RtMidiPort() override;

  std::vector<std::string> portNames() override;
  // Connects to port `index`; an output takes -1 for the default (the first port).
  [[nodiscard]] PortResult open(int index) override;
  // Creates a port of this client that others connect to (JACK, ALSA).
  [[nodiscard]] PortResult openVirtual(const std::string& portName);
  void close() override;
  bool isOpen() const override { return open_; }
  std::string openName() const override { return openName_; }

  // Input: whether exclusive messages reach the handler (RtMidi drops them unless told).
  bool sysexEnabled() const { return sysexEnabled_; }
  // On JACK, the cycles the program's client has run (a client the server no longer runs
  // stands still); 0 elsewhere.
  std::uint64_t cycles() const;
  // The back end in use ("alsa", "jack"), or empty when none could start.
  std::string backendName() const;
  // Why the back end could not start, when it could not.
  const std::string& backendError() const { return backendError_; }

 protected:
  void sendNow(std::span<const std::uint8_t> message) override;

 private:
  static void onInput(double stamp, std::vector<unsigned char>* message, void* self);
  PortResult prepareInput();
  MidiApi api_;
  std::string clientName_;
  std::unique_ptr<RtMidiIn> in_;
  std::unique_ptr<RtMidiOut> out_;
  std::unique_ptr<JackMidiPort> jack_;
  std::string backendError_;
  std::string openName_;
  bool open_ = false;
  bool sysexEnabled_ = false;
};

}  // namespace quillon
