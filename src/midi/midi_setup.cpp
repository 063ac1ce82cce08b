/*
 * Manages the setup window's three ports. The constructor sends each port's errors to a modal
 * message headed by that port's tag. load() repairs saved positions that no longer fit the lists.
 * activatePorts() closes all three ports, then reopens them with fresh filters. enable() and
 * keyboardActivate() store the window's choices in state and reopen through activatePorts(), while
 * disable() only closes. load(), enable() and disable() each end by testing the module's identity
 * again.
 */
#include "midi/midi_setup.h"

namespace quillon {

MidiSetup::MidiSetup(Identity& identity, MidiPort& moduleIn, MidiPort& out, MidiPort& keyboardIn)
    : identity_(identity), moduleIn_(moduleIn), out_(out), keyboardIn_(keyboardIn) {
  for (MidiPort* p : {&moduleIn_, &out_, &keyboardIn_}) {
    // Each handler captures this, so any port error is shown under that port's own heading.
    const char* tag = p == &out_ ? kOutTag : p == &moduleIn_ ? kInTag : kKeyboardTag;
    p->setErrorHandler([this, tag](std::string_view text) { tell(tag, std::string(text)); });
  }
}

std::vector<std::string> MidiSetup::outputNames() {
  // Entry 0 is the default output, so each system port sits one position past its own index;
  // activatePorts() subtracts that one again.
  std::vector<std::string> names{kDefaultOutputName};
  for (auto& n : out_.portNames()) names.push_back(std::move(n));
  return names;
}

void MidiSetup::tell(const char* tag, const std::string& text) {
  if (showMessage) showMessage(std::string(tag) + std::string(Session::LineBreak) + text);
}

void MidiSetup::load() {
  const auto inputs = inputNames();
  const auto outputs = outputNames();
  // An empty list or an out-of-range saved position falls back to position 0 with a message; with
  // no inputs, the message names no port.
  if (inputs.empty() || state.inPort < 0 || state.inPort >= static_cast<int>(inputs.size())) {
    tell(kInTag, "Midi IN Interface not set! Default to " + (inputs.empty() ? "" : inputs[0]));
    state.inPort = 0;
  }
  if (inputs.empty() || state.keyboardPort < 0 ||
      state.keyboardPort >= static_cast<int>(inputs.size())) {
    loading_ = true;  // unticked without a message and without reopening anything
    state.keyboardActivate = false;
    loading_ = false;
  }
  if (state.outPort < 0 || state.outPort >= static_cast<int>(outputs.size())) {
    // The output list always holds the default entry, so outputs[0] exists even when the system
    // has no ports.
    tell(kOutTag, "Midi OUT Interface not set! Default to " + outputs[0]);
    state.outPort = 0;
  }
  activatePorts();
  identity_.Test();
}

void MidiSetup::open(MidiPort& port, int deviceId, const char* tag) {
  // A failure is only reported; activatePorts() goes on opening the other ports.
  if (const PortResult r = port.open(deviceId); !r.ok) tell(tag, "Interface could not be set!");
}

void MidiSetup::close(MidiPort& port, const char* tag) {
  if (!port.isOpen()) return;
  port.close();
  // A port that is still open after close() counts as a failure to set it.
  if (port.isOpen()) tell(tag, "Interface could not be set!");
}

void MidiSetup::activatePorts() {
  deactivatePorts();
  // The module's input passes note-on and control change besides every exclusive message.
  for (int s = 0; s < 256; ++s) moduleIn_.setFilter(static_cast<std::uint8_t>(s), true);
  for (int s = 0xB0; s <= 0xBF; ++s) moduleIn_.setFilter(static_cast<std::uint8_t>(s), false);
  for (int s = 0x90; s <= 0x9F; ++s) moduleIn_.setFilter(static_cast<std::uint8_t>(s), false);
  open(moduleIn_, state.inPort, kInTag);
  // The keyboard opens only when it is ticked and on a different position from the module's input;
  // just three system statuses are blocked on it.
  if (state.keyboardActivate && state.keyboardPort != state.inPort) {
    keyboardIn_.clearFilters();
    for (int s : {0xF8, 0xF9, 0xFE}) keyboardIn_.setFilter(static_cast<std::uint8_t>(s), true);
    open(keyboardIn_, state.keyboardPort, kKeyboardTag);
  }
  // For example, outPort 0 opens device -1, the system default, and outPort 3 opens port 2 of
  // portNames().
  open(out_, state.outPort - 1, kOutTag);  // entry 0 is the default output, device id -1
}

void MidiSetup::deactivatePorts() {
  close(moduleIn_, kInTag);
  moduleIn_.clearFilters();
  close(keyboardIn_, kKeyboardTag);
  keyboardIn_.clearFilters();
  close(out_, kOutTag);
}

void MidiSetup::enable(int in, int out, int keyboard, bool activate, bool thru) {
  state.inPort = in;
  state.outPort = out;
  state.keyboardPort = keyboard;
  state.keyboardActivate = activate;
  state.midiChannelThru = thru;
  activatePorts();
  // Settings are written only after the ports reopen; disable() writes nothing.
  if (writeSettings) writeSettings(state);
  identity_.Test();
}

void MidiSetup::disable(int in, int out, int keyboard) {
  state.inPort = in;
  state.outPort = out;
  state.keyboardPort = keyboard;
  deactivatePorts();
  identity_.Test();
}

bool MidiSetup::keyboardActivate(bool ticked, int keyboardSelection, int inSelection) {
  // A negative selection means no keyboard is chosen: nothing changes and the box stays as
  // clicked.
  if (keyboardSelection < 0) return ticked;
  if (keyboardSelection == inSelection) {
    if (showMessage) {
      showMessage("Setting Keyboard Controller and Midi In XV to the same port is not allowed!");
    }
    return false;
  }
  // During load() the box simply follows the click, with no notes off and no reopening.
  if (loading_) return ticked;
  // The notes are released while the output is still open, before activatePorts() closes it.
  if (allNotesOff) allNotesOff();
  enable(state.inPort, state.outPort, keyboardSelection, ticked, state.midiChannelThru);
  return ticked;
}

}  // namespace quillon
