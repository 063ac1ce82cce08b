/*
 * Lays out a column of checkable panels and draws the routing line to the marked one. marked_ is
 * the only state that decides the mark. A click resets the clicked button's check to whether it is
 * the marked one before reporting the index, so checks change only through mark(). paintEvent
 * draws the line as three segments, from the left edge at the entry height to the marked panel's
 * left side.
 */
#include "windows/effects/routing_panels.h"

#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "windows/framework/accessibility.h"
#include "windows/framework/look.h"

namespace quillon {
namespace {

const QColor kLine(0xFF, 0x80, 0x00);

QString colourSheet(QColor c) {
  return QStringLiteral("QPushButton { color: %1; }").arg(c.name());
}

}  // namespace

RoutingPanels::RoutingPanels(const QStringList& captions, const QString& prefix, QColor dim,
                             QColor bright, QWidget* parent)
    : QWidget(parent), dim_(dim), bright_(bright) {
  setObjectName(QStringLiteral("Panels"));
  auto* column = new QVBoxLayout(this);
  // Room on the left for the line.
  column->setContentsMargins(twips(this, 300), 0, 0, 0);
  column->setSpacing(twips(this, 45));
  for (int i = 0; i < captions.size(); ++i) {
    auto* b = new QPushButton(captions[i], this);
    b->setObjectName(prefix + QString::number(i));
    b->setCheckable(true);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setStyleSheet(colourSheet(dim_));
    describeControl(b, captions[i].trimmed(), ControlRole::kButton);
    connect(b, &QPushButton::clicked, this, [this, i] {
      // The mark follows the stored value, not the button's own state.
      panels_[static_cast<std::size_t>(i)]->setChecked(i == marked_);
      if (clicked) clicked(i);
    });
    panels_.push_back(b);
    column->addWidget(b);
  }
  column->addStretch(1);
}

QPushButton* RoutingPanels::panel(int i) const {
  return i >= 0 && i < count() ? panels_[static_cast<std::size_t>(i)] : nullptr;
}

void RoutingPanels::mark(int i) {
  // An out-of-range index clears every mark: mark(-1), or mark(7) with four panels, leaves every
  // panel dim and draws no line.
  marked_ = i >= 0 && i < count() ? i : -1;
  for (int k = 0; k < count(); ++k) {
    QPushButton* b = panels_[static_cast<std::size_t>(k)];
    b->setChecked(k == marked_);
    // The whole stylesheet is replaced, setting the text colour to bright or dim.
    b->setStyleSheet(colourSheet(k == marked_ ? bright_ : dim_));
    b->setAccessibleDescription(k == marked_ ? QStringLiteral("chosen") : QString());
  }
  // Repaints so the line moves to the new panel.
  update();
}

void RoutingPanels::setEntry(int y) {
  entry_ = y;
  update();
}

void RoutingPanels::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  QPushButton* to = panel(marked_);
  // Nothing is drawn while no panel is marked.
  if (to == nullptr || panels_.empty()) return;
  const int target = to->geometry().center().y();
  // Without setEntry the line comes in at the first panel's centre, so marking panel 0 draws a
  // straight line.
  const int from = entry_ >= 0 ? entry_ : panels_.front()->geometry().center().y();
  // The vertical leg sits halfway between the widget's left edge and the panel's left side, which
  // places it within the left margin left for the line.
  const int bend = to->geometry().left() / 2;
  QPainter p(this);
  p.setPen(QPen(kLine, 2));
  p.drawLine(0, from, bend, from);
  p.drawLine(bend, from, bend, target);
  p.drawLine(bend, target, to->geometry().left(), target);
}

}  // namespace quillon
