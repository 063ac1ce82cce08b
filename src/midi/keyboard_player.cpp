#include "midi/keyboard_player.h"

#include "device/identity.h"
#include "midi/midi_port.h"

namespace quillon {

void SendShort(Session& session, int status, int data1, int data2) {
  MidiPort* out = session.output();
  if (out == nullptr) return;
  const std::uint8_t m[] = {static_cast<std::uint8_t>(status & 0xFF),
                            static_cast<std::uint8_t>(data1 & 0x7F),
                            static_cast<std::uint8_t>(data2 & 0x7F)};
  out->send(m);
}

namespace {

// The note keys X D C F V B H N J M K , . play the 13 notes of an octave and a semitone.
constexpr std::array<int, KeyboardPlayer::kNoteKeys> kNoteKeyCodes = {
    'X', 'D', 'C', 'F', 'V', 'B', 'H', 'N', 'J', 'M', 'K', keys::kComma, keys::kPeriod};

// Q to O choose the octave base 0, 12, ... 96 (Octave -2 to Octave 6).
constexpr std::array<int, 9> kOctaveKeyCodes = {'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O'};

}  // namespace

KeyboardPlayer::KeyboardPlayer(Session& session, Scheduler& scheduler)
    : session_(session), scheduler_(scheduler) {}

KeyboardPlayer::~KeyboardPlayer() {
  if (noteTimerOn_) scheduler_.cancel(noteTimer_);
}

int KeyboardPlayer::noteKeyOf(int keyCode) {
  for (int k = 0; k < kNoteKeys; ++k) {
    if (kNoteKeyCodes[static_cast<std::size_t>(k)] == keyCode) return k;
  }
  return -1;
}

void KeyboardPlayer::setChannel(int channel) {
  if (channel >= 0 && channel <= 15) session_.keyboardChannel = channel;
}

void KeyboardPlayer::setVelocity(int velocity) {
  if (velocity >= 0 && velocity <= 127) session_.keyboardVelocity = velocity;
}

void KeyboardPlayer::panel3(const std::string& text) {
  session_.views().statusText(StatusTarget::kPanel3, text);
}

bool KeyboardPlayer::keyDown(int keyCode, bool shift) {
  if (keyCode >= '0' && keyCode <= '9') return false;  // left to the window
  if (keyCode == keys::kSpace) {
    for (int c = 0; c < 16; ++c) SendShort(session_, 0xB0 + c, 123, 0);
    return true;
  }
  if (const int k = noteKeyOf(keyCode); k >= 0) {
    auto& held = held_[static_cast<std::size_t>(k)];
    if (held) return true;  // the keyboard's auto-repeat
    const int note = session_.keyboardOctaveBase + k;
    SendShort(session_, 0x90 + session_.keyboardChannel, note, session_.keyboardVelocity);
    held = true;
    panel3("Play Chn. " + std::to_string(session_.keyboardChannel + 1) + " K: " + noteName(note) +
           " V: " + std::to_string(session_.keyboardVelocity));
    return true;
  }
  if (keyCode == keys::kInsert) {
    if (showCommandWindow) showCommandWindow(shift);
    return true;
  }
  for (std::size_t o = 0; o < kOctaveKeyCodes.size(); ++o) {
    if (kOctaveKeyCodes[o] != keyCode) continue;
    session_.keyboardOctaveBase = static_cast<int>(o) * 12;
    panel3("Octave " + std::to_string(static_cast<int>(o) - 2));
    return true;
  }
  switch (keyCode) {
    case keys::kPadMultiply:
    case keys::kPadDivide:
      if (keyCode == keys::kPadMultiply && session_.keyboardChannel != 15)
        ++session_.keyboardChannel;
      if (keyCode == keys::kPadDivide && session_.keyboardChannel != 0) --session_.keyboardChannel;
      panel3("Play Chn: " + std::to_string(session_.keyboardChannel + 1));
      if (playerChanged) playerChanged();
      return true;
    case keys::kPadAdd:
    case keys::kPadSubtract: {
      int& v = session_.keyboardVelocity;
      if (keyCode == keys::kPadAdd) {
        if (v > 121) return true;
        v += 5;
      } else {
        if (v < 5) return true;
        v -= 5;
      }
      panel3("Note Vel: " + std::to_string(v));
      if (playerChanged) playerChanged();
      return true;
    }
    default:
      return false;
  }
}

void KeyboardPlayer::keyUp(int keyCode) {
  const int k = noteKeyOf(keyCode);
  if (k < 0) return;
  // The octave current at the release: a key held across an octave change releases the note
  // of the new octave, as the module's players always have.
  SendShort(session_, 0x80 + session_.keyboardChannel, session_.keyboardOctaveBase + k, 0);
  held_[static_cast<std::size_t>(k)] = false;
}

void KeyboardPlayer::pianoEnter(int note) {
  if (note < 0 || note > 127) return;
  if (!played_.empty() && played_.back() == note) return;
  if (markKey) markKey(note, true);
  panel3(" Key: " + noteName(note));
  SendShort(session_, 0x90 + session_.keyboardChannel, note, session_.keyboardVelocity);
  if (played_.size() >= kPlayedLimit) {
    // The list is full: the newest key takes the last place, and the note it replaces is
    // released now, so that no note is left sounding.
    const int replaced = played_.back();
    SendShort(session_, 0x80 + session_.keyboardChannel, replaced, 0);
    if (markKey) markKey(replaced, false);
    played_.back() = note;
    return;
  }
  played_.push_back(note);
}

void KeyboardPlayer::pianoRelease() {
  for (const int note : played_) {
    SendShort(session_, 0x80 + session_.keyboardChannel, note, 0);
    if (markKey) markKey(note, false);
  }
  played_.clear();
}

void KeyboardPlayer::passThrough(std::span<const std::uint8_t> message, bool thru) {
  if (message.empty()) return;
  std::vector<std::uint8_t> out(message.begin(), message.end());
  const int data1 = out.size() > 1 ? out[1] : 0;
  // System messages carry no channel: they leave as they came.
  if (!thru && out[0] < 0xF0)
    out[0] = static_cast<std::uint8_t>((out[0] & 0xF0) | session_.keyboardChannel);
  noteTexts_.push_back(" Ext-Kbd Chn: " + std::to_string((out[0] & 0x0F) + 1) +
                       " Note: " + noteName(data1));
  if (!noteTimerOn_) {
    noteTimerOn_ = true;
    noteTimer_ = scheduler_.after(std::chrono::milliseconds(1), [this] { noteTick(); });
  }
  if (MidiPort* port = session_.output()) port->send(out);
}

void KeyboardPlayer::noteTick() {
  noteTimerOn_ = false;
  while (!noteTexts_.empty()) {
    panel3(noteTexts_.front());
    noteTexts_.pop_front();
  }
}

}  // namespace quillon
