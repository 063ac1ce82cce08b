/*
 * Draws and drags range markers, either over a keyboard picture with one key-range strip per strip
 * or over one velocity column per strip. Strip s owns bound 2s (lower) and bound 2s + 1 (upper),
 * and every bound starts at 0 or 127. A press grabs the marker under the pointer, each move
 * reports the key or velocity under it through dragged and moves a dashed guide, and a release
 * ends the drag. The widgets never change a bound while dragging: a bound moves only when setBound
 * is called, and markerMoves is there to decide whether it may.
 */
#include "windows/framework/range_markers.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "windows/framework/look.h"

namespace quillon {
namespace {

constexpr double kPianoHeight = 44;
constexpr double kStrip = 16;
constexpr double kMarker = 5;  // pixels across a marker's grip

// Colours repeat every four strips, so strip 4 is drawn in strip 0's colour.
QColor stripColour(int strip) {
  static const QColor kColours[4] = {QColor(0xff, 0x70, 0x70), QColor(0x70, 0xff, 0x70),
                                     QColor(0x70, 0xa0, 0xff), QColor(0xff, 0xe0, 0x40)};
  return kColours[strip % 4];
}

// Every strip starts over the whole range. A count below 1 still gives one strip, so 2 gives {0,
// 127, 0, 127} and 0 gives {0, 127}.
std::vector<int> fullRanges(int strips) {
  std::vector<int> b(static_cast<std::size_t>(2 * std::max(1, strips)));
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = i % 2 == 0 ? 0 : 127;
  return b;
}

}  // namespace

// A marker outside the vector never moves. With bounds {10, 60}, marker 0 to 70 is refused (above
// 60), marker 1 to 5 is refused (below 10), marker 0 to 10 is refused (no change), and marker 0 to
// 40 is allowed.
bool markerMoves(const std::vector<int>& bounds, int marker, int value) {
  if (marker < 0 || static_cast<std::size_t>(marker) >= bounds.size()) return false;
  const std::size_t m = static_cast<std::size_t>(marker);
  const bool lower = marker % 2 == 0;
  if (lower && value > bounds[m + 1]) return false;
  if (!lower && value < bounds[m - 1]) return false;
  return value != bounds[m];
}

// ---------------------------------------------------------------------------------------------
// Key zones.

KeyZones::KeyZones(QWidget* parent, int strips) : QWidget(parent), bounds_(fullRanges(strips)) {
  setObjectName(QStringLiteral("PianoG"));
  setMouseTracking(true);
  setMinimumSize(geometry_.whiteCount() * 6,
                 static_cast<int>(kPianoHeight + this->strips() * kStrip + 2));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize KeyZones::sizeHint() const {
  return {geometry_.whiteCount() * 8, static_cast<int>(kPianoHeight + strips() * kStrip + 2)};
}

double KeyZones::pianoHeight() const {
  return kPianoHeight;
}

double KeyZones::stripTop(int strip) const {
  // Strips start 2 pixels below the piano and are kStrip high, so strip 1 starts at 44 + 2 + 16 =
  // 62.
  return kPianoHeight + 2 + strip * kStrip;
}

double KeyZones::keyLeft(int key) const {
  return geometry_.keyLeft(key, width());
}

int KeyZones::keyAt(double x) const {
  return geometry_.keyAtX(x, width());
}

int KeyZones::bound(int marker) const {
  return marker >= 0 && static_cast<std::size_t>(marker) < bounds_.size()
             ? bounds_[static_cast<std::size_t>(marker)]
             : 0;
}

int KeyZones::markerAt(QPointF point) const {
  for (int s = 0; s < strips(); ++s) {
    const double top = stripTop(s);
    if (point.y() < top || point.y() >= top + kStrip) continue;
    // The upper marker first: it wins where both overlap.
    for (int m : {2 * s + 1, 2 * s}) {
      const double x = keyLeft(bound(m));
      // A marker is painted kMarker pixels wide to the right of its key's left edge. The grab zone
      // adds 5 pixels on the left and 2 on the right of that.
      if (point.x() >= x - kMarker && point.x() <= x + kMarker + 2) return m;
    }
  }
  return -1;
}

int KeyZones::stripAt(double y) const {
  if (y < stripTop(0)) return -1;
  // With stripTop(0) at 46, a y of 70 gives (70 - 46) / 16 = 1, which is strip 1. A y below the
  // last strip gives -1.
  const int s = static_cast<int>((y - stripTop(0)) / kStrip);
  return s < strips() ? s : -1;
}

void KeyZones::setBound(int marker, int key) {
  if (marker < 0 || static_cast<std::size_t>(marker) >= bounds_.size()) return;
  bounds_[static_cast<std::size_t>(marker)] = std::clamp(key, 0, 127);
  update();
}

double KeyZones::guideAt(int key) const {
  // Puts the guide inside the key: half a white key's width from a white key's left edge, and 0.3
  // of that width for a black key.
  return keyLeft(key) + (PianoGeometry::isBlack(key) ? 0.3 : 0.5) * geometry_.whiteWidth(width());
}

void KeyZones::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0x10, 0x14, 0x18));
  paintKeys(p, geometry_, QSizeF(width(), kPianoHeight));
  p.setPen(QColor(0x80, 0x80, 0x80));
  QFont f = font();
  f.setPixelSize(8);
  p.setFont(f);
  const double w = geometry_.whiteWidth(width());
  // Labels every C from key 0 to key 120, naming them C-1 to C9.
  for (int octave = 0; octave <= 10; ++octave) {
    const int key = 12 * octave;
    p.drawText(QRectF(keyLeft(key), kPianoHeight - 11, 3 * w, 10), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("C%1").arg(octave - 1));
  }
  // The strips: a range bar from the lower key's left edge to the upper's, and the markers.
  for (int s = 0; s < strips(); ++s) {
    const double top = stripTop(s);
    p.fillRect(QRectF(0, top, width(), kStrip - 2), QColor(0x20, 0x26, 0x2c));
    const double lo = keyLeft(bound(2 * s));
    const double hi = keyLeft(bound(2 * s + 1));
    // The bar's width is clamped at zero, so a lower bound right of its upper one draws no bar.
    p.fillRect(QRectF(lo + 2, top + 4, std::max(0.0, hi - lo), kStrip - 10),
               stripColour(s).darker(170));
    for (int m : {2 * s, 2 * s + 1}) {
      p.fillRect(QRectF(keyLeft(bound(m)), top, kMarker, kStrip - 2), stripColour(s));
    }
  }
  if (dragging_ >= 0) {
    p.setPen(QPen(QColor(0xff, 0xff, 0xff), 1, Qt::DashLine));
    p.drawLine(QPointF(guideX_, 0), QPointF(guideX_, height()));
  }
}

