// R_Tone: the rhythm tone panel of the Rhythm view, every parameter of the current key's
// rhythm tone as caption and value labels: its name (renamed in place), the key scroll bar KeyP,
// ToneNum, a keyboard picture of keys 21 to 108, BeatMe, the four wave tiles and small pictures
// of the pitch, TVF and TVA envelopes. A click on a label opens the tool window of its group;
// the wave numbers open the wave selector for that wave.
#pragma once

#include <array>

#include "windows/framework/editor_window.h"
#include "windows/framework/envelope_window.h"
#include "windows/rhythm/rhythm_keys.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace quillon {

class PianoView;

class R_Tone final : public EditorWindow {
 public:
  explicit R_Tone(WindowContext& context, QWidget* parent = nullptr);
  QScrollBar* KeyP() const { return keys_->KeyP(); }
  QLabel* ToneNum() const { return keys_->ToneNum(); }
  PianoView* PianoG() const { return keys_->PianoG(); }
  ClickLabel* ToneName() const;
  EnvelopeThumb* thumbnail(int i) const { return pictures_.thumbs[static_cast<std::size_t>(i)]; }
  QPushButton* TnEn(int g) const { return pictures_.buttons[static_cast<std::size_t>(g - 4)]; }

 protected:
  void afterFill() override;

 private:
  RhythmKeyBar* keys_ = nullptr;
  EnvelopePictures pictures_;
};

}  // namespace quillon
