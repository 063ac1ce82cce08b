#include "windows/framework/editor_window.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

#include "app/application.h"
#include "app/look.h"
#include "app/player_keys.h"
#include "device/requests.h"
#include "params/value_text.h"
#include "windows/framework/controls.h"

namespace quillon {
namespace {

QString text(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString controlName(const ParamRow& row, char suffix) {
  return text(row.family) + QLatin1Char(suffix) + QString::number(row.index);
}

// The tone tabs' colours: the chosen tab's text is yellow, the others orange.
constexpr const char* kTabNormal = "QPushButton { color: #d39327; }";
constexpr const char* kTabChosen = "QPushButton { color: #ffff00; background-color: #0a0c0e; }";

// The controls the framework builds itself; the others (names, waves, range markers, grid
// cells) are the windows' own widgets.
bool generic(Control c) {
  return c == Control::kSlider || c == Control::kVSlider || c == Control::kLabel ||
         c == Control::kMenu || c == Control::kPicture;
}

}  // namespace

EditorWindow::EditorWindow(Application& app, WindowSpec spec, QWidget* parent)
    : QWidget(parent), app_(app), spec_(std::move(spec)) {
  setObjectName(text(spec_.name));
  build();
  app_.playerKeys().attach(this);
}

EditorWindow::~EditorWindow() = default;

std::function<void(EditorWindow&, QPoint)>& EditorWindow::copyPasteMenu() {
  static std::function<void(EditorWindow&, QPoint)> hook;
  return hook;
}

BlockId EditorWindow::mainBlock() const {
  if (spec_.asks) return *spec_.asks;
  return spec_.groups.empty() ? BlockId::kCommon : spec_.groups.front().block;
}

BlockRef EditorWindow::refFor(BlockId block) const {
  const EditContext& e = app_.session.edit;
  const int repeat = block == BlockId::kTone         ? e.CurTone
                     : block == BlockId::kSplitKey   ? e.CurSplitKey
                     : block == BlockId::kRhythmTone ? e.CurRhythmKey
                                                     : 0;
  switch (spec_.layout) {
    case Layout::kRhythm:
      return app_.params.rhythmBlock(block, repeat);
    case Layout::kPerformance:
      return ParamEditor::perfBlock(block, block == BlockId::kPart ? e.CurPart : 0);
    default:
      return app_.params.patchBlock(block, repeat);
  }
}

BlockRef EditorWindow::ref() const {
  return refFor(mainBlock());
}

// ---------------------------------------------------------------------------------------------
// Building the window from its declaration.

void EditorWindow::build() {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(twips(this, 90), twips(this, 60), twips(this, 90), twips(this, 60));
  column->setSpacing(twips(this, 60));
  if (spec_.toneTabs) {
    auto* row = new QHBoxLayout();
    tabRow_ = row;
    row->setSpacing(twips(this, 30));
    for (int t = 0; t < 4; ++t) {
      auto* tab = new QPushButton(QStringLiteral("TONE %1").arg(t + 1), this);
      tab->setObjectName(QStringLiteral("SSTONE%1").arg(t));
      tab->setAutoDefault(false);
      tab->setFocusPolicy(Qt::NoFocus);
      connect(tab, &QPushButton::clicked, this, [this, t] { selectTone(t); });
      tabs_[static_cast<std::size_t>(t)] = tab;
      row->addWidget(tab);
    }
    row->addStretch(1);
    column->addLayout(row);
  }
  grid_ = new QGridLayout();
  grid_->setSpacing(twips(this, 60));
  column->addLayout(grid_);
  column->addStretch(1);
  // Column by column, each column's boxes in the order of their row.
  std::vector<const Group*> order;
  for (const Group& g : spec_.groups) order.push_back(&g);
  std::stable_sort(order.begin(), order.end(), [](const Group* a, const Group* b) {
    return a->column != b->column ? a->column < b->column : a->row < b->row;
  });
  for (const Group* g : order) buildGroup(*g);
  highlightTabs();
}

QWidget* EditorWindow::newBox(std::string_view title) {
  if (title.empty()) return new QWidget(this);
  return new QGroupBox(text(title), this);
}

QVBoxLayout* EditorWindow::columnLayout(int column) {
  const auto it = columns_.find(column);
  if (it != columns_.end()) return it->second;
  auto* v = new QVBoxLayout();
  v->setSpacing(twips(this, 60));
  grid_->addLayout(v, 1, column, Qt::AlignTop);
  columns_[column] = v;
  return v;
}

QWidget* EditorWindow::addBox(std::string_view title, int row, int column, int rowSpan,
                              int columnSpan) {
  QWidget* box = newBox(title);
  grid_->addWidget(box, row, column, rowSpan, columnSpan);
  return box;
}

QWidget* EditorWindow::addToColumn(std::string_view title, int column) {
  QWidget* box = newBox(title);
  columnLayout(column)->addWidget(box);
  return box;
}

void EditorWindow::buildGroup(const Group& group) {
  const ParamTable* table = paramTable(spec_.layout, group.block);
  if (table == nullptr) return;
  QWidget* box = newBox(group.title);
  columnLayout(group.column)->addWidget(box);
  auto* layout = new QGridLayout(box);
  layout->setContentsMargins(twips(this, 60), twips(this, 30), twips(this, 60), twips(this, 30));
  layout->setHorizontalSpacing(twips(this, 90));
  layout->setVerticalSpacing(twips(this, 15));
  std::vector<const ParamRow*> shown;
  for (const ParamRow& r : table->rows) {
    if (r.offset < group.first || r.offset > group.last) continue;
    if (!generic(r.control) || !builds(r)) continue;
    // A tool window shows the rows it owns; an overview shows every row of its stretch.
    if (group.arrange != Arrange::kCells && r.window != spec_.name) continue;
    shown.push_back(&r);
  }
  const int count = static_cast<int>(shown.size());
  for (int i = 0; i < count; ++i) {
    if (group.arrange == Arrange::kCells) {
      // Column by column: the cell's line and its pair of grid columns.
      const int perColumn = (count + group.cells - 1) / std::max(1, group.cells);
      addRow(layout, group, *shown[static_cast<std::size_t>(i)],
             (i % perColumn) + 1000 * (i / perColumn));
    } else {
      addRow(layout, group, *shown[static_cast<std::size_t>(i)], i);
    }
  }
  if (group.arrange == Arrange::kRows) layout->setColumnStretch(1, 1);
}

void EditorWindow::addRow(QGridLayout* layout, const Group& group, const ParamRow& row, int index) {
  BoundRow r;
  r.row = &row;
  r.block = group.block;
  QWidget* box = layout->parentWidget();
  const int offset = row.offset;
  const BlockId block = group.block;

  std::string_view label = row.label();
  for (const auto& [at, caption] : spec_.captions) {
    if (at == offset) label = caption;
  }
  r.caption = new ClickLabel(box, text(label));
  r.caption->setObjectName(controlName(row, 'l'));
  r.caption->clicked = [this, block, offset](QPoint at) { clickCaption(block, offset, at); };

  const bool picture = row.control == Control::kPicture;
  if (picture) {
    r.picture = new OnOffPicture(row.pictures, box);
    r.picture->setObjectName(controlName(row, 'i'));
    r.picture->flipped = [this, block, offset](int v) { edit(block, offset, v); };
  } else {
    r.value = new ClickLabel(box);
    r.value->setObjectName(controlName(row, 'v'));
    // Room for the longest text of a list, so no value is ever cut.
    int widest = twips(this, group.arrange == Arrange::kCells ? 450 : 900);
    if (row.rule.list != TextList::kNone && row.max - row.min < 1000) {
      const QFontMetrics metrics(r.value->font());
      for (int v = row.min; v <= row.max; ++v) {
        const QString text = QString::fromStdString(valueText(row.rule, v));
        widest = std::max(widest, metrics.horizontalAdvance(text) + 4);
      }
    }
    r.value->setMinimumWidth(widest);
    setLook(r.value, "value");
    r.value->clicked = [this, block, offset](QPoint at) { clickValue(block, offset, at); };
  }
  const bool slider = group.arrange != Arrange::kCells &&
                      (row.control == Control::kSlider || row.control == Control::kVSlider);
  if (slider) {
    const bool vertical = group.arrange == Arrange::kColumns;
    r.slider = new QSlider(vertical ? Qt::Vertical : Qt::Horizontal, box);
    r.slider->setObjectName(controlName(row, vertical ? 'h' : 's'));
    r.slider->setRange(row.min, row.max);
    r.slider->setFocusPolicy(Qt::ClickFocus);
    if (vertical) {
      r.slider->setMinimumHeight(twips(this, 1500));
    } else {
      r.slider->setMinimumWidth(twips(this, 1800));
    }
    QSlider* s = r.slider;
    connect(s, &QSlider::valueChanged, this,
            [this, block, offset](int v) { edit(block, offset, v); });
    connect(s, &QSlider::sliderReleased, this,
            [this, block, offset] { sliderReleased(block, offset); });
  }
  r.bound = r.value != nullptr ? static_cast<QWidget*>(r.value) : static_cast<QWidget*>(r.picture);

  switch (group.arrange) {
    case Arrange::kRows:
      layout->addWidget(r.caption, index, 0);
      if (r.slider != nullptr) layout->addWidget(r.slider, index, 1);
      if (r.picture != nullptr) layout->addWidget(r.picture, index, 1, Qt::AlignLeft);
      if (r.value != nullptr) layout->addWidget(r.value, index, 2);
      break;
    case Arrange::kColumns:
      if (r.value != nullptr) layout->addWidget(r.value, 0, index, Qt::AlignHCenter);
      if (r.slider != nullptr) layout->addWidget(r.slider, 1, index, Qt::AlignHCenter);
      if (r.picture != nullptr) layout->addWidget(r.picture, 1, index, Qt::AlignHCenter);
      layout->addWidget(r.caption, 2, index, Qt::AlignHCenter);
      if (r.value != nullptr) {
        r.value->setMinimumWidth(0);
        r.value->setAlignment(Qt::AlignCenter);
      }
      break;
    case Arrange::kCells: {
      const int line = index % 1000;
      const int col = 2 * (index / 1000);
      layout->addWidget(r.caption, line, col);
      layout->addWidget(
          r.picture != nullptr ? static_cast<QWidget*>(r.picture) : static_cast<QWidget*>(r.value),
          line, col + 1, Qt::AlignLeft);
      break;
    }
  }
  index_[{static_cast<int>(block), offset}] = rows_.size();
  rows_.push_back(r);
}

void EditorWindow::highlightTabs() {
  if (!spec_.toneTabs) return;
  for (int t = 0; t < 4; ++t) {
    tabs_[static_cast<std::size_t>(t)]->setStyleSheet(
        QString::fromLatin1(t == app_.session.edit.CurTone ? kTabChosen : kTabNormal));
  }
}

// ---------------------------------------------------------------------------------------------
// Bindings.

void EditorWindow::bindRow(BoundRow& r, const BlockRef& ref) {
  ClickLabel* value = r.value;
  QSlider* slider = r.slider;
  OnOffPicture* picture = r.picture;
  app_.views.bind(ref, r.row->offset, r.bound,
                  [value, slider, picture](int v, std::string_view t, bool moveControl) {
                    if (value != nullptr) value->setText(text(t));
                    if (slider != nullptr && moveControl) {
                      const QSignalBlocker blocker(slider);
                      slider->setValue(v);
                    }
                    if (picture != nullptr) picture->setTag(v);
                  });
  r.boundTo = ref;
  r.isBound = true;
}

void EditorWindow::bindOwn(BlockId block, int offset, QWidget* widget,
                           std::function<void(int, std::string_view, bool)> setter) {
  own_.push_back({block, offset, QPointer<QWidget>(widget), std::move(setter)});
  Own& o = own_.back();
  o.boundTo = refFor(block);
  o.isBound = true;
  app_.views.bind(o.boundTo, static_cast<std::size_t>(offset), widget, o.setter);
}

void EditorWindow::bindAll() {
  std::vector<QWidget*> stale;
  std::vector<std::size_t> rows;
  std::vector<std::size_t> own;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const BlockRef want = refFor(rows_[i].block);
    if (rows_[i].isBound && rows_[i].boundTo == want) continue;
    if (rows_[i].isBound) stale.push_back(rows_[i].bound);
    rows.push_back(i);
  }
  for (std::size_t i = 0; i < own_.size(); ++i) {
    if (own_[i].widget.isNull()) continue;
    const BlockRef want = refFor(own_[i].block);
    if (own_[i].isBound && own_[i].boundTo == want) continue;
    if (own_[i].isBound) stale.push_back(own_[i].widget.data());
    own.push_back(i);
  }
  if (rows.empty() && own.empty()) return;
  if (!stale.empty()) app_.views.unbind(stale);
  for (std::size_t i : rows) bindRow(rows_[i], refFor(rows_[i].block));
  // A widget unbound above for one of its parameters is bound again for all of them.
  for (std::size_t i = 0; i < own_.size(); ++i) {
    Own& o = own_[i];
    if (o.widget.isNull()) continue;
    const bool wasStale = std::find(stale.begin(), stale.end(), o.widget.data()) != stale.end() ||
                          std::find(own.begin(), own.end(), i) != own.end();
    if (!wasStale) continue;
    o.boundTo = refFor(o.block);
    o.isBound = true;
    app_.views.bind(o.boundTo, static_cast<std::size_t>(o.offset), o.widget.data(), o.setter);
  }
}

// ---------------------------------------------------------------------------------------------
// The pattern.

QString EditorWindow::caption() const {
  const EditContext& e = app_.session.edit;
  const bool performance = e.EditMode == Mode::kPerformance;
  const QString part = QStringLiteral("[Part %1] ").arg(e.CurPart + 1);
  const QString title = text(spec_.title);
  switch (spec_.caption) {
    case CaptionForm::kPatch:
      return performance ? part + title : title;
    case CaptionForm::kTone: {
      const QString tone = QStringLiteral("T:%1").arg(e.CurTone + 1);
      return performance ? tone + QLatin1Char(' ') + part + title : tone + QLatin1Char(' ') + title;
    }
    case CaptionForm::kSplitKey: {
      const int note = e.CurSplitKey + 21;
      const QString key = QStringLiteral("S-Key:") + text(listText(TextList::kNoteNames, note + 1));
      return performance ? key + QStringLiteral(" [Part %1] Split Key").arg(e.CurPart + 1)
                         : key + QStringLiteral(" Split Key");
    }
    default:
      return {};
  }
}

// A panel sits in the frame without a layout around it: when a text it shows grows (a block
// arrived after the fill), it takes the room again.
bool EditorWindow::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::LayoutRequest && !isWindow()) {
    const QSize wanted = size().expandedTo(sizeHint());
    if (wanted != size()) resize(wanted);
  }
  return handled;
}

