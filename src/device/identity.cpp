#include "device/identity.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>

#include "device/requests.h"
#include "midi/midi_port.h"

namespace quillon {

Message identityRequest() {
  return {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
}

std::string noteName(int v) {
  static constexpr std::array<const char*, 12> kNames{"C",  "C#", "D",  "D#", "E",  "F",
                                                      "F#", "G",  "G#", "A",  "A#", "B"};
  if (v < 0 || v > 131) return {};
  return std::string(kNames[static_cast<std::size_t>(v % 12)]) + std::to_string(v / 12 - 1);
}

Identity::Identity(Session& session, Exchange& exchange) : session_(session), exchange_(exchange) {}

Identity::~Identity() {
  stopAsking();
}

void Identity::Test() {
  stopAsking();
  online_ = false;
  gaveUp_ = false;
  asked_ = 0;
  caption_ = "Midi Setup";
  session_.views().statusText(StatusTarget::kConnection, "OFF-LINE");
  session_.views().statusText(StatusTarget::kSetupCaption, caption_);
  ask();
}

void Identity::ask() {
  ++asked_;
  const std::uint64_t serial = ++serial_;
  // Logged like every other message, so the command log shows what went to the module. The
  // pause before asking again starts when the request has left (it may wait behind a burst).
  session_.LogAndSend(identityRequest(), [this, alive = std::weak_ptr<bool>(alive_),
                                          serial](Micros lastByte) {
    if (alive.expired() || serial != serial_ || online_) return;
    Scheduler& scheduler = exchange_.scheduler();
    if (asked_ == 1) firstAsked_ = scheduler.now() + lastByte;
    if (!outputOpen()) return;
    const auto next = static_cast<std::size_t>(asked_ - 1);
    if (next < std::size(kIdentityPauses)) {
      timer_ = scheduler.after(lastByte + kIdentityPauses[next], [this] {
        timerArmed_ = false;
        if (outputOpen()) ask();
      });
    } else {
      const Micros end = firstAsked_ + kIdentityPatience;
      timer_ = scheduler.after(std::max(lastByte, end - scheduler.now()), [this] {
        timerArmed_ = false;
        gaveUp_ = true;
        session_.views().statusText(
            StatusTarget::kStatus,
            "No answer from the module to the identity request (asked " + std::to_string(asked_) +
                " times in " + std::to_string(kIdentityPatience.count() / 1'000'000) +
                " s): check the MIDI ports and cables and that the module is switched on");
      });
    }
    timerArmed_ = true;
  });
}

bool Identity::outputOpen() const {
  // A closed output sends nothing: asking it again would only repeat its error.
  const MidiPort* output = session_.output();
  return output == nullptr || output->isOpen();
}

void Identity::stopAsking() {
  if (timerArmed_) exchange_.scheduler().cancel(timer_);
  timerArmed_ = false;
  ++serial_;  // a request still on its way arms nothing
}

void Identity::onReply(std::span<const Byte> m) {
  // The module answers every request asked again; only the first answer counts.
  if (online_) return;
  stopAsking();
  gaveUp_ = false;
  online_ = true;
  reply_.assign(m.begin(), m.end());
  session_.views().statusText(StatusTarget::kConnection, "ON-LINE");
  // Positions counted from 1 at F0; a short reply reads its missing bytes as 0.
  auto at = [&](std::size_t position) -> int {
    return position - 1 < m.size() ? m[position - 1] : 0;
  };
  std::string text;
  if (at(6) == 0x41) {
    text = "Roland ";
    if (at(7) == 0x10 && at(3) <= 0x7F) {
      const auto id = static_cast<Byte>(at(3));
      text += "XV-5050, Soft Ver." + std::to_string(at(11)) + std::to_string(at(12)) + "." +
              std::to_string(at(13)) + std::to_string(at(14)) +
              " *** Dev. ID: " + std::to_string(id + 1);
      session_.setDeviceId(id);
      exchange_.startOperation(transfer::kNone);
      exchange_.ask(systemRequest(BlockId::kSetup));
      learnPartCount(2);
    }
  }
  caption_ = "MIDI OK - " + text;
  session_.views().statusText(StatusTarget::kSetupCaption, caption_);
  session_.TransferState = transfer::kNone;
}

void Identity::setPartCountSetting(int parts) {
  partCountSetting_ = parts == 16 || parts == 32 ? parts : 0;
  if (partCountSetting_ != 0) {
    session_.setPartCount(partCountSetting_);
    session_.views().windowAction(action::PartCount{session_.partCount()});
  }
}

void Identity::learnPartCount(int tries) {
  if (partCountSetting_ != 0) return;
  // Part 17's patch common: only a module with 32 parts has it. Silence is asked once more: one
  // lost answer must not make a 32-part module look like a 16-part one.
  const auto request = blockRequest(ItemKind::kPatch, 16, 0x00, 0);
  if (!request) return;
  exchange_.probe(*request, std::chrono::milliseconds(400), [this, tries](bool answered) {
    if (partCountSetting_ != 0) return;
    if (!answered && tries > 1) {
      learnPartCount(tries - 1);
      return;
    }
    session_.setPartCount(answered ? 32 : 16);
    session_.views().windowAction(action::PartCount{session_.partCount()});
  });
}

void Identity::onShortMessage(std::span<const Byte> m) {
  if (m.size() < 3) return;
  const int status = m[0] & 0xF0;
  const int channel = m[0] & 0x0F;
  if (status == 0x90) {
    session_.views().statusText(StatusTarget::kKeyboard,
                                "KBD Ch:" + std::to_string(channel + 1) + ":" + noteName(m[1]));
  } else if (status == 0xB0) {
    session_.views().statusText(StatusTarget::kKeyboard,
                                "CNT: " + std::to_string(m[1]) + ":" + std::to_string(m[2]));
  }
}

}  // namespace quillon
