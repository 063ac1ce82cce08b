// G_Partial: the split-key panel of a MULTI-PARTIAL patch. A grid SKGrid of the 88 keys A0 to
// C8 (key number, note name, the key's sample, a cell that plays the key), a piano PianoG of
// the same keys and the scroll bar KeyP choose CurSplitKey; the split-key window G_Split edits
// it.
#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QScrollBar;
class QTableWidget;

namespace quillon {

class Application;

// Keys 21 to 108 as a keyboard: one key marked; left presses choose a key, the right button
// auditions.
class SplitPiano final : public QWidget {
 public:
  explicit SplitPiano(QWidget* parent);
  void mark(int note);
  int marked() const { return marked_; }
  int keyAt(QPointF point) const;
  QRectF keyRect(int note) const;
  std::function<void(int note)> chosen;
  std::function<void(bool pressed)> audition;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int marked_ = -1;
};

class G_Partial final : public QWidget {
 public:
  explicit G_Partial(Application& app, QWidget* parent = nullptr);
  QTableWidget* SKGrid() const { return grid_; }
  QScrollBar* KeyP() const { return keyP_; }
  QLabel* ToneNum() const { return toneNum_; }
  SplitPiano* PianoG() const { return piano_; }
  // The sample column of every key from the image.
  void showSamples();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void keyChanged(int key);
  Application& app_;
  QTableWidget* grid_ = nullptr;
  QScrollBar* keyP_ = nullptr;
  QLabel* toneNum_ = nullptr;
  SplitPiano* piano_ = nullptr;
  bool playing_ = false;
};

}  // namespace quillon
