/*
 * Lists the edit steps of one edit area in a tool window, rebuilt each time from the parameter
 * editor's history. Row 0 is the area as it was chosen, and row n is the state after step n - 1.
 * An EditHistory action for the followed area rebuilds the list at once if the window is visible;
 * otherwise it only marks the list stale, and showEvent rebuilds it. A click or Enter on a row
 * queues jumpTo, which moves the history and then rebuilds, so the list's marker always comes from
 * the history's position and never from the list's own selection.
 */
#include "windows/edit/history_window.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "params/param_editor.h"
#include "windows/framework/look.h"
#include "windows/framework/qt_views.h"
#include "windows/framework/window_context.h"

namespace quillon {

// area_ starts as the edit area of the session's current edit mode. The rebuild at the end of the
// constructor fills the list for it.
HistoryWindow::HistoryWindow(WindowContext& ctx, QWidget* owner)
    : QWidget(owner, Qt::Tool), ctx_(ctx), area_(editAreaOf(ctx.session.edit.EditMode)) {
  setObjectName(QStringLiteral("HistoryWindow"));
  setWindowTitle(QStringLiteral("History"));
  auto* column = new QVBoxLayout(this);
  title_ = new QLabel(this);
  title_->setObjectName(QStringLiteral("HistoryTitle"));
  column->addWidget(title_);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("HistoryList"));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setAccessibleName(QStringLiteral("Edit steps"));
  list_->setAccessibleDescription(
      QStringLiteral("Click a step, or press Enter on it, to go back or forward to it"));
  // The "&history" mnemonic in the title moves focus to the list.
  title_->setBuddy(list_);
  column->addWidget(list_, 1);
  auto* hint = new QLabel(QStringLiteral("Click a step, or press Enter on it, to go to it."), this);
  column->addWidget(hint);
  resize(twips(this, 6000), twips(this, 5000));

  // The jump rebuilds the list: it waits until the list has finished with the click or key.
  auto jumpLater = [this](QListWidgetItem* item) {
    // Only the row number is captured, because the rebuild clears the list and so deletes the item
    // the signal passed.
    const int row = list_->row(item);
    QMetaObject::invokeMethod(
        this, [this, row] { jumpTo(row); }, Qt::QueuedConnection);
  };
  connect(list_, &QListWidget::itemClicked, this, jumpLater);
  // A row can raise both signals. The second queued jump finds the row already at the history's
  // position and returns without rebuilding.
  connect(list_, &QListWidget::itemActivated, this, jumpLater);
  ctx_.views.onAction<action::EditHistory>(this, [this](const action::EditHistory& a) {
    // Changes to other areas are ignored, even while hidden.
    if (a.area != area_) return;
    // A hidden list is built again when it shows: a long history costs nothing while editing.
    if (isVisible()) {
      rebuild();
    } else {
      stale_ = true;
    }
  });
  rebuild();
}

void HistoryWindow::showEvent(QShowEvent* event) {
  // The stale list is rebuilt before the base class shows the window.
  if (stale_) rebuild();
  QWidget::showEvent(event);
}

void HistoryWindow::follow(EditArea area) {
  // For the same area this does nothing unless the list has no rows.
  if (area == area_ && list_->count() > 0) return;
  area_ = area;
  rebuild();
}

void HistoryWindow::jumpTo(int row) {
  const EditHistory& h = ctx_.params.history();
  // A row of -1 (an item no longer in the list) is ignored, and so is the row already current, so
  // no rebuild happens.
  if (row < 0 || static_cast<std::size_t>(row) == h.position(area_)) return;
  ctx_.params.history().jumpTo(area_, static_cast<std::size_t>(row));
  rebuild();  // also when refused: the mark stays where the item stands
}

void HistoryWindow::rebuild() {
  stale_ = false;
  const EditHistory& h = ctx_.params.history();
  const QString area =
      QString::fromUtf8(areaName(area_).data(), static_cast<qsizetype>(areaName(area_).size()));
  // A non-null reason locks the area. The title then shows it and drops the "&" mnemonic.
  const std::string* locked = h.lockedBecause(area_);
  title_->setText(locked != nullptr
                      ? QStringLiteral("%1 history (%2)").arg(area, QString::fromStdString(*locked))
                      : QStringLiteral("%1 &history").arg(area));
  setWindowTitle(QStringLiteral("History - %1").arg(area));
  setAccessibleName(windowTitle());

  const std::size_t position = h.position(area_);
  // Blocking signals stops clear and setCurrentRow from emitting the list's signals while it is
  // refilled.
  const QSignalBlocker blocker(list_);
  list_->clear();
  const QColor dim = palette().color(QPalette::Disabled, QPalette::Text);
  // There is one row more than there are steps. With 3 steps the rows are 0 to 3, and row r shows
  // step r - 1.
  for (std::size_t row = 0; row <= h.steps(area_); ++row) {
    const QString text = row == 0 ? QStringLiteral("%1 as chosen").arg(area)
                                  : QString::fromStdString(h.step(area_, row - 1).text);
    // For example, at position 2 of 3 steps, row 2 is bold with the marker, row 3 is dim and
    // "undone", and rows 0 and 1 are plain.
    const bool here = row == position;
    auto* item =
        new QListWidgetItem((here ? QStringLiteral("\u25B6 ") : QStringLiteral("   ")) + text);
    QString state;
    if (here) {
      QFont f = item->font();
      f.setBold(true);
      item->setFont(f);
      state = QStringLiteral(", current");
    } else if (row > position) {
      item->setForeground(dim);
      state = QStringLiteral(", undone");
    }
    // The state is given in words here, because the marker and the dimming are only visual.
    item->setData(Qt::AccessibleTextRole, text + state);
    list_->addItem(item);
  }
  list_->setCurrentRow(static_cast<int>(position));
  list_->scrollToItem(list_->currentItem());
}

}  // namespace quillon
