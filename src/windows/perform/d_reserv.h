// D_Reserv, "Voice Reserve": the grid PFGrid, one row per part (" Voice Reserve " and the part
// number, then its reserve, "FULL" for 64), and the slider Slid beside the row chosen. The
// module has 64 voices to reserve: the caption reads "Voice Reserve  - rest: " and what is
// left, and the slider reaches no further than what the other parts leave. Nothing is asked
// for: the window fills from the image and follows every change.
#pragma once

#include <QWidget>

#include "windows/framework/window_context.h"

class QSlider;

namespace quillon {

class GridModel;
class GridView;

class D_Reserv final : public QWidget {
 public:
  explicit D_Reserv(WindowContext& context, QWidget* parent = nullptr);
  GridView* PFGrid() const { return grid_; }
  QSlider* Slid() const { return slider_; }
  // The row chosen (a part 0-31), or -1.
  int row() const { return row_; }
  // A row chosen: the slider stands beside it, capped by what the other parts leave.
  void chooseRow(int row);
  // 64 less the reserves the grid shows for the module's parts ("FULL" counts 0).
  int rest() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void activate();
  void showCaption();
  int shownReserve(int row) const;

  WindowContext& ctx_;
  GridModel* model_ = nullptr;
  GridView* grid_ = nullptr;
  QWidget* side_ = nullptr;
  QSlider* slider_ = nullptr;
  int row_ = -1;
};

}  // namespace quillon
