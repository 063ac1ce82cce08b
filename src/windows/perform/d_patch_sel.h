// D_PatchSel, "Patch Banks": the current part's patch or rhythm set. PrtList switches between
// a patch side and a rhythm side, each the bank lists of its bank window; a click gives the
// part (CurPart) that sound through its bank select and, with "Auto Dp", asks the module for
// the part's new patch or rhythm set.
#pragma once

#include <QWidget>

#include "windows/banks/bn_patch.h"
#include "windows/banks/bn_rhythm.h"

class QComboBox;

namespace quillon {

struct WindowContext;

class D_PatchSel final : public QWidget {
 public:
  explicit D_PatchSel(WindowContext& context, QWidget* parent = nullptr);

  QComboBox* PrtList() const { return prtList_; }
  Bn_PATCH* patchSide() const { return patches_; }
  Bn_RHYTHM* rhythmSide() const { return rhythms_; }
  GridView* PCGrid() const { return patches_->PCGrid(); }
  GridView* RTGrid() const { return rhythms_->RTGrid(); }
  // "PATCH" (0) or "RHYTHM" (1): that side's user bank.
  void showSide(int side);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  WindowContext& ctx_;
  QComboBox* prtList_ = nullptr;
  Bn_PATCH* patches_ = nullptr;
  Bn_RHYTHM* rhythms_ = nullptr;
};

}  // namespace quillon
