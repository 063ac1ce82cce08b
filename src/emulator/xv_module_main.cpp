// xv-module: the virtual module on MIDI ports of the system (JACK or ALSA), for playing with
// the editor without hardware and for end-to-end tests. Ports: <client>:in and <client>:out.
#include <csignal>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "cli/event_loop.h"
#include "cli/options.h"
#include "emulator/module_server.h"
#include "emulator/virtual_module.h"
#include "files/file_io.h"
#include "midi/rtmidi_port.h"

using namespace quillon;

namespace {

void usage(std::ostream& out) {
  out << "usage: xv-module [--api jack|alsa] [--load FILE]... [--device-id N]\n"
         "                 [--latency MS] [--parts 16|32] [--whole-blocks] [--name CLIENT]\n"
         "                 [--drop P] [--corrupt P] [--seed N] [--queue N] [--cards DIR]\n"
         "                 [--verbose]\n"
         "  --load FILE     a user memory image (426,825 bytes, userxv5.dat) or a temporary\n"
         "                  area image (638,467 bytes, buffxv5.dat)\n"
         "  --device-id N   the id the module shows (17-32) or its byte (0x10-0x1F); 17\n"
         "  --latency MS    time from a request to its answer; 0\n"
         "  --parts N       performance parts of the model: 16 (XV-5050) or 32 (XV-5080); 16\n"
         "  --whole-blocks  answer only requests for whole blocks, never for part of one\n"
         "  --drop P        lose answers with chance P (0-1); --seed N for the dice\n"
         "  --corrupt P     damage messages both ways with chance P (the receiver ignores them)\n"
         "  --queue N       requests waiting at most (more are lost; 0: no limit); 32\n"
         "  --cards DIR     memory cards named by the name files of DIR/ExtCards (Card3Pch.nam:\n"
         "                  the patches of CD-C), as the editor writes them\n";
}

void onSignal(int) {
  // Only asks the loop to stop; the shutdown work runs after loop.run() returns in main.
  EventLoop::requestStop();
}

}  // namespace