void EditorWindow::fill() {
  bindAll();
  if (spec_.caption != CaptionForm::kNone) setWindowTitle(caption());
  highlightTabs();
  app_.params.fillWindow(spec_.name);
  afterFill();
  // A panel has no frame to grow it: it takes the room its texts now need; a window grows.
  if (!isWindow()) {
    adjustSize();
  } else {
    resize(size().expandedTo(sizeHint()));
  }
}

void EditorWindow::activate() {
  active_ = true;
  app_.session.windows.setWinState(spec_.name, 2);
  fill();
  if (!spec_.asks) return;
  // A running operation (a receive, a transmit, a chain of a bank window) is left alone: its
  // blocks refresh the window as they arrive.
  Session& s = app_.session;
  if (s.TransferState != transfer::kNone || s.BulkDialogOpen || app_.engine.RPQ.window().visible)
    return;
  const BlockRef r = refFor(*spec_.asks);
  const ItemDef& item = itemDef(r.kind);
  if (const BlockDef* b = findBlock(item.layout, r.block)) {
    if (spec_.asksAs != transfer::kNone) app_.engine.exchange.startOperation(spec_.asksAs);
    app_.engine.exchange.ask(blockRequest(r.kind, r.index, b->code, r.repeat));
  }
}

void EditorWindow::deactivate() {
  if (!active_) return;
  active_ = false;
  if (app_.session.windows.WinState(spec_.name) > 0) {
    app_.session.windows.setWinState(spec_.name, 1);
  }
  deactivated();
}

