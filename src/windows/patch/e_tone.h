// E_Tone, "Patch Tone": every parameter of tone CurTone as caption and value labels, the tone
// tabs, the wave display and small pictures of the pitch, TVF and TVA envelopes. A click on a
// label opens the tool window of its group; the wave labels open the wave selector.
#pragma once

#include <array>

#include "windows/framework/editor_window.h"

class QLabel;
class QPushButton;

namespace quillon {

class EnvelopeThumb;

class E_Tone final : public EditorWindow {
 public:
  explicit E_Tone(Application& app, QWidget* parent = nullptr);
  // The tool-window code a label of offset n opens (-1: none).
  static int toolCodeOf(int offset);
  QLabel* ToneNo() const { return toneNo_; }
  // The wave display: group type, group id, left and right wave (TPv(39), TPv(40), TPv(44),
  // TPv(48)).
  ClickLabel* wave(int i) const { return wave_[static_cast<std::size_t>(i)]; }
  EnvelopeThumb* thumbnail(int i) const { return thumbs_[static_cast<std::size_t>(i)]; }
  // The group boxes, whose titles are the group labels Tn_G(0)-Tn_G(8), and the envelope
  // buttons TnEn(4)-TnEn(6).
  QWidget* Tn_G(int g) const { return groupBoxes_[static_cast<std::size_t>(g)]; }
  QPushButton* TnEn(int g) const { return buttons_[static_cast<std::size_t>(g - 4)]; }
  // The group label or button g was clicked.
  void openGroup(int g);

 protected:
  void afterFill() override;
  bool valueClicked(BlockId block, int offset, QPoint global) override;
  void captionClicked(BlockId block, int offset, QPoint global) override;

 private:
  void showWave();
  void openTool(int code);
  QLabel* toneNo_ = nullptr;
  std::array<ClickLabel*, 4> wave_{};
  std::array<EnvelopeThumb*, 3> thumbs_{};
  std::array<QWidget*, 9> groupBoxes_{};
  std::array<QPushButton*, 3> buttons_{};
};

}  // namespace quillon
