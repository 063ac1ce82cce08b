// The expansion setup window "Expansion Boards Setup": which SRX board sits in slots A and B.
// A choice goes into the settings' slots at once; the bank catalogue reads the boards' names
// when the window closes.
#pragma once

#include <QDialog>
#include <array>

class QComboBox;

namespace quillon {

class Application;

class ExpansionSetup final : public QDialog {
 public:
  ExpansionSetup(Application& app, QWidget* parent);
  std::array<QComboBox*, 2> SrxC{};

 protected:
  void done(int result) override;

 private:
  Application& app_;
};

}  // namespace quillon
