// One keyboard geometry for every piano picture: keys `first` to `last`, the white keys side by
// side and each black key (note mod 12 in 1, 3, 6, 8, 10) 0.6 of a white key wide and 0.6 of
// the height, centred over the joint of its white neighbours. The piano panel, the key
// pictures of the split-key and rhythm panels and the range markers all draw and hit-test with
// it.
#pragma once

#include <QRectF>
#include <QSizeF>
#include <QWidget>
#include <functional>

namespace quillon {

class PianoGeometry {
 public:
  PianoGeometry(int first, int last) : first_(first), last_(last) {}
  static bool isBlack(int note);
  int first() const { return first_; }
  int last() const { return last_; }
  int whiteCount() const;
  double whiteWidth(double width) const { return width / whiteCount(); }
  // The left edge of a key's rectangle, and the rectangle, for a picture of this size.
  double keyLeft(int note, double width) const;
  QRectF keyRect(int note, QSizeF size) const;
  // The key under a point (black keys first), or -1.
  int keyAt(QPointF point, QSizeF size) const;
  // The key whose left edge is at or left of x and whose right neighbour's left edge is right
  // of it: the last key when there is none, the first left of the picture.
  int keyAtX(double x, double width) const;

 private:
  int whitesBefore(int note) const;
  int first_;
  int last_;
};

// A keyboard picture of keys 21 to 108 with one key marked: a left press chooses a key, the
// right button reports its press and release (the audition of the current key).
class PianoView final : public QWidget {
 public:
  explicit PianoView(QWidget* parent, int first = 21, int last = 108);
  const PianoGeometry& geometry() const { return geometry_; }
  void mark(int note);
  int marked() const { return marked_; }
  QRectF keyRect(int note) const { return geometry_.keyRect(note, size()); }
  int keyAt(QPointF point) const { return geometry_.keyAt(point, size()); }
  std::function<void(int note)> chosen;
  std::function<void(bool pressed)> rightButton;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  PianoGeometry geometry_;
  int marked_ = -1;
};

// Draws the keys of a geometry into a rectangle's top `height` pixels: white keys, then the
// black ones; `marked` (or -1) filled in the marking colour.
void paintKeys(QPainter& painter, const PianoGeometry& geometry, QSizeF size, int marked = -1);

}  // namespace quillon
