// Asks the virtual module on system MIDI ports (xv-module) for the temporary patch common
// through the RtMidi adapter, and prints what it sent and what it received.
//   rtmidi_client --api jack --ready FILE --go FILE
// It opens its ports, creates the ready file, waits for the go file (so the test can connect
// a recorder to its output first), sends the request and waits for the answer, asking again
// while none comes.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "cli/event_loop.h"
#include "cli/options.h"
#include "device/requests.h"
#include "device/session.h"
#include "midi/rtmidi_port.h"
#include "tests/e2e/module_ports.h"

using namespace quillon;

namespace {}  // namespace

int main(int argc, char** argv) {
  cli::Args args(argv + 1, argv + argc);
  const auto api = parseMidiApi(cli::takeOption(args, "--api", "jack"));
  const std::string ready = cli::takeOption(args, "--ready", "");
  const std::string go = cli::takeOption(args, "--go", "");
  const std::string module = cli::takeOption(args, "--module", "xv-module");
  if (!api) return 2;

  EventLoop loop;
  RtMidiPort out(MidiPort::Direction::kOutput, *api, "quillon-test");
  RtMidiPort in(MidiPort::Direction::kInput, *api, "quillon-test");
  Message answer;
  if (const std::string error = connectToModule(out, in, module, loop, answer); !error.empty()) {
    std::cerr << "rtmidi_client: " << error << "\n";
    return 1;
  }

  if (!ready.empty()) std::ofstream(ready) << "ready\n";
  for (int i = 0; !go.empty() && !std::filesystem::exists(go); ++i) {
    if (i > 200) {
      std::cerr << "rtmidi_client: no go\n";
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }

  // A busy MIDI system may lose the request or its answer: it is asked again with growing
  // pauses, for about 10 s in all.
  Session session;
  session.setOutput(&out);
  int asked = 0;
  Micros pause = std::chrono::milliseconds(500);
  const Micros end = loop.now() + std::chrono::seconds(10);
  while (answer.empty() && loop.now() < end) {
    requestTemporaryPatchBlock(session, 0x00, 0);
    ++asked;
    loop.restart();
    loop.run(std::min(pause, end - loop.now()));
    pause *= 2;
  }
  std::cout << "sent: " << hexBytes(session.SentLog[0]) << "\n";
  std::cout << "asked: " << asked << "\n";
  std::cout << "received: " << hexBytes(answer) << "\n";
  const Parsed p = parseExclusive(answer);
  if (!p.message || p.message->body.size() != 79) {
    std::cerr << "rtmidi_client: no 79-byte answer\n";
    return 1;
  }
  return 0;
}
