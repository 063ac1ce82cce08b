// Bn_RHYTHM, the rhythm bank window beside the rhythm panel. The bank buttons choose a list of
// rhythm sets from the bank catalogue: the four user sets, the fourteen preset sets, the nine
// GM2 sets, a memory card's or an expansion board's 128; a click on a row selects that set on
// the module and, with "Auto Dp", receives it. User sets are renamed in place.
#pragma once

#include <vector>

#include "windows/banks/bank_window.h"

namespace quillon {

class Bn_RHYTHM : public BankWindow {
 public:
  // `id` the window it is (the rhythm side of the part's patch selector is one too).
  explicit Bn_RHYTHM(WindowContext& context, QWidget* parent = nullptr,
                     WindowId id = WindowId::Bn_RHYTHM);

  GridView* RTGrid() const { return grid(); }
  // The lists: 0 user, 1 the preset sets, 2 the GM2 sets, 10-17 a card (CD-A to CD-H),
  // 18-21 an expansion board (XP-A to XP-D).
  void showBank(int list);
  void selectRow(int row) override;

  int msb() const { return msb_; }
  int lsb() const { return lsb_; }

 protected:
  void bankButton(int button) override;
  void listEntry(int button, int entry) override;
  bool userBank() const override { return msb_ == 86 && lsb_ == 0; }
  std::vector<Byte> storedName(int row) const override;
  void rename(int row, std::string_view text) override;
  void prepareReceiveMenu(QMenu* menu) override;
  QString caption() const override;
  // The rhythm set a row selects: on the module, and with "Auto Dp" asked for.
  virtual void choose(int msb, int lsb, int program);

 private:
  // A row: its bank label, number text and place in the catalogue.
  struct Entry {
    QString label;
    QString number;
    int column;
    int row;
  };
  const Entry* entry(int row) const;
  std::vector<Entry> entries_;
  // The shown list's bank select MSB and LSB; the LSB holds 1000 for the preset sets and 2000
  // for the GM2 sets.
  int msb_ = 86;
  int lsb_ = 0;
};

}  // namespace quillon