void EditorWindow::selectTone(int tone) {
  if (tone < 0 || tone > 3) return;
  app_.session.edit.CurTone = tone;
  highlightTabs();
  if (spec_.tabsActivate) activate();
}

void EditorWindow::edit(BlockId block, int offset, int value) {
  if (app_.session.edit.Populating) return;
  app_.params.change(refFor(block), offset, value);
  edited(block, offset);
}

std::vector<int> EditorWindow::hiddenItems(BlockId block, int offset) const {
  // "TONE" (13) is an output assign of the patch's common block only.
  const ParamRow* r = row(block, offset) != nullptr ? row(block, offset)->row : nullptr;
  if (r != nullptr && r->menu == "OutAss" && block != BlockId::kCommon) return {13};
  return {};
}

bool EditorWindow::quiet(int offset) const {
  return std::find(spec_.quiet.begin(), spec_.quiet.end(), offset) != spec_.quiet.end();
}

void EditorWindow::clickValue(BlockId block, int offset, QPoint global) {
  if (valueClicked(block, offset, global)) return;
  if (quiet(offset)) return;
  const BoundRow* r = row(block, offset);
  if (r == nullptr) return;
  if (!r->row->menu.empty()) {
    popupList(
        this, r->row->menu, global, [this, block, offset](int v) { edit(block, offset, v); },
        hiddenItems(block, offset));
    return;
  }
  if (r->slider != nullptr) {
    // The slider's change event then sets the parameter.
    r->slider->setValue(valueCycle(r->slider->value(), r->slider->minimum(), r->slider->maximum()));
  }
}

