#include "windows/patch/g_partial.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/look.h"
#include "banks/wave_select.h"
#include "device/identity.h"
#include "device/requests.h"
#include "params/string_tables.h"
#include "windows/framework/editor_window.h"
#include "windows/main/amain.h"
#include "windows/main/vpiano.h"

namespace quillon {
namespace {

constexpr int kFirst = 21;
constexpr int kLast = 108;
constexpr int kKeys = kLast - kFirst + 1;

bool isBlack(int key) {
  return PianoKeys::isBlack(key);
}

int whitesBefore(int note) {
  int n = 0;
  for (int k = kFirst; k < note; ++k) n += isBlack(k) ? 0 : 1;
  return n;
}

QString noteText(int note) {
  return QString::fromStdString(noteName(note));
}

}  // namespace

SplitPiano::SplitPiano(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PianoG"));
  setMinimumSize(52 * 7, 48);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize SplitPiano::sizeHint() const {
  return {52 * 10, 56};
}

QRectF SplitPiano::keyRect(int note) const {
  const double w = width() / 52.0;
  if (!isBlack(note)) return {whitesBefore(note) * w, 0, w, static_cast<double>(height())};
  return {whitesBefore(note) * w - 0.3 * w, 0, 0.6 * w, height() * 0.6};
}

int SplitPiano::keyAt(QPointF point) const {
  for (int note = kFirst; note <= kLast; ++note) {
    if (isBlack(note) && keyRect(note).contains(point)) return note;
  }
  for (int note = kFirst; note <= kLast; ++note) {
    if (!isBlack(note) && keyRect(note).contains(point)) return note;
  }
  return -1;
}

void SplitPiano::mark(int note) {
  marked_ = note;
  update();
}

void SplitPiano::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (int pass = 0; pass < 2; ++pass) {
    for (int note = kFirst; note <= kLast; ++note) {
      if (isBlack(note) != (pass == 1)) continue;
      const QRectF r = keyRect(note);
      QColor fill = isBlack(note) ? QColor(0x10, 0x10, 0x10) : QColor(0xf0, 0xf0, 0xe8);
      if (note == marked_) fill = QColor(0xff, 0x40, 0x40);
      p.fillRect(r, fill);
      p.setPen(QColor(0x50, 0x50, 0x50));
      p.drawRect(r);
    }
  }
}

void SplitPiano::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    if (audition) audition(true);
    return;
  }
  if (event->button() == Qt::LeftButton) {
    const int note = keyAt(event->position());
    if (note >= 0 && chosen) chosen(note);
  }
}

void SplitPiano::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && audition) audition(false);
}

// ---------------------------------------------------------------------------------------------

G_Partial::G_Partial(Application& app, QWidget* parent) : QWidget(parent), app_(app) {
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

  grid_ = new QTableWidget(kKeys, 4, this);
  grid_->setObjectName(QStringLiteral("SKGrid"));
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setStyleSheet(QStringLiteral(
      "QTableWidget { background-color: #000000; color: #ffe0c0; gridline-color: #303a44; }"
      "QTableWidget::item:selected { background-color: #804000; color: #00ffff; }"));
  const int widths[] = {560, 560, 2600, 360};
  for (int c = 0; c < 4; ++c) grid_->setColumnWidth(c, twips(this, widths[c]));
  grid_->horizontalHeader()->setSectionResizeMode(
      2, QHeaderView::Stretch);  // the sample names take the room
  grid_->verticalHeader()->setDefaultSectionSize(twips(this, 240));
  for (int r = 0; r < kKeys; ++r) {
    const int note = kFirst + r;
    auto cell = [&](int c, const QString& text) {
      auto* item = new QTableWidgetItem(text);
      grid_->setItem(r, c, item);
    };
    cell(0, QString::number(note));
    cell(1, noteText(note));
    cell(2, {});
    cell(3, QStringLiteral("\u266A"));
  }
  grid_->viewport()->installEventFilter(this);
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int cell, int, int) {
    // Entering a cell moves KeyP to its row (not the play column).
    if (row >= 0 && cell != 3) keyP_->setValue(row);
  });
  grid_->setMinimumHeight(twips(this, 240) * 24);
  grid_->setMinimumWidth(twips(this, 560 + 560 + 2600 + 360 + 400));
  column->addWidget(grid_, 1);

  piano_ = new SplitPiano(this);
  piano_->chosen = [this](int note) { keyP_->setValue(note - kFirst); };
  piano_->audition = [this](bool pressed) { app_.params.AuditionKey(pressed ? 144 : 128); };
  column->addWidget(piano_);

  keyP_ = new QScrollBar(Qt::Horizontal, this);
  keyP_->setObjectName(QStringLiteral("KeyP"));
  keyP_->setRange(0, kKeys - 1);
  connect(keyP_, &QScrollBar::valueChanged, this, [this](int v) { keyChanged(v); });
  column->addWidget(keyP_);
  resize(twips(this, 3500), twips(this, 7000));

  // The samples follow what arrives.
  app.views.listenAll(this, [this](const BlockRef& ref, Refresh) {
    if (ref.block == BlockId::kSplitKey && isVisible()) showSamples();
  });
}

void G_Partial::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  showSamples();
  const int key = app_.session.edit.CurSplitKey;
  const QSignalBlocker blocker(keyP_);
  keyP_->setValue(key);
  grid_->setCurrentCell(key, 1);
  piano_->mark(key + kFirst);
  toneNum_->setText(QStringLiteral("%1:  %2").arg(key + kFirst).arg(noteText(key + kFirst)));
}

void G_Partial::showSamples() {
  for (int k = 0; k < kKeys; ++k) {
    const int sample = app_.params.valueAt(app_.params.patchBlock(BlockId::kSplitKey, k), 0);
    grid_->item(k, 2)->setText(
        QString::fromStdString(waveEntry(wave_group::kSample, 0, sample, app_.catalogue.get())));
  }
}

void G_Partial::keyChanged(int key) {
  if (app_.session.edit.Populating) return;
  {
    const QSignalBlocker blocker(grid_);
    grid_->setCurrentCell(key, std::max(0, std::min(grid_->currentColumn(), 2)));
  }
  piano_->mark(key + kFirst);
  app_.session.edit.CurSplitKey = key;
  toneNum_->setText(QStringLiteral("%1:  %2").arg(key + kFirst).arg(noteText(key + kFirst)));
  // The split-key window shows the key at once; the module's answer refreshes it.
  if (AMAIN* main = app_.mainWindow()) {
    if (auto* split = dynamic_cast<EditorWindow*>(main->toolWindow("G_Split"));
        split != nullptr && split->isVisible()) {
      split->fill();
    }
  }
  const BlockRef ref = app_.params.patchBlock(BlockId::kSplitKey, key);
  const Session& s = app_.session;
  if (s.TransferState != transfer::kNone || s.BulkDialogOpen || app_.engine.RPQ.window().visible)
    return;
  app_.engine.exchange.ask(blockRequest(ref.kind, ref.index, 0x30, key));
}

bool G_Partial::eventFilter(QObject* watched, QEvent* event) {
  if (watched != grid_->viewport()) return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QModelIndex at = grid_->indexAt(mouse->position().toPoint());
    if (at.isValid() && at.column() == 3 && mouse->button() == Qt::LeftButton) {
      playing_ = true;
      app_.player.pianoEnter(kFirst + at.row());
      return true;
    }
  } else if (event->type() == QEvent::MouseButtonRelease && playing_) {
    playing_ = false;
    app_.player.pianoRelease();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace quillon
