#include "device/session.h"

#include "device/address.h"
#include "midi/midi_port.h"

namespace quillon {

namespace {

// The slot of a block, for a const or a mutable clipboard set.
template <class Clips>
auto slotIn(Clips& clips, Layout layout, std::optional<BlockId> block) -> decltype(&clips.MfxClip) {
  const BlockId b = block.value_or(BlockId::kSetup);  // no block: the whole item
  auto shared = [&](auto& clip) -> decltype(&clips.MfxClip) {
    switch (b) {
      case BlockId::kCommon:
        return &clip.common;
      case BlockId::kMfx:
        return &clip.mfx;
      case BlockId::kChorus:
        return &clip.chorus;
      case BlockId::kReverb:
        return &clip.reverb;
      default:
        return block ? nullptr : &clip.whole;
    }
  };
  switch (layout) {
    case Layout::kPatch:
      if (b == BlockId::kTmt) return &clips.PatchClip.tmt;
      if (b == BlockId::kTone) return &clips.PatchClip.tone;
      if (b == BlockId::kSplitKey) return &clips.PatchClip.splitKey;
      return shared(clips.PatchClip);
    case Layout::kPerformance:
      if (b == BlockId::kMidiChannel) return &clips.PerfClip.midiChannel;
      if (b == BlockId::kPart) return &clips.PerfClip.part;
      return shared(clips.PerfClip);
    case Layout::kRhythm:
      if (b == BlockId::kRhythmTone) return &clips.RhythmClip.rhythmTone;
      return shared(clips.RhythmClip);
    case Layout::kSystem:
      break;
  }
  return nullptr;
}

}  // namespace

ClipSlot* Clipboards::slot(Layout layout, std::optional<BlockId> block) {
  return slotIn(*this, layout, block);
}

const ClipSlot* Clipboards::slot(Layout layout, std::optional<BlockId> block) const {
  return slotIn(*this, layout, block);
}

void Session::setDeviceId(Byte id) {
  DeviceId_ = id;
  SyxHeader_ = makeSyxHeader(id);
}

std::size_t Session::writeEdit(const BlockRef& ref, std::size_t offset,
                               std::span<const Byte> data) {
  if (recorder_ != nullptr && !edit.Populating) recorder_->editing(ref, offset, data.size(), false);
  return writeBlock(images, ref, offset, data);
}

void Session::touchEdit(const BlockRef& ref, std::size_t offset, std::size_t length) {
  if (recorder_ != nullptr && !edit.Populating) recorder_->editing(ref, offset, length, true);
}

bool Session::isLiveEdit(const Address& address, std::size_t length) const {
  if (inBurst()) return false;
  const auto at = decodeAddress(address);
  if (!at) return false;
  switch (at->ref.kind) {
    case ItemKind::kPerformance:
      // A part's bank select and program (offsets 4-6) make the module load another sound
      // into the part's patch or rhythm set: what a burst still writes there must reach the
      // sound it was meant for, so the choice keeps its place.
      return at->ref.block != BlockId::kPart || at->offset >= 7 || at->offset + length <= 4;
    case ItemKind::kPatch:
    case ItemKind::kRhythm:
      return true;
    default:
      // The system area selects sounds and modes; user memory is written by bursts.
      return false;
  }
}

void Session::SendDT1(const Address& address, std::span<const Byte> data) {
  Message m = frameDT1(SyxHeader_, address, data);
  views_->statusText(StatusTarget::kSentLabel, ShowSentText(m));
  send(std::move(m), isLiveEdit(address, data.size()), {});
}

void Session::SendDT1LoopBack(const Address& address, std::span<const Byte> data) {
  Message m = frameDT1(SyxHeader_, address, data);
  views_->statusText(StatusTarget::kSentLabel, ShowSentText(m));
  send(m, isLiveEdit(address, data.size()), {});
  if (loopBack_) loopBack_(m);
}

void Session::SendRQ1(const Address& address, const SizeField& size, LeftHandler left) {
  LogAndSend(frameRQ1(SyxHeader_, address, size), std::move(left));
}

void Session::SendRQ1(int a1, int a2, int a3, int a4, int s1, int s2, int s3, int s4) {
  // Bytes above 127 are the caller's fault; they are sent as given, masked to a byte.
  auto b = [](int v) { return static_cast<Byte>(v & 0xFF); };
  SendRQ1(Address{{b(a1), b(a2), b(a3), b(a4)}}, SizeField{{b(s1), b(s2), b(s3), b(s4)}});
}

void Session::LogAndSend(Message message, LeftHandler left) {
  send(std::move(message), false, std::move(left));
}

void Session::send(Message message, bool live, LeftHandler left) {
  ++sendSerial_;
  if (message.size() > 12 && message[5] == kCommandDT1) {
    // Enough for the edits made while any request waits for its answer.
    constexpr std::size_t kKept = 256;
    if (recentData_.size() == kKept) recentData_.pop_front();
    recentData_.push_back({sendSerial_,
                           Address{{message[6], message[7], message[8], message[9]}},
                           {message.begin() + 10, message.end() - 2}});
  }
  if (output_ == nullptr) {
    SentLog.add(std::move(message));
    if (left) left(Micros{0});
    return;
  }
  const Pace pace = inBurst() ? Pace::kBurst : live ? Pace::kLive : Pace::kEdit;
  output_->send(
      message, pace,
      [this, left = std::move(left)](std::span<const Byte> sent, Micros lastByte, Fate fate) {
        if (fate == Fate::kLeft) SentLog.add(Message(sent.begin(), sent.end()));
        if (left) left(fate == Fate::kLeft ? lastByte : Micros{0});
      });
}

}  // namespace quillon
