/*
 * Draws one envelope from a shared store in two widgets: a large graph you can drag and a small
 * thumbnail. The graph converts between its fixed unit space and widget pixels and finds the
 * handle under the pointer. While dragging, it passes the floored unit position to
 * dragEnvelopeHandle and reports the result through `moved`. The release is reported through
 * `dropped`. Both widgets hold the store by const reference, so the store must outlive them, and
 * they repaint only when asked to update.
 */
#include "windows/framework/envelope_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace quillon {
namespace {

const QColor kLine(0x00, 0xff, 0x00);
const QColor kGrid(0x12, 0x2a, 0x12);
// This one size is both the side of the drawn square and the hit tolerance on each axis. So a
// handle catches presses up to 7 px from its centre, well beyond the square drawn.
constexpr double kHandle = 7.0;  // pixels across a handle

// The two TVA kinds are the only ones without a level 0 and level 4, which hasLevel0 and hasLevel4
// rely on.
bool isTva(EnvelopeKind kind) {
  return kind == EnvelopeKind::kPatchTva || kind == EnvelopeKind::kRhythmTva;
}

// The thumbnail's twips: the lines span x 60-2955 and y 28-790.
constexpr double kThumbWidth = 3015;
// These are the scale divisors for the thumbnail, so the lines (x up to 2955, y up to 790) stay
// inside the widget.
constexpr double kThumbHeight = 820;

}  // namespace

EnvelopeGraph::EnvelopeGraph(const EnvelopeStore& store, EnvelopeKind kind, QWidget* parent)
    : QWidget(parent), store_(store), kind_(kind) {
  setObjectName(QStringLiteral("envA"));
  setToolTip(QStringLiteral("Click and drag"));
  setMouseTracking(true);
  setMinimumSize(310, 120);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// The answer goes to dragEnvelopeHandle, which then knows whether the first and last handles may
// change level.
bool EnvelopeGraph::hasLevel0() const {
  return !isTva(kind_);
}
bool EnvelopeGraph::hasLevel4() const {
  return !isTva(kind_);
}

QSize EnvelopeGraph::sizeHint() const {
  return {620, 160};
}

QPointF EnvelopeGraph::toUnits(QPointF pixel) const {
  // X and y scale separately, so the graph stretches to the widget's shape. The max guards against
  // dividing by zero before the widget has a size.
  return {pixel.x() * kEnvelopeGraphWidth / std::max(1, width()),
          pixel.y() * kEnvelopeGraphHeight / std::max(1, height())};
}

QPointF EnvelopeGraph::toPixels(EnvelopePoint unit) const {
  // A zero size here just maps every point to 0, so no guard is needed.
  return {unit.x * static_cast<double>(width()) / kEnvelopeGraphWidth,
          unit.y * static_cast<double>(height()) / kEnvelopeGraphHeight};
}

int EnvelopeGraph::handleAt(QPointF pixel) const {
  // The handles are rebuilt from the store on every call, so hit tests always match the current
  // values.
  const auto handles = envelopeHandles(store_[kind_]);
  // The later handle wins where handles sit on each other (all times 0).
  for (int h = 4; h >= 0; --h) {
    const QPointF at = toPixels(handles[static_cast<std::size_t>(h)]);
    if (std::abs(at.x() - pixel.x()) <= kHandle && std::abs(at.y() - pixel.y()) <= kHandle) {
      return h;
    }
  }
  return -1;
}

void EnvelopeGraph::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  // Level guides at 0, 64 and 127, and the time scale every 100 units.
  p.setPen(QPen(kGrid, 1));
  for (int level : {0, 64, 127}) {
    // Levels run upward: unit y is 127 - level, so level 127 sits at the top (y 0) and level 0 at
    // unit y 127.
    const double y = toPixels({0, 127 - level}).y();
    p.drawLine(QPointF(0, y), QPointF(width(), y));
  }
  // Starting at 100 leaves out a line on the left edge.
  for (int x = 100; x < kEnvelopeGraphWidth; x += 100) {
    const double px = toPixels({x, 0}).x();
    p.drawLine(QPointF(px, 0), QPointF(px, height()));
  }
  // Antialiasing is switched on only after the grid, so the 1 px guides stay sharp.
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kLine, 2));
  for (const EnvelopeSegment& s : largeEnvelope(store_[kind_])) {
    p.drawLine(toPixels(s.from), toPixels(s.to));
  }
  const auto handles = envelopeHandles(store_[kind_]);
  for (int h = 0; h < 5; ++h) {
    const QPointF at = toPixels(handles[static_cast<std::size_t>(h)]);
    const QRectF box(at.x() - kHandle / 2, at.y() - kHandle / 2, kHandle, kHandle);
    p.setPen(QPen(Qt::black, 1));
    // The current handle is yellow and the others white.
    p.setBrush(h == current_ ? QColor(0xff, 0xff, 0x00) : QColor(0xff, 0xff, 0xff));
    p.drawRect(box);
  }
}

void EnvelopeGraph::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  const int h = handleAt(event->position());
  // A press that misses every handle keeps the current handle but starts no drag.
  if (h >= 0) current_ = h;
  dragging_ = h >= 0;
  update();
}

void EnvelopeGraph::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) {
    // Hovering makes a handle the current one.
    const int h = handleAt(event->position());
    if (h >= 0 && h != current_) {
      current_ = h;
      update();
    }
    setCursor(h >= 0 ? Qt::SizeAllCursor : Qt::ArrowCursor);
    return;
  }
  const QPointF u = toUnits(event->position());
  // Units are floored, not truncated, so a pointer left of or above the widget gives -1 rather
  // than 0. The move applies to current_, which the press that began the drag set.
  const HandleMove move =
      dragEnvelopeHandle(store_[kind_], current_, static_cast<int>(std::floor(u.x())),
                         static_cast<int>(std::floor(u.y())), hasLevel0(), hasLevel4());
  if (moved) moved(current_, move);
  update();
}

void EnvelopeGraph::mouseReleaseEvent(QMouseEvent* event) {
  // Other buttons, and releases without a drag, go to QWidget unchanged.
  if (event->button() != Qt::LeftButton || !dragging_) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  dragging_ = false;
  update();
  // Called after dragging_ is cleared, so the listener sees the drag as finished.
  if (dropped) dropped();
}

// ---------------------------------------------------------------------------------------------

EnvelopeThumb::EnvelopeThumb(const EnvelopeStore& store, EnvelopeKind kind, QWidget* parent)
    : QWidget(parent), store_(store), kind_(kind) {
  setMinimumSize(150, 42);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize EnvelopeThumb::sizeHint() const {
  return {200, 55};
}

void EnvelopeThumb::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kLine, 1.2));
  // Example: a widget 200 px wide gives sx = 200 / 3015 ≈ 0.066, so twip x 60 lands near pixel 4.
  const double sx = width() / kThumbWidth;
  const double sy = height() / kThumbHeight;
  const EnvelopeSegments segments = thumbnailEnvelope(store_[kind_], thumbnailTimeScale(kind_));
  for (const EnvelopeSegment& s : segments) {
    p.drawLine(QPointF(s.from.x * sx, s.from.y * sy), QPointF(s.to.x * sx, s.to.y * sy));
  }
}

}  // namespace quillon
