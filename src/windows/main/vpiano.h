// The piano panel VPiano: 128 keys PianoG(0)-PianoG(127) played with the mouse, and the
// player's channel and velocity sliders MidS and VolS with their labels.
#pragma once

#include <QLabel>
#include <QSlider>
#include <QWidget>
#include <set>

#include "midi/keyboard_player.h"

namespace quillon {

// The 128 keys PianoG(0)-PianoG(127) drawn as a keyboard: 75 white keys side by side and the
// black keys (note mod 12 in 1, 3, 6, 8, 10) over their joints.
class PianoKeys final : public QWidget {
 public:
  PianoKeys(KeyboardPlayer& player, QWidget* parent);
  static bool isBlack(int note);
  // The key under a point, or -1.
  int keyAt(QPointF point) const;
  QRectF keyRect(int note) const;
  // A point on the visible part of a key.
  QPoint keyCenter(int note) const;
  void mark(int note, bool marked);
  bool marked(int note) const { return marked_.count(note) > 0; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  KeyboardPlayer& player_;
  std::set<int> marked_;
};

class VPiano final : public QWidget {
 public:
  VPiano(KeyboardPlayer& player, QWidget* parent);
  // The sliders follow the player's channel and velocity.
  void follow();
  PianoKeys* keys() const { return keys_; }
  QSlider* MidS = nullptr;
  QSlider* VolS = nullptr;
  QLabel* MidP = nullptr;
  QLabel* VolP = nullptr;

 private:
  KeyboardPlayer& player_;
  PianoKeys* keys_ = nullptr;
};

}  // namespace quillon
