// A test client's way to the virtual module on system MIDI ports (xv-module): its output to the
// module's ":in" port, its input from the module's ":out", and the module's answer caught on
// the client's event loop.
#pragma once

#include <span>
#include <string>

#include "cli/event_loop.h"
#include "midi/rtmidi_port.h"

namespace quillon {

inline int findModulePort(RtMidiPort& port, const std::string& client, const std::string& suffix) {
  const auto names = port.portNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto& n = names[i];
    if (n.rfind(client, 0) == 0 && n.size() >= suffix.size() &&
        n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Opens both ports; what went wrong, or nothing. Each message that comes in is put in `answer`
// and stops the loop.
inline std::string connectToModule(RtMidiPort& out, RtMidiPort& in, const std::string& module,
                                   EventLoop& loop, Message& answer) {
  const int outIndex = findModulePort(out, module, ":in");
  const int inIndex = findModulePort(in, module, ":out");
  if (outIndex < 0 || inIndex < 0) return "no " + module + " ports";
  if (auto r = out.open(outIndex); !r.ok) return r.error;
  if (auto r = in.open(inIndex); !r.ok) return r.error;
  if (!in.sysexEnabled()) return "exclusive input is off";
  in.setWakeHandler([&in, &loop] { loop.after(Micros{0}, [&in] { in.drain(); }); });
  in.setInputHandler([&answer, &loop](std::span<const Byte> m) {
    answer.assign(m.begin(), m.end());
    loop.stop();
  });
  return {};
}

}  // namespace quillon
