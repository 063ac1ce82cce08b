// N_Patch, "Patch Navigator": under the performance panel, the patch of the current part: its
// name, category and type, the waves of its tones, buttons for the patch tool windows, and
// the receive and write buttons.
#pragma once

#include <array>

#include "windows/framework/editor_window.h"

class QLineEdit;
class QPushButton;

namespace quillon {

class N_Patch final : public EditorWindow {
 public:
  explicit N_Patch(Application& app, QWidget* parent = nullptr);
  ClickLabel* PatchName() const { return patchName_; }
  ClickLabel* CategoryName() const { return categoryName_; }
  // WaveN(0)-WaveN(7): the left (even) and right (odd) wave of tone n div 2.
  ClickLabel* WaveN(int n) const { return waves_[static_cast<std::size_t>(n)]; }
  // PatCM(n) for the tool-window codes 0, 1, 2, 3, 12, 13, 20, 22, 30, 40, 41, 42.
  QPushButton* PatCM(int code) const;
  QPushButton* SSRec(int n) const { return receive_[static_cast<std::size_t>(n)]; }
  QLineEdit* renameBox() const { return rename_; }
  void startRename();

 protected:
  void afterFill() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showWaves(int tone);
  ClickLabel* patchName_ = nullptr;
  ClickLabel* categoryName_ = nullptr;
  QLineEdit* rename_ = nullptr;
  std::array<ClickLabel*, 8> waves_{};
  std::vector<std::pair<int, QPushButton*>> buttons_;
  std::array<QPushButton*, 2> receive_{};
};

}  // namespace quillon
