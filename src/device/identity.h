// Who the module is: the identity request, its reply (which sets the device id every later
// message carries) and the connection state; short messages from the module's input go to
// the keyboard monitor.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "device/exchange.h"

namespace quillon {

// F0 7E 7F 06 01 F7: asks every device on the cable who it is.
Message identityRequest();
// The note name of note v: C-1 for 0, C4 for 60, G9 for 127.
std::string noteName(int v);

// While no reply comes, the identity request is asked again after each of these pauses in
// turn (a request or its reply can be lost: a busy MIDI system drops messages); the exchange
// gives up `kIdentityPatience` after the first request.
inline constexpr Micros kIdentityPauses[] = {500ms, 1000ms, 2000ms, 4000ms};
inline constexpr Micros kIdentityPatience = 10s;

class Identity {
 public:
  Identity(Session& session, Exchange& exchange);
  ~Identity();
  Identity(const Identity&) = delete;
  Identity& operator=(const Identity&) = delete;

  // OFF-LINE until a reply comes; asks the module who it is, and asks again with growing
  // pauses while no reply comes and the output is open.
  void Test();
  // A universal message (F0 7E ...) from the module's input. The first reply after Test()
  // brings the module on line; the replies to requests asked again before it came are only
  // kept, so a late one never restarts what the first one started.
  void onReply(std::span<const Byte> message);
  // Set when the exchange has asked for its whole patience without a reply (until the next
  // Test() or a reply).
  bool gaveUp() const { return gaveUp_; }
  // Requests sent since the last Test().
  int asked() const { return asked_; }
  // A channel message from the module's input: the keyboard monitor's text.
  void onShortMessage(std::span<const Byte> message);

  bool online() const { return online_; }
  // The last identity reply, as it came.
  const Message& reply() const { return reply_; }

  // The module's part count: 0 learns it after each identity reply (part 17 answers only on a
  // 32-part module), 16 or 32 sets it.
  void setPartCountSetting(int parts);
  int partCountSetting() const { return partCountSetting_; }
  const std::string& caption() const { return caption_; }

 private:
  Session& session_;
  Exchange& exchange_;
  void learnPartCount(int tries);
  void ask();
  void scheduleNext();
  void stopAsking();
  bool outputOpen() const;
  bool online_ = false;
  bool gaveUp_ = false;
  int asked_ = 0;
  Micros firstAsked_{0};
  Scheduler::TimerId timer_ = 0;
  bool timerArmed_ = false;
  std::uint64_t serial_ = 0;  // of the latest request, whose departure arms what follows
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  Message reply_;
  int partCountSetting_ = 0;
  std::string caption_ = "Midi Setup";
};

}  // namespace quillon
