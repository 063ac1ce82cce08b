/*
 * Builds a fixed number of hidden parameter rows at construction and reuses them. relay places the
 * visible rows in a grid and sets their labels, ranges and headings, then rebind ties each row's
 * value label to its parameter in QtViews. Values from the core arrive through the bound setter
 * with signals blocked, while a user's slider move reaches moved.
 */
#include "windows/framework/slot_rows.h"

#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include "windows/framework/accessibility.h"
#include "windows/framework/controls.h"
#include "windows/framework/look.h"
#include "windows/framework/qt_views.h"

namespace quillon {
namespace {

// Grid columns per column of rows: caption, slider, value and a gap to the next column.
constexpr int kGridColumns = 4;

}  // namespace

SlotRows::SlotRows(QtViews& views, int count, std::function<std::array<QString, 3>(int row)> names,
                   QWidget* parent)
    : QWidget(parent), views_(views) {
  setObjectName(QStringLiteral("Rows"));
  grid_ = new QGridLayout(this);
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setHorizontalSpacing(twips(this, 90));
  grid_->setVerticalSpacing(twips(this, 15));
  rows_.resize(static_cast<std::size_t>(count));
  for (int r = 0; r < count; ++r) {
    SlotRow& row = rows_[static_cast<std::size_t>(r)];
    const auto n = names(r);
    row.caption = new ClickLabel(this);
    row.caption->setObjectName(n[0]);
    markControl(row.caption, ControlRole::kText);
    row.value = new ClickLabel(this);
    row.value->setObjectName(n[1]);
    markControl(row.value, ControlRole::kButton);
    row.value->setKeyboardReachable(true);
    row.value->setMinimumWidth(twips(this, 1100));
    setLook(row.value, "value");
    row.slider = new QSlider(Qt::Horizontal, this);
    row.slider->setObjectName(n[2]);
    markControl(row.slider, ControlRole::kSlider, row.value);
    row.slider->setFocusPolicy(Qt::StrongFocus);
    row.slider->setMinimumWidth(twips(this, 1800));
    QSlider* slider = row.slider;
    // The click sets the slider through setValue without blocking its signals, so the cycled value
    // reaches moved just as a drag does.
    row.value->clicked = [slider](QPoint) {
      slider->setValue(valueCycle(slider->value(), slider->minimum(), slider->maximum()));
    };
    connect(row.slider, &QSlider::valueChanged, this, [this, r](int v) {
      if (moved) moved(r, v);
    });
    // Rows stay hidden until relay gives them a place.
    row.caption->hide();
    row.slider->hide();
    row.value->hide();
  }
}

void SlotRows::relay(const std::vector<SlotPlace>& places,
                     const std::vector<SlotHeading>& headings) {
  // Drawn once, when the rows are all in their new places.
  setUpdatesEnabled(false);
  // Every widget leaves the grid; the rows that show come back at their places.
  while (QLayoutItem* item = grid_->takeAt(0)) delete item;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    SlotRow& row = rows_[i];
    // Rows past the end of places, and rows marked invisible, are hidden and left out of the grid.
    const bool shown = i < places.size() && places[i].visible;
    row.caption->setVisible(shown);
    row.slider->setVisible(shown);
    row.value->setVisible(shown);
    if (!shown) continue;
    const SlotPlace& p = places[i];
    row.caption->setText(p.label);
    row.caption->setToolTip(p.toolTip);
    row.slider->setToolTip(p.toolTip);
    {
      // setRange may clamp the slider's value and emit valueChanged; blocking the signals keeps
      // the relayout from reaching moved.
      const QSignalBlocker blocker(row.slider);
      row.slider->setRange(p.min, p.max);
    }
    describeControl(row.caption, p.label, ControlRole::kText);
    describeControl(row.slider, p.label.trimmed(), ControlRole::kSlider, row.value);
    describeControl(row.value, p.label.trimmed(), ControlRole::kButton);
    // Column c uses grid columns 4c to 4c + 2, so a row in column 1 puts its caption in grid
    // column 4.
    const int at = p.column * kGridColumns;
    grid_->addWidget(row.caption, p.line, at);
    grid_->addWidget(row.slider, p.line, at + 1);
    grid_->addWidget(row.value, p.line, at + 2);
  }
  // Heading labels are only ever added. Those left over from an earlier layout are hidden, not
  // deleted.
  while (headingLabels_.size() < headings.size()) {
    auto* h = new QLabel(this);
    h->setObjectName(QStringLiteral("Heading%1").arg(headingLabels_.size()));
    // A group's caption stands out from the rows under it.
    h->setStyleSheet(QStringLiteral("color: #ffff80; font-weight: bold;"));
    headingLabels_.push_back(h);
  }
  for (std::size_t i = 0; i < headingLabels_.size(); ++i) {
    QLabel* h = headingLabels_[i];
    h->setVisible(i < headings.size());
    if (i >= headings.size()) continue;
    h->setText(headings[i].text);
    grid_->addWidget(h, headings[i].line, headings[i].column * kGridColumns, 1, 3);
  }
  // The gap between the columns, and the columns' sliders take the room left.
  int columns = 0;
  // With visible rows in columns 0 and 1, columns is 2: grid columns 1 and 5 stretch, and grid
  // column 3 gets the gap.
  for (const SlotPlace& p : places) columns = std::max(columns, p.visible ? p.column + 1 : 0);
  for (int c = 0; c < columns; ++c) {
    grid_->setColumnStretch(c * kGridColumns + 1, 1);
    if (c + 1 < columns) grid_->setColumnMinimumWidth(c * kGridColumns + 3, twips(this, 150));
  }
  rebind(places);
  setUpdatesEnabled(true);
}

void SlotRows::rebind(const std::vector<SlotPlace>& places) {
  std::vector<QWidget*> values;
  for (const SlotRow& row : rows_) values.push_back(row.value);
  // Every value label is unbound first, so a row that is hidden or unbound now keeps no parameter
  // from the last layout.
  views_.unbind(values);
  for (std::size_t i = 0; i < rows_.size() && i < places.size(); ++i) {
    const SlotPlace& p = places[i];
    // A row binds only when it shows and has both a block and an offset of 0 or more.
    if (!p.visible || !p.ref || p.offset < 0) continue;
    ClickLabel* value = rows_[i].value;
    QSlider* slider = rows_[i].slider;
    views_.bind(
        *p.ref, static_cast<std::size_t>(p.offset), value,
        [value, slider](int v, std::string_view text, bool moveControl) {
          value->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
          // The text always follows the core. The slider moves only when moveControl is set, and
          // with its signals blocked so that moved stays silent.
          if (!moveControl) return;
          const QSignalBlocker blocker(slider);
          slider->setValue(v);
        });
  }
}

}  // namespace quillon
