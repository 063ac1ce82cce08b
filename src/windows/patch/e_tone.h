// E_Tone, "Patch Tone": every parameter of tone CurTone as caption and value labels, the tone
// tabs, the wave labels and small pictures of the pitch, TVF and TVA envelopes. A click on a
// label opens the tool window of its group; the wave number labels open the wave selector.
#pragma once

#include <array>

#include "windows/framework/editor_window.h"
#include "windows/framework/envelope_window.h"

class QLabel;
class QPushButton;

namespace quillon {

class E_Tone final : public EditorWindow {
 public:
  explicit E_Tone(WindowContext& context, QWidget* parent = nullptr);
  QLabel* ToneNo() const { return toneNo_; }
  // The wave display: group type, group id, left and right wave (TPv(39), TPv(40), TPv(44),
  // TPv(48)).
  ClickLabel* wave(int i) const;
  EnvelopeThumb* thumbnail(int i) const { return pictures_.thumbs[static_cast<std::size_t>(i)]; }
  // The group boxes, whose titles are the group labels Tn_G(0)-Tn_G(8), and the envelope
  // buttons TnEn(4)-TnEn(6).
  QWidget* Tn_G(int g) const { return groupBoxes_[static_cast<std::size_t>(g)]; }
  QPushButton* TnEn(int g) const { return pictures_.buttons[static_cast<std::size_t>(g - 4)]; }
  // The group label or button g was clicked.
  void openGroup(int g);

 protected:
  void afterFill() override;

 private:
  QLabel* toneNo_ = nullptr;
  EnvelopePictures pictures_;
  std::array<QWidget*, 9> groupBoxes_{};
};

}  // namespace quillon