void KeyZones::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  // A press away from every marker leaves dragging_ at -1, so later moves only hover. On a hit,
  // the guide starts at the marker's current key.
  dragging_ = markerAt(event->position());
  if (dragging_ >= 0) guideX_ = guideAt(bound(dragging_));
  update();
}

void KeyZones::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ < 0) {
    setCursor(markerAt(event->position()) >= 0 ? Qt::SizeHorCursor : Qt::ArrowCursor);
    // Without a drag, the cursor shows whether a grip is under the pointer, and hovered gets the
    // strip there, or -1 over the piano.
    if (hovered) hovered(stripAt(event->position().y()));
    return;
  }
  const int key = keyAt(event->position().x());
  guideX_ = guideAt(key);
  // Reports the key under the pointer on every move, even when it has not changed; bounds_ stays
  // as it is until setBound is called.
  if (dragged) dragged(dragging_, key);
  update();
}

void KeyZones::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragging_ = -1;
    update();
  }
  QWidget::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Velocity zones.

VelocityZones::VelocityZones(QWidget* parent, int strips)
    : QWidget(parent), bounds_(fullRanges(strips)) {
  setObjectName(QStringLiteral("VeloScale"));
  setMouseTracking(true);
  setMinimumSize(40 * this->strips(), 140);
}

