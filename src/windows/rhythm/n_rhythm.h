// N_Rhythm, "Rythm Navigator": under the performance panel, the rhythm set of the current
// part: its name and common values, the name and waves of the current key's rhythm tone, the
// key scroll, a keyboard picture and BeatMe, buttons for the rhythm tool windows, and the
// receive and write buttons.
#pragma once

#include <array>
#include <vector>

#include "windows/framework/editor_window.h"
#include "windows/framework/navigator_buttons.h"
#include "windows/rhythm/rhythm_keys.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace quillon {

class PianoView;

class N_Rhythm final : public EditorWindow {
 public:
  explicit N_Rhythm(WindowContext& context, QWidget* parent = nullptr);
  ClickLabel* RhythmName() const;
  ClickLabel* ToneName() const;
  QLabel* RhythmNo() const { return rhythmNo_; }
  QLabel* ToneNum() const { return keys_->ToneNum(); }
  QScrollBar* KeyP() const { return keys_->KeyP(); }
  // WaveN(0)-WaveN(7): the left (even) and right (odd) wave of wave n div 2.
  ClickLabel* WaveN(int n) const { return waves_[static_cast<std::size_t>(n)]; }
  QPushButton* PatCM(int code) const { return buttons_.tool(code); }
  QPushButton* SSRec(int n) const { return buttons_.receive[static_cast<std::size_t>(n)]; }

 protected:
  void afterFill() override;

 private:
  void showWaves();
  QLabel* rhythmNo_ = nullptr;
  RhythmKeyBar* keys_ = nullptr;
  std::array<ClickLabel*, 8> waves_{};
  NavigatorButtons buttons_;
};

}  // namespace quillon
