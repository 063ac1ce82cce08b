// F_TMT, "Tone Mix Table": the structure and booster sliders, the tone and velocity-control
// switches, the fade widths, and the key and velocity ranges of the four tones as markers
// dragged over a keyboard picture and four velocity scales. A drag that would put a lower
// bound above its upper bound (or the reverse) is refused; any other new bound goes through
// SetTmtKeyRange or SetTmtVelRange.
#pragma once

#include <array>
#include <functional>

#include "windows/framework/editor_window.h"

namespace quillon {

class ClickLabel;

// The keyboard picture PianoG(0)-PianoG(127) with, under it, one strip PianoScale(t) per tone
// holding the markers LimL(2t) (lower) and LimL(2t + 1) (upper).
class KeyZones final : public QWidget {
 public:
  explicit KeyZones(QWidget* parent);
  void setBound(int marker, int key);
  int bound(int marker) const { return bounds_[static_cast<std::size_t>(marker)]; }
  // The left edge of a key in pixels, and the key under an x position: the key whose left
  // edge is at or left of it and whose right neighbour's left edge is right of it (127 when
  // there is none, 0 left of the strip).
  double keyLeft(int key) const;
  int keyAt(double x) const;
  // The marker a press at this point grabs (the upper wins where both overlap), or -1.
  int markerAt(QPointF point) const;
  // The top of tone t's strip, and the piano's height.
  double stripTop(int tone) const;
  double pianoHeight() const;
  bool guideShown() const { return dragging_ >= 0; }
  double guideX() const { return guideX_; }
  // A marker dragged to a key.
  std::function<void(int marker, int key)> dragged;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  double whiteWidth() const;
  std::array<int, 8> bounds_{0, 127, 0, 127, 0, 127, 0, 127};
  int dragging_ = -1;
  double guideX_ = 0;
};

// The velocity scales VeloScale(t) with the markers Vim(2t) and Vim(2t + 1).
class VelocityZones final : public QWidget {
 public:
  explicit VelocityZones(QWidget* parent);
  void setBound(int marker, int velocity);
  int bound(int marker) const { return bounds_[static_cast<std::size_t>(marker)]; }
  // Pixels per velocity step: (the panel's height less a margin) / 128.
  double unit() const;
  // The velocity at a height: 127 - y / unit, to the nearest whole number, in 0-127.
  int velocityAt(double y) const;
  double markerTop(int velocity) const;
  int markerAt(QPointF point) const;
  double columnLeft(int tone) const;
  bool guideShown() const { return dragging_ >= 0; }
  std::function<void(int marker, int velocity)> dragged;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::array<int, 8> bounds_{0, 127, 0, 127, 0, 127, 0, 127};
  int dragging_ = -1;
  double guideY_ = 0;
};

class TmtWindow final : public EditorWindow {
 public:
  explicit TmtWindow(Application& app, QWidget* parent = nullptr);
  KeyZones* keys() const { return keys_; }
  VelocityZones* velocities() const { return velocities_; }
  ClickLabel* TKLv(int t) const { return tkl_[static_cast<std::size_t>(t)]; }
  ClickLabel* TKUv(int t) const { return tku_[static_cast<std::size_t>(t)]; }
  ClickLabel* TVLv(int t) const { return tvl_[static_cast<std::size_t>(t)]; }
  ClickLabel* TVUv(int t) const { return tvu_[static_cast<std::size_t>(t)]; }
  // A marker moved to a new bound: refused when it would cross its partner, else set when it
  // differs from the stored bound.
  void keyDragged(int marker, int key);
  void velocityDragged(int marker, int velocity);

 protected:
  void afterFill() override;

 private:
  KeyZones* keys_ = nullptr;
  VelocityZones* velocities_ = nullptr;
  std::array<ClickLabel*, 4> tkl_{}, tku_{}, tvl_{}, tvu_{};
};

}  // namespace quillon
