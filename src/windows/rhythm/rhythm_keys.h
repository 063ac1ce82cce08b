// The rhythm key change, and the key bar that makes it in the rhythm tone panel and the rhythm
// navigator: ToneNum (the key's note number and name), the scroll bar KeyP (0 to 87), BeatMe
// and a keyboard picture of keys 21 to 108. A change of the scroll bar or a left press on a key
// changes the current key through the core's one setter (every window showing the key
// follows), then asks for the key's rhythm tone of the rhythm item, unless an operation is
// running. The bar shows the current key however it changed.
#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QScrollBar;

namespace quillon {

class PianoView;
struct WindowContext;

void changeRhythmKey(WindowContext& context, int key);

class RhythmKeyBar final : public QWidget {
 public:
  // `caption`: a label before the key's number ("Key No."), or none. `beforeChange` runs first
  // on every change of the scroll bar (the tone's rename box closes).
  RhythmKeyBar(WindowContext& context, QWidget* parent, const char* caption,
               std::function<void()> beforeChange);
  QScrollBar* KeyP() const { return keyP_; }
  QLabel* ToneNum() const { return toneNum_; }
  PianoView* PianoG() const { return piano_; }
  // Shows the current key: the scroll bar, the marked piano key and ToneNum.
  void showKey();

 private:
  WindowContext& ctx_;
  QScrollBar* keyP_ = nullptr;
  QLabel* toneNum_ = nullptr;
  PianoView* piano_ = nullptr;
};

}  // namespace quillon
