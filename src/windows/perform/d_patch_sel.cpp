/*
 * Builds the "Patch Banks" window: a combo box picks which of two stacked bank lists is visible,
 * patches or rhythm sets. Both lists are bank windows subclassed so that a click sets the bank
 * select of the current part (CurPart). With their "Auto Dp" box checked, the part's common block
 * is then asked of the module. showSide keeps the combo box and the visible list in step, and each
 * show retitles the window with the part number.
 */
#include "windows/perform/d_patch_sel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "banks/bank_catalogue.h"
#include "device/engine.h"
#include "device/requests.h"
#include "params/param_editor.h"
#include "windows/framework/look.h"
#include "windows/framework/window_context.h"
#include "windows/framework/window_host.h"

namespace quillon {
namespace {

// The part's sound asked for: its whole patch or rhythm set.
void askPart(WindowContext& ctx, bool rhythm) {
  const int part = ctx.session.edit.CurPart;
  const ItemKind kind = rhythm ? ItemKind::kRhythm : ItemKind::kPatch;
  const BlockDef* common = findBlock(rhythm ? Layout::kRhythm : Layout::kPatch, BlockId::kCommon);
  // Nothing is asked when the layout has no common block, or while a transfer is already running.
  if (common == nullptr || ctx.session.TransferState != transfer::kNone) return;
  ctx.engine.exchange.startOperation(transfer::kItem);
  ctx.engine.exchange.ask(blockRequest(kind, part, common->code, 0));
}

class PartPatches final : public Bn_PATCH {
 public:
  explicit PartPatches(WindowContext& context, QWidget* parent)
      : Bn_PATCH(context, parent, WindowId::D_PatchSel) {
    setTellsEditor(false);
  }

 protected:
  void choose(int msb, int lsb, int program, bool) override {
    WindowContext& c = ctx();
    c.params.SetPartPatch(c.session.edit.CurPart, msb, lsb, program);
    // The kind asked for comes from the part's flags as they stand after SetPartPatch, not from
    // the side that was clicked.
    if (AutoDp()->isChecked()) askPart(c, c.params.partFlags(c.session.edit.CurPart).isRhythm);
  }
  // No caption of its own: the outer window's title names the part.
  QString caption() const override { return {}; }
};

class PartRhythms final : public Bn_RHYTHM {
 public:
  explicit PartRhythms(WindowContext& context, QWidget* parent)
      : Bn_RHYTHM(context, parent, WindowId::D_PatchSel) {
    setTellsEditor(false);
  }

 protected:
  void choose(int msb, int lsb, int program) override {
    WindowContext& c = ctx();
    c.params.SetPartPatch(c.session.edit.CurPart, msb, lsb, program);
    if (AutoDp()->isChecked()) askPart(c, c.params.partFlags(c.session.edit.CurPart).isRhythm);
  }
  QString caption() const override { return {}; }
};

}  // namespace

D_PatchSel::D_PatchSel(WindowContext& context, QWidget* parent) : QWidget(parent), ctx_(context) {
  setWindowTitle(QStringLiteral("Patch Banks"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(twips(this, 60), twips(this, 60), twips(this, 60), twips(this, 60));
  auto* head = new QHBoxLayout();
  auto* prtCom = new QLabel(QStringLiteral("Sound"), this);
  prtCom->setObjectName(QStringLiteral("PrtCom"));
  prtList_ = new QComboBox(this);
  prtList_->setObjectName(QStringLiteral("PrtList"));
  prtList_->setAccessibleName(QStringLiteral("Patch or rhythm set"));
  prtList_->addItems({QStringLiteral("PATCH"), QStringLiteral("RHYTHM")});
  prtCom->setBuddy(prtList_);
  head->addWidget(prtCom);
  head->addWidget(prtList_);
  head->addStretch(1);
  column->addLayout(head);
  patches_ = new PartPatches(context, this);
  rhythms_ = new PartRhythms(context, this);
  column->addWidget(patches_, 1);
  column->addWidget(rhythms_, 1);
  // activated fires only on a user's choice, so showSide's own setCurrentIndex does not come back
  // here.
  connect(prtList_, &QComboBox::activated, this, [this](int side) { showSide(side); });
  // The patch side starts visible, matching index 0 of PrtList.
  rhythms_->hide();
  setMinimumSize(twips(this, 6800), twips(this, 5200));
}

void D_PatchSel::showSide(int side) {
  // Any other index, such as -1 from an empty combo box, changes nothing.
  if (side != 0 && side != 1) return;
  // Set only when it differs, so a call from code also moves the combo box to the side shown.
  if (prtList_->currentIndex() != side) prtList_->setCurrentIndex(side);
  patches_->setVisible(side == 0);
  rhythms_->setVisible(side == 1);
  if (side == 0) {
    // A side switched to always opens at bank 0, the user bank.
    patches_->showBank(0);
  } else {
    rhythms_->showBank(0);
  }
}

void D_PatchSel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The caption names the part it chooses for.
  setWindowTitle(QStringLiteral("Patch Banks - Part %1").arg(ctx_.session.edit.CurPart + 1));
}

}  // namespace quillon
