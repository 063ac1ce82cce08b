/*
 * Puts RtMidi's ALSA back end, or a JackMidiPort when ALSA is not used or fails, behind the
 * MidiPort interface. The constructor picks the back end once. Then portNames(), open(),
 * openVirtual(), close() and sendNow() branch on which of in_, out_ or jack_ exists. backendError_
 * carries the latest error text between the error callback, the catch blocks and the PortResult
 * that is returned. Input reaches post() from onInput or from the JACK handler.
 */
#include "midi/rtmidi_port.h"

#include <rtmidi/RtMidi.h>

#include <iostream>
#include <sstream>
#include <vector>

#include "midi/midi_systems.h"

namespace quillon {
namespace {

// RtMidi reports errors to this callback instead of throwing once it is set; warnings too.
// Both go to the MIDI library messages; an error is also the port's error.
void onRtError(RtMidiError::Type type, const std::string& text, void* self) {
  addMidiLibraryMessage("RtMidi: " + text, false);
  // Warnings stop here; only an error overwrites the string self points to, which is
  // backendError_.
  if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING) return;
  *static_cast<std::string*>(self) = text;
}

// While a back end is made, before a callback can be set, RtMidi writes its complaints to
// standard error: they become MIDI library messages instead. Window thread, before any MIDI
// thread runs.
class CaptureStandardError {
 public:
  CaptureStandardError() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
  // Restores the old buffer first, then turns each non-empty captured line into one message that
  // may be echoed.
  ~CaptureStandardError() {
    std::cerr.rdbuf(old_);
    std::string line;
    while (std::getline(text_, line)) {
      if (!line.empty()) addMidiLibraryMessage("RtMidi: " + line);
    }
  }
  CaptureStandardError(const CaptureStandardError&) = delete;
  CaptureStandardError& operator=(const CaptureStandardError&) = delete;

 private:
  std::stringstream text_;
  std::streambuf* old_;
};

}  // namespace

std::optional<MidiApi> parseMidiApi(std::string_view text) {
  if (text == "alsa") return MidiApi::kAlsa;
  if (text == "jack") return MidiApi::kJack;
  // Empty text selects kDefault as well.
  if (text == "default" || text.empty()) return MidiApi::kDefault;
  return std::nullopt;
}

std::string_view apiName(MidiApi api) {
  switch (api) {
    case MidiApi::kAlsa:
      return "alsa";
    case MidiApi::kJack:
      return "jack";
    case MidiApi::kDefault:
      break;
  }
  return "default";
}

RtMidiPort::RtMidiPort(Direction direction, MidiApi api, std::string clientName)
    : MidiPort(direction), api_(api), clientName_(std::move(clientName)) {
  // The default is ALSA where the sequencer exists, else JACK.
  // What the libraries print on the way goes to the MIDI library messages.
  const CaptureStandardError capture;
  // kDefault and kAlsa try ALSA first, and a working ALSA back end returns with backendError_
  // cleared. On failure the text is kept and only kAlsa stops there, leaving no back end; kDefault
  // and kJack fall through to JACK.
  if (api != MidiApi::kJack) {
    try {
      if (direction == Direction::kInput) {
        // 1000 is RtMidiIn's limit on queued input messages.
        in_ = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, clientName_, 1000);
        in_->setErrorCallback(&onRtError, &backendError_);
      } else {
        out_ = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, clientName_);
        out_->setErrorCallback(&onRtError, &backendError_);
      }
      backendError_.clear();
      return;
    } catch (const RtMidiError& e) {
      backendError_ = e.getMessage();
      in_.reset();
      out_.reset();
    }
    if (api == MidiApi::kAlsa) return;
  }
  // A JACK port that reports an error when it is made is dropped, and its text stays in
  // backendError_.
  jack_ = std::make_unique<JackMidiPort>(
      direction == Direction::kInput, clientName_,
      [this](std::vector<std::uint8_t> message) { post(std::move(message)); },
      [this](std::string text) { postError(std::move(text)); });
  backendError_ = jack_->error();
  if (!backendError_.empty()) jack_.reset();
}

RtMidiPort::~RtMidiPort() {
  close();
}

std::string RtMidiPort::backendName() const {
  if (jack_) return "jack";
  if (in_) return RtMidi::getApiName(in_->getCurrentApi());
  if (out_) return RtMidi::getApiName(out_->getCurrentApi());
  return {};
}

std::uint64_t RtMidiPort::cycles() const {
  return jack_ ? jack_->cycles() : 0;
}

