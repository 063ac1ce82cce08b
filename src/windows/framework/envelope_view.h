// The envelope drawings: the large graph of an envelope window with its five handles, and the
// thumbnail of the tone windows. Both draw the point store the core keeps for the tone being
// edited; neither edits anything itself: a dragged handle reports the values it asks for, and
// the window moves its sliders, whose change events go through the door.
#pragma once

#include <QWidget>
#include <functional>

#include "params/envelope_geometry.h"

namespace quillon {

// envA: black, 620 units across and 130 down, green segments; handles PPP(0)-PPP(4) on the
// segment ends.
class EnvelopeGraph final : public QWidget {
 public:
  EnvelopeGraph(const EnvelopeStore& store, EnvelopeKind kind, QWidget* parent);

  EnvelopeKind kind() const { return kind_; }
  // The envelope has a level 0 and a level 4 (not the TVA envelopes).
  bool hasLevel0() const;
  bool hasLevel4() const;

  // A handle dragged: the values it asks for.
  std::function<void(int handle, const HandleMove& move)> moved;
  // A handle dropped.
  std::function<void()> dropped;

  // Graph units and widget pixels.
  QPointF toUnits(QPointF pixel) const;
  QPointF toPixels(EnvelopePoint unit) const;
  // The handle under a pixel position, or -1.
  int handleAt(QPointF pixel) const;
  int currentHandle() const { return current_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  const EnvelopeStore& store_;
  EnvelopeKind kind_;
  int current_ = -1;
  bool dragging_ = false;
};

// The thumbnail of one envelope on a tone window, in the window's twips: x from 60, y = 790 -
// 6 x level, scaled to the widget.
class EnvelopeThumb final : public QWidget {
 public:
  EnvelopeThumb(const EnvelopeStore& store, EnvelopeKind kind, QWidget* parent);
  EnvelopeKind kind() const { return kind_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const EnvelopeStore& store_;
  EnvelopeKind kind_;
};

}  // namespace quillon
