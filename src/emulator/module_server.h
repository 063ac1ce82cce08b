// The module's side of a MIDI connection: what a real module does with the messages that reach
// it and how its answers leave. It answers requests one at a time in order, each after a reply
// latency; it sends one answer after another, answers larger than a packet as several data
// sets a short gap apart; it holds a bounded number of requests, each until its answer has
// left (requests beyond are lost, as a module whose buffer is full loses them); and it can
// lose or damage answers on purpose (seeded), so the editor's chains are tested against a
// module that loses what it cannot hold. Used by the in-process link and by xv-module on real
// MIDI ports.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <span>
#include <string>

#include "emulator/virtual_module.h"
#include "midi/scheduler.h"

namespace quillon {

struct ModuleLimits {
  int baud = 0;            // the cable's speed (0: no time on the wire); 31250 for MIDI
  Micros replyLatency{0};  // from a request's last byte to its answer
  bool oneAtATime = true;  // requests are answered one after another
  // Requests held at most, each until its answer has left; more are lost (0: no limit).
  std::size_t inputQueue = 32;
  std::size_t packetSize = 256;                      // data bytes in one answer at most (0: any)
  Micros packetGap = std::chrono::milliseconds(20);  // between the packets of one answer
  double dropAnswers = 0.0;                          // chance that an answer is lost (0-1)
  double corruptAnswers = 0.0;  // chance that an answer's checksum is wrong (0-1)
  // Chance that a message to the module is damaged on the way: the module finds its checksum
  // wrong and ignores it, as a real module does.
  double corruptIncoming = 0.0;
  std::uint32_t seed = 1;
};

// A message in hex for a trace: the first 16 bytes, and the length of a longer one.
std::string messageSummary(std::span<const Byte> message);

class ModuleServer {
 public:
  // `send` hands an answer to the wire at `start`, when its first byte leaves; it is called
  // from the scheduler's callbacks at that time.
  ModuleServer(Scheduler& scheduler, VirtualModule& module, ModuleLimits limits,
               std::function<void(Message, Micros start)> send);
  ModuleServer(const ModuleServer&) = delete;
  ModuleServer& operator=(const ModuleServer&) = delete;

  // A whole message reaches the module at time `arrival` (now or later). The module reads it
  // at once; its answers leave at their time.
  void arrive(Message message, Micros arrival);

  void setLimits(const ModuleLimits& limits);
  const ModuleLimits& limits() const { return limits_; }
  // A module that is switched off receives and answers nothing.
  void setPowered(bool on) { powered_ = on; }

  // What happens to one answer, decided before the random model: tests pick exact answers.
  // A late answer is held back kLateAnswerDelay on its way, as a busy port or a merger may.
  enum class Fault { kNone, kDrop, kCorrupt, kLate };
  static constexpr Micros kLateAnswerDelay = std::chrono::seconds(2);
  void setFault(std::function<Fault(std::span<const Byte> answer)> fault) {
    fault_ = std::move(fault);
  }

  // Told, in words, of each message that arrives and of each one lost or damaged on purpose
  // or beyond the queue (xv-module --verbose).
  void setTrace(std::function<void(const std::string& text)> trace) { trace_ = std::move(trace); }
  // Requests held at `at`, each until its answer has left.
  std::size_t held(Micros at) const;

  struct Stats {
    std::size_t arrived = 0;  // messages that reached the module while it was switched on
    std::size_t answers = 0;  // messages sent back (packets counted one by one)
    std::size_t dropped = 0;
    std::size_t corrupted = 0;
    std::size_t lostRequests = 0;  // beyond the input queue
    std::size_t damagedIncoming = 0;
  };
  const Stats& stats() const { return stats_; }

 private:
  void answer(Message message, Micros ready);
  Micros wireTime(std::size_t bytes) const;

  Scheduler& scheduler_;
  VirtualModule& module_;
  ModuleLimits limits_;
  std::function<void(Message, Micros)> send_;
  std::function<Fault(std::span<const Byte>)> fault_;
  std::function<void(const std::string&)> trace_;
  std::mt19937 random_;
  bool powered_ = true;
  Micros freeAt_{0};            // when the module has read every request it holds
  Micros outFreeAt_{0};         // when every answer it has sent has left
  std::deque<Micros> waiting_;  // when each request it holds is let go
  Stats stats_;
  // Timers still waiting when the server goes do nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quillon
