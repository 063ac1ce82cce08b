// The range markers: a lower and an upper bound per strip, dragged over a keyboard picture
// (key ranges) or over velocity scales. One strip per tone of the tone mix table (and per part
// of the keyboard zones). A drag reports the bound it asks for; the window refuses a lower
// bound above its upper one (or the reverse) and sends the rest through the door.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "windows/framework/piano.h"

namespace quillon {

// The keyboard picture PianoG(0)-PianoG(127) with, under it, one strip PianoScale(s) per strip
// holding the markers of bounds 2s (lower) and 2s + 1 (upper).
class KeyZones final : public QWidget {
 public:
  KeyZones(QWidget* parent, int strips);
  int strips() const { return static_cast<int>(bounds_.size()) / 2; }
  void setBound(int marker, int key);
  int bound(int marker) const;
  const std::vector<int>& bounds() const { return bounds_; }
  // The left edge of a key in pixels, and the key under an x position: the key whose left
  // edge is at or left of it and whose right neighbour's left edge is right of it (127 when
  // there is none, 0 left of the strip).
  double keyLeft(int key) const;
  int keyAt(double x) const;
  // The marker a press at this point grabs (the upper wins where both overlap), or -1.
  int markerAt(QPointF point) const;
  // The top of strip s, and the piano's height.
  double stripTop(int strip) const;
  double pianoHeight() const;
  bool guideShown() const { return dragging_ >= 0; }
  double guideX() const { return guideX_; }
  // The strip at a height, or -1 over the keyboard picture and below the strips.
  int stripAt(double y) const;
  // A marker dragged to a key.
  std::function<void(int marker, int key)> dragged;
  // The pointer moved over the picture without a button: the strip under it, or -1.
  std::function<void(int strip)> hovered;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  double guideAt(int key) const;
  PianoGeometry geometry_{0, 127};
  std::vector<int> bounds_;
  int dragging_ = -1;
  double guideX_ = 0;
};

// The velocity scales VeloScale(s) with the markers of bounds 2s and 2s + 1.
class VelocityZones final : public QWidget {
 public:
  VelocityZones(QWidget* parent, int strips);
  int strips() const { return static_cast<int>(bounds_.size()) / 2; }
  void setBound(int marker, int velocity);
  int bound(int marker) const;
  const std::vector<int>& bounds() const { return bounds_; }
  // Pixels per velocity step: (the panel's height less a margin) / 128.
  double unit() const;
  // The velocity at a height: 127 - y / unit, to the nearest whole number, in 0-127.
  int velocityAt(double y) const;
  double markerTop(int velocity) const;
  int markerAt(QPointF point) const;
  double columnLeft(int strip) const;
  bool guideShown() const { return dragging_ >= 0; }
  std::function<void(int marker, int velocity)> dragged;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::vector<int> bounds_;
  int dragging_ = -1;
  double guideY_ = 0;
};

// Whether a marker may move to `value`: a lower bound (even marker) never above its upper
// bound, an upper bound never below its lower one, and only to a bound it does not have.
bool markerMoves(const std::vector<int>& bounds, int marker, int value);

}  // namespace quillon
