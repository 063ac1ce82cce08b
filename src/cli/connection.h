// A connection of the command line to a module on system MIDI ports: the ports, a real-time
// loop, the paced output and a whole engine, as the window program has them. Commands that
// talk to a module (identify, backup, restore) run their operations through it.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "cli/event_loop.h"
#include "device/engine.h"
#include "midi/paced_output.h"
#include "midi/rtmidi_port.h"

namespace quillon::cli {

struct ConnectOptions {
  MidiApi api = MidiApi::kDefault;
  // A port name part ("xv-module") chooses the input and the output whose names contain it;
  // a number chooses both by index; nothing uses the program's remembered ports.
  std::optional<std::string> port;
  std::string dataDir;  // where the program's settings are (for the remembered ports)
  ExchangeSettings exchange;
  PacingSettings pacing;  // a module on a DIN cable needs the defaults
  int partsSetting = 0;   // 0 learn, 16 or 32
};

// What the core tells the windows, kept for the command's progress line.
class CliViews final : public Views {
 public:
  void statusText(StatusTarget target, std::string_view text) override;
  void windowAction(const WindowAction& action) override;
  void blockArrived(const BlockRef& ref, Refresh how) override;
  // Whether a block of this address has come from the module.
  bool arrived(const BlockRef& ref) const;
  std::string status;  // the last status text
  int progress = 0;
  int progressMax = 0;
  std::optional<int> partCount;
  std::function<void()> changed;

 private:
  std::set<std::uint32_t> arrived_;  // the start addresses of the blocks that came
};

// Lets what is still queued for the module leave before the program ends, saying how much is
// left; after `limit`, or a second Ctrl+C, the rest is dropped and named.
bool drainBeforeExit(EventLoop& loop, PacedOutput& output, std::ostream& out,
                     Micros limit = std::chrono::minutes(2));

class Connection {
 public:
  Connection();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens the ports; false with the reason told to `err`.
  bool open(const ConnectOptions& options, std::ostream& err);
  // Asks who the module is and how many parts it has; false when it does not answer (the
  // request is asked again for about 10 s) or on Ctrl+C.
  bool identify();
  // Runs the loop until `done` says so or `limit` passes; false at the limit or on Ctrl+C.
  bool runUntil(const std::function<bool()>& done, Micros limit);
  // Lets what is queued for the module leave (a second Ctrl+C drops it, and says what).
  bool drain(std::ostream& out);

  EventLoop loop;
  CliViews views;
  Session session{views};
  std::unique_ptr<RtMidiPort> in;
  std::unique_ptr<RtMidiPort> out;
  std::unique_ptr<PacedOutput> paced;
  std::unique_ptr<Engine> engine;
};

}  // namespace quillon::cli
