// What the benchmarks share: an output port that only counts, a port that notes when each
// message left, views that only count, the core on its own over a manual clock, the clocks
// and the summary of a run of times.
#pragma once

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "device/engine.h"
#include "midi/midi_port.h"
#include "midi/paced_output.h"
#include "params/param_editor.h"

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

// Hands every message on to `inner`, noting when it started on the wire and, where `events`
// is given, how many events (a slider's, say) had been made by then.
class WireClock final : public MidiPort {
 public:
  WireClock(const Scheduler& clock, MidiPort& inner, const int* events = nullptr)
      : MidiPort(Direction::kOutput), clock_(clock), inner_(inner), events_(events) {}
  std::vector<std::string> portNames() override { return inner_.portNames(); }
  PortResult open(int index) override { return inner_.open(index); }
  void close() override { inner_.close(); }
  bool isOpen() const override { return inner_.isOpen(); }
  std::string openName() const override { return inner_.openName(); }
  struct Left {
    Micros at;
    int events;
    Message message;
  };
  std::vector<Left> left;

 protected:
  void sendNow(std::span<const std::uint8_t> m) override {
    left.push_back({clock_.now(), events_ != nullptr ? *events_ : 0, Message(m.begin(), m.end())});
    inner_.send(m);
  }

 private:
  const Scheduler& clock_;
  MidiPort& inner_;
  const int* events_;
};

// Counts what the core tells the windows without keeping it.
class CountingViews final : public Views {
 public:
  void paramShown(const BlockRef&, std::size_t, int, std::string_view text, bool) override {
    ++shown;
    characters += text.size();
  }
  void blockArrived(const BlockRef&, Refresh) override { ++arrived; }
  std::size_t shown = 0;
  std::size_t characters = 0;
  std::size_t arrived = 0;
};

// The core on its own over a manual clock: the session, the engine and the one door. What is
// sent is counted by `port`, handed to it straight or through the paced output. The views are
// `counting` unless others are given.
struct CoreFixture {
  enum class Output { kDirect, kPaced };
  CoreFixture(Output output, Mode mode, Views* views = nullptr)
      : paced(clock, port),
        session(views != nullptr ? *views : counting),
        engine(session, clock),
        editor(engine) {
    if (output == Output::kPaced) {
      session.setOutput(&paced);
    } else {
      session.setOutput(&port);
    }
    session.edit.EditMode = mode;
  }
  // The windows open (WinState 1), as the program has them while the user edits.
  void open(std::span<const WindowId> windows) {
    for (const WindowId w : windows) session.windows.setWinState(w, 1);
  }

  ManualScheduler clock;
  CountingPort port;
  PacedOutput paced;
  CountingViews counting;
  Session session;
  Engine engine;
  ParamEditor editor;
};

// Seconds of CPU this process has used.
inline double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Milliseconds of wall time since `from`.
inline double wallMs(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

// A run of times: its median, 90th percentile and worst.
struct Figures {
  double median = 0;
  double p90 = 0;
  double worst = 0;
};
inline Figures summary(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v[v.size() * 9 / 10], v.back()};
}

}  // namespace quillon::bench
