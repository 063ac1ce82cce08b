/*
 * Builds one session's exchange engine. Members are constructed in declaration order, so the
 * exchange exists before the parts that are given it. The constructor then wires the dispatcher's
 * sink and callbacks and the transmitter's written-plan hook.
 */
#include "device/engine.h"

#include "midi/midi_port.h"

namespace quillon {

Engine::Engine(Session& s, Scheduler& scheduler, ExchangeSettings settings)
    : session(s),
      exchange(s, scheduler, settings),
      system(s, exchange),
      dispatcher(s, scheduler, exchange, system),
      transmit(s, exchange),
      verifier(s, exchange),
      RPQ(s, scheduler, exchange, transmit),
      identity(s, exchange),
      imageSink(s) {
  dispatcher.setParameterSink(&imageSink);
  dispatcher.onIdentity = [this](std::span<const Byte> m) { identity.onReply(m); };
  dispatcher.onShortMessage = [this](std::span<const Byte> m) { identity.onShortMessage(m); };
  transmit.written = [this](const WritePlan& sent) {
    if (exchange.settings().verifyWrites) verifier.add(sent);
  };
}

Engine::~Engine() {
  // The port's handler captures this engine, so it is cleared first.
  if (input_ != nullptr) input_->setInputHandler({});
}

void Engine::listenTo(MidiPort& moduleInput) {
  input_ = &moduleInput;
  moduleInput.setInputHandler([this](std::span<const Byte> m) { dispatcher.onModuleInput(m); });
}

}  // namespace quillon
