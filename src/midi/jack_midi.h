// MIDI ports on a JACK server through libjack. Every port a program opens under one client name
// lives on one JACK client of that program. libjack keeps a single table, per process, of the
// wake-up objects of every client on the server; a second client of the same process that
// opens while another program's client is leaving can be handed the departed client's object,
// and then never runs: its ports exist and are connected, yet pass nothing, for as long as the
// program runs. One client per program never meets that.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace quillon {

class JackMidiClient;

// One port on the program's JACK client.
class JackMidiPort {
 public:
  // Called on JACK's thread: a whole message that arrived (an exclusive message continued over
  // several events is joined first), or a fault to tell the owner.
  using Received = std::function<void(std::vector<std::uint8_t> message)>;
  using Failed = std::function<void(std::string text)>;

  JackMidiPort(bool input, const std::string& clientName, Received received, Failed failed);
  ~JackMidiPort();
  JackMidiPort(const JackMidiPort&) = delete;
  JackMidiPort& operator=(const JackMidiPort&) = delete;

  // Why the program's client could not open (the server not running), or empty.
  const std::string& error() const { return error_; }
  // The MIDI ports of the other direction on the server (for an input, the outputs), by name.
  std::vector<std::string> peerNames();
  // Registers the port as `name` (with a number added when the name is taken); an empty text
  // on success, else why not.
  std::string open(const std::string& name);
  // Registers the port and connects it to the peer port `peer`.
  std::string connect(const std::string& peer, const std::string& name);
  void close();
  bool isOpen() const { return port_ != nullptr; }
  // The port's full name ("client:port").
  std::string fullName() const;

  // Output: queues one whole message for the next cycle; an empty text when queued, else why
  // it was not (the port closed, or the server not taking what waits).
  std::string send(std::span<const std::uint8_t> message);
  // Cycles the program's client has run: a client the server has stopped running stands still.
  std::uint64_t cycles() const;

  struct State;  // shared with the client's cycle

 private:
  std::string error_;  // set while the client is acquired: first
  std::shared_ptr<JackMidiClient> client_;
  std::shared_ptr<State> state_;
  void* port_ = nullptr;  // jack_port_t
};

}  // namespace quillon
