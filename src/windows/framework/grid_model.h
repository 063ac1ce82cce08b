// One grid model for the key grids and the bank windows: rows by columns, each column a text
// of its row (a key number, a note name, a bank's name list) or a parameter of the row's block
// bound through the views registry (a split key's sample, a rhythm key's tone name), so the
// core's refresh reaches a cell with the same one lookup as any control. The view draws it in
// the program's grid colours: black cells with light text, the current cell dark brown with
// cyan text.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "device/layout.h"

namespace quillon {

class QtViews;

class GridModel final : public QAbstractTableModel {
 public:
  struct Column {
    // The cell's text (while no parameter bound to it has been shown).
    std::function<QString(int row)> text;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
  };
  GridModel(QObject* parent, int rows, std::vector<Column> columns);

  int rowCount(const QModelIndex& parent = {}) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Whether a row can be chosen (null: every row). A row it refuses is drawn dim and never
  // becomes current.
  std::function<bool(int row)> rowEnabled;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // A new set of rows: every cell is read again.
  void setRows(int rows);
  // A row's or every row's texts read again.
  void refreshRow(int row);
  void refresh();
  // While held, the cells a binding sets are kept without a redraw each; the release draws
  // every cell once (a window filling all its rows).
  void hold(bool on);
  // A row's texts drawn again, keeping what its bound cells show.
  void redrawRow(int row);
  QString text(int row, int column) const;

  // Binds column `column` of every row to the parameter at `offset` of `ref(row)`: what the core
  // shows for it, through `format`, is the cell's text. `control` is the widget the bindings
  // live with; bind again (after unbind) when the rows' blocks change.
  void bindColumn(QtViews& views, QWidget* control, int column,
                  std::function<BlockRef(int row)> ref, std::size_t offset,
                  std::function<QString(int value, std::string_view text)> format);
  // Binds one cell to the parameter at `offset` of `ref` (a grid whose rows are the offsets of
  // one block).
  void bindCell(QtViews& views, QWidget* control, int row, int column, const BlockRef& ref,
                std::size_t offset,
                std::function<QString(int value, std::string_view text)> format);

 private:
  int rows_;
  std::vector<Column> columns_;
  std::map<std::pair<int, int>, QString> shown_;
  bool held_ = false;
};

// The grid's view: headers hidden, one cell current at a time, nothing edited in place.
class GridView final : public QTableView {
 public:
  GridView(QWidget* parent, GridModel* model);
  GridModel* grid() const { return model_; }
  // Widths of the columns in twips; the column `stretch` takes the rest.
  void setColumnWidths(const std::vector<int>& twipWidths, int stretch = -1);
  // Widens the columns whose text in `row` (a heading row) would be cut.
  void widenToFit(int row);
  void setCurrentCell(int row, int column);
  int currentRow() const;
  int currentColumn() const;
  QRect cellRect(int row, int column) const;
  // The cell that became current (a click, the keyboard, setCurrentCell).
  std::function<void(int row, int column)> entered;
  // A mouse press and its release on a cell.
  std::function<void(int row, int column, Qt::MouseButton button)> pressed;
  std::function<void()> released;
  std::function<void(int row, int column)> doubleClicked;

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  GridModel* model_;
};

}  // namespace quillon
