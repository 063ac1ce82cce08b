// Every exclusive message from the module, or looped back from the editor's own senders,
// passes through here. Whole blocks are stored and handed to their handlers; short data sets
// are queued and applied a tick later with Populating on, so nothing is sent back.
#pragma once

#include <functional>
#include <span>

#include "device/address.h"
#include "device/exchange.h"
#include "device/session.h"
#include "midi/scheduler.h"

namespace quillon {

class SystemData;

// Applies a received parameter change of the temporary area (a1 10h-1Fh) to the item it
// names. The parameter catalogue routes it through the set operations; until then the bytes
// are written into the image.
class ParameterSink {
 public:
  virtual ~ParameterSink() = default;
  virtual void applyChange(const Address& address, std::span<const Byte> data) = 0;
};

// Whether a DT1 of L bytes at this address is a whole block (else a queued parameter change).
bool storedAsBlock(const Address& address, std::size_t length);

class Dispatcher {
 public:
  Dispatcher(Session& session, Scheduler& scheduler, Exchange& exchange, SystemData& system);
  ~Dispatcher();
  Dispatcher(const Dispatcher&) = delete;
  Dispatcher& operator=(const Dispatcher&) = delete;

  // A message from the module's input port.
  void onModuleInput(std::span<const Byte> message);
  // Sorts one exclusive message (SyxIn): stores a block or queues a parameter change.
  void Dispatch(std::span<const Byte> SyxIn, Source source = Source::kModule);
  // A message the editor sent, dispatched as if the module had sent it (it answers nothing).
  void LoopBack(std::span<const Byte> message) { Dispatch(message, Source::kLoopBack); }
  // Applies every queued parameter change (the 1 ms refresh timer's tick).
  void TimerPara();

  void setParameterSink(ParameterSink* sink) { sink_ = sink; }
  // The identity reply (F0 7E ...), and short messages from the module's input.
  std::function<void(std::span<const Byte>)> onIdentity;
  std::function<void(std::span<const Byte>)> onShortMessage;

 private:
  void apply(std::span<const Byte> entry);
  Session& session_;
  Scheduler& scheduler_;
  Exchange& exchange_;
  SystemData& system_;
  ParameterSink* sink_ = nullptr;
  bool timerOn_ = false;
  Scheduler::TimerId timer_ = 0;
};

// Writes a change's bytes into the image where its address says, and tells the windows.
class ImageParameterSink final : public ParameterSink {
 public:
  explicit ImageParameterSink(Session& session) : session_(session) {}
  void applyChange(const Address& address, std::span<const Byte> data) override;

 private:
  Session& session_;
};

}  // namespace quillon
