// Bn_PATCH, "Patch Banks": the patch bank window beside the patch panel. The bank buttons and
// their lists choose a bank of the bank catalogue (user, presets, GM2, memory cards,
// expansion boards, or every patch of a category); a click on a row selects that patch on the
// module and, with "Auto Dp", receives it. User patches are renamed and re-categorised in
// place.
#pragma once

#include <optional>
#include <vector>

#include "windows/banks/bank_window.h"

namespace quillon {

class Bn_PATCH : public BankWindow {
 public:
  // `id` the window it is (the patch side of the part's patch selector is one too).
  explicit Bn_PATCH(WindowContext& context, QWidget* parent = nullptr,
                    WindowId id = WindowId::Bn_PATCH);

  GridView* PCGrid() const { return grid(); }

  // Shows a bank: its column of the catalogue (0 user, 1-7 PR-A to PR-G, 8-9 GM-1 and GM-2,
  // 10-17 CD-A to CD-H, 18-21 XP-A to XP-D).
  void showBank(int column);
  // Every patch of category c: user, PR-A to PR-G, GM-1 and GM-2, in that order.
  void showCategory(int category);
  // A click on (or the cursor entering) a row: selects the patch on the module.
  void selectRow(int row) override;
  void setCategory(int row, int category);

  int msb() const { return msb_; }
  int lsb() const { return lsb_; }
  int column() const { return column_; }

 protected:
  void bankButton(int button) override;
  void listEntry(int button, int entry) override;
  bool userBank() const override { return msb_ == 87 && lsb_ == 0 && !category_; }
  std::vector<Byte> storedName(int row) const override;
  void rename(int row, std::string_view text) override;
  void prepareReceiveMenu(QMenu* menu) override;
  QString caption() const override;
  void doubleClicked(int row, int column) override;
  // The patch a row selects: on the module, and with "Auto Dp" (never for a GM2 sound) asked
  // for.
  virtual void choose(int msb, int lsb, int program, bool gm);

 private:
  // A row: where its patch is in the catalogue and what selects it.
  struct Entry {
    int column, row, msb, lsb, program;
  };
  const Entry* entry(int row) const;
  std::vector<Entry> entries_;
  int msb_ = 87;
  int lsb_ = 0;
  int column_ = 0;
  std::optional<int> category_;
};

}  // namespace quillon
