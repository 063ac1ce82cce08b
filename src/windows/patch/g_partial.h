// G_Partial: the split-key panel of a MULTI-PARTIAL patch. A grid SKGrid of the 88 keys A0 to
// C8 (key number, note name, the key's sample, a cell that plays the key), a piano PianoG of
// the same keys and the scroll bar KeyP choose CurSplitKey through the core's one setter; the
// split-key window G_Split follows it.
#pragma once

#include <QWidget>

class QLabel;
class QScrollBar;

namespace quillon {

class GridView;
class PianoView;
struct WindowContext;

class G_Partial final : public QWidget {
 public:
  explicit G_Partial(WindowContext& context, QWidget* parent = nullptr);
  GridView* SKGrid() const { return grid_; }
  QScrollBar* KeyP() const { return keyP_; }
  QLabel* ToneNum() const { return toneNum_; }
  PianoView* PianoG() const { return piano_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void keyChanged(int key);
  void showKey(int key);
  WindowContext& ctx_;
  GridView* grid_ = nullptr;
  QScrollBar* keyP_ = nullptr;
  QLabel* toneNum_ = nullptr;
  PianoView* piano_ = nullptr;
  bool playing_ = false;
};

}  // namespace quillon
