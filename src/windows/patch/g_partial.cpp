/*
 * Shows the 88 split keys of a patch and keeps one current key in step across a grid, a piano and
 * a scroll bar. The grid and piano only move the scroll bar, whose valueChanged signal runs
 * keyChanged. keyChanged shows the key, selects it in the parameter core and, unless a transfer,
 * bulk dialog or RPQ window is busy, asks the module for that key's block. On showing, the panel
 * is synced from the session's CurSplitKey with the scroll bar's signals blocked, so no selection
 * or request is made. The sample column reads each key's split-key offset 0, and bindColumn keeps
 * it current as replies arrive.
 */
#include "windows/patch/g_partial.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "banks/bank_catalogue.h"
#include "banks/wave_select.h"
#include "device/engine.h"
#include "device/identity.h"
#include "device/requests.h"
#include "midi/keyboard_player.h"
#include "params/param_editor.h"
#include "windows/framework/grid_model.h"
#include "windows/framework/look.h"
#include "windows/framework/piano.h"
#include "windows/framework/qt_views.h"
#include "windows/framework/window_context.h"

namespace quillon {
namespace {

// Rows 0 to 87 are MIDI notes 21 (A0) to 108.
constexpr int kFirst = 21;
constexpr int kKeys = 88;

QString noteText(int note) {
  return QString::fromStdString(noteName(note));
}

}  // namespace

G_Partial::G_Partial(WindowContext& context, QWidget* parent) : QWidget(parent), ctx_(context) {
  setObjectName(QStringLiteral("G_Partial"));
  setAutoFillBackground(true);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(twips(this, 90), twips(this, 60), twips(this, 90), twips(this, 60));
  auto* top = new QHBoxLayout();
  auto* title = new QLabel(QStringLiteral("Split Keys"), this);
  title->setStyleSheet(QStringLiteral("font-weight: bold;"));
  toneNum_ = new QLabel(this);
  toneNum_->setObjectName(QStringLiteral("ToneNum"));
  toneNum_->setStyleSheet(QStringLiteral("color: #ffff00; font-weight: bold;"));
  top->addWidget(title);
  top->addStretch(1);
  top->addWidget(toneNum_);
  column->addLayout(top);

  // The keys: number, note name, sample (each key's split key offset 0), the play cell.
  auto* model = new GridModel(
      this, kKeys,
      {{[](int r) { return QString::number(kFirst + r); }, Qt::AlignCenter},
       {[](int r) { return noteText(kFirst + r); }, Qt::AlignCenter},
       {[this](int r) {
         // Row r's sample number is offset 0 of split-key block r, named through the sample wave
         // list.
         const int sample = ctx_.params.valueAt(ctx_.params.patchBlock(BlockId::kSplitKey, r), 0);
         return QString::fromStdString(
             waveEntry(wave_group::kSample, 0, sample, ctx_.catalogue.get()));
       }},
       {[](int) { return QStringLiteral("\u266A"); }, Qt::AlignCenter}});
  grid_ = new GridView(this, model);
  grid_->setObjectName(QStringLiteral("SKGrid"));
  grid_->setColumnWidths({560, 560, 2600, 360}, 2);
  // Tall enough for 24 rows of 240 twips.
  grid_->setMinimumHeight(twips(this, 240) * 24);
  grid_->setMinimumWidth(twips(this, 560 + 560 + 2600 + 360 + 400));
  grid_->entered = [this](int row, int cell) {
    // Entering a cell moves KeyP to its row (not the play column).
    if (cell != 3) keyP_->setValue(row);
  };
  grid_->pressed = [this](int row, int cell, Qt::MouseButton button) {
    // A press in the play column plays the row's note until the release.
    if (cell != 3 || button != Qt::LeftButton) return;
    // The flag pairs each release with a press in the play column, so releases elsewhere send
    // nothing to the player.
    playing_ = true;
    ctx_.player.pianoEnter(kFirst + row);
  };
  grid_->released = [this] {
    if (!playing_) return;
    playing_ = false;
    ctx_.player.pianoRelease();
  };
  column->addWidget(grid_, 1);

  piano_ = new PianoView(this);
  // The piano reports notes and the scroll bar holds row indexes: note 60 becomes 39.
  piano_->chosen = [this](int note) { keyP_->setValue(note - kFirst); };
  // 144 and 128 are the MIDI note-on and note-off status bytes, sent on press and release of the
  // right button.
  piano_->rightButton = [this](bool pressed) { ctx_.params.AuditionKey(pressed ? 144 : 128); };
  column->addWidget(piano_);

  keyP_ = new QScrollBar(Qt::Horizontal, this);
  keyP_->setObjectName(QStringLiteral("KeyP"));
  // One step per key, 0 to 87.
  keyP_->setRange(0, kKeys - 1);
  keyP_->setAccessibleName(QStringLiteral("Split Key"));
  connect(keyP_, &QScrollBar::valueChanged, this, [this](int v) { keyChanged(v); });
  column->addWidget(keyP_);
  resize(twips(this, 3500), twips(this, 7000));

  // The samples follow what arrives, key by key, through the views registry.
  model->bindColumn(
      ctx_.views, grid_, 2, [this](int r) { return ctx_.params.patchBlock(BlockId::kSplitKey, r); },
      0,
      [this](int v, std::string_view) {
        return QString::fromStdString(waveEntry(wave_group::kSample, 0, v, ctx_.catalogue.get()));
      });
}

void G_Partial::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  grid_->grid()->refresh();
  const int key = ctx_.session.edit.CurSplitKey;
  // With signals blocked, setting the value does not run keyChanged; showKey is called directly so
  // only the display moves.
  const QSignalBlocker blocker(keyP_);
  keyP_->setValue(key);
  showKey(key);
}

void G_Partial::showKey(int key) {
  {
    const QSignalBlocker blocker(grid_);
    // Blocking stops this from feeding back through the grid's callbacks; clamping keeps the play
    // column (3) from becoming current and turns −1 into 0.
    grid_->setCurrentCell(key, std::clamp(grid_->currentColumn(), 0, 2));
  }
  piano_->mark(key + kFirst);
  // Example: key 39 shows "60:  " followed by noteName(60).
  toneNum_->setText(QStringLiteral("%1:  %2").arg(key + kFirst).arg(noteText(key + kFirst)));
}

void G_Partial::keyChanged(int key) {
  // Values set while populating do not move the display or start a request.
  if (ctx_.session.edit.Populating) return;
  showKey(key);
  // The split-key window shows the key at once; the module's answer refreshes it.
  ctx_.params.select(Selector::kSplitKey, key);
  const BlockRef ref = ctx_.params.patchBlock(BlockId::kSplitKey, key);
  const Session& s = ctx_.session;
  // The selection is still made when busy; only the request to the module is skipped.
  if (s.TransferState != transfer::kNone || s.BulkDialogOpen || ctx_.engine.RPQ.window().visible)
    return;
  ctx_.engine.exchange.ask(blockRequest(ref.kind, ref.index, 0x30, key));
}

}  // namespace quillon
