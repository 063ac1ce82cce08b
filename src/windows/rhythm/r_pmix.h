// R_pMix, "Rhythm Parameter Mix": one rhythm tone parameter, chosen in the list RPList, for
// sixteen neighbouring keys. The key scroll VSL (0 to 72) chooses the first key; each row shows
// the key's tone name TPl(i), note name TPn(i) (pressed, it plays the key) and number TPg(i),
// and the parameter's slider TPs(i) and value TPv(i), in the mix's own ranges. A slider's
// change is one data set for that key's rhythm tone.
#pragma once

#include <array>

#include "windows/framework/editor_window.h"

class QLabel;
class QListWidget;
class QSlider;

namespace quillon {

class R_pMix final : public EditorWindow {
 public:
  explicit R_pMix(WindowContext& context, QWidget* parent = nullptr);
  QListWidget* RPList() const { return list_; }
  QLabel* ParaLab() const { return paraLab_; }
  QSlider* VSL() const { return vsl_; }
  // Row i's labels and controls.
  ClickLabel* TPl(int i) const;
  ClickLabel* TPn(int i) const { return notes_[static_cast<std::size_t>(i)]; }
  QLabel* TPg(int i) const { return numbers_[static_cast<std::size_t>(i)]; }
  QSlider* TPs(int i) const;
  ClickLabel* TPv(int i) const;
  // Chooses entry j of the parameter list.
  void choose(int entry);
  int offset() const { return offset_; }

 protected:
  void afterFill() override;
  void rowBuilt(BoundRow& row, QGridLayout* layout, int line) override;
  std::pair<int, int> rangeOf(const ParamRow& row) const override;

 private:
  const BoundRow* rowOf(int i) const;
  QListWidget* list_ = nullptr;
  QLabel* paraLab_ = nullptr;
  QSlider* vsl_ = nullptr;
  std::array<ClickLabel*, 16> notes_{};
  std::array<QLabel*, 16> numbers_{};
  int offset_ = 14;
};

}  // namespace quillon
