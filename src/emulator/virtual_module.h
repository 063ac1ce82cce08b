// The virtual module: the module's memory addressed as the module addresses it, in the same
// layout as the editor's images (so image files load into it and save from it). It stores
// every DT1, answers the requests the module answers with one DT1, and answers the identity
// request. It never sends anything unasked.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "device/address.h"
#include "device/image.h"
#include "device/sysex.h"

namespace quillon {

class VirtualModule {
 public:
  explicit VirtualModule(Byte deviceId = kDefaultDeviceId) : deviceId_(deviceId) {}

  Images& memory() { return memory_; }
  const Images& memory() const { return memory_; }
  Byte deviceId() const { return deviceId_; }
  void setDeviceId(Byte id) { deviceId_ = id; }

  // Performance parts of the model: 16 (XV-5050) or 32 (XV-5080). Requests and data sets for
  // parts it does not have are ignored, as the module ignores addresses outside its map.
  void setPartCount(int parts) { parts_ = parts == 32 ? 32 : 16; }
  int partCount() const { return parts_; }
  // A module that answers only requests for whole blocks, never for part of one.
  void setWholeBlocksOnly(bool on) { wholeBlocksOnly_ = on; }

  // Handles one whole message from the host and returns what the module sends back (none
  // or one message).
  std::vector<Message> receive(std::span<const Byte> message);

  struct Counters {
    std::size_t messages = 0;
    std::size_t stored = 0;    // DT1 messages written to memory
    std::size_t answered = 0;  // RQ1 answered
    std::size_t ignored = 0;   // requests not answered, foreign or malformed messages
  };
  const Counters& counters() const { return counters_; }

  // Told what happened to each message, for --verbose.
  void setTrace(std::function<void(const std::string&)> trace) { trace_ = std::move(trace); }

  // Names every item "INIT ..." so that a fresh module shows something.
  void initialiseNames();
  // A fresh module: every performance, patch and rhythm set named "INIT ..." and set to the
  // plain initial values of a new sound (full level, centred pan and tuning, open filter,
  // full key and velocity ranges), as a module shows after its factory initialise of user
  // memory. Bytes no rule names stay 0.
  void initialiseSounds();

 private:
  void note(const std::string& text);
  Images memory_;
  bool exists(const Located& at) const;
  Byte deviceId_;
  int parts_ = 16;
  bool wholeBlocksOnly_ = false;
  Counters counters_;
  std::function<void(const std::string&)> trace_;
};

// The identity reply of this module family for a device id.
Message identityReply(Byte deviceId);

}  // namespace quillon
