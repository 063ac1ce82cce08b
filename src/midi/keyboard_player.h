// The keyboard players: the computer keyboard, the on-screen piano and an external keyboard
// all play the module on the player's channel with the player's velocity. Windows hand their
// key events here and show what the player reports; nothing here draws. Window thread only.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "device/session.h"
#include "midi/scheduler.h"

namespace quillon {

// One short message (status, data 1, data 2) on the session's output port.
void SendShort(Session& session, int status, int data1, int data2);

// Key codes the player knows: the virtual key codes of the keys (upper-case letters and
// digits are their characters).
namespace keys {
inline constexpr int kSpace = 32;
inline constexpr int kInsert = 45;
inline constexpr int kPadMultiply = 106;
inline constexpr int kPadAdd = 107;
inline constexpr int kPadSubtract = 109;
inline constexpr int kPadDivide = 111;
inline constexpr int kComma = 188;
inline constexpr int kPeriod = 190;
}  // namespace keys

class KeyboardPlayer {
 public:
  KeyboardPlayer(Session& session, Scheduler& scheduler);
  ~KeyboardPlayer();
  KeyboardPlayer(const KeyboardPlayer&) = delete;
  KeyboardPlayer& operator=(const KeyboardPlayer&) = delete;

  static constexpr int kNoteKeys = 13;
  static constexpr std::size_t kPlayedLimit = 750;

  // The player's channel is the session's keyboardChannel, which auditions play on too.
  int channel() const { return session_.keyboardChannel; }  // 0-15
  int velocity() const { return session_.keyboardVelocity; }
  int octaveBase() const { return session_.keyboardOctaveBase; }
  // The player sliders of the main window.
  void setChannel(int channel);
  void setVelocity(int velocity);

  // Key down: returns true when the player used the key (the window then does nothing more
  // with it). Typed characters of the windows are swallowed by the windows themselves.
  bool keyDown(int keyCode, bool shift);
  void keyUp(int keyCode);
  // The note key (0-12) a key code plays, or -1.
  static int noteKeyOf(int keyCode);

  // The piano picture: the mouse entered key `note` with the button down, or moved with no
  // button pressed (every played key is released).
  void pianoEnter(int note);
  void pianoRelease();
  const std::vector<int>& played() const { return played_; }

  // A message from the external keyboard's port; thru keeps its channel. System messages
  // (F0h and above) pass unchanged.
  void passThrough(std::span<const std::uint8_t> message, bool thru);

  // Told when the channel or velocity changed by a key (the sliders follow).
  std::function<void()> playerChanged;
  // Insert: true with Shift (the command log), false without (the last exclusive message).
  std::function<void(bool log)> showCommandWindow;
  // A piano key is drawn with (true) or without (false) its border.
  std::function<void(int note, bool marked)> markKey;

 private:
  void panel3(const std::string& text);
  void noteTick();
  Session& session_;
  Scheduler& scheduler_;
  std::array<bool, kNoteKeys> held_{};
  std::vector<int> played_;
  std::deque<std::string> noteTexts_;
  bool noteTimerOn_ = false;
  Scheduler::TimerId noteTimer_ = 0;
};

}  // namespace quillon
