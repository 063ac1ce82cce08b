// The History window: the steps of the item being edited, oldest first, each with its
// parameter and values ("Tone 2 TVF Cutoff Freq 64 → 80"), under a first row for the item as
// it was chosen. The row of where the item stands is marked; steps after it (undone, ready to
// be redone) are shown dim. A click on a row, or Enter on it, goes back or forward to it.
#pragma once

#include <QWidget>

class QLabel;
class QListWidget;

namespace quillon {

struct WindowContext;
enum class EditArea : std::uint8_t;

class HistoryWindow final : public QWidget {
 public:
  HistoryWindow(WindowContext& ctx, QWidget* owner);

  // Shows the history of an area (and keeps following it).
  void follow(EditArea area);
  EditArea area() const { return area_; }
  QListWidget* list() const { return list_; }
  // Goes to the state after step `row` - 1 (row 0: before the first step).
  void jumpTo(int row);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void rebuild();
  WindowContext& ctx_;
  EditArea area_;
  QLabel* title_ = nullptr;
  QListWidget* list_ = nullptr;
  bool stale_ = false;  // changed while hidden
};

}  // namespace quillon
