/*
 * A table model whose cell text comes from two sources. Text pushed by bound views is cached in
 * shown_ per row and column, and any other cell asks its column's text callback. hold holds back
 * the dataChanged signals of redrawRow and bindColumn updates, then sends one signal over the
 * whole table when released. setRows, refresh and refreshRow drop cached text, so cells fall back
 * to the callbacks until bound values arrive again. GridView shows the model with no headers,
 * single-cell selection and no editing, and passes presses, double-clicks, releases and
 * current-cell changes to optional callbacks.
 */
#include "windows/framework/grid_model.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>

#include "windows/framework/look.h"
#include "windows/framework/qt_views.h"

namespace quillon {

GridModel::GridModel(QObject* parent, int rows, std::vector<Column> columns)
    : QAbstractTableModel(parent), rows_(rows), columns_(std::move(columns)) {}

int GridModel::rowCount(const QModelIndex& parent) const {
  // A valid parent gets 0 rows, which keeps the model a flat table.
  return parent.isValid() ? 0 : rows_;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  // rowEnabled is optional. A row it rejects is neither enabled nor selectable, while other rows
  // keep the base flags.
  if (index.isValid() && rowEnabled && !rowEnabled(index.row()))
    f &= ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return f;
}

void GridModel::hold(bool on) {
  // Repeating the same state does nothing. Releasing sends one dataChanged covering the whole
  // table, so updates cached while held become visible.
  if (held_ == on) return;
  held_ = on;
  if (!on && rows_ > 0 && !columns_.empty())
    Q_EMIT dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
}

void GridModel::redrawRow(int row) {
  // While held, no signal is sent. The release covers this row too.
  if (held_) return;
  if (row < 0 || row >= rows_ || columns_.empty()) return;
  Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QString GridModel::text(int row, int column) const {
  if (row < 0 || row >= rows_ || column < 0 || column >= columnCount()) return {};
  // Cached bound text takes precedence over the column callback.
  if (const auto it = shown_.find({row, column}); it != shown_.end()) return it->second;
  const Column& c = columns_[static_cast<std::size_t>(column)];
  // A column without a text callback shows an empty string.
  return c.text ? c.text(row) : QString();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
    return text(index.row(), index.column());
  }
  if (role == Qt::TextAlignmentRole) {
    // Alignment is a per-column setting, the same for every row.
    return QVariant::fromValue(columns_[static_cast<std::size_t>(index.column())].align);
  }
  return {};
}

void GridModel::setRows(int rows) {
  // The cache is cleared inside the reset because its row keys may no longer match the new row
  // count.
  beginResetModel();
  rows_ = rows;
  shown_.clear();
  endResetModel();
}

void GridModel::refreshRow(int row) {
  if (row < 0 || row >= rows_) return;
  // Only this row's cached text is dropped, so its cells fall back to the column callbacks.
  for (int c = 0; c < columnCount(); ++c) shown_.erase({row, c});
  Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void GridModel::refresh() {
  shown_.clear();
  if (rows_ > 0) Q_EMIT dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
}

void GridModel::bindColumn(QtViews& views, QWidget* control, int column,
                           std::function<BlockRef(int row)> ref, std::size_t offset,
                           std::function<QString(int value, std::string_view text)> format) {
  // One binding is made per row that exists now.
  for (int r = 0; r < rows_; ++r) {
    views.bind(ref(r), offset, control, [this, r, column, format](int v, std::string_view t, bool) {
      // The cache is written even while held, so releasing hold shows the latest value.
      shown_[{r, column}] = format(v, t);
      if (held_) return;
      const QModelIndex at = index(r, column);
      Q_EMIT dataChanged(at, at);
    });
  }
}

void GridModel::bindCell(QtViews& views, QWidget* control, int row, int column, const BlockRef& ref,
                         std::size_t offset,
                         std::function<QString(int value, std::string_view text)> format) {
  // Unlike bindColumn, this binding ignores hold and repaints the cell at once.
  views.bind(ref, offset, control, [this, row, column, format](int v, std::string_view t, bool) {
    shown_[{row, column}] = format(v, t);
    const QModelIndex at = index(row, column);
    Q_EMIT dataChanged(at, at);
  });
}

// ---------------------------------------------------------------------------------------------

GridView::GridView(QWidget* parent, GridModel* model) : QTableView(parent), model_(model) {
  setModel(model);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  setStyleSheet(QStringLiteral(
      "QTableView { background-color: #000000; color: #ffe0c0; gridline-color: #303a44; }"
      "QTableView::item:selected { background-color: #804000; color: #00ffff; }"));
  // Each row is 240 twips high.
  verticalHeader()->setDefaultSectionSize(twips(this, 240));
}

void GridView::setColumnWidths(const std::vector<int>& twipWidths, int stretch) {
  for (std::size_t c = 0; c < twipWidths.size(); ++c) {
    setColumnWidth(static_cast<int>(c), twips(this, twipWidths[c]));
    // A width of 0 hides the column as well as sizing it.
    if (twipWidths[c] == 0) setColumnHidden(static_cast<int>(c), true);
  }
  // A negative stretch leaves every column at its fixed width.
  if (stretch >= 0) horizontalHeader()->setSectionResizeMode(stretch, QHeaderView::Stretch);
}

void GridView::widenToFit(int row) {
  const QFontMetrics metrics(font());
  // The cell's margins on both sides and the grid line.
  const int margin = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 6;
  for (int c = 0; c < model_->columnCount(); ++c) {
    if (isColumnHidden(c)) continue;
    const QString text = model_->data(model_->index(row, c), Qt::DisplayRole).toString();
    const int needed = metrics.horizontalAdvance(text) + margin;
    // Columns only ever widen to fit a row, never narrow.
    if (columnWidth(c) < needed) setColumnWidth(c, needed);
  }
}

void GridView::setCurrentCell(int row, int column) {
  if (row < 0 || column < 0) {
    // Blocking the selection model's signals stops the cleared index from reaching currentChanged
    // and its `entered` callback.
    const QSignalBlocker blocker(selectionModel());
    selectionModel()->clearCurrentIndex();
    clearSelection();
    return;
  }
  setCurrentIndex(model_->index(row, column));
}

int GridView::currentRow() const {
  return currentIndex().isValid() ? currentIndex().row() : -1;
}

int GridView::currentColumn() const {
  return currentIndex().isValid() ? currentIndex().column() : -1;
}

QRect GridView::cellRect(int row, int column) const {
  return visualRect(model_->index(row, column));
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // entered fires only for a valid cell and only while the view's own signals are not blocked.
  if (current.isValid() && entered && !signalsBlocked()) entered(current.row(), current.column());
}

void GridView::mousePressEvent(QMouseEvent* event) {
  const QModelIndex at = indexAt(event->position().toPoint());
  // pressed runs before the base handling, so the callback still sees the previous current cell.
  if (at.isValid() && pressed) pressed(at.row(), at.column(), event->button());
  QTableView::mousePressEvent(event);
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
  // released runs after the base handling, so the selection has already been updated.
  QTableView::mouseReleaseEvent(event);
  if (released) released();
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex at = indexAt(event->position().toPoint());
  // doubleClicked fires only on a cell, before the base handling.
  if (at.isValid() && doubleClicked) doubleClicked(at.row(), at.column());
  QTableView::mouseDoubleClickEvent(event);
}

}  // namespace quillon
