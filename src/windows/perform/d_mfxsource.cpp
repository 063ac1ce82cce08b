/*
 * A modal chooser for the source of one performance effect. Its grid lists the performance in row
 * 0 and 32 parts below, and choosing a row writes that row number to the performance common
 * parameter at offset_ (48-52). setOffset binds the grid's current row to that parameter, so the
 * selection follows the value whoever changes it. fill rebuilds all descriptions on each show, and
 * PartPatch actions refresh a single row while the window is visible. Two flags, filling_ and
 * describing_, stop the window's own updates from feeding back into writes or redescriptions.
 */
#include "windows/perform/d_mfxsource.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "device/image.h"
#include "device/names.h"
#include "device/requests.h"
#include "device/session.h"
#include "params/param_editor.h"
#include "windows/framework/accessibility.h"
#include "windows/framework/grid_model.h"
#include "windows/framework/look.h"
#include "windows/framework/qt_views.h"

namespace quillon {
namespace {

// Row 0 for the performance plus one row per part, 32 in all.
constexpr int kRows = 33;

}  // namespace

D_MFXsource::D_MFXsource(WindowContext& context, QWidget* parent) : QWidget(parent), ctx_(context) {
  setWindowModality(Qt::ApplicationModal);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(twips(this, 90), twips(this, 90), twips(this, 90), twips(this, 90));
  model_ =
      new GridModel(this, kRows,
                    {{[](int r) {
                       return r == 0 ? QStringLiteral("PERFORM") : QStringLiteral("PART %1").arg(r);
                     }},
                     {[this](int r) { return what_.value(r); }}});
  grid_ = new GridView(this, model_);
  grid_->setObjectName(QStringLiteral("PFGrid"));
  grid_->setAccessibleName(QStringLiteral("Source"));
  // Parts beyond the module's count are there on a 32-part module only.
  model_->rowEnabled = [this](int r) { return r <= ctx_.session.partCount(); };
  // Wide enough for "RHYTHM  USER 001  " and a twelve-character name.
  grid_->setColumnWidths({1000, 3900});
  // The two column widths plus a frame on each side plus the vertical scroll bar, so column 1 is
  // never clipped.
  grid_->setFixedWidth(twips(this, 1000 + 3900) + 2 * grid_->frameWidth() +
                       grid_->verticalScrollBar()->sizeHint().width());
  // Every source in sight, without scrolling.
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Room for all 33 rows at the default row height, plus the frame.
  grid_->setMinimumHeight(grid_->verticalHeader()->defaultSectionSize() * kRows +
                          2 * grid_->frameWidth());
  column->addWidget(grid_, 1);
  auto* foot = new QHBoxLayout();
  receive_ = new QPushButton(QStringLiteral("Receive"), this);
  receive_->setObjectName(QStringLiteral("RecMen"));
  receive_->setToolTip(QStringLiteral("Receive the Parts' Sounds from XV"));
  receive_->setAutoDefault(false);
  describeControl(receive_, QStringLiteral("Receive the Parts' Sounds"), ControlRole::kButton);
  foot->addWidget(receive_);
  foot->addStretch(1);
  done_ = new QPushButton(QStringLiteral("OK"), this);
  done_->setObjectName(QStringLiteral("SSDone"));
  done_->setAutoDefault(false);
  describeControl(done_, QStringLiteral("OK"), ControlRole::kButton);
  foot->addWidget(done_);
  column->addLayout(foot);
  connect(done_, &QPushButton::clicked, this, &QWidget::close);
  connect(receive_, &QPushButton::clicked, this, [this] { receiveParts(); });
  // Only while visible, because a hidden window rebuilds every row in fill when it is next shown.
  ctx_.views.onAction<action::PartPatch>(this, [this](const action::PartPatch& a) {
    if (isVisible()) describePart(a.part);
  });
  grid_->entered = [this](int r, int) {
    // filling_ is set while the binding moves the cursor, so that move is not taken for a user
    // choice and written back.
    if (!filling_) chooseRow(r);
  };
  // Starts on MFX 1's source until the owner sets another offset.
  setOffset(48);
  resize(sizeHint());
}

QString D_MFXsource::captionFor(int offset) {
  // For 48-50 the number is offset - 47, so 49 gives "Select MFX 2 Source". Offset 51 is chorus,
  // and every other offset gets the reverb caption.
  if (offset >= 48 && offset <= 50) return QStringLiteral("Select MFX %1 Source").arg(offset - 47);
  return offset == 51 ? QStringLiteral("Select Chorus Source")
                      : QStringLiteral("Select Reverb Source");
}

void D_MFXsource::setOffset(int offset) {
  // Offsets outside 48-52 are ignored and the previous offset stays.
  if (offset < 48 || offset > 52) return;
  offset_ = offset;
  setWindowTitle(captionFor(offset));
  // The current row follows the source, whoever changes it.
  ctx_.views.unbind(grid_);
  ctx_.views.bind(ParamEditor::perfBlock(BlockId::kCommon), static_cast<std::size_t>(offset), grid_,
                  [this](int v, std::string_view, bool) {
                    // Values outside 0-32 leave the cursor where it is.
                    if (v < 0 || v >= kRows) return;
                    filling_ = true;
                    grid_->setCurrentCell(v, 0);
                    filling_ = false;
                  });
  // A hidden window is filled by showEvent instead.
  if (isVisible()) fill();
}

void D_MFXsource::fill() {
  ParamEditor& p = ctx_.params;
  // The performance name is the first 12 bytes of the performance common block.
  const auto name = readBlock(ctx_.session.images, ParamEditor::perfBlock(BlockId::kCommon), 0, 12);
  // All 33 strings are reset, so rows of parts beyond partCount stay blank.
  what_ = QStringList(kRows, QString());
  what_[0] = QStringLiteral("PERFORMANCE  ") + QString::fromStdString(itemName(name));
  // partSoundText decodes a part's sound, which raises PartPatch again. describing_ makes
  // describePart ignore those actions during the loop.
  describing_ = true;
  for (int part = 0; part + 1 < kRows && part < ctx_.session.partCount(); ++part) {
    what_[part + 1] = QString::fromStdString(p.partSoundText(part));
  }
  describing_ = false;
  model_->refresh();
  ParamEditor::Populate populating(ctx_.session);
  const BlockRef common = ParamEditor::perfBlock(BlockId::kCommon);
  // Re-sends the current source value, which the binding from setOffset turns into the grid's
  // current row.
  p.showParam(common, offset_, p.valueAt(common, offset_));
}

void D_MFXsource::describePart(int part) {
  // Describing a part decodes its sound again, which tells the windows once more.
  if (describing_ || part < 0 || part + 1 >= kRows || part >= ctx_.session.partCount()) return;
  describing_ = true;
  what_[part + 1] = QString::fromStdString(ctx_.params.partSoundText(part));
  describing_ = false;
  model_->refreshRow(part + 1);
}

void D_MFXsource::receiveParts() {
  // The requests go out one per part the module has. Their answers arrive as PartPatch actions and
  // update the rows through describePart.
  setWindowTitle(captionFor(offset_));
  for (int part = 0; part < ctx_.session.partCount(); ++part) {
    requestPartBankSelect(ctx_.session, part);
  }
}

void D_MFXsource::chooseRow(int row) {
  if (row < 0 || row >= kRows || ctx_.session.edit.Populating) return;
  // Row r is part r, so a row above partCount names a part the module lacks. Row 0 always passes
  // this check.
  if (row > ctx_.session.partCount()) return;
  ctx_.params.SetPerfPar(offset_, row);
}

void D_MFXsource::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Every show records the window state, then rebuilds the list from the current images.
  ctx_.session.windows.setWinState(WindowId::D_MFXsource, 2);
  fill();
}

}  // namespace quillon
