// The expansion setup window "Expansion Boards Setup": which SRX board sits in slots A and B.
// A face on the bank catalogue's ExpansionSetup: a choice goes into the slots at once, and the
// boards' names are read again when the window closes.
#pragma once

#include <QDialog>
#include <array>
#include <optional>

#include "banks/expansion_setup.h"

class QComboBox;

namespace quillon {

struct ProgramContext;

class ExpansionSetupWindow final : public QDialog {
 public:
  ExpansionSetupWindow(ProgramContext& app, QWidget* parent);
  std::array<QComboBox*, 2> SrxC{};

 protected:
  void done(int result) override;

 private:
  ProgramContext& app_;
  std::optional<quillon::ExpansionSetup> logic_;
};

}  // namespace quillon
