// N_Patch, "Patch Navigator": under the performance panel, the patch of the current part: its
// name, category and type, the waves of its tones, buttons for the patch tool windows, and
// the receive and write buttons.
#pragma once

#include <array>
#include <vector>

#include "windows/framework/editor_window.h"
#include "windows/framework/navigator_buttons.h"

class QLabel;
class QPushButton;

namespace quillon {

class N_Patch final : public EditorWindow {
 public:
  explicit N_Patch(WindowContext& context, QWidget* parent = nullptr);
  ClickLabel* PatchName() const;
  ClickLabel* CategoryName() const { return valueLabel(12); }
  // WaveN(0)-WaveN(7): the left (even) and right (odd) wave of tone n div 2.
  ClickLabel* WaveN(int n) const { return waves_[static_cast<std::size_t>(n)]; }
  // PatCM(n) for the tool-window codes 0, 1, 2, 3, 12, 13, 20, 22, 30, 40, 41, 42.
  QPushButton* PatCM(int code) const { return buttons_.tool(code); }
  QPushButton* SSRec(int n) const { return buttons_.receive[static_cast<std::size_t>(n)]; }
  // The part's patch: bank and number ("PR-B 005").
  QLabel* PatchNo() const { return patchNo_; }
  // The layout of the patch type: the four tones' waves and tabs, or the split keys.
  bool showsSplitKeys() const { return splitKeys_; }

 protected:
  void afterFill() override;

 private:
  void showWaves(int tone);
  void showNumber();
  void showType(bool splitKeys);
  std::array<ClickLabel*, 8> waves_{};
  QWidget* waveBox_ = nullptr;
  QLabel* patchNo_ = nullptr;
  bool splitKeys_ = false;
  NavigatorButtons buttons_;
};

}  // namespace quillon
