// The editor's shared state: both images, the exclusive header and device id, the sent log,
// the transfer state and the edit context. The application creates one; tests as many as
// they like. Everything here runs on the owner's (window) thread.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "device/edit_context.h"
#include "device/image.h"
#include "device/sysex.h"
#include "device/views.h"
#include "device/window_registry.h"
#include "midi/scheduler.h"

namespace quillon {

class MidiPort;

// A clipboard slot: an ordered list of items (usually one); a copy replaces the list.
using ClipSlot = std::vector<std::vector<Byte>>;

// Clipboards: one slot per block kind of the item's layout, in the order of the layout's
// block table, and one more for the whole item.
struct Clipboards {
  std::array<ClipSlot, 8> PatchClip;   // common, MFX, chorus, reverb, TMT, tone, split key, patch
  std::array<ClipSlot, 7> PerfClip;    // common, MFX, chorus, reverb, MIDI, part, performance
  std::array<ClipSlot, 6> RhythmClip;  // common, MFX, chorus, reverb, rhythm tone, rhythm set
  ClipSlot MfxClip, ChorusClip, ReverbClip;
  int copyKind = 0;  // 1/2 performance, 3/4 patch, 5/6 rhythm set

  // The slot of a block of a layout, or of the whole item when block is nullopt.
  ClipSlot* slot(Layout layout, std::optional<BlockId> block);
};

// Names of the user items as last received or loaded.
struct UserNames {
  std::array<std::string, 64> performance;
  std::array<std::string, 128> patch;
  std::array<Byte, 128> patchCategory{};
  std::array<std::string, 4> rhythm;
};

class Session {
 public:
  explicit Session(Views& views) : views_(&views) {}
  Session() : views_(&noViews_) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Images images;
  Image& XV_Buffer = images.XV_Buffer;
  Image& XV_UserData = images.XV_UserData;

  Byte deviceId() const { return DeviceId_; }
  const quillon::SyxHeader& syxHeader() const { return SyxHeader_; }
  // Learnt from the module's identity reply; every later message carries it.
  void setDeviceId(Byte id);

  quillon::SentLog SentLog;
  std::deque<Message> ParamQueue;
  TransferCode TransferState = TransferCode::kNone;
  std::string ReceiveStatus;
  bool BulkDialogOpen = false;
  static constexpr std::string_view LineBreak = "\r\n";
  int keyboardOctaveBase = 48;
  int keyboardVelocity = 100;
  // The keyboard player's channel (0-15): its keys, the piano and the auditions play on it.
  int keyboardChannel = 0;
  EditContext edit;
  WindowRegistry windows;  // WinState of every editor window
  Clipboards clips;
  UserNames userNames;
  // Patch type (common offset 13: 0 "4-TONES", 1 "MULTI-PARTIAL") of each part patch and the
  // temporary patch (index 32), and of each user patch.
  std::array<int, 33> patchType{};
  std::array<int, 128> userPatchType{};
  // Performance parts the module has: 16 (XV-5050) or 32 (XV-5080). The images and files
  // always keep 32; chains and senders walk only the module's parts.
  int partCount() const { return partCount_; }
  void setPartCount(int parts) { partCount_ = parts == 32 ? 32 : 16; }

  // The user location a running write to user memory writes to.
  int writeTarget = 0;

  Views& views() { return *views_; }
  void setViews(Views& views) { views_ = &views; }

  // The module's output port; messages sent while none is set are logged only. A port that
  // queues messages must not outlive the session while any wait in it.
  void setOutput(MidiPort* port) { output_ = port; }
  MidiPort* output() const { return output_; }

  // The receive dispatcher, which a looped-back block is handed to.
  void setLoopBack(std::function<void(std::span<const Byte>)> hook) { loopBack_ = std::move(hook); }

  // Frames a data set, logs and sends it, and shows it on the sent label.
  void SendDT1(const Address& address, std::span<const Byte> data);
  // The same, then hands the message to the dispatcher as if the module had sent it.
  void SendDT1LoopBack(const Address& address, std::span<const Byte> data);
  // Told when a message's last byte will have left the cable (from now): a request's time-out
  // starts then.
  using LeftHandler = std::function<void(Micros lastByte)>;

  // Frames a data request, logs and sends it.
  void SendRQ1(const Address& address, const SizeField& size, LeftHandler left = {});
  void SendRQ1(int a1, int a2, int a3, int a4, int s1, int s2, int s3, int s4);
  // Hands the message to the output and appends what leaves to SentLog (dropping the oldest
  // beyond 250): a pacing output may replace a waiting edit by a newer one, and the log shows
  // what really left. `left` is told when the message has left (at once without an output).
  void LogAndSend(Message message, LeftHandler left = {});

  // While a Burst lives, data sets go out paced as a burst (bank transmits, writes, pastes).
  class Burst {
   public:
    explicit Burst(Session& s) : s_(s) { ++s_.burstDepth_; }
    ~Burst() { --s_.burstDepth_; }
    Burst(const Burst&) = delete;
    Burst& operator=(const Burst&) = delete;

   private:
    Session& s_;
  };
  bool inBurst() const { return burstDepth_ > 0; }

 private:
  Byte DeviceId_ = kDefaultDeviceId;
  quillon::SyxHeader SyxHeader_ = makeSyxHeader(kDefaultDeviceId);
  NoViews noViews_;
  Views* views_;
  MidiPort* output_ = nullptr;
  int burstDepth_ = 0;
  int partCount_ = 16;
  std::function<void(std::span<const Byte>)> loopBack_;
};

}  // namespace quillon