QSize VelocityZones::sizeHint() const {
  return {50 * strips(), 200};
}

double VelocityZones::unit() const {
  // A twips margin comes off the height before the rest is split into 128 steps; velocity 127 sits
  // at y 0.
  return (height() - twips(this, 60)) / 128.0;
}

int VelocityZones::velocityAt(double y) const {
  // unit is floored at 0.01 so that a panel shorter than its margin neither divides by zero nor
  // flips sign. With unit 1.5, a y of 30 gives 127 - 20 = 107.
  const int v = 127 - static_cast<int>(std::lround(y / std::max(unit(), 0.01)));
  return std::clamp(v, 0, 127);
}

double VelocityZones::markerTop(int velocity) const {
  return unit() * (127 - velocity);
}

double VelocityZones::columnLeft(int strip) const {
  return strip * width() / static_cast<double>(strips());
}

int VelocityZones::bound(int marker) const {
  return marker >= 0 && static_cast<std::size_t>(marker) < bounds_.size()
             ? bounds_[static_cast<std::size_t>(marker)]
             : 0;
}

int VelocityZones::markerAt(QPointF point) const {
  // The column under x picks the strip, clamped to the first and last strip; the width in the
  // division is at least 1.
  const int s =
      std::clamp(static_cast<int>(point.x() * strips() / std::max(1, width())), 0, strips() - 1);
  for (int m : {2 * s + 1, 2 * s}) {
    const double top = markerTop(bound(m));
    // A marker is grabbed within 4 pixels above or below its line, and the upper marker is tried
    // first.
    if (point.y() >= top - 4 && point.y() <= top + 4) return m;
  }
  return -1;
}

void VelocityZones::setBound(int marker, int velocity) {
  if (marker < 0 || static_cast<std::size_t>(marker) >= bounds_.size()) return;
  bounds_[static_cast<std::size_t>(marker)] = std::clamp(velocity, 0, 127);
  update();
}

void VelocityZones::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0x10, 0x14, 0x18));
  const double column = width() / static_cast<double>(strips());
  for (int s = 0; s < strips(); ++s) {
    const double left = columnLeft(s) + column * 0.2;
    const double wide = column * 0.6;
    p.fillRect(QRectF(left, 0, wide, markerTop(0) + 1), QColor(0x20, 0x26, 0x2c));
    const double hi = markerTop(bound(2 * s + 1));
    const double lo = markerTop(bound(2 * s));
    p.fillRect(QRectF(left + wide * 0.3, hi, wide * 0.4, std::max(0.0, lo - hi)),
               stripColour(s).darker(170));
    for (int m : {2 * s, 2 * s + 1}) {
      p.fillRect(QRectF(left, markerTop(bound(m)) - 2, wide, 4), stripColour(s));
    }
  }
  if (dragging_ >= 0) {
    p.setPen(QPen(QColor(0xff, 0xff, 0xff), 1, Qt::DashLine));
    p.drawLine(QPointF(0, guideY_), QPointF(width(), guideY_));
  }
}

void VelocityZones::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  dragging_ = markerAt(event->position());
  // Unlike the key panel, the guide starts at the press height even when no marker was hit; it is
  // drawn only while dragging_ is set.
  guideY_ = event->position().y();
  update();
}

void VelocityZones::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ < 0) {
    setCursor(markerAt(event->position()) >= 0 ? Qt::SizeVerCursor : Qt::ArrowCursor);
    return;
  }
  guideY_ = event->position().y();
  if (dragged) dragged(dragging_, velocityAt(guideY_));
  update();
}

void VelocityZones::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragging_ = -1;
    update();
  }
  QWidget::mouseReleaseEvent(event);
}

}  // namespace quillon