std::vector<std::string> RtMidiPort::portNames() {
  if (jack_) return jack_->peerNames();
  std::vector<std::string> names;
  // With JACK handled above, whichever RtMidi object exists lists the ports. A failed listing
  // reports its error and returns the names gathered so far.
  RtMidi* midi = in_ ? static_cast<RtMidi*>(in_.get()) : static_cast<RtMidi*>(out_.get());
  if (midi == nullptr) return names;
  try {
    const unsigned n = midi->getPortCount();
    for (unsigned i = 0; i < n; ++i) names.push_back(midi->getPortName(i));
  } catch (const RtMidiError& e) {
    postError(e.getMessage());
  }
  return names;
}

PortResult RtMidiPort::prepareInput() {
  // Runs before openPort() or openVirtualPort(), so the callback and the filter are in place when
  // the port opens.
  in_->setCallback(&RtMidiPort::onInput, this);
  // Exclusive messages pass; timing clock and active sensing are dropped at the source.
  in_->ignoreTypes(false, true, true);
  sysexEnabled_ = true;
  return PortResult::success();
}

PortResult RtMidiPort::open(int index) {
  close();
  if (!in_ && !out_ && !jack_)
    return PortResult::failure(backendError_.empty() ? "No MIDI back end." : backendError_);
  const auto names = portNames();
  // Example: an output's -1 becomes port 0, but an input's -1 fails with "No MIDI port -1.".
  if (direction() == Direction::kOutput && index == -1) index = 0;
  if (index < 0 || static_cast<std::size_t>(index) >= names.size()) {
    return PortResult::failure("No MIDI port " + std::to_string(index) + ".");
  }
  const std::string& peer = names[static_cast<std::size_t>(index)];
  if (jack_) {
    const bool input = direction() == Direction::kInput;
    if (auto failure = jack_->connect(peer, clientName_ + (input ? " in" : " out"));
        !failure.empty()) {
      return PortResult::failure(failure);
    }
    // On JACK, only an input reports exclusive messages as enabled.
    sysexEnabled_ = input;
    open_ = true;
    openName_ = peer;
    return PortResult::success();
  }
  // Cleared so that only an error from this open, whether thrown or passed to onRtError, makes it
  // fail.
  backendError_.clear();
  try {
    const auto n = static_cast<unsigned>(index);
    if (in_) {
      (void)prepareInput();
      in_->openPort(n, clientName_ + " in");
    } else {
      out_->openPort(n, clientName_ + " out");
    }
  } catch (const RtMidiError& e) {
    backendError_ = e.getMessage();
  }
  if (!backendError_.empty()) return PortResult::failure(backendError_);
  open_ = true;
  openName_ = names[static_cast<std::size_t>(index)];
  return PortResult::success();
}

PortResult RtMidiPort::openVirtual(const std::string& portName) {
  close();
  if (!in_ && !out_ && !jack_)
    return PortResult::failure(backendError_.empty() ? "No MIDI back end." : backendError_);
  if (jack_) {
    if (auto failure = jack_->open(portName); !failure.empty()) return PortResult::failure(failure);
    sysexEnabled_ = direction() == Direction::kInput;
    open_ = true;
    openName_ = jack_->fullName();
    return PortResult::success();
  }
  backendError_.clear();
  try {
    if (in_) {
      (void)prepareInput();
      in_->openVirtualPort(portName);
    } else {
      out_->openVirtualPort(portName);
    }
  } catch (const RtMidiError& e) {
    backendError_ = e.getMessage();
  }
  if (!backendError_.empty()) return PortResult::failure(backendError_);
  open_ = true;
  openName_ = clientName_ + ":" + portName;
  return PortResult::success();
}

void RtMidiPort::close() {
  // Does nothing unless the port is open. RtMidi errors while closing are reported rather than
  // thrown, and the port counts as closed afterwards.
  if (!open_) return;
  if (jack_) jack_->close();
  try {
    if (in_) {
      in_->closePort();
      in_->cancelCallback();
    }
    if (out_) out_->closePort();
  } catch (const RtMidiError& e) {
    reportError(e.getMessage());
  }
  open_ = false;
  openName_.clear();
}

void RtMidiPort::sendNow(std::span<const std::uint8_t> message) {
  if (jack_) {
    if (auto failure = jack_->send(message); !failure.empty()) reportError(failure);
    return;
  }
  if (!out_) return;
  // Cleared before sending, so the error reported is one from this send, whether thrown or set by
  // the callback.
  backendError_.clear();
  try {
    out_->sendMessage(message.data(), message.size());
  } catch (const RtMidiError& e) {
    backendError_ = e.getMessage();
  }
  if (!backendError_.empty()) reportError(backendError_);
}

// RtMidi's thread.
void RtMidiPort::onInput(double, std::vector<unsigned char>* message, void* self) {
  // A null or empty message is ignored; the bytes are copied out of RtMidi's vector before post().
  if (message == nullptr || message->empty()) return;
  static_cast<RtMidiPort*>(self)->post(std::vector<std::uint8_t>(message->begin(), message->end()));
}

}  // namespace quillon
