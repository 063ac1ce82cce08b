#include "device/session.h"

#include "midi/midi_port.h"

namespace quillon {

ClipSlot* Clipboards::slot(Layout layout, std::optional<BlockId> block) {
  const auto blocks = blocksOf(layout);
  std::size_t i = blocks.size();
  if (block) {
    const BlockDef* b = findBlock(layout, *block);
    if (b == nullptr) return nullptr;
    i = static_cast<std::size_t>(b - blocks.data());
  }
  switch (layout) {
    case Layout::kPatch:
      return &PatchClip[i];
    case Layout::kPerformance:
      return &PerfClip[i];
    case Layout::kRhythm:
      return &RhythmClip[i];
    case Layout::kSystem:
      break;
  }
  return nullptr;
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

void Session::SendDT1(const Address& address, std::span<const Byte> data) {
  Message m = frameDT1(SyxHeader_, address, data);
  views_->statusText(StatusTarget::kSentLabel, ShowSentText(m));
  LogAndSend(std::move(m));
}

void Session::SendDT1LoopBack(const Address& address, std::span<const Byte> data) {
  Message m = frameDT1(SyxHeader_, address, data);
  views_->statusText(StatusTarget::kSentLabel, ShowSentText(m));
  LogAndSend(m);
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
  if (output_ == nullptr) {
    SentLog.add(std::move(message));
    if (left) left(Micros{0});
    return;
  }
  output_->send(
      message, inBurst() ? Pace::kBurst : Pace::kEdit,
      [this, left = std::move(left)](std::span<const Byte> sent, Micros lastByte, Fate fate) {
        if (fate == Fate::kLeft) SentLog.add(Message(sent.begin(), sent.end()));
        if (left) left(fate == Fate::kLeft ? lastByte : Micros{0});
      });
}

}  // namespace quillon
