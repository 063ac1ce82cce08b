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
#include <vector>

#include "device/edit_context.h"
#include "device/image.h"
#include "device/sysex.h"
#include "device/views.h"
#include "device/window_registry.h"
#include "midi/scheduler.h"

namespace quillon {

class MidiPort;

// Told of the bytes an edit is about to change while they still hold their old values: the
// undo history keeps them. `answered` is set for bytes the module's answer will change (a
// type choice's values the module sends back). Window thread only.
class EditRecorder {
 public:
  virtual ~EditRecorder() = default;
  virtual void editing(const BlockRef& ref, std::size_t offset, std::size_t length,
                       bool answered) = 0;
};

// A clipboard slot: an ordered list of items (usually one); a copy replaces the list, the
// librarian's copy may put several items into it.
using ClipSlot = std::vector<std::vector<Byte>>;

// The clipboards of the three item kinds: one slot per block kind and one for the whole item.
struct PatchClipboard {
  ClipSlot common;    // 79 bytes
  ClipSlot mfx;       // 145
  ClipSlot chorus;    // 52
  ClipSlot reverb;    // 83
  ClipSlot tmt;       // tone mix table, 41
  ClipSlot tone;      // 137
  ClipSlot splitKey;  // 12
  ClipSlot whole;     // the whole patch, 2,004
};
struct PerfClipboard {
  ClipSlot common;       // 53 bytes
  ClipSlot mfx;          // 145
  ClipSlot chorus;       // 52
  ClipSlot reverb;       // 83
  ClipSlot midiChannel;  // 12
  ClipSlot part;         // 33
  ClipSlot whole;        // the whole performance, 1,581
};
struct RhythmClipboard {
  ClipSlot common;      // 18 bytes
  ClipSlot mfx;         // 145
  ClipSlot chorus;      // 52
  ClipSlot reverb;      // 83
  ClipSlot rhythmTone;  // 193
  ClipSlot whole;       // the whole rhythm set, 17,282
};

// What a whole-item copy or paste works on. The odd kinds come from the bank windows and the
// editors' edit menus: a copy takes user item `row` of XV_UserData. The even kinds come from
// Ctrl+C and Ctrl+V in the performance, patch and rhythm panels: a copy takes the item being
// edited from XV_Buffer. Either way the copy then asks the module for the item being edited.
enum class CopyKind : std::int8_t {
  kNone = 0,
  kPerformance = 1,
  kPerformanceBuffer = 2,
  kPatch = 3,
  kPatchBuffer = 4,
  kRhythm = 5,
  kRhythmBuffer = 6,
};
// The copy kind of a number 1-6 (kNone for any other).
constexpr CopyKind copyKindOf(int number) {
  return number >= 1 && number <= 6 ? static_cast<CopyKind>(number) : CopyKind::kNone;
}
constexpr Layout layoutOf(CopyKind kind) {
  switch (kind) {
    case CopyKind::kPerformance:
    case CopyKind::kPerformanceBuffer:
      return Layout::kPerformance;
    case CopyKind::kRhythm:
    case CopyKind::kRhythmBuffer:
      return Layout::kRhythm;
    default:
      return Layout::kPatch;
  }
}

struct Clipboards {
  PatchClipboard PatchClip;
  PerfClipboard PerfClip;
  RhythmClipboard RhythmClip;
  ClipSlot MfxClip;     // an 80-character name, the MFX type, its 128 parameter bytes: 209
  ClipSlot ChorusClip;  // an 80-character name, the chorus block: 132
  ClipSlot ReverbClip;  // an 80-character name, the reverb block: 163
  // The copy kind of the last edit menu shown or copy/paste key pressed, as its number (1-6).
  int copyKind = 0;

  // The slot of a block of a layout, or of the whole item when block is nullopt; nullptr for
  // a block the layout has no slot for.
  ClipSlot* slot(Layout layout, std::optional<BlockId> block);
  const ClipSlot* slot(Layout layout, std::optional<BlockId> block) const;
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

  // Writes an edit's bytes into the image, clipped at the block's end. Unless Populating (a
  // received or refilled value, which is no edit), the edit recorder hears first which bytes
  // change. Returns the bytes written.
  std::size_t writeEdit(const BlockRef& ref, std::size_t offset, std::span<const Byte> data);
  // Bytes an edit changes by other means (the module answering a type choice with the type's
  // values): the recorder keeps what they hold now. Nothing while Populating.
  void touchEdit(const BlockRef& ref, std::size_t offset, std::size_t length);
  void setEditRecorder(EditRecorder* recorder) { recorder_ = recorder; }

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

  // Frames a data set, logs and sends it, and shows it on the sent label. Outside a burst, a
  // data set for the temporary area is a live edit: it may go ahead of a burst still waiting
  // to leave (see PacedOutput), unless it selects a part's sound.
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

  // Every message handed to the output is numbered in the order of sending; the module reads
  // them in that order. The data sets sent lately are kept with their numbers, so an answer
  // to a request sent before some of them can be brought up to what the module holds after
  // them.
  struct SentData {
    std::uint64_t serial = 0;
    Address address;
    std::vector<Byte> data;
  };
  std::uint64_t sendSerial() const { return sendSerial_; }
  const std::deque<SentData>& recentData() const { return recentData_; }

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
  // Whether a data set of `length` bytes at `address` may pass a waiting burst.
  bool isLiveEdit(const Address& address, std::size_t length) const;
  void send(Message message, bool live, LeftHandler left);
  Byte DeviceId_ = kDefaultDeviceId;
  quillon::SyxHeader SyxHeader_ = makeSyxHeader(kDefaultDeviceId);
  NoViews noViews_;
  Views* views_;
  MidiPort* output_ = nullptr;
  int burstDepth_ = 0;
  EditRecorder* recorder_ = nullptr;
  int partCount_ = 16;
  std::function<void(std::span<const Byte>)> loopBack_;
  std::uint64_t sendSerial_ = 0;
  std::deque<SentData> recentData_;
};

}  // namespace quillon
