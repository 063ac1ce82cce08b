// Who the module is: the identity request, its reply (which sets the device id every later
// message carries) and the connection state; short messages from the module's input go to
// the keyboard monitor.
#pragma once

#include <span>
#include <string>

#include "device/exchange.h"

namespace quillon {

// F0 7E 7F 06 01 F7: asks every device on the cable who it is.
Message identityRequest();
// The note name of note v: C-1 for 0, C4 for 60, G9 for 127.
std::string noteName(int v);

class Identity {
 public:
  Identity(Session& session, Exchange& exchange);

  // OFF-LINE until a reply comes; asks the module who it is.
  void Test();
  // A universal message (F0 7E ...) from the module's input.
  void onReply(std::span<const Byte> message);
  // A channel message from the module's input: the keyboard monitor's text.
  void onShortMessage(std::span<const Byte> message);

  bool online() const { return online_; }

  // The module's part count: 0 learns it after each identity reply (part 17 answers only on a
  // 32-part module), 16 or 32 sets it.
  void setPartCountSetting(int parts);
  int partCountSetting() const { return partCountSetting_; }
  const std::string& caption() const { return caption_; }

 private:
  Session& session_;
  Exchange& exchange_;
  void learnPartCount();
  bool online_ = false;
  int partCountSetting_ = 0;
  std::string caption_ = "Midi Setup";
};

}  // namespace quillon
