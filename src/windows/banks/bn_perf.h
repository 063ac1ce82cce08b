// Bn_PERF, "Performance Banks": the performance bank window beside the performance panel. The
// bank buttons show the 64 user or preset performances or a memory card's (read from its name
// file), as four columns of number and name; a click on a name selects that performance on the
// module and, with "Auto Dp", receives it. User performances are renamed in place.
#pragma once

#include <vector>

#include "windows/banks/bank_window.h"

namespace quillon {

class Bn_PERF final : public BankWindow {
 public:
  explicit Bn_PERF(WindowContext& context, QWidget* parent = nullptr);

  GridView* PFGrid() const { return grid(); }
  // Shows a column of the performance names: 0 user, 1 preset, 2-9 memory cards CD-A to CD-H.
  void showBank(int column);
  // The performance in a cell: row + 16 x (column div 2), 0-63.
  static int indexOf(int row, int column) { return row + 16 * (column / 2); }
  // A click on (or the cursor entering) a cell: selects its performance on the module.
  void selectCell(int row, int column);
  void selectRow(int row) override { selectCell(row, grid()->currentColumn()); }
  int bank() const { return bank_; }

 protected:
  void bankButton(int button) override;
  void listEntry(int button, int entry) override;
  bool userBank() const override { return bank_ == 0; }
  int nameColumn() const override { return nameColumn_; }
  std::vector<Byte> storedName(int row) const override;
  void rename(int row, std::string_view text) override;
  void prepareReceiveMenu(QMenu* menu) override;
  QString caption() const override;
  void doubleClicked(int row, int column) override;

 private:
  int bank_ = 0;
  int nameColumn_ = 1;
};

}  // namespace quillon
