// D_Part: the part panel beside the performance panel. The grid PrGrid holds a heading row and
// one row per part (01-16, and 17-32 on a module with 32 parts; parts the module lacks are
// dim and cannot be chosen) in 35 columns: the part's sound (bank, number, name, category,
// "PT"/"RM") and its parameters, each column bound to one part offset. Entering a parameter
// cell makes its part current and gives the one slider SlidS that parameter's range; the five
// panels PartLab(0)-PartLab(4) stand over the part's sound cells and open the patch selector.
// "Receive" asks for every part, "Edit" places the part's patch or rhythm navigator.
#pragma once

#include <array>
#include <optional>

#include "windows/framework/editor_window.h"

class QLabel;
class QPushButton;
class QSlider;

namespace quillon {

class GridView;

class D_Part final : public EditorWindow {
 public:
  static constexpr int kColumns = 35;
  explicit D_Part(WindowContext& context, QWidget* parent = nullptr);

  GridView* PrGrid() const { return grid_; }
  ClickLabel* PartLab(int n) const { return partLab_[static_cast<std::size_t>(n)]; }
  QLabel* Desc() const { return desc_; }
  QSlider* SlidS() const { return slider_; }
  QLabel* SlidV() const { return slidV_; }
  QPushButton* SSRec(int n) const { return ssRec_[static_cast<std::size_t>(n)]; }

  // The part offset a grid column shows (none for columns 0 to 5).
  static std::optional<int> offsetOf(int column);
  // Entering a cell, as a click or the keyboard does.
  void enterCell(int row, int column);
  // "Receive": every part from the module.
  void GetAllParts();
  // "Edit": the navigator of the current part's patch or rhythm set.
  void edit();

 protected:
  void beforeFill() override;
  void afterFill() override;
  bool sizedByTexts() const override { return false; }

 private:
  void showPartLabs(int row);
  void hidePartLabs();
  void slid(int value);
  void showRows();
  bool rowChosen(int row) const;
  GridView* grid_ = nullptr;
  std::array<ClickLabel*, 5> partLab_{};
  QLabel* desc_ = nullptr;
  QSlider* slider_ = nullptr;
  QLabel* slidV_ = nullptr;
  std::array<QPushButton*, 2> ssRec_{};
  int row_ = -1;
  int column_ = -1;
};

}  // namespace quillon
