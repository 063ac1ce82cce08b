// The command log LogMidi "Midi Command Log": every message of the sent log as its bytes,
// then what the MIDI libraries said, rebuilt each time the window becomes active. Esc hides
// it.
#pragma once

#include "windows/midi/command_window.h"

class QPlainTextEdit;

namespace quillon {

class LogMidi final : public CommandWindow {
 public:
  explicit LogMidi(ProgramContext& app);
  void rebuild() override;
  QPlainTextEdit* Text1 = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace quillon