void EditorWindow::clickCaption(BlockId block, int offset, QPoint global) {
  captionClicked(block, offset, global);
}

const BoundRow* EditorWindow::row(BlockId block, int offset) const {
  const auto it = index_.find({static_cast<int>(block), offset});
  return it == index_.end() ? nullptr : &rows_[it->second];
}

QSlider* EditorWindow::slider(int offset) const {
  const BoundRow* r = row(offset);
  return r != nullptr ? r->slider : nullptr;
}
ClickLabel* EditorWindow::valueLabel(int offset) const {
  const BoundRow* r = row(offset);
  return r != nullptr ? r->value : nullptr;
}
ClickLabel* EditorWindow::captionLabel(int offset) const {
  const BoundRow* r = row(offset);
  return r != nullptr ? r->caption : nullptr;
}
OnOffPicture* EditorWindow::picture(int offset) const {
  const BoundRow* r = row(offset);
  return r != nullptr ? r->picture : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Events.

void EditorWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!active_) activate();
}

void EditorWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  deactivate();
}

void EditorWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::ActivationChange || !isWindow() || !isVisible()) return;
  if (isActiveWindow()) {
    if (!active_) activate();
  } else {
    deactivate();
  }
}

void EditorWindow::contextMenuEvent(QContextMenuEvent* event) {
  if (auto& hook = copyPasteMenu()) {
    hook(*this, event->globalPos());
    event->accept();
    return;
  }
  QWidget::contextMenuEvent(event);
}

}  // namespace quillon