int main(int argc, char** argv) {
  cli::Args args(argv + 1, argv + argc);
  if (cli::takeFlag(args, "--help") || cli::takeFlag(args, "-h")) {
    usage(std::cout);
    return 0;
  }
  const bool verbose = cli::takeFlag(args, "--verbose");
  const bool wholeBlocks = cli::takeFlag(args, "--whole-blocks");
  const std::string parts = cli::takeOption(args, "--parts", "16");
  const auto api = parseMidiApi(cli::takeOption(args, "--api", "default"));
  const int id = cli::takeDeviceId(args, kDefaultDeviceId);
  const std::string client = cli::takeOption(args, "--name", "xv-module");
  const std::string cards = cli::takeOption(args, "--cards", "");
  // A latency that is not a number becomes -1, so the check below rejects it.
  int latencyMs = 0;
  try {
    latencyMs = std::stoi(cli::takeOption(args, "--latency", "0"));
  } catch (...) {
    latencyMs = -1;
  }
  ModuleLimits limits;
  bool numbersOk = true;
  // The whole text must parse and lie within [low, high]. "0.5x" leaves used at 3 of 4 characters
  // and is rejected; any rejection clears numbersOk and returns the fallback.
  auto number = [&](const char* name, double fallback, double low, double high) {
    const std::string text = cli::takeOption(args, name, "");
    if (text.empty()) return fallback;
    try {
      std::size_t used = 0;
      const double v = std::stod(text, &used);
      if (used == text.size() && v >= low && v <= high) return v;
    } catch (...) {
    }
    numbersOk = false;
    return fallback;
  };
  limits.dropAnswers = number("--drop", 0.0, 0.0, 1.0);
  limits.corruptAnswers = number("--corrupt", 0.0, 0.0, 1.0);
  // One probability damages messages in both directions.
  limits.corruptIncoming = limits.corruptAnswers;
  limits.seed = static_cast<std::uint32_t>(number("--seed", 1, 0, 4e9));
  limits.inputQueue = static_cast<std::size_t>(number("--queue", 32, 0, 100000));
  std::vector<std::string> loads;
  // Each takeOption call removes one --load, so the loop collects all of them and ends when none
  // is left.
  for (std::string f; !(f = cli::takeOption(args, "--load", "")).empty();) loads.push_back(f);
  // Any argument still left in args was not recognised, and it leads to usage and exit code 2.
  if (!api || id < 0 || latencyMs < 0 || latencyMs > 10'000 || !args.empty() || !numbersOk ||
      (parts != "16" && parts != "32")) {
    usage(std::cerr);
    return 2;
  }

  if (!cards.empty() && !std::filesystem::is_directory(std::filesystem::path(cards) / "ExtCards")) {
    std::cerr << "xv-module: " << cards << ": no ExtCards folder of card names in it\n";
    return 1;
  }
  VirtualModule module(static_cast<Byte>(id));
  // Initialised before the loads, so a loaded image replaces the start content in its area.
  module.initialiseSounds();
  module.setPartCount(parts == "32" ? 32 : 16);
  module.setWholeBlocksOnly(wholeBlocks);
  module.setNameFolder(cards);
  for (const std::string& path : loads) {
    const auto read = readWholeFile(path, kBufferSize);
    // A file of exactly the user memory's size goes to the user data, and any other size to the
    // temporary area. A false from either assign ends the program with exit code 1.
    const bool ok = read.bytes && (read.bytes->size() == kUserSize
                                       ? module.memory().XV_UserData.assign(*read.bytes)
                                       : module.memory().XV_Buffer.assign(*read.bytes));
    if (!ok) {
      std::cerr << "xv-module: " << path << ": "
                << (read.bytes ? "not an image file (426,825 or 638,467 bytes)" : read.error)
                << "\n";
      return 1;
    }
  }
  if (verbose) module.setTrace([](const std::string& text) { std::cout << text << std::endl; });

  EventLoop loop;
  RtMidiPort in(MidiPort::Direction::kInput, *api, client);
  RtMidiPort out(MidiPort::Direction::kOutput, *api, client);
  limits.replyLatency = std::chrono::milliseconds(latencyMs);
  auto trace = [](const std::string& text) { std::cout << text << std::endl; };
  std::size_t answering = 0;  // answers waiting for their time to leave
  std::size_t sent = 0;       // answers handed to the output port
  // Each answer counts as waiting until its scheduled send at the time ready, which the shutdown
  // below waits for.
  ModuleServer server(loop, module, limits, [&](Message answer, Micros ready) {
    ++answering;
    loop.after(ready - loop.now(), [&, answer = std::move(answer)] {
      out.send(answer);
      --answering;
      ++sent;
      if (verbose) trace("out " + messageSummary(answer));
    });
  });
  if (verbose) server.setTrace(trace);
  // Every handler is in place before the ports exist: a program already waiting for them may
  // send the moment they appear, before the loop runs.
  in.setInputHandler([&](std::span<const Byte> message) {
    server.arrive(Message(message.begin(), message.end()), loop.now());
  });
  in.setErrorHandler([](std::string_view text) { std::cerr << "xv-module: " << text << "\n"; });
  out.setErrorHandler([](std::string_view text) { std::cerr << "xv-module: " << text << "\n"; });
  // The wake handler only posts an event, so drain() and the input handler run on the loop's
  // thread.
  in.setWakeHandler([&] { loop.after(Micros{0}, [&] { in.drain(); }); });
  if (auto r = in.openVirtual("in"); !r.ok) {
    std::cerr << "xv-module: can't open the input port: " << r.error << "\n";
    return 1;
  }
  if (auto r = out.openVirtual("out"); !r.ok) {
    std::cerr << "xv-module: can't open the output port: " << r.error << "\n";
    return 1;
  }

  // With --verbose, what the module has received, sent and still holds, every few seconds
  // while it changes: a module that hears nothing says so.
  std::function<void()> report;
  std::string lastReport;
  std::uint64_t lastCycles = 0;
  // Held in a std::function so that the lambda can schedule itself again every 5 s.
  report = [&] {
    const std::size_t arrived = server.stats().arrived;
    std::string text = arrived == 0
                           ? "xv-module: nothing has arrived on " + in.openName() + " yet"
                           : "xv-module: " + std::to_string(arrived) + " messages in, " +
                                 std::to_string(sent) + " answers out, " +
                                 std::to_string(server.held(loop.now())) + " requests held, " +
                                 std::to_string(answering) + " answers waiting to leave";
    if (const std::size_t waiting = in.waiting(); waiting > 0) {
      text += ", " + std::to_string(waiting) + " messages not yet read";
    }
    // A JACK client the server no longer runs passes nothing either way.
    const std::uint64_t cycles = in.cycles();
    // JACK counts as stalled when its cycle count has not moved since the previous report, 5 s
    // earlier.
    const bool stalled = in.backendName() == "jack" && cycles == lastCycles;
    lastCycles = cycles;
    if (stalled) text += "; the JACK server has not run this program's ports for 5 s";
    // A report is printed when it changed, while nothing has arrived yet, or while stalled, so a
    // module whose counts stay still stays quiet.
    if (text != lastReport || arrived == 0 || stalled) trace(text);
    lastReport = text;
    loop.after(std::chrono::seconds(5), report);
  };
  if (verbose) loop.after(std::chrono::seconds(5), report);

  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  std::cout << "xv-module: serving " << in.openName() << " and " << out.openName() << " (device id "
            << id + 1 << ")" << std::endl;
  loop.run();
  // Answers already on their way still leave.
  EventLoop::clearStop();
  loop.restart();
  // At most 40 rounds, each ended by a stop event 50 ms later, so answers still waiting get about
  // 2 s to leave.
  for (int i = 0; i < 40 && answering > 0; ++i) {
    loop.after(std::chrono::milliseconds(50), [&] { loop.stop(); });
    loop.run(std::chrono::milliseconds(100));
    loop.restart();
  }
  // The final counts come from both the module and the server.
  std::cout << "xv-module: " << module.counters().messages << " messages, "
            << module.counters().answered << " answered, " << sent << " answers sent, "
            << module.counters().stored << " stored, " << server.stats().dropped
            << " answers lost, " << server.stats().corrupted << " damaged, "
            << server.stats().lostRequests << " requests beyond the queue" << std::endl;
  return 0;
}
