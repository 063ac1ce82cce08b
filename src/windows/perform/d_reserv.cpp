/*
 * Builds the "Voice Reserve" window: a two-column grid of 32 rows and one slider that moves beside
 * the chosen row. Each row's second column is bound to the performance common block at offsets
 * 16-47. Totals are read back from the grid's texts, so the caption and the slider's cap follow
 * each shown change. The slider writes through SetVoiceReserve unless the session is populating.
 * Showing the window, or activating it as a top-level window, refills the grid from the image.
 */
#include "windows/perform/d_reserv.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>

#include "device/session.h"
#include "params/param_editor.h"
#include "windows/framework/accessibility.h"
#include "windows/framework/grid_model.h"
#include "windows/framework/look.h"
#include "windows/framework/qt_views.h"

namespace quillon {
namespace {

constexpr int kParts = 32;
constexpr int kVoices = 64;
// Part r's reserve sits at common offset 16 + r; 64 voices are shared by all parts.
constexpr int kFirstOffset = 16;

}  // namespace

D_Reserv::D_Reserv(WindowContext& context, QWidget* parent) : QWidget(parent), ctx_(context) {
  setWindowTitle(QStringLiteral("Voice Reserve"));
  auto* line = new QHBoxLayout(this);
  line->setContentsMargins(twips(this, 60), twips(this, 60), twips(this, 60), twips(this, 60));
  line->setSpacing(0);
  model_ = new GridModel(this, kParts,
                         {{[](int r) { return QStringLiteral(" Voice Reserve %1").arg(r + 1); }},
                          {[](int) { return QString(); }, Qt::AlignRight | Qt::AlignVCenter}});
  grid_ = new GridView(this, model_);
  grid_->setObjectName(QStringLiteral("PFGrid"));
  grid_->setAccessibleName(QStringLiteral("Voice Reserve"));
  // The captions' column takes what the window gives beyond the columns' widths, so the
  // reserves stay beside the slider.
  grid_->setColumnWidths({1800, 600}, 0);
  for (int r = 0; r < kParts; ++r) grid_->setRowHeight(r, twips(this, 210));
  // Room for both columns, the frame on each side and a vertical scroll bar.
  grid_->setMinimumWidth(twips(this, 1800 + 600) + 2 * grid_->frameWidth() +
                         grid_->verticalScrollBar()->sizeHint().width());
  // Every part's row in sight.
  grid_->setMinimumHeight(grid_->verticalHeader()->length() + 2 * grid_->frameWidth());
  line->addWidget(grid_, 1);
  side_ = new QWidget(this);
  side_->setFixedWidth(twips(this, 2400));
  line->addWidget(side_);
  slider_ = new QSlider(Qt::Horizontal, side_);
  slider_->setObjectName(QStringLiteral("Slid"));
  slider_->setFocusPolicy(Qt::StrongFocus);
  slider_->setGeometry(twips(side_, 60), 0, twips(side_, 2025), twips(side_, 240));
  slider_->hide();
  describeControl(slider_, QStringLiteral("Voice Reserve"), ControlRole::kSlider);

  for (int r = 0; r < kParts; ++r) {
    model_->bindCell(ctx_.views, grid_, r, 1, ParamEditor::perfBlock(BlockId::kCommon),
                     static_cast<std::size_t>(kFirstOffset + r), [](int, std::string_view text) {
                       return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
                     });
  }
  // Whatever changes a reserve, the caption follows.
  connect(model_, &GridModel::dataChanged, this, [this] { showCaption(); });
  ctx_.views.onAction<action::ReserveCaption>(
      this, [this](const action::ReserveCaption&) { showCaption(); });
  grid_->entered = [this](int r, int) { chooseRow(r); };
  grid_->pressed = [this](int r, int, Qt::MouseButton) {
    // A press on another row is left to entered; a press on the chosen row places the slider
    // again, for instance after scrolling hid it.
    if (r == row_) chooseRow(r);
  };
  // Scrolling moves the rows out from under the slider, so it hides until a row is chosen again.
  connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, slider_, &QWidget::hide);
  connect(slider_, &QSlider::valueChanged, this, [this](int v) {
    // No write while the image fills the window or before any row is chosen.
    if (ctx_.session.edit.Populating || row_ < 0) return;
    ctx_.params.SetVoiceReserve(row_, v);
  });
  resize(sizeHint());
}

int D_Reserv::shownReserve(int row) const {
  const QString t = model_->text(row, 1).trimmed();
  bool number = false;
  const int v = t.toInt(&number);
  // Text that is not a number, such as "FULL", counts 0.
  return number ? v : 0;
}

int D_Reserv::rest() const {
  int sum = 0;
  // Only the module's parts count, so with 16 parts rows 16-31 add nothing. Four parts reserving 8
  // each leave 32.
  for (int r = 0; r < ctx_.session.partCount(); ++r) sum += shownReserve(r);
  return kVoices - sum;
}

void D_Reserv::showCaption() {
  setWindowTitle(QStringLiteral("Voice Reserve  - rest: %1").arg(rest()));
}

void D_Reserv::chooseRow(int row) {
  if (row < 0 || row >= kParts) return;
  row_ = row;
  // A part the module does not have reserves nothing.
  if (row >= ctx_.session.partCount()) {
    slider_->hide();
    return;
  }
  // The slider reaches what the other parts leave, so it can always hold the row's own value.
  const int own = shownReserve(row);
  // A rest of 10 with 6 of the row's own gives a cap of 16; max keeps the range from going below
  // 0.
  const int cap = std::max(0, rest() + own);
  {
    // Blocked so that setting the range and value writes nothing back to the module.
    const QSignalBlocker blocker(slider_);
    slider_->setRange(0, cap);
    // The image's value is clipped to the cap.
    slider_->setValue(std::min(
        ctx_.params.valueAt(ParamEditor::perfBlock(BlockId::kCommon), kFirstOffset + row), cap));
  }
  const QRect cell = grid_->cellRect(row, 1);
  // The cell's vertical centre, in side_'s coordinates: the grid's offset from side_, plus its
  // frame, plus the cell's top. max keeps the slider from rising above side_.
  const int top = grid_->geometry().top() - side_->geometry().top() + grid_->frameWidth() +
                  cell.top() + (cell.height() - slider_->height()) / 2;
  slider_->move(slider_->x(), std::max(0, top));
  slider_->show();
  showCaption();
}

void D_Reserv::activate() {
  ctx_.session.windows.setWinState(WindowId::D_Reserv, 2);
  ctx_.params.fillWindow(WindowId::D_Reserv);
  showCaption();
}

void D_Reserv::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  activate();
}

void D_Reserv::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Only a top-level window that has just become active refills.
  if (event->type() == QEvent::ActivationChange && isWindow() && isVisible() && isActiveWindow())
    activate();
}

}  // namespace quillon
