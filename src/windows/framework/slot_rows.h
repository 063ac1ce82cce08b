// Rows whose meaning changes with a type: the effect windows' parameter rows. Each row is a
// caption, a slider and a value label; a layout says for every row whether it shows, its
// caption, tool tip, range and place (column and line), and the parameter it is bound to
// through the views registry, and puts headings between the rows. Laying the rows out again
// moves, relabels and binds them anew, so the core's next value for the parameter reaches the
// row that shows it now. A click on a value label runs the value cycle on its slider. Window
// thread only.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "device/layout.h"

class QGridLayout;
class QLabel;
class QSlider;

namespace quillon {

class ClickLabel;
class QtViews;

// Where a row stands and what it edits now.
struct SlotPlace {
  bool visible = false;
  QString label;
  QString toolTip;
  int min = 0;
  int max = 127;
  int column = 0;
  int line = 0;
  // The parameter shown in the row: its block and offset (none: the row is not bound).
  std::optional<BlockRef> ref;
  int offset = -1;
};

struct SlotHeading {
  QString text;
  int column = 0;
  int line = 0;
};

struct SlotRow {
  ClickLabel* caption = nullptr;
  QSlider* slider = nullptr;
  ClickLabel* value = nullptr;
};

class SlotRows final : public QWidget {
 public:
  // `count` rows; `names` gives each row's object names (caption, value, slider), the
  // window's own numbering of its controls.
  SlotRows(QtViews& views, int count, std::function<std::array<QString, 3>(int row)> names,
           QWidget* parent);

  // Lays the rows out: every row by its place (a row without a place is hidden), the
  // headings above the lines they name.
  void relay(const std::vector<SlotPlace>& places, const std::vector<SlotHeading>& headings = {});
  // Binds the rows again to the parameters of the last layout (the block being edited may be
  // another one now).
  void rebind(const std::vector<SlotPlace>& places);

  int count() const { return static_cast<int>(rows_.size()); }
  const SlotRow& row(int r) const { return rows_[static_cast<std::size_t>(r)]; }
  const std::vector<QLabel*>& headings() const { return headingLabels_; }

  // A slider moved by the user (not by the core): row and value.
  std::function<void(int row, int value)> moved;

 private:
  QtViews& views_;
  QGridLayout* grid_ = nullptr;
  std::vector<SlotRow> rows_;
  std::vector<QLabel*> headingLabels_;
};

}  // namespace quillon
