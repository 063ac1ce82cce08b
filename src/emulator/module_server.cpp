/*
 * Models the timing and losses of a module's side of the link. arrive filters, queues and times
 * each incoming message and hands it to the VirtualModule. answer splits each reply, spaces its
 * packets on the wire, may drop or damage them, and schedules delivery through send_. freeAt_
 * orders requests when they are answered one at a time, outFreeAt_ keeps answers from overlapping,
 * and waiting_ holds each request until its answer has left; every random fault draws from one
 * generator that setLimits reseeds.
 */
#include "emulator/module_server.h"

#include <algorithm>

#include "device/address.h"

namespace quillon {
namespace {

bool isRequest(std::span<const Byte> m) {
  return m.size() > 5 && m[0] == 0xF0 && m[1] == 0x41 && m[5] == kCommandRQ1;
}

}  // namespace

std::string messageSummary(std::span<const Byte> m) {
  constexpr std::size_t kShown = 16;
  // Messages of up to 16 bytes are shown whole; a 40-byte message shows its first 16 bytes
  // followed by " ... (40 bytes)".
  if (m.size() <= kShown) return hexBytes(m);
  return hexBytes(m.first(kShown)) + " ... (" + std::to_string(m.size()) + " bytes)";
}

ModuleServer::ModuleServer(Scheduler& scheduler, VirtualModule& module, ModuleLimits limits,
                           std::function<void(Message, Micros)> send)
    : scheduler_(scheduler),
      module_(module),
      limits_(limits),
      send_(std::move(send)),
      random_(limits.seed) {}

void ModuleServer::setLimits(const ModuleLimits& limits) {
  limits_ = limits;
  random_.seed(limits.seed);
}

Micros ModuleServer::wireTime(std::size_t bytes) const {
  if (limits_.baud <= 0) return Micros{0};
  // Ten bits per byte on the wire: at 31250 baud a 12-byte message takes 12 * 10,000,000 / 31250 =
  // 3840 microseconds.
  return Micros{static_cast<std::int64_t>(bytes) * 10'000'000 / limits_.baud};
}

std::size_t ModuleServer::held(Micros at) const {
  return static_cast<std::size_t>(
      std::count_if(waiting_.begin(), waiting_.end(), [&](Micros until) { return until > at; }));
}

void ModuleServer::arrive(Message message, Micros arrival) {
  if (!powered_) return;
  ++stats_.arrived;
  if (trace_) trace_("in  " + messageSummary(message));
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  // A chance is drawn only when its limit is above zero, so a limit left at zero does not shift
  // the seeded sequence the other limits see.
  if (limits_.corruptIncoming > 0 && message.size() >= 12 && message[0] == 0xF0 &&
      chance(random_) < limits_.corruptIncoming) {
    message[message.size() - 3] ^= 0x01;  // a data byte: the checksum no longer fits
    ++stats_.damagedIncoming;
    if (trace_) trace_("damaged on the way in, on purpose");
  }
  const bool request = isRequest(message);
  // Requests still held when this one arrives: each is held until its answer has left.
  std::erase_if(waiting_, [&](Micros until) { return until <= arrival; });
  // With inputQueue 32 and 32 requests still held, a 33rd request is dropped before the module
  // sees it; messages that are not requests are never refused here.
  if (request && limits_.inputQueue > 0 && waiting_.size() >= limits_.inputQueue) {
    ++stats_.lostRequests;
    if (trace_) {
      trace_("lost: " + std::to_string(waiting_.size()) +
             " requests are held, each until its answer has left");
    }
    return;
  }
  // Answered after its latency, after the requests before it when one at a time.
  const Micros start = limits_.oneAtATime ? std::max(arrival, freeAt_) : arrival;
  const Micros ready = start + limits_.replyLatency;
  if (limits_.oneAtATime && request) freeAt_ = ready;
  for (Message& a : module_.receive(message)) answer(std::move(a), ready);
  // This is pushed after answer has run for this request's answers, so outFreeAt_ already covers
  // them and the request stays held until its last packet has left.
  if (request) waiting_.push_back(std::max(ready, outFreeAt_));
}

void ModuleServer::answer(Message message, Micros ready) {
  std::vector<Message> packets;
  const std::size_t data = message.size() >= 12 ? message.size() - 12 : 0;
  // A DT1 with 600 data bytes and packetSize 256 becomes packets of 256, 256 and 88 bytes, read
  // from offset 10 on and framed again at the first address moved on by 0, 256 and 512.
  if (limits_.packetSize > 0 && data > limits_.packetSize && message[5] == kCommandDT1) {
    // Large data goes in packets, each a data set of its own at its own address.
    const Address first{{message[6], message[7], message[8], message[9]}};
    const SyxHeader header = makeSyxHeader(message[2]);
    for (std::size_t off = 0; off < data; off += limits_.packetSize) {
      const std::size_t n = std::min(limits_.packetSize, data - off);
      packets.push_back(frameDT1(header, addOffset(first, off),
                                 std::span<const Byte>(message).subspan(10 + off, n)));
    }
  } else {
    packets.push_back(std::move(message));
  }
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  Micros at = ready;
  for (Message& p : packets) {
    // One answer after another: a packet starts when the one before it has left.
    at = std::max(at, outFreeAt_);
    outFreeAt_ = at + wireTime(p.size());  // sent, even when it is lost on the way
    const Fault fault = fault_ ? fault_(p) : Fault::kNone;
    const bool drop =
        fault == Fault::kDrop || (limits_.dropAnswers > 0 && chance(random_) < limits_.dropAnswers);
    if (drop) {
      ++stats_.dropped;
      if (trace_) trace_("answer lost on purpose: " + messageSummary(p));
    } else {
      const bool corrupt = fault == Fault::kCorrupt ||
                           (limits_.corruptAnswers > 0 && chance(random_) < limits_.corruptAnswers);
      if (corrupt && p.size() >= 3) {
        p[p.size() - 2] ^= 0x01;
        ++stats_.corrupted;
      }
      ++stats_.answers;
      // A late answer is only delayed on its way: outFreeAt_ was set without the delay, so the
      // answers after it are not held back.
      const Micros start = at + (fault == Fault::kLate ? kLateAnswerDelay : Micros{0});
      scheduler_.after(
          std::max(Micros{0}, start - scheduler_.now()),
          [this, alive = std::weak_ptr<bool>(alive_), p = std::move(p), start]() mutable {
            // The weak pointer expires when the server is destroyed, so a timer that fires
            // afterwards neither uses the server nor sends anything. Switching the power off also
            // silences answers that are already scheduled.
            if (!alive.expired() && powered_) send_(std::move(p), start);
          });
    }
    // The next packet waits for this one to leave and then for packetGap, even when this one was
    // dropped.
    at = std::max(at, outFreeAt_) + limits_.packetGap;
  }
}

}  // namespace quillon
