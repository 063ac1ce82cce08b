// F_Patch: the patch panel at the top left of the Patches view. The name and category of the
// temporary patch, its common parameters as value labels, the switches, the tone switches of
// the tone mix table, the three effect master switches, the effect fields, the buttons, and
// SelectSw, which swaps the patch bank window (selecting) for the tone panel (editing).
#pragma once

#include <array>

#include "windows/framework/editor_window.h"

class QLineEdit;
class QPushButton;

namespace quillon {

class F_Patch final : public EditorWindow {
 public:
  explicit F_Patch(Application& app, QWidget* parent = nullptr);

  ClickLabel* PatchName() const { return patchName_; }
  ClickLabel* CategoryName() const { return categoryName_; }
  QLabel* PatchNum() const { return patchNum_; }
  QLineEdit* renameBox() const { return rename_; }
  QPushButton* PC_CmA(int n) const { return buttons_[static_cast<std::size_t>(n)]; }
  QPushButton* SelectSw() const { return selectSw_; }
  OnOffPicture* TTMi(int offset) const;
  OnOffPicture* S_Ci(int offset) const { return masters_[static_cast<std::size_t>(offset - 10)]; }
  ClickLabel* PC_FXV(int n) const { return fx_[static_cast<std::size_t>(n)]; }
  ClickLabel* PC_ChV(int n) const { return chorus_[static_cast<std::size_t>(n)]; }
  ClickLabel* PC_RvV(int n) const { return reverb_[static_cast<std::size_t>(n)]; }

  // The name box over the name; every change renames the temporary patch.
  void startRename();
  void endRename();
  // SelectSw: swaps the bank window and the tone (or split-key) panel.
  void selectSwitch();
  // Enable_Select: the buttons and the name panel on or off.
  void Enable_Select(bool on);
  // The patch type: the tone mix table's button and the tone switches only for four tones.
  void showPatchType(bool splitKeys);

 protected:
  void afterFill() override;
  bool valueClicked(BlockId block, int offset, QPoint global) override;
  void captionClicked(BlockId block, int offset, QPoint global) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool bankShowing() const;
  void openEffect(const char* window);
  ClickLabel* patchName_ = nullptr;
  ClickLabel* categoryName_ = nullptr;
  QLabel* patchNum_ = nullptr;
  QLabel* goLab_ = nullptr;
  QLineEdit* rename_ = nullptr;
  std::array<QPushButton*, 4> buttons_{};
  QPushButton* selectSw_ = nullptr;
  std::array<OnOffPicture*, 4> toneSwitches_{};
  std::array<OnOffPicture*, 3> masters_{};
  std::array<ClickLabel*, 5> fx_{};
  std::array<ClickLabel*, 4> chorus_{};
  std::array<ClickLabel*, 3> reverb_{};
  QWidget* toneSwitchBox_ = nullptr;
};

}  // namespace quillon
