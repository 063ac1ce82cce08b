// One MIDI port, input or output. Implemented by the system port adapter and by the virtual
// module's link. Input arrives on any thread into the port's inbox; the owner is woken and
// drains the inbox on its own thread, where the input handler runs.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// How an outgoing message may be paced: edits and requests go out at once, data sets of a
// burst (bank transmits, writes, pastes) keep a gap the module needs. A live edit (the user
// moving a control of the sound being edited) goes out at once too, and may pass the waiting
// data sets of a burst that write none of its bytes, so it never waits behind a burst.
enum class Pace { kEdit, kBurst, kLive };

// What became of a message handed to an output.
enum class Fate {
  kLeft,     // handed to the port (or found the port closed: it will not be sent again)
  kDropped,  // discarded before it left, or replaced in the queue by a newer edit
};

// Told once per message, on the owner's thread, when the message has left the output (with the
// bytes that left, which a pacing output may have replaced by a newer edit of the same
// parameter) or was dropped. `lastByte` is how long from now its last byte takes to cross the
// cable: a request's time-out starts then.
using Departure = std::function<void(std::span<const std::uint8_t> sent,
                                     std::chrono::microseconds lastByte, Fate)>;

struct PortResult {
  bool ok = true;
  std::string error;
  static PortResult success() { return {}; }
  static PortResult failure(std::string text) { return {false, std::move(text)}; }
};

class MidiPort {
 public:
  enum class Direction { kInput, kOutput };
  using InputHandler = std::function<void(std::span<const std::uint8_t> message)>;
  using ErrorHandler = std::function<void(std::string_view text)>;
  using WakeHandler = std::function<void()>;

  explicit MidiPort(Direction direction) : direction_(direction) {}
  virtual ~MidiPort() = default;
  MidiPort(const MidiPort&) = delete;
  MidiPort& operator=(const MidiPort&) = delete;

  Direction direction() const { return direction_; }

  // Names of the ports this one can open, in index order.
  virtual std::vector<std::string> portNames() = 0;
  // Opens port `index` of portNames(); an output takes -1 for the system's default output.
  [[nodiscard]] virtual PortResult open(int index) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  virtual std::string openName() const = 0;

  // Output: sends one whole message. On a closed port the error handler is told; nothing
  // stops the program. `departed` is told when the message leaves (see Departure).
  void send(std::span<const std::uint8_t> message, Pace pace = Pace::kEdit,
            const Departure& departed = {});

  // Input: the handler for each message, run by drain() on the owner's thread.
  void setInputHandler(InputHandler handler) { input_ = std::move(handler); }
  void setErrorHandler(ErrorHandler handler) { error_ = std::move(handler); }
  // Called from whichever thread posted input, once per message; the owner schedules drain().
  // Called at once, on the caller's thread, when input is already waiting.
  void setWakeHandler(WakeHandler handler);

  // Short messages whose status byte is blocked are dropped on arrival. Exclusive messages
  // are never filtered.
  void setFilter(std::uint8_t status, bool blocked) { filter_[status] = blocked; }
  void clearFilters() {
    for (auto& f : filter_) f = false;
  }
  bool filtered(std::uint8_t status) const { return filter_[status]; }

  // While false, input waits in the inbox and no handler runs.
  void setReceiving(bool on) { receiving_ = on; }
  bool receiving() const { return receiving_; }

  // Owner's thread: hands every waiting message to the input handler, oldest first. Returns
  // how many were handed over.
  std::size_t drain();
  std::size_t waiting() const;

 protected:
  // Any thread: queues one received message.
  void post(std::vector<std::uint8_t> message);
  // Owner's thread: tells the error handler at once.
  void reportError(std::string_view text);
  // Any thread: the error handler is told on the owner's thread by the next drain().
  void postError(std::string text);
  virtual void sendNow(std::span<const std::uint8_t> message) = 0;
  // Hands an accepted message on; a pacing port queues it instead and tells `departed` when
  // it leaves.
  virtual void deliver(std::span<const std::uint8_t> message, Pace, const Departure& departed) {
    sendNow(message);
    if (departed) departed(message, std::chrono::microseconds{0}, Fate::kLeft);
  }

 private:
  Direction direction_;
  InputHandler input_;
  ErrorHandler error_;
  WakeHandler wake_;
  std::array<std::atomic<bool>, 256> filter_{};
  bool receiving_ = true;
  mutable std::mutex mutex_;
  std::deque<std::vector<std::uint8_t>> inbox_;
  std::deque<std::string> errors_;
};

}  // namespace quillon
