// F_Patch: the patch panel at the top left of the Patches view, a declaration of the editor
// panel: the name and category of the temporary patch, its common parameters as value labels,
// the switches, the tone switches of the tone mix table, the effect fields and master
// switches, and the buttons "RECEIVE", "WRITE", "Matrix Controls" and "Tone Mix Table".
#pragma once

#include "windows/framework/editor_panel.h"

namespace quillon {

class F_Patch final : public EditorPanel {
 public:
  explicit F_Patch(WindowContext& context, QWidget* parent = nullptr);

  ClickLabel* PatchName() const;
  ClickLabel* CategoryName() const { return valueLabel(12); }
  QLabel* PatchNum() const { return chosenNumber(); }
  OnOffPicture* TTMi(int offset) const;
  OnOffPicture* S_Ci(int offset) const { return masterSwitch(offset); }
  ClickLabel* PC_FXV(int n) const { return effectField(BlockId::kMfx, n); }
  ClickLabel* PC_ChV(int n) const { return effectField(BlockId::kChorus, n); }
  ClickLabel* PC_RvV(int n) const { return effectField(BlockId::kReverb, n); }
  // The patch type: the tone mix table's button and the tone switches only for four tones.
  void showPatchType(bool splitKeys);

 protected:
  void afterFill() override;
  bool valueClicked(BlockId block, int offset, QPoint global) override;
  WindowId tonePanel() const override;
  std::optional<std::pair<QString, QString>> chosen(int msb, int lsb, int program) const override;
};

}  // namespace quillon
