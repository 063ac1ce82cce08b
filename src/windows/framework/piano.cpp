/*
 * PianoGeometry places each key from the count of white keys before it, scaled to the picture's
 * width, so drawing and hit-testing agree at any size. paintKeys draws the whites first and then
 * the blacks, so the blacks lie on top. keyAt tests the blacks first for the same reason.
 * PianoView holds one geometry and a marked note. It reports a left press as a chosen key, and
 * right presses and releases to rightButton.
 */
#include "windows/framework/piano.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace quillon {

bool PianoGeometry::isBlack(int note) {
  // The double modulo keeps negative notes in 0 to 11: -1 gives 11, a white key.
  switch (((note % 12) + 12) % 12) {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10:
      return true;
    default:
      return false;
  }
}

// Counts the whites from first_ up to, but not including, `note`; below first_ the count is 0.
// Example with first 21: note 24 has whites 21 and 23 before it (22 is black), so the count is 2.
int PianoGeometry::whitesBefore(int note) const {
  int n = 0;
  for (int k = first_; k < note; ++k) n += isBlack(k) ? 0 : 1;
  return n;
}

int PianoGeometry::whiteCount() const {
  // At least 1, so whiteWidth never divides by zero for a range with no white key.
  return std::max(1, whitesBefore(last_ + 1));
}

double PianoGeometry::keyLeft(int note, double width) const {
  const double w = whiteWidth(width);
  const double x = whitesBefore(note) * w;
  // Example: keys 21 to 108 hold 52 whites, so a width of 520 gives w = 10. Note 22 has one white
  // before it, so its edge is 10 - 3 = 7, and at 0.6 × 10 wide it spans 7 to 13.
  return isBlack(note) ? x - 0.3 * w : x;
}

QRectF PianoGeometry::keyRect(int note, QSizeF size) const {
  const double w = whiteWidth(size.width());
  if (!isBlack(note)) return {keyLeft(note, size.width()), 0.0, w, size.height()};
  return {keyLeft(note, size.width()), 0.0, 0.6 * w, size.height() * 0.6};
}

int PianoGeometry::keyAt(QPointF point, QSizeF size) const {
  for (const bool black : {true, false}) {
    for (int note = first_; note <= last_; ++note) {
      if (isBlack(note) == black && keyRect(note, size).contains(point)) return note;
    }
  }
  return -1;
}

int PianoGeometry::keyAtX(double x, double width) const {
  if (x < 0) return first_;
  // Stops before last_ because each note is compared with note + 1's edge; an x past every edge
  // falls through to last_.
  for (int note = first_; note < last_; ++note) {
    if (keyLeft(note, width) <= x && keyLeft(note + 1, width) > x) return note;
  }
  return last_;
}

void paintKeys(QPainter& p, const PianoGeometry& g, QSizeF size, int marked) {
  p.setRenderHint(QPainter::Antialiasing, false);
  for (const bool black : {false, true}) {
    for (int note = g.first(); note <= g.last(); ++note) {
      if (PianoGeometry::isBlack(note) != black) continue;
      // Shrunk by one pixel so the outline's right and bottom edges fall inside the key's own
      // rectangle.
      const QRectF r = g.keyRect(note, size).adjusted(0, 0, -1, -1);
      QColor fill = black ? QColor(16, 16, 16) : QColor(238, 238, 238);
      if (note == marked) fill = QColor(0xff, 0x40, 0x40);
      p.fillRect(r, fill);
      p.setPen(QColor(90, 90, 90));
      p.drawRect(r);
    }
  }
}

PianoView::PianoView(QWidget* parent, int first, int last)
    : QWidget(parent), geometry_(first, last) {
  setObjectName(QStringLiteral("PianoG"));
  // At least 7 pixels per white key at a fixed height; sizeHint asks for 10 per white key.
  setMinimumSize(geometry_.whiteCount() * 7, 48);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize PianoView::sizeHint() const {
  return {geometry_.whiteCount() * 10, 56};
}

void PianoView::mark(int note) {
  marked_ = note;
  update();
}

void PianoView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintKeys(p, geometry_, size(), marked_);
}

void PianoView::mousePressEvent(QMouseEvent* event) {
  // A right press never chooses a key: it returns before the left-button test.
  if (event->button() == Qt::RightButton) {
    if (rightButton) rightButton(true);
    return;
  }
  if (event->button() == Qt::LeftButton) {
    const int note = keyAt(event->position());
    // A press that hits no key (keyAt gives -1) chooses nothing.
    if (note >= 0 && chosen) chosen(note);
  }
}

void PianoView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && rightButton) rightButton(false);
}

}  // namespace quillon
