/*
 * Implements the link's two ports and the timing of each message on the modelled cable. A message
 * sent on the output port goes through toModule, which waits until the outgoing wire is free, adds
 * its wire time and hands it to the ModuleServer with that arrival time. The server's answers
 * return through fromModule, which does the same on the incoming wire and schedules delivery to
 * the input port. Each direction keeps its own busy-until time, so messages on one wire queue
 * behind each other and never overlap. stats() adds the server's loss and damage counts to the
 * link's own.
 */
#include "emulator/virtual_link.h"

namespace quillon {

class VirtualLink::OutPort final : public MidiPort {
 public:
  explicit OutPort(VirtualLink& link) : MidiPort(Direction::kOutput), link_(link) {}
  std::vector<std::string> portNames() override { return {kVirtualModuleName}; }
  PortResult open(int index) override {
    if (index < -1 || index > 0) return PortResult::failure("No such port.");
    open_ = true;
    return PortResult::success();
  }
  void close() override { open_ = false; }
  bool isOpen() const override { return open_; }
  std::string openName() const override { return open_ ? kVirtualModuleName : ""; }

 protected:
  // Hands a copy of the bytes to the link; toModule drops it while the module is switched off.
  void sendNow(std::span<const std::uint8_t> message) override {
    link_.toModule({message.begin(), message.end()});
  }

 private:
  VirtualLink& link_;
  // Both ports start open, so the link carries messages before anyone calls open().
  bool open_ = true;
};

class VirtualLink::InPort final : public MidiPort {
 public:
  InPort() : MidiPort(Direction::kInput) {}
  std::vector<std::string> portNames() override { return {kVirtualModuleName}; }
  PortResult open(int index) override {
    if (index != 0) return PortResult::failure("No such port.");
    open_ = true;
    return PortResult::success();
  }
  void close() override { open_ = false; }
  bool isOpen() const override { return open_; }
  std::string openName() const override { return open_ ? kVirtualModuleName : ""; }
  // A message for a closed input port is discarded, not kept for a later open.
  void arrive(std::vector<std::uint8_t> message) {
    if (open_) post(std::move(message));
  }

 protected:
  void sendNow(std::span<const std::uint8_t>) override {}

 private:
  bool open_ = true;
};

// The server's answers are routed to fromModule, which only runs later from the scheduler, after
// in_ exists.
VirtualLink::VirtualLink(Scheduler& scheduler, VirtualModule& module, LinkModel model)
    : scheduler_(scheduler),
      model_(model),
      server_(scheduler, module, model,
              [this](Message m, Micros ready) { fromModule(std::move(m), ready); }),
      out_(std::make_unique<OutPort>(*this)),
      in_(std::make_unique<InPort>()) {}

VirtualLink::~VirtualLink() = default;

MidiPort& VirtualLink::output() {
  return *out_;
}
MidiPort& VirtualLink::input() {
  return *in_;
}

void VirtualLink::setModel(const LinkModel& model) {
  model_ = model;
  server_.setLimits(model);
}

VirtualLink::Stats VirtualLink::stats() const {
  Stats s = stats_;
  s.dropped = server_.stats().dropped;
  s.corrupted = server_.stats().corrupted;
  s.lostRequests = server_.stats().lostRequests;
  return s;
}

Micros VirtualLink::wireTime(std::size_t bytes) const {
  // A baud of zero or less models an instant cable.
  if (model_.baud <= 0) return Micros{0};
  // 10 bits a byte: start, 8 data, stop.
  return Micros{static_cast<std::int64_t>(bytes) * 10'000'000 / model_.baud};
}

void VirtualLink::toModule(std::vector<Byte> message) {
  if (!powered_) return;
  ++stats_.messagesToModule;
  stats_.bytesToModule += message.size();
  // A message cannot start before the previous one has left. At 31,250 baud an 11-byte message
  // takes 11 × 10,000,000 / 31,250 = 3,520 µs, so a second one sent at the same moment arrives
  // 7,040 µs later.
  const Micros start = std::max(scheduler_.now(), outBusyUntil_);
  const Micros arrival = start + wireTime(message.size());
  outBusyUntil_ = arrival;
  server_.arrive(std::move(message), arrival);
}

void VirtualLink::fromModule(Message message, Micros ready) {
  ++stats_.messagesFromModule;
  stats_.bytesFromModule += message.size();
  const Micros start = std::max(ready, inBusyUntil_);
  const Micros arrival = start + wireTime(message.size());
  inBusyUntil_ = arrival;
  // The delivery is a scheduler event, never a direct call, so an answer cannot arrive inside the
  // send that caused it.
  scheduler_.after(arrival - scheduler_.now(), [this, message = std::move(message)]() mutable {
    in_->arrive(std::move(message));
  });
}

void drainOn(Scheduler& scheduler, MidiPort& port) {
  // The wake handler only posts a zero-delay event, so drain() runs on the scheduler's thread and
  // not on the thread that woke the port.
  port.setWakeHandler(
      [&scheduler, &port] { scheduler.after(Micros{0}, [&port] { port.drain(); }); });
}

}  // namespace quillon
