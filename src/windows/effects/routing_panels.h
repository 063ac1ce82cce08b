// A column of captioned panels of which one is chosen, with the orange routing line that leads
// from the effect on the left to the chosen panel: the output assign panels "A" to "D" and the
// chorus window's output select panels. The chosen panel is checked and bright, the others dim.
// Window thread only.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QPushButton;

namespace quillon {

class RoutingPanels final : public QWidget {
 public:
  // Panels named `prefix` + index, with their texts dim and bright.
  RoutingPanels(const QStringList& captions, const QString& prefix, QColor dim, QColor bright,
                QWidget* parent);

  QPushButton* panel(int i) const;
  int count() const { return static_cast<int>(panels_.size()); }
  // The panel marked now (-1: none).
  int marked() const { return marked_; }
  // Clears every mark, marks panel i and draws the line to it (OutAss, OutSel).
  void mark(int i);
  // The height, in this widget, the line comes in at (the first panel's centre unless set).
  void setEntry(int y);

  // A panel clicked by the user.
  std::function<void(int i)> clicked;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<QPushButton*> panels_;
  QColor dim_;
  QColor bright_;
  int marked_ = -1;
  int entry_ = -1;
};

}  // namespace quillon
