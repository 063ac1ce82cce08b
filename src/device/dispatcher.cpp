#include "device/dispatcher.h"

#include "device/memory_map.h"
#include "device/system_data.h"

namespace quillon {

bool storedAsBlock(const Address& a, std::size_t length) {
  const Byte a1 = a.b[0], a2 = a.b[1], a3 = a.b[2];
  if (a1 >= 0x20) return true;                         // user memory: always whole blocks
  if (a1 == 0x02 && a3 == 0x02) return length == 29;   // system EQ
  if (a2 == 0x00 && a3 == 0x02) return length == 157;  // an MFX block
  if (a2 == 0x00 && a3 == 0x04) return length == 64;   // a chorus block
  if (a2 == 0x00 && a3 == 0x06) return length > 64;    // a reverb block
  // A tone's wave settings come as 9 or 13 bytes from tone offset 39: parameter changes.
  return length >= 20 && length != 21 && length != 25;
}

Dispatcher::Dispatcher(Session& session, Scheduler& scheduler, Exchange& exchange,
                       SystemData& system)
    : session_(session), scheduler_(scheduler), exchange_(exchange), system_(system) {
  session_.setLoopBack([this](std::span<const Byte> m) { LoopBack(m); });
}

Dispatcher::~Dispatcher() {
  session_.setLoopBack({});
  if (timerOn_) scheduler_.cancel(timer_);
}

void Dispatcher::onModuleInput(std::span<const Byte> message) {
  if (message.size() >= 8 && message[0] == 0xF0) {
    if (message[1] == 0x7E) {
      session_.views().statusText(StatusTarget::kConnection, "ON-LINE");
      if (onIdentity) onIdentity(message);
    } else {
      Dispatch(message);
    }
    return;
  }
  if (!message.empty() && message[0] < 0xF0 && onShortMessage) onShortMessage(message);
}

void Dispatcher::Dispatch(std::span<const Byte> SyxIn, Source source) {
  if (SyxIn.size() < 12 || SyxIn[5] != kCommandDT1) return;  // only data sets are taken
  // Another maker's or model's message, or one damaged on the way, would corrupt the images.
  const Parsed parsed = parseExclusive(SyxIn);
  if (!parsed.message) {
    if (parsed.error == ParseError::kBadChecksum) {
      const Address a{{SyxIn[6], SyxIn[7], SyxIn[8], SyxIn[9]}};
      exchange_.showStatus(" Damaged message ignored: " + toHex(a));
      exchange_.onDamagedAnswer(a);
    }
    return;
  }
  const Exclusive& e = *parsed.message;
  // An answer to a request is always a block, whatever its length: the module answers a
  // request with one data set of what was asked (a 13-byte name read among them).
  const bool answer = source == Source::kModule && exchange_.waitsFor(e.address);
  if (answer || storedAsBlock(e.address, SyxIn.size())) {
    exchange_.onBlock(e.address, e.body, source);
    exchange_.showStatus(session_.ReceiveStatus);
    return;
  }
  session_.ParamQueue.emplace_back(SyxIn.begin() + 6, SyxIn.end());
  if (!timerOn_) {
    timerOn_ = true;
    timer_ = scheduler_.after(std::chrono::milliseconds(1), [this] { TimerPara(); });
  }
}

void Dispatcher::TimerPara() {
  timerOn_ = false;
  while (!session_.ParamQueue.empty()) {
    const Message entry = std::move(session_.ParamQueue.front());
    session_.ParamQueue.pop_front();
    apply(entry);
  }
}

void Dispatcher::apply(std::span<const Byte> entry) {
  if (entry.size() < 6) return;
  session_.edit.Populating = true;
  const Address address{{entry[0], entry[1], entry[2], entry[3]}};
  const auto data = entry.subspan(4, entry.size() - 6);
  const Byte a1 = entry[0];
  if (a1 == 0x01) {
    system_.setupChange(entry);
  } else if (a1 == 0x02) {
    system_.systemChange(entry);
  } else if (a1 == 0x10 || (a1 >= 0x11 && a1 <= 0x18) || a1 == 0x1F) {
    if (sink_ != nullptr) sink_->applyChange(address, data);
  }
  session_.views().statusText(StatusTarget::kSentLabel, ShowSentText(entry));
  session_.edit.Populating = false;
}

void ImageParameterSink::applyChange(const Address& address, std::span<const Byte> data) {
  if (const auto stored = writeAtAddress(session_.images, address, data)) {
    session_.views().blockArrived(stored->at.ref, Refresh::kBlock);
  }
}

}  // namespace quillon
