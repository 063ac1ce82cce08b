// The window LastCom "Edit Sysex Command": the last exclusive message sent to the module.
#pragma once

#include "windows/midi/command_window.h"

class QLineEdit;

namespace quillon {

class LastCom final : public CommandWindow {
 public:
  explicit LastCom(ProgramContext& app);
  void rebuild() override;
  QLineEdit* Text1 = nullptr;
};

}  // namespace quillon
