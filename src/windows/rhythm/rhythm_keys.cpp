/*
 * Changes the current rhythm key and builds the key bar that drives it. The scroll bar, a left
 * press on the piano and other callers all end in changeRhythmKey, which selects the key in the
 * parameter core and then asks the device for that key's rhythm tone block. The bar redraws itself
 * only in showKey, which runs when the core reports a rhythm key change, so however the key
 * changed the bar shows it the same way.
 */
#include "windows/rhythm/rhythm_keys.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>

#include "device/engine.h"
#include "device/identity.h"
#include "device/requests.h"
#include "midi/keyboard_player.h"
#include "params/param_editor.h"
#include "windows/framework/audition.h"
#include "windows/framework/piano.h"
#include "windows/framework/qt_views.h"
#include "windows/framework/window_context.h"

namespace quillon {
namespace {

// Note number of key 0, so keys 0 to 87 are notes 21 to 108.
constexpr int kFirst = 21;

}  // namespace

void changeRhythmKey(WindowContext& context, int key) {
  // Keys outside the scroll bar's range are dropped before anything changes.
  if (key < 0 || key > 87) return;
  context.params.select(Selector::kRhythmKey, key);
  Session& s = context.session;
  // The key is selected even when the request below is held back: during a transfer, with the bulk
  // dialog open, or while the RPQ window is visible, only the request is skipped.
  if (s.TransferState != transfer::kNone || s.BulkDialogOpen || context.engine.RPQ.window().visible)
    return;
  const BlockRef ref = context.params.rhythmBlock(BlockId::kRhythmTone, key);
  const BlockDef* block = findBlock(Layout::kRhythm, BlockId::kRhythmTone);
  context.engine.exchange.ask(blockRequest(ref.kind, ref.index, block->code, key));
}

RhythmKeyBar::RhythmKeyBar(WindowContext& context, QWidget* parent, const char* caption,
                           std::function<void()> beforeChange)
    : QWidget(parent), ctx_(context) {
  auto* keys = new QGridLayout(this);
  keys->setContentsMargins(0, 0, 0, 0);
  // With a caption the top row reads ToneSel, ToneNum, KeyP, audition at columns 0 to 3 and the
  // piano spans all four below; without one everything moves left one column and the piano spans
  // three.
  int column = 0;
  if (caption != nullptr) {
    auto* toneSel = new QLabel(QString::fromLatin1(caption), this);
    toneSel->setObjectName(QStringLiteral("ToneSel"));
    keys->addWidget(toneSel, 0, column++);
  }
  toneNum_ = new QLabel(this);
  toneNum_->setObjectName(QStringLiteral("ToneNum"));
  toneNum_->setStyleSheet(QStringLiteral("color: #ffff00; font-weight: bold;"));
  keyP_ = new QScrollBar(Qt::Horizontal, this);
  keyP_->setObjectName(QStringLiteral("KeyP"));
  keyP_->setAccessibleName(QStringLiteral("Rhythm Key"));
  keyP_->setRange(0, 87);
  piano_ = new PianoView(this);
  piano_->setAccessibleName(QStringLiteral("Keyboard"));
  keys->addWidget(toneNum_, 0, column++);
  keys->addWidget(keyP_, 0, column);
  keys->setColumnStretch(column++, 1);
  keys->addWidget(new AuditionPicture(context.params, this), 0, column);
  keys->addWidget(piano_, 1, 0, 1, column + 1);
  // beforeChange runs even while Populating, so the rename box closes on a programmatic move too;
  // only the key change is skipped then.
  connect(keyP_, &QScrollBar::valueChanged, this, [this, beforeChange](int key) {
    if (beforeChange) beforeChange();
    if (ctx_.session.edit.Populating) return;
    changeRhythmKey(ctx_, key);
  });
  // A left press on note 60 sets the bar to 39, and the bar's valueChanged then makes the key
  // change.
  piano_->chosen = [this](int note) { keyP_->setValue(note - kFirst); };
  piano_->rightButton = [this](bool pressed) {
    // The right button's release stops the current key (its press opens the tone key menu).
    if (pressed) return;
    // Note off on the player's channel for the current key's note, e.g. key 39 sends note 60.
    SendShort(ctx_.session, 0x80 + ctx_.player.channel(), ctx_.session.edit.CurRhythmKey + kFirst,
              ctx_.player.velocity());
  };
  context.views.onAction<action::EditContextChanged>(this,
                                                     [this](const action::EditContextChanged& a) {
                                                       if (a.selector == Selector::kRhythmKey)
                                                         showKey();
                                                     });
}

void RhythmKeyBar::showKey() {
  const int key = ctx_.session.edit.CurRhythmKey;
  {
    // Blocked so that showing the key does not emit valueChanged and start another key change.
    const QSignalBlocker blocker(keyP_);
    keyP_->setValue(key);
  }
  piano_->mark(key + kFirst);
  // Key 39 shows "60:", two spaces, then the note's name.
  toneNum_->setText(QStringLiteral("%1:  %2")
                        .arg(key + kFirst)
                        .arg(QString::fromStdString(noteName(key + kFirst))));
}

}  // namespace quillon
