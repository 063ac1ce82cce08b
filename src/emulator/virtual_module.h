// The virtual module: the module's memory addressed as the module addresses it, in the same
// layout as the editor's images (so image files load into it and save from it). It stores
// every DT1, answers the requests the module answers with one DT1, and answers the identity
// request. It never sends anything unasked.
//
// A choice of sound reaches it as the module's do: bank select and program change on the
// patch receive channel (patch mode), the performance control channel or a part's channel
// (performance mode), or a data set to the setup's patch select (offsets 7-9) or performance
// select (4-6), or to a part's bank select (part offsets 4-6). A user patch, rhythm set or
// performance is copied into the temporary area (a performance with its parts' sounds). The
// module holds no factory sounds: for a preset, GM2, card or expansion sound it names its
// temporary item after the sound's name (and a patch after its category too) and keeps the
// rest as it was.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/address.h"
#include "device/image.h"
#include "device/sysex.h"

namespace quillon {

class BankCatalogue;

class VirtualModule {
 public:
  explicit VirtualModule(Byte deviceId = kDefaultDeviceId);
  ~VirtualModule();
  VirtualModule(const VirtualModule&) = delete;
  VirtualModule& operator=(const VirtualModule&) = delete;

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

  // Handles one whole message from the host (exclusive or channel message) and returns what
  // the module sends back (none or one message).
  std::vector<Message> receive(std::span<const Byte> message);

  // Where the names and categories of the sounds it does not hold come from (the editor's
  // catalogue, with its cards and boards); without one it uses its own, which knows the
  // preset and GM2 names. The catalogue must outlive the module or be set back to nullptr.
  void setFactoryNames(const BankCatalogue* catalogue) { factoryNames_ = catalogue; }
  // The folder whose ExtCards name files (as the editor writes them) name the sounds of the
  // module's memory cards; empty: none, and each card item is named after its bank and
  // number. Used by the module's own names, not by a catalogue set with setFactoryNames.
  void setNameFolder(std::filesystem::path folder);

  struct Counters {
    std::size_t messages = 0;
    std::size_t stored = 0;    // DT1 messages written to memory
    std::size_t answered = 0;  // RQ1 answered
    std::size_t ignored = 0;   // requests not answered, foreign or malformed messages
    std::size_t selected = 0;  // sounds chosen (program changes, setup and part selects)
  };
  const Counters& counters() const { return counters_; }

  // Told what happened to each message, for --verbose.
  void setTrace(std::function<void(const std::string&)> trace) { trace_ = std::move(trace); }

  // A fresh module as it comes from the factory: the system initialised, the temporary patch
  // "INIT PATCH", a few user patches, rhythm sets and performances with names and real
  // values, the rest "INIT ..." (see start_content.h).
  void initialiseSounds();

 private:
  void note(const std::string& text);
  bool exists(const Located& at) const;
  void channelMessage(std::span<const Byte> m);
  void programChange(int channel, int program);
  // The data set just stored at `at` chose a sound (setup 4-9, part 4-6).
  void afterStore(const Located& at, std::size_t length);
  // Loads a sound into a patch or rhythm item (the temporary one, or a part's): a user item is
  // copied, a factory one only named. False for a bank the module does not know.
  bool loadSound(int msb, int lsb, int program, int item);
  bool loadPerformance(int lsb, int program);
  // The name (and patch category) of a sound the module does not hold.
  struct Named {
    std::string name;
    std::optional<int> category;
  };
  std::optional<Named> factoryName(int msb, int lsb, int program) const;
  const BankCatalogue& names() const;
  int systemByte(BlockId block, int offset) const;

  Images memory_;
  Byte deviceId_;
  int parts_ = 16;
  bool wholeBlocksOnly_ = false;
  Counters counters_;
  std::function<void(const std::string&)> trace_;
  // The last bank select received on each channel; a program change without one keeps the
  // bank of the sound it replaces.
  std::array<std::optional<Byte>, 16> bankMsb_{};
  std::array<std::optional<Byte>, 16> bankLsb_{};
  const BankCatalogue* factoryNames_ = nullptr;
  std::filesystem::path nameFolder_;
  struct OwnNames;
  mutable std::unique_ptr<OwnNames> ownNames_;
};

// The identity reply of this module family for a device id.
Message identityReply(Byte deviceId);

}  // namespace quillon
