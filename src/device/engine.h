// The exchange engine of one session, wired together: block handlers and chains, system
// data, the receive dispatcher, the senders, the operation queue and the identity.
#pragma once

#include "device/dispatcher.h"
#include "device/exchange.h"
#include "device/identity.h"
#include "device/operation_queue.h"
#include "device/system_data.h"
#include "device/transmit.h"
#include "device/verify.h"

namespace quillon {

class MidiPort;

class Engine {
 public:
  Engine(Session& session, Scheduler& scheduler, ExchangeSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Every message from the module's input port goes to the dispatcher.
  void listenTo(MidiPort& moduleInput);

  Session& session;
  Exchange exchange;
  SystemData system;
  Dispatcher dispatcher;
  Transmit transmit;
  VerifiedRead verifier;
  OperationQueue RPQ;
  Identity identity;
  ImageParameterSink imageSink;

 private:
  MidiPort* input_ = nullptr;
};

}  // namespace quillon
