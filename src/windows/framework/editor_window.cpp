/*
 * Builds an editor window or panel from its WindowSpec and keeps it in step with the parameter
 * data. build() turns the spec's groups into boxes of BoundRow records: caption, value label,
 * slider, picture or name box. It also adds tone tabs, effect fields, master switches and an
 * audition picture. Each row's position in rows_ is indexed in index_ by (block, copy, offset),
 * and each BuiltGroup records its contiguous stretch of rows_ as firstRow and rowCount. fill()
 * rebinds rows whose target block changed, then lets the parameter editor and this code push
 * values into them. Clicks go through behaviourOf() to edit(), which sends every change to
 * ctx_.params.change.
 */
#include "windows/framework/editor_window.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "banks/bank_catalogue.h"
#include "banks/wave_select.h"
#include "device/engine.h"
#include "device/image.h"
#include "device/names.h"
#include "device/requests.h"
#include "params/copy_paste.h"
#include "params/param_editor.h"
#include "params/value_text.h"
#include "windows/framework/accessibility.h"
#include "windows/framework/audition.h"
#include "windows/framework/controls.h"
#include "windows/framework/edit_menus.h"
#include "windows/framework/look.h"
#include "windows/framework/name_box.h"
#include "windows/framework/player_keys.h"
#include "windows/framework/qt_views.h"
#include "windows/framework/range_markers.h"
#include "windows/framework/window_host.h"

namespace quillon {
namespace {

// Passes the explicit length, so a view that is not null-terminated converts correctly.
QString qtext(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The width of the widest internal wave's entry ("0724 Rock Kick mf") in a font, measured
// once per font.
int widestWave(const QFont& font) {
  // A function-local static shared by every window, keyed by QFont::key(), so each distinct font
  // walks the wave list only once for the program's lifetime.
  static std::map<QString, int> measured;
  const QString key = font.key();
  if (const auto it = measured.find(key); it != measured.end()) return it->second;
  const QFontMetrics metrics(font);
  int widest = 0;
  // Every entry of the internal list is measured, and the widest advance is kept.
  for (const std::string& entry : waveList(wave_group::kInternal, 0, nullptr)) {
    widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(entry)));
  }
  // Stores and returns in one step; the 4 pixels of slack match the margin addRow adds to measured
  // list texts.
  return measured[key] = widest + 4;
}

// The tone tabs' colours: the chosen tab's text is yellow, the others orange.
constexpr const char* kTabNormal = "QPushButton { color: #d39327; }";
// highlightTabs() replaces each tab's whole style sheet with one of these, so the chosen tab also
// gets the dark background.
constexpr const char* kTabChosen = "QPushButton { color: #ffff00; background-color: #0a0c0e; }";

// The controls the framework builds for rows of a group (the range markers are built per
// group, by its arrangement).
bool builtInRows(Control c) {
  // The key and velocity bounds are missing here on purpose, so fillGroupBox skips them;
  // buildMarkers builds them instead. Any other control, kNone included, yields false.
  switch (c) {
    case Control::kSlider:
    case Control::kVSlider:
    case Control::kLabel:
    case Control::kMenu:
    case Control::kPicture:
    case Control::kNameBox:
    case Control::kWave:
      return true;
    default:
      return false;
  }
}

// The selector that chooses the repeat of a block a window shows.
std::optional<Selector> selectorOf(BlockId block) {
  // Blocks with no selector have a single instance, so refFor falls back to repeat 0 for them
  // unless a copy number is given.
  switch (block) {
    case BlockId::kTone:
      return Selector::kTone;
    case BlockId::kSplitKey:
      return Selector::kSplitKey;
    case BlockId::kRhythmTone:
      return Selector::kRhythmKey;
    case BlockId::kPart:
      return Selector::kPart;
    default:
      return std::nullopt;
  }
}

// Only titles containing "%1" are numbered, one-based: "Velocity %1" with copy 2 becomes "Velocity
// 3". Titles without it come back unchanged.
QString formatTitle(std::string_view title, int copy) {
  QString t = qtext(title);
  if (t.contains(QStringLiteral("%1"))) t = t.arg(copy + 1);
  return t;
}

}  // namespace

// Records the target type and side in the edit context before the switch, so the selector reads
// them when it is shown.
void openWaveSelector(WindowContext& ctx, WaveTarget type, int side, int code) {
  EditContext& e = ctx.session.edit;
  e.WavSelType = static_cast<char>(type);
  // Only a non-split-key target can record the right side (1); a split-key target records 0
  // whatever side is passed.
  e.WavSelLR = side == 1 && type != WaveTarget::kSplitKey ? 1 : 0;
  // The switches hide the selector first, so showing it fills it for the new choice.
  ctx.host.toolSwitch(type == WaveTarget::kRhythm ? Layout::kRhythm : Layout::kPatch, code);
}

// build() runs before the player keys and listeners are attached, so every row already exists when
// the first notification can arrive.
EditorWindow::EditorWindow(WindowContext& context, WindowSpec spec, QWidget* parent)
    : ActiveWindow(context, spec.id, parent), ctx_(context), spec_(std::move(spec)) {
  setObjectName(text(windowName(spec_.id)));
  build();
  ctx_.playerKeys().attach(this);
  // A change of tone, split key, rhythm key or part refills this window only when follows() says
  // it shows that selection.
  ctx_.views.onAction<action::EditContextChanged>(
      this, [this](const action::EditContextChanged& a) { contextChanged(a.selector); });
  // The wave labels follow the wave fields of the blocks they show.
  ctx_.views.listenAll(this, [this](const BlockRef& r, Refresh how) {
    // Hidden windows ignore wave refreshes; fill() calls showWaves() anyway when they are shown
    // again.
    if (how != Refresh::kWave || !isVisible()) return;
    for (const BoundRow& b : rows_) {
      // Only rows bound to exactly the refreshed block count. A single showWaves() repaints every
      // wave row, so the scan stops at the first match.
      if (b.row->control == Control::kWave && b.isBound && b.boundTo == r) {
        showWaves();
        return;
      }
    }
  });
}

EditorWindow::~EditorWindow() = default;

QString EditorWindow::text(std::string_view s) const {
  return qtext(s);
}

// Windows without an editBlock offer no copy and paste menu and return nullptr. The actions
// capture the clipboard by reference and the layout and block by value, so they stay usable after
// this call returns.
QMenu* EditorWindow::showEditMenu(QPoint global) {
  if (!spec_.editBlock) return nullptr;
  const Layout layout = spec_.layout;
  const BlockId block = *spec_.editBlock;
  CopyPaste& clipboard = ctx_.clipboard;
  return popupEditMenu(this, blockEditMenu(ctx_.session.clips, layout, block),
                       {[&clipboard, layout, block] { clipboard.copyBlock(layout, block); },
                        [&clipboard, layout, block] { clipboard.pasteBlock(layout, block); },
                        {},
                        {}},
                       global);
}

// The block the window asks the device for takes precedence. Next comes the first declared group's
// block, and with no groups the result is kCommon; ref() uses this.
BlockId EditorWindow::mainBlock() const {
  if (spec_.asks) return *spec_.asks;
  return spec_.groups.empty() ? BlockId::kCommon : spec_.groups.front().block;
}

// Finds the row's group from the row's position in rows_, so r must be an element of rows_. A row
// that lies in no group's stretch counts as not repeated.
bool EditorWindow::repeatsBlocks(const BoundRow& r) const {
  for (const BuiltGroup& g : groups_) {
    // Pointer difference into rows_; it is valid only because callers pass references into that
    // vector.
    const std::size_t i = static_cast<std::size_t>(&r - rows_.data());
    if (i >= g.firstRow && i < g.firstRow + g.rowCount) {
      return g.group.repeat.over == Repeat::Over::kBlocks;
    }
  }
  return false;
}

// The repeat comes from the block's selector. A copy number overrides it: with firstRepeat_ 4,
// copy 1 binds to repeat 5.
BlockRef EditorWindow::refFor(BlockId block, int copy) const {
  const auto selector = selectorOf(block);
  int repeat = selector ? ctx_.params.selected(*selector) : 0;
  if (copy >= 0) repeat = firstRepeat_ + copy;
  // System blocks ignore the repeat entirely; rhythm, performance and all remaining layouts map
  // the block and repeat through the parameter editor.
  switch (spec_.layout) {
    case Layout::kSystem:
      return {ItemKind::kSystem, 0, block, 0};
    case Layout::kRhythm:
      return ctx_.params.rhythmBlock(block, repeat);
    case Layout::kPerformance:
      return ParamEditor::perfBlock(block, selectorOf(block) || copy >= 0 ? repeat : 0);
    default:
      return ctx_.params.patchBlock(block, repeat);
  }
}

BlockRef EditorWindow::ref() const {
  return refFor(mainBlock());
}

// ---------------------------------------------------------------------------------------------
// Building the window from its declaration.

void EditorWindow::build() {
  // The outer column stacks the optional tab row above the grid, and the final stretch keeps both
  // at the top when the window is taller than its content.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(twips(this, 90), twips(this, 60), twips(this, 90), twips(this, 60));
  column->setSpacing(twips(this, 60));
  if (spec_.toneTabs) {
    auto* row = new QHBoxLayout();
    tabRow_ = row;
    row->setSpacing(twips(this, 30));
    // Four tabs are named SSTONE0 to SSTONE3 and captioned TONE 1 to TONE 4; a click selects that
    // tone. TabFocus lets Tab reach them without a mouse click taking focus.
    for (int t = 0; t < 4; ++t) {
      auto* tab = new QPushButton(QStringLiteral("TONE %1").arg(t + 1), this);
      tab->setObjectName(QStringLiteral("SSTONE%1").arg(t));
      tab->setAutoDefault(false);
      tab->setFocusPolicy(Qt::TabFocus);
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
  // A group repeated over offsets is one group per copy, side by side.
  std::vector<std::pair<Group, int>> expanded;
  for (const Group& g : spec_.groups) {
    if (g.repeat.over != Repeat::Over::kOffsets) {
      expanded.emplace_back(g, -1);
      continue;
    }
    // Copy c shifts the offset range by c strides and wraps across `columns` grid columns. With
    // first 0, last 9, stride 10, count 3 and no column count, copy 2 covers 20 to 29 two columns
    // to the right. With columns 2, it would instead be one row down in the original column.
    for (int c = 0; c < g.repeat.count; ++c) {
      Group copy = g;
      copy.first += c * g.repeat.stride;
      copy.last += c * g.repeat.stride;
      const int columns = g.repeat.columns > 0 ? g.repeat.columns : g.repeat.count;
      copy.column += c % columns;
      copy.row += c / columns;
      // The copy carries no repeat of its own: its copy number travels beside it instead.
      copy.repeat = {};
      expanded.emplace_back(copy, c);
    }
  }
  // Column by column, each column's boxes in the order of their row.
  std::stable_sort(expanded.begin(), expanded.end(), [](const auto& a, const auto& b) {
    return a.first.column != b.first.column ? a.first.column < b.first.column
                                            : a.first.row < b.first.row;
  });
  for (const auto& [g, copy] : expanded) buildGroup(g, copy);
  buildParts();
  // The audition picture takes grid row 0, above the column stacks in row 1. It spans every column
  // created so far, and at least one.
  if (spec_.beatMe) {
    QWidget* box = addBox({}, 0, 0, 1, std::max(1, static_cast<int>(columns_.size())));
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->addStretch(1);
    line->addWidget(new AuditionPicture(ctx_.params, box));
  }
  // Naming runs only after all rows exist, because it compares captions across the whole window.
  nameAccessibly();
  highlightTabs();
}

// An untitled box is a bare widget; a titled one gets a group-box frame.
QWidget* EditorWindow::newBox(std::string_view title) {
  if (title.empty()) return new QWidget(this);
  return new QGroupBox(text(title), this);
}

// Each column's stack is created on first use in grid row 1, aligned to the top, and cached in
// columns_ so later boxes for the same column stack under it.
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

// A group with a span wider than one goes straight into the grid at row 2 + group.row, below the
// column stacks. Any other group joins its column's stack.
void EditorWindow::buildGroup(const Group& group, int copyNumber) {
  BuiltGroup built;
  built.group = group;
  built.copy = copyNumber;
  // An unrepeated group (copy -1) is formatted as copy 0, so a "%1" in its title shows as 1.
  const QString title = formatTitle(group.title, std::max(0, copyNumber));
  built.box = title.isEmpty() ? new QWidget(this) : new QGroupBox(title, this);
  if (group.span > 1) {
    grid_->addWidget(built.box, 2 + group.row, group.column, 1, group.span);
  } else {
    columnLayout(group.column)->addWidget(built.box);
  }
  // The group is stored before it is filled, because fillGroupBox works on the stored element and
  // records its row range there.
  groups_.push_back(built);
  fillGroupBox(groups_.back());
}

void EditorWindow::fillGroupBox(BuiltGroup& built) {
  const Group& group = built.group;
  const ParamTable* table = paramTable(spec_.layout, group.block);
  // With no parameter table, the box stays empty and no rows are added.
  if (table == nullptr) return;
  auto* layout = new QGridLayout(built.box);
  layout->setContentsMargins(twips(this, 60), twips(this, 30), twips(this, 60), twips(this, 30));
  layout->setHorizontalSpacing(twips(this, 90));
  layout->setVerticalSpacing(twips(this, 15));
  // A group's rows are appended contiguously from here, so firstRow and rowCount describe its
  // stretch of rows_.
  built.firstRow = rows_.size();
  if (group.arrange == Arrange::kKeyRanges || group.arrange == Arrange::kVelocityRanges) {
    // Key and velocity ranges have their own layout; the parameter table is known non-null on this
    // path.
    buildMarkers(layout, group, group.arrange == Arrange::kKeyRanges);
    built.rowCount = rows_.size() - built.firstRow;
    return;
  }
  // Overview arrangements show every row in the offset range, whichever window owns it.
  const bool overview =
      group.all || group.arrange == Arrange::kCells || group.arrange == Arrange::kHead;
  std::vector<const ParamRow*> shown;
  for (const ParamRow& r : table->rows) {
    if (r.offset < group.first || r.offset > group.last) continue;
    if (!builtInRows(r.control)) continue;
    // The pick list holds offsets relative to the group's first offset. With first 0x10 and pick
    // {0, 2}, only offsets 0x10 and 0x12 pass.
    if (group.only != Control::kNone && r.control != group.only) continue;
    if (!group.pick.empty() && std::find(group.pick.begin(), group.pick.end(),
                                         r.offset - group.first) == group.pick.end()) {
      continue;
    }
    // A tool window shows the rows it owns; an overview shows every row of its stretch.
    if (!overview && r.window != spec_.id) continue;
    shown.push_back(&r);
  }
  // A group repeated over blocks builds every shown row once per copy; each copy later binds to
  // its own repeat through refFor.
  const bool blocks = group.repeat.over == Repeat::Over::kBlocks;
  const int copies = blocks ? group.repeat.count : 1;
  const int count = static_cast<int>(shown.size());
  const bool asTable = group.arrange == Arrange::kTable;
  for (int c = 0; c < copies; ++c) {
    for (int i = 0; i < count; ++i) {
      if (asTable) {
        addRow(layout, group, *shown[static_cast<std::size_t>(i)], i, c);
      } else if (group.arrange == Arrange::kCells) {
        // Column by column: the cell's line and its pair of grid columns.
        const int perColumn = (count + group.cells - 1) / std::max(1, group.cells);
        addRow(layout, group, *shown[static_cast<std::size_t>(i)],
               (i % perColumn) + 1000 * (i / perColumn), c);
      } else {
        addRow(layout, group, *shown[static_cast<std::size_t>(i)], c * count + i, c);
      }
    }
  }
  // Column 0 of a table holds the line heading in row 0 and the numbers 1 to copies below it,
  // named Line0 onwards.
  if (asTable) {
    // The copies' numbers down the first column, under the table's own heading.
    auto* heading = new QLabel(text(group.lineHeading), built.box);
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    layout->addWidget(heading, 0, 0, Qt::AlignBottom);
    for (int c = 0; c < copies; ++c) {
      auto* number = new QLabel(QString::number(c + 1), built.box);
      number->setObjectName(QStringLiteral("Line%1").arg(c));
      number->setAlignment(Qt::AlignCenter);
      layout->addWidget(number, c + 1, 0);
    }
  }
  // The stretching column is the slider's column: at + 1, which is 4 for copies over blocks and 1
  // otherwise. It takes the spare width.
  if (group.arrange == Arrange::kRows) layout->setColumnStretch(blocks ? 4 : 1, 1);
  // In a head line, the first item takes the spare width, which pushes the rest to the right.
  if (group.arrange == Arrange::kHead) layout->setColumnStretch(0, 1);
  built.rowCount = rows_.size() - built.firstRow;
}

void EditorWindow::addRow(QGridLayout* layout, const Group& group, const ParamRow& row, int index,
                          int copy) {
  BoundRow r;
  r.row = &row;
  r.block = group.block;
  r.copy = copy;
  QWidget* box = layout->parentWidget();
  const int offset = row.offset;
  const BlockId block = group.block;
  const bool blocks = group.repeat.over == Repeat::Over::kBlocks;
  // Controls are numbered by offset; the copies of a group over blocks by their line.
  const int number = blocks ? copy : row.index;
  auto name = [&](char suffix) {
    return text(row.family) + QLatin1Char(suffix) + QString::number(number);
  };
  // A group can force one control kind on all its rows through `as`.
  const Control kind = group.as != Control::kNone ? group.as : row.control;

  std::string_view label = row.label();
  // Captions declared in the spec replace the row's own label, and the last matching declaration
  // wins.
  for (const Caption& c : spec_.captions) {
    if (c.block == block && c.offset == offset) label = c.text;
  }
  // A table's captions head its columns: the first copy's only.
  const bool table = group.arrange == Arrange::kTable;
  // Head lines have no captions, and in a table only copy 0 gets captions, as column heads. Other
  // copies leave r.caption null.
  if (group.arrange != Arrange::kHead && (!table || copy == 0)) {
    r.caption = new ClickLabel(box);
    markControl(r.caption, ControlRole::kText);
    r.caption->setText(text(label));
    r.caption->setObjectName(name('l'));
    r.caption->clicked = [this, block, offset, copy](QPoint at) {
      clickCaption(block, offset, at, copy);
    };
  }

  if (kind == Control::kPicture) {
    r.picture = new OnOffPicture(row.pictures, box);
    markControl(r.picture, ControlRole::kSwitch);
    r.picture->setObjectName(name('i'));
    r.picture->flipped = [this, block, offset, copy](int v) { edit(block, offset, v, copy); };
  } else if (kind == Control::kNameBox) {
    r.name = new NameBox(box);
    markControl(r.name->label(), ControlRole::kButton);
    r.name->setObjectName(QStringLiteral("NameBox%1").arg(static_cast<int>(block)));
    r.value = r.name->label();
    // Without copies, repeat -1 lets refFor take the currently selected repeat at the time of the
    // call.
    const int repeat = blocks ? copy : -1;
    r.name->box()->stored = [this, block, repeat] {
      return readBlock(ctx_.session.images, refFor(block, repeat), 0, 12);
    };
    r.name->box()->commit = [this, block, repeat](std::string_view typed) {
      ctx_.params.SetName(refFor(block, repeat), typed);
    };
  } else {
    r.value = new ClickLabel(box);
    markControl(r.value, ControlRole::kText);
    r.value->setObjectName(name('v'));
    // Room for the longest text of a list, so no value is ever cut.
    int widest = twips(this, group.arrange == Arrange::kCells || table ? 450 : 900);
    if (row.rule.list != TextList::kNone && row.max - row.min < 1000) {
      const QFontMetrics metrics(r.value->font());
      for (int v = row.min; v <= row.max; ++v) {
        const QString t = QString::fromStdString(valueText(row.rule, v));
        widest = std::max(widest, metrics.horizontalAdvance(t) + 4);
      }
    }
    // A wave: room for the widest entry of the internal list.
    if (kind == Control::kWave) widest = std::max(twips(this, 1500), widestWave(r.value->font()));
    r.value->setMinimumWidth(widest);
    setLook(r.value, "value");
    r.value->clicked = [this, block, offset, copy](QPoint at) {
      clickValue(block, offset, at, copy);
    };
  }
  // Sliders exist only in row and column arrangements; cells, head lines and tables show the value
  // label alone.
  const bool slider = group.arrange != Arrange::kCells && group.arrange != Arrange::kHead &&
                      !table && (kind == Control::kSlider || kind == Control::kVSlider);
  if (slider) {
    const bool vertical = group.arrange == Arrange::kColumns;
    r.slider = new QSlider(vertical ? Qt::Vertical : Qt::Horizontal, box);
    markControl(r.slider, ControlRole::kSlider, r.value);
    r.slider->setObjectName(name(vertical ? 'h' : 's'));
    const auto [lo, hi] = rangeOf(row);
    r.slider->setRange(lo, hi);
    r.slider->setFocusPolicy(Qt::StrongFocus);
    if (vertical) {
      r.slider->setMinimumHeight(twips(this, 1500));
    } else {
      r.slider->setMinimumWidth(twips(this, 1800));
    }
    // Moving the slider edits the parameter. bindRow sets incoming values with signals blocked, so
    // they do not echo back as edits.
    connect(r.slider, &QSlider::valueChanged, this,
            [this, block, offset, copy](int v) { edit(block, offset, v, copy); });
    connect(r.slider, &QSlider::sliderReleased, this,
            [this, block, offset] { sliderReleased(block, offset); });
  }
  // r.bound is the widget the views binding is keyed on, while valueWidget is the one placed in
  // the layout. For a name row they differ: the label inside the box, and the box itself.
  r.bound = r.value != nullptr ? static_cast<QWidget*>(r.value) : static_cast<QWidget*>(r.picture);
  QWidget* valueWidget = r.name != nullptr      ? static_cast<QWidget*>(r.name)
                         : r.picture != nullptr ? static_cast<QWidget*>(r.picture)
                                                : static_cast<QWidget*>(r.value);

  // Rows place the caption, then the slider, picture or name box, then the value, from column
  // `at`. A name row's label is not added again, since it already sits inside the name box.
  switch (group.arrange) {
    case Arrange::kRows: {
      // A copy of a group over blocks leaves room before its caption for the window's labels.
      const int at = blocks ? 3 : 0;
      layout->addWidget(r.caption, index, at);
      if (r.slider != nullptr) layout->addWidget(r.slider, index, at + 1);
      if (r.picture != nullptr) layout->addWidget(r.picture, index, at + 1, Qt::AlignLeft);
      if (r.name != nullptr) layout->addWidget(r.name, index, at + 1);
      if (r.value != nullptr && r.name == nullptr) layout->addWidget(r.value, index, at + 2);
      break;
    }
    // Columns stack value, control and caption vertically at the row's index. The value's minimum
    // width is dropped, so narrow columns can shrink.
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
      layout->addWidget(valueWidget, line, col + 1, Qt::AlignLeft);
      break;
    }
    // Grid column 0 holds the line numbers, so row i sits in column i + 1. Copy c sits on line c +
    // 1, under the heading row.
    case Arrange::kTable:
      if (r.caption != nullptr) {
        r.caption->setWordWrap(true);
        r.caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        r.caption->setMaximumWidth(twips(this, 1100));
        layout->addWidget(r.caption, 0, index + 1, Qt::AlignBottom);
      }
      layout->addWidget(valueWidget, copy + 1, index + 1, Qt::AlignCenter);
      if (r.value != nullptr) {
        r.value->setAlignment(Qt::AlignCenter);
        r.value->setMinimumWidth(twips(this, 450));
      }
      break;
    case Arrange::kHead:
      // A head line places every item in row 0. The first keeps default alignment and the others
      // align right.
      layout->addWidget(valueWidget, 0, index, index == 0 ? Qt::Alignment() : Qt::AlignRight);
      if (r.value != nullptr && r.name == nullptr) r.value->setMinimumWidth(0);
      // A panel's name stands out above its values.
      if (r.name != nullptr) {
        QFont big = r.name->label()->font();
        // The name grows by a quarter of its point size.
        big.setPointSizeF(big.pointSizeF() * 1.25);
        r.name->label()->setFont(big);
      }
      break;
    default:
      break;
  }
  // index_ maps (block, copy, offset) to a position rather than a pointer, so reallocation of
  // rows_ does not break it. Erasing rows does break it, which is why rebuildGroup rebuilds it. A
  // duplicate key points to the last row added.
  index_[{static_cast<int>(block), copy, offset}] = rows_.size();
  rows_.push_back(r);
  // Copies over blocks hand the row and its line to rowBuilt, which can fill the grid columns 0 to
  // 2 left free before the caption.
  if (blocks) rowBuilt(rows_.back(), layout, index);
}

// Bounds come in table order. A marker's index gives its strip (index / 2) and its end: even is
// lower, odd is upper. Marker 5 is therefore strip 2's upper bound, and the strip count is half
// the number of bounds.
void EditorWindow::buildMarkers(QGridLayout* layout, const Group& group, bool keys) {
  const ParamTable* table = paramTable(spec_.layout, group.block);
  const Control kind = keys ? Control::kKeyBound : Control::kVelBound;
  std::vector<const ParamRow*> bounds;
  for (const ParamRow& r : table->rows) {
    if (r.offset >= group.first && r.offset <= group.last && r.control == kind) {
      bounds.push_back(&r);
    }
  }
  const int strips = static_cast<int>(bounds.size()) / 2;
  QWidget* box = layout->parentWidget();
  QWidget* picture = nullptr;
  if (keys) {
    keyZones_ = new KeyZones(box, strips);
    picture = keyZones_;
    // Key zones take column 0 across all value lines. Each strip's lower and upper values sit in
    // columns 1 and 2 on line strip + 1.
    layout->addWidget(keyZones_, 0, 0, strips + 1, 1);
  } else {
    velocityZones_ = new VelocityZones(box, strips);
    picture = velocityZones_;
    // Velocity zones take row 0 across the strips. Below them come the strip numbers in row 1, the
    // upper values in row 2 and the lower values in row 3.
    layout->addWidget(velocityZones_, 0, 0, 1, strips);
  }
  describeControl(picture, text(group.title), ControlRole::kText);
  for (const ParamRow* row : bounds) {
    BoundRow r;
    r.row = row;
    r.block = group.block;
    const int marker = row->index;
    const int strip = marker / 2;
    const bool lower = marker % 2 == 0;
    r.value = new ClickLabel(box);
    markControl(r.value, ControlRole::kText);
    r.value->setObjectName(keys ? QStringLiteral("%1%2").arg(lower ? "TKLv" : "TKUv").arg(strip)
                                : QStringLiteral("%1%2").arg(lower ? "TVLv" : "TVUv").arg(strip));
    r.value->setMinimumWidth(keys ? twips(this, 600) : 0);
    setLook(r.value, "value");
    const BlockId block = group.block;
    const int offset = row->offset;
    r.value->clicked = [this, block, offset](QPoint at) { clickValue(block, offset, at); };
    if (keys) {
      layout->addWidget(r.value, strip + 1, lower ? 1 : 2);
    } else {
      r.value->setAlignment(Qt::AlignCenter);
      if (lower) {
        auto* number = new QLabel(QStringLiteral("%1").arg(strip + 1), box);
        number->setAlignment(Qt::AlignCenter);
        layout->addWidget(number, 1, strip);
      }
      layout->addWidget(r.value, lower ? 3 : 2, strip);
    }
    r.bound = r.value;
    // Marker rows are indexed with copy 0.
    index_[{static_cast<int>(block), 0, offset}] = rows_.size();
    rows_.push_back(r);
  }
  // Drags are ignored while values are being populated, and markerMoves decides against the
  // current bounds whether the drag counts. Every table row of this kind with the dragged marker's
  // index is then edited.
  auto drag = [this, block = group.block, table, kind](int marker, int value) {
    if (ctx_.session.edit.Populating) return;
    const std::vector<int>& now =
        kind == Control::kKeyBound ? keyZones_->bounds() : velocityZones_->bounds();
    if (!markerMoves(now, marker, value)) return;
    for (const ParamRow& r : table->rows) {
      if (r.control == kind && r.index == marker) edit(block, r.offset, value);
    }
  };
  if (keys) {
    keyZones_->dragged = drag;
  } else {
    velocityZones_->dragged = drag;
  }
}

// Without tone tabs the array is not filled, so this returns first; otherwise the tab equal to
// CurTone gets the chosen style.
void EditorWindow::highlightTabs() {
  if (!spec_.toneTabs) return;
  for (int t = 0; t < 4; ++t) {
    tabs_[static_cast<std::size_t>(t)]->setStyleSheet(
        QString::fromLatin1(t == ctx_.session.edit.CurTone ? kTabChosen : kTabNormal));
  }
}

// Rebuilds one group with a new offset range, and an index outside groups_ does nothing. Its bound
// widgets are unbound before the widgets are deleted, so the views keep no setter for a deleted
// widget.
void EditorWindow::rebuildGroup(std::size_t group, int first, int last) {
  if (group >= groups_.size()) return;
  BuiltGroup& built = groups_[group];
  // The rows of other groups keep their places; this group's go and come again at its end.
  std::vector<QWidget*> gone;
  for (std::size_t i = built.firstRow; i < built.firstRow + built.rowCount; ++i) {
    if (rows_[i].isBound) gone.push_back(rows_[i].bound);
  }
  if (!gone.empty()) ctx_.views.unbind(gone);
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(built.firstRow),
              rows_.begin() + static_cast<std::ptrdiff_t>(built.firstRow + built.rowCount));
  // Later groups move down by the removed count. With groups at 0 (5 rows), 5 (3) and 8 (4),
  // rebuilding the middle one moves the last to 5. The rebuilt group's rows then start at the new
  // end of rows_.
  for (BuiltGroup& g : groups_) {
    if (g.firstRow > built.firstRow) g.firstRow -= built.rowCount;
  }
  // Erasing shifted positions, so the whole index is rebuilt from rows_.
  index_.clear();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    index_[{static_cast<int>(rows_[i].block), rows_[i].copy, rows_[i].row->offset}] = i;
  }
  // Deleting the layout leaves its widgets alive, so the direct children are deleted separately
  // before refilling.
  delete built.box->layout();
  for (QWidget* child : built.box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    delete child;
  }
  built.group.first = first;
  built.group.last = last;
  // The new rows are not bound here; bindRow is not called, so binding them is left to a later
  // bindAll.
  fillGroupBox(built);
  for (std::size_t i = built.firstRow; i < built.firstRow + built.rowCount; ++i) {
    index_[{static_cast<int>(rows_[i].block), rows_[i].copy, rows_[i].row->offset}] = i;
  }
  nameAccessibly();
}

// ---------------------------------------------------------------------------------------------
// Shared panel parts: the effect fields and the effect master switches.

void EditorWindow::buildParts() {
  for (const PartPlace& place : spec_.parts) {
    if (place.part == PanelPart::kMasterSwitches) {
      // A negative row puts the master switches into a column stack; otherwise they take a grid
      // place.
      QWidget* box = place.row < 0
                         ? addToColumn({}, place.column)
                         : addBox({}, place.row, place.column, place.rowSpan, place.columnSpan);
      auto* grid = new QGridLayout(box);
      static const char* const kMasters[] = {"MFX Master", "Chorus Master", "Reverb Master"};
      for (int i = 0; i < 3; ++i) {
        // The three switches are offsets 10 to 12 of the system setup block; masterSwitch() maps
        // an offset back to its slot.
        const int offset = 10 + i;
        auto* pic = new OnOffPicture(Pictures::kA, box);
        pic->setObjectName(QStringLiteral("S_Ci%1").arg(offset));
        pic->flipped = [this, offset](int v) {
          // Flips made while values are being populated are not sent to the system engine.
          if (!ctx_.session.edit.Populating) ctx_.engine.system.effectMasterSwitch(offset, v);
        };
        grid->addWidget(new QLabel(QString::fromLatin1(kMasters[i]), box), i, 0);
        grid->addWidget(pic, i, 1);
        ctx_.views.bind({ItemKind::kSystem, 0, BlockId::kSetup, 0},
                        static_cast<std::size_t>(offset), pic,
                        [pic](int v, std::string_view, bool) { pic->setTag(v); });
        describeControl(pic, QString::fromLatin1(kMasters[i]), ControlRole::kSwitch);
        masters_[static_cast<std::size_t>(i)] = pic;
      }
      continue;
    }
    // The effect fields: the types open their effect windows, the levels the tool-window
    // switch's code for the effect sends (2 for a patch, 1 for a rhythm set).
    QWidget* box = addBox("Effects", place.row, place.column, place.rowSpan, place.columnSpan);
    box->setObjectName(QStringLiteral("Effects"));
    // Its context menu opens the effect windows, the effect level mix among them.
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QWidget::customContextMenuRequested, this,
            [this, box](QPoint at) { showEffectsMenu(box->mapToGlobal(at)); });
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(twips(this, 15));
    struct Field {
      BlockId block;
      int offset;
      const char* caption;
      const char* name;
    };
    static const Field kFields[] = {
        {BlockId::kMfx, 0, "MFX", "PC_FXV0"},
        {BlockId::kMfx, 1, "Dry Send Level", "PC_FXV1"},
        {BlockId::kMfx, 2, "Chorus Send Level", "PC_FXV2"},
        {BlockId::kMfx, 3, "Reverb Send Level", "PC_FXV3"},
        {BlockId::kMfx, 4, "Output Assign", "PC_FXV4"},
        {BlockId::kChorus, 0, "Chorus", "PC_ChV0"},
        {BlockId::kChorus, 1, "Chorus Level", "PC_ChV1"},
        {BlockId::kChorus, 2, "Chorus Output", "PC_ChV2"},
        {BlockId::kChorus, 3, "Chorus Select", "PC_ChV3"},
        {BlockId::kReverb, 0, "Reverb", "PC_RvV0"},
        {BlockId::kReverb, 1, "Reverb Level", "PC_RvV1"},
        {BlockId::kReverb, 2, "Reverb Output", "PC_RvV2"},
    };
    const bool rhythm = spec_.layout == Layout::kRhythm;
    for (const Field& f : kFields) {
      // A performance's summary names its multi-effect's type; the sends are each source's
      // own (the effect windows show them).
      if (spec_.layout == Layout::kPerformance && f.block == BlockId::kMfx && f.offset != 0)
        continue;
      auto* caption = new ClickLabel(box, QString::fromLatin1(f.caption));
      auto* label = new ClickLabel(box);
      label->setObjectName(QString::fromLatin1(f.name));
      setLook(label, "value");
      label->setKeyboardReachable(true);
      // The MFX beside the chorus and the reverb.
      const int column = f.block == BlockId::kMfx ? 0 : 2;
      const int line = f.block == BlockId::kReverb ? 4 + f.offset : f.offset;
      grid->addWidget(caption, line, column);
      grid->addWidget(label, line, column + 1);
      // bindOwn records the binding in own_, so bindAll can move it when the selected repeat
      // changes.
      bindOwn(f.block, f.offset, label,
              [label](int, std::string_view t, bool) { label->setText(qtext(t)); });
      const BlockId block = f.block;
      const int offset = f.offset;
      label->clicked = [this, block, offset, rhythm](QPoint) {
        // Offset 0 of any effect, and chorus or reverb offsets other than 1, open the effect's
        // window. Chorus offset 2 opens H_Chorus, for example. Level and send fields (MFX offsets
        // 1 to 4, chorus and reverb offset 1) go to the tool switch instead.
        const bool type = offset == 0 || (block != BlockId::kMfx && offset != 1);
        if (!type) {
          ctx_.host.toolSwitch(spec_.layout, rhythm ? 1 : 2);
          return;
        }
        ctx_.host.show(block == BlockId::kMfx      ? WindowId::H_MFX
                       : block == BlockId::kChorus ? WindowId::H_Chorus
                                                   : WindowId::H_Revb);
      };
      if (block == BlockId::kChorus && offset == 0) {
        // A click on the "Chorus" label asks for the chorus block's first four bytes.
        caption->clicked = [this, rhythm](QPoint) {
          if (rhythm) {
            requestTemporaryRhythmChorusHead(ctx_.session);
          } else {
            requestTemporaryPatchChorusHead(ctx_.session);
          }
        };
      }
      describeControl(label, QString::fromLatin1(f.caption), ControlRole::kButton);
      effects_[{static_cast<int>(block), offset}] = label;
    }
  }
}

QMenu* EditorWindow::showEffectsMenu(QPoint global) {
  // A window without effect fields shows no menu and returns nullptr.
  if (effects_.empty()) return nullptr;
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("EffectsMenu"));
  // The menu frees itself when closed, so the returned pointer is only good until then.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  static const std::pair<const char*, WindowId> kEntries[] = {
      {"&MFX", WindowId::H_MFX},
      {"&Chorus", WindowId::H_Chorus},
      {"&Reverb", WindowId::H_Revb},
      {"Effect &Level Mix", WindowId::H_FXMix},
  };
  for (const auto& [text, id] : kEntries) {
    if (id == WindowId::H_FXMix) menu->addSeparator();
    QAction* a = menu->addAction(QString::fromLatin1(text));
    // Entries whose window the host does not have are disabled with a tooltip. setToolTipsVisible
    // below is what lets the menu show it.
    const bool there = ctx_.host.window(id) != nullptr;
    a->setEnabled(there);
    if (!there) a->setToolTip(QStringLiteral("Not available yet"));
    connect(a, &QAction::triggered, this, [this, w = id] { ctx_.host.show(w); });
  }
  menu->setToolTipsVisible(true);
  menu->popup(global);
  return menu;
}

ClickLabel* EditorWindow::effectField(BlockId block, int offset) const {
  const auto it = effects_.find({static_cast<int>(block), offset});
  return it == effects_.end() ? nullptr : it->second;
}

OnOffPicture* EditorWindow::masterSwitch(int offset) const {
  // Only offsets 10 to 12 have switches, and any other gives nullptr.
  return offset >= 10 && offset <= 12 ? masters_[static_cast<std::size_t>(offset - 10)] : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Accessibility: a name for every control, its section added where captions repeat.

void EditorWindow::nameAccessibly() {
  // Names come from the visible caption, or the row's label when the row has none, as in head
  // lines and the non-first copies of a table.
  auto captionOf = [](const BoundRow& r) {
    return r.caption != nullptr ? r.caption->text() : qtext(r.row->label());
  };
  // A group's title becomes the section. A copy whose title has no "%1" gets its number appended:
  // copy 1 of a "Velocity" group becomes "Velocity 2", and an untitled copy becomes "Copy 2".
  auto sectionOf = [this](const BoundRow& r) {
    const std::size_t i = static_cast<std::size_t>(&r - rows_.data());
    for (const BuiltGroup& g : groups_) {
      if (i < g.firstRow || i >= g.firstRow + g.rowCount) continue;
      const auto* box = qobject_cast<const QGroupBox*>(g.box);
      QString section = box != nullptr ? box->title() : QString();
      // A copy whose title does not number it is numbered here (the waves' "Velocity").
      if (g.copy >= 0 && !qtext(g.group.title).contains(QStringLiteral("%1"))) {
        section = (section.isEmpty() ? QStringLiteral("Copy") : section) +
                  QStringLiteral(" %1").arg(g.copy + 1);
      }
      return section;
    }
    return QString();
  };
  // A row of a table: its line's heading and number before the column's caption.
  auto lineOf = [this](const BoundRow& r) {
    const std::size_t i = static_cast<std::size_t>(&r - rows_.data());
    for (const BuiltGroup& g : groups_) {
      if (i < g.firstRow || i >= g.firstRow + g.rowCount) continue;
      if (g.group.arrange != Arrange::kTable) return QString();
      const QString heading = qtext(g.group.lineHeading);
      return (heading.isEmpty() ? QStringLiteral("Line") : heading) +
             QStringLiteral(" %1 ").arg(r.copy + 1);
    }
    return QString();
  };
  std::map<QString, int> seen;
  // First pass: how often each caption occurs in the whole window.
  for (const BoundRow& r : rows_) ++seen[captionOf(r)];
  std::map<QString, int> named;
  std::vector<QString> names;
  for (const BoundRow& r : rows_) {
    QString n = captionOf(r);
    if (const QString line = lineOf(r); !line.isEmpty()) {
      names.push_back(line + n.trimmed());
      ++named[names.back()];
      continue;
    }
    // Repeated captions take their section as a prefix, so two "Level" rows become "Chorus Level"
    // and "Reverb Level". With no section, the parameter's own name is used.
    if (seen[n] > 1) {
      const QString section = sectionOf(r);
      n = section.isEmpty() ? qtext(r.row->name) : section + QLatin1Char(' ') + n;
    }
    ++named[n];
    names.push_back(n);
  }
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const BoundRow& r = rows_[i];
    QString n = names[i];
    // Still the same as another: the parameter's own name decides.
    if (named[n] > 1 && !r.row->name.empty()) n = qtext(r.row->name);
    const Click& onValue = behaviourOf(r, true);
    // A value reacts to clicks when it has no slider and its behaviour is not kNothing. It must
    // also be non-default, or have a menu, or be a key bound, which are the cases clickValue turns
    // a default click into. Name rows count as buttons too.
    const bool reacts = r.slider == nullptr && onValue.kind != Click::Kind::kNothing &&
                        (onValue.kind != Click::Kind::kDefault || !r.row->menu.empty() ||
                         r.row->control == Control::kKeyBound);
    if (r.slider != nullptr) describeControl(r.slider, n, ControlRole::kSlider, r.value);
    if (r.picture != nullptr) describeControl(r.picture, n, ControlRole::kSwitch);
    if (r.value != nullptr) {
      describeControl(r.value, n,
                      reacts || r.name != nullptr ? ControlRole::kButton : ControlRole::kText);
      if (reacts || r.name != nullptr) r.value->setKeyboardReachable(true);
    }
    if (r.caption != nullptr) {
      const Click& onCaption = behaviourOf(r, false);
      // Captions react only to explicit behaviours, matching clickCaption, which ignores kDefault
      // and kNothing.
      const bool captionReacts =
          onCaption.kind != Click::Kind::kDefault && onCaption.kind != Click::Kind::kNothing;
      describeControl(r.caption, r.caption->text(),
                      captionReacts ? ControlRole::kButton : ControlRole::kText);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Bindings.

void EditorWindow::bindRow(BoundRow& r, const BlockRef& ref) {
  // The setter captures raw widget pointers; the row's index selects the marker on the zone
  // pictures.
  ClickLabel* value = r.value;
  QSlider* slider = r.slider;
  OnOffPicture* picture = r.picture;
  KeyZones* keys = r.row->control == Control::kKeyBound ? keyZones_ : nullptr;
  VelocityZones* velocities = r.row->control == Control::kVelBound ? velocityZones_ : nullptr;
  const int marker = r.row->index;
  const bool wave = r.row->control == Control::kWave;
  ctx_.views.bind(ref, r.row->offset, r.bound,
                  [value, slider, picture, keys, velocities, marker, wave](
                      int v, std::string_view t, bool moveControl) {
                    // Wave rows skip the text because showWaves writes their labels.
                    if (value != nullptr && !wave) value->setText(qtext(t));
                    if (slider != nullptr && moveControl) {
                      // Blocking signals keeps an incoming value from firing valueChanged and
                      // echoing back as an edit.
                      const QSignalBlocker blocker(slider);
                      slider->setValue(v);
                    }
                    if (picture != nullptr) picture->setTag(v);
                    if (keys != nullptr) keys->setBound(marker, v);
                    if (velocities != nullptr) velocities->setBound(marker, v);
                  });
  // boundTo lets bindAll tell whether the row still points at the block it should.
  r.boundTo = ref;
  r.isBound = true;
}

void EditorWindow::bindOwn(BlockId block, int offset, QWidget* widget,
                           std::function<void(int, std::string_view, bool)> setter) {
  // A QPointer, so bindAll can skip widgets that have since been deleted.
  own_.push_back({block, offset, QPointer<QWidget>(widget), std::move(setter)});
  Own& o = own_.back();
  o.boundTo = refFor(block);
  o.isBound = true;
  ctx_.views.bind(o.boundTo, static_cast<std::size_t>(offset), widget, o.setter);
}

// Only rows and own fields whose wanted block differs from their current binding are redone. When
// none differ, nothing is unbound, and the call costs one refFor per binding.
void EditorWindow::bindAll() {
  std::vector<QWidget*> stale;
  std::vector<std::size_t> rows;
  std::vector<std::size_t> own;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const BlockRef want = refFor(rows_[i]);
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
  if (!stale.empty()) ctx_.views.unbind(stale);
  // A widget unbound above for one of its parameters is bound again for all of them.
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    BoundRow& r = rows_[i];
    // A row is rebound if it needed it, or if its bound widget was unbound for another row, even
    // when its own target did not change.
    const bool wasStale = std::find(stale.begin(), stale.end(), r.bound) != stale.end() ||
                          std::find(rows.begin(), rows.end(), i) != rows.end();
    if (wasStale) bindRow(r, refFor(r));
  }
  for (std::size_t i = 0; i < own_.size(); ++i) {
    Own& o = own_[i];
    if (o.widget.isNull()) continue;
    const bool wasStale = std::find(stale.begin(), stale.end(), o.widget.data()) != stale.end() ||
                          std::find(own.begin(), own.end(), i) != own.end();
    if (!wasStale) continue;
    o.boundTo = refFor(o.block);
    o.isBound = true;
    ctx_.views.bind(o.boundTo, static_cast<std::size_t>(o.offset), o.widget.data(), o.setter);
  }
}

// ---------------------------------------------------------------------------------------------
// The pattern.

QString EditorWindow::caption() const {
  // Performance mode adds "[Part n] " to most forms. The tone form with tone index 1 and part 0
  // reads "T:2 [Part 1] " before the title, and "T:2 " before it outside performance mode.
  const EditContext& e = ctx_.session.edit;
  const bool performance = e.EditMode == Mode::kPerformance;
  const QString part = QStringLiteral("[Part %1] ").arg(e.CurPart + 1);
  const QString title = text(spec_.title);
  auto note = [](int key) { return qtext(listText(TextList::kNoteNames, key + 21 + 1)); };
  switch (spec_.caption) {
    case CaptionForm::kTitle:
      return title;
    case CaptionForm::kPatch:
      return performance ? part + title : title;
    case CaptionForm::kTone: {
      const QString tone = QStringLiteral("T:%1 ").arg(e.CurTone + 1);
      return performance ? tone + part + title : tone + title;
    }
    case CaptionForm::kSplitKey: {
      const QString key = QStringLiteral("S-Key:") + note(e.CurSplitKey);
      return performance ? key + QStringLiteral(" [Part %1] Split Key").arg(e.CurPart + 1)
                         : key + QStringLiteral(" Split Key");
    }
    case CaptionForm::kRhythmCommon:
      return performance ? QStringLiteral("RT ") + part + title : QStringLiteral("RT ") + title;
    case CaptionForm::kRhythmTone: {
      const QString key = QStringLiteral("RT:") + note(e.CurRhythmKey) + QLatin1Char(' ');
      return performance ? key + part + title : key + title;
    }
    case CaptionForm::kRhythmWmt: {
      // The wave-mode caption names the rhythm tone from its first 12 bytes.
      const auto name = readBlock(ctx_.session.images, refFor(BlockId::kRhythmTone), 0, 12);
      const QString key = QStringLiteral("RT:") + note(e.CurRhythmKey) + QStringLiteral(" - ") +
                          QString::fromStdString(itemName(name)) + QLatin1Char(' ');
      return performance ? key + part + title : key + title;
    }
    default:
      // kNone and any unlisted form give an empty string; fill() skips setting the title for
      // kNone.
      return {};
  }
}

// A panel sits in the frame without a layout around it: when a text it shows grows (a block
// arrived after the fill), it takes the room again.
bool EditorWindow::event(QEvent* event) {
  // Default handling runs first. On a layout request, an embedded panel grows to its size hint in
  // either dimension but never shrinks: 300×200 with a hint of 340×180 becomes 340×200.
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::LayoutRequest && !isWindow()) {
    const QSize wanted = size().expandedTo(sizeHint());
    if (wanted != size()) resize(wanted);
  }
  return handled;
}

void EditorWindow::fillOwnRows() {
  // Rows the core's Set_Form of this window does not fill: the copies of a group over blocks
  // and the rows of another window that a tool window shows as well.
  for (BoundRow& r : rows_) {
    // Rows the parameter editor fills itself are skipped, unless they belong to copies over
    // blocks.
    if (!repeatsBlocks(r) && ctx_.params.fills(spec_.id, spec_.layout, r.block, r.row->offset)) {
      continue;
    }
    // Wave rows are written by showWaves, and program-select rows are left out here.
    if (r.row->control == Control::kWave || r.row->encoding == Encoding::kProgramSelect) continue;
    const BlockRef ref = refFor(r);
    ctx_.params.showParam(ref, r.row->offset, ctx_.params.valueAt(ref, r.row->offset));
  }
}

void EditorWindow::showWaves() {
  for (BoundRow& r : rows_) {
    if (r.row->control != Control::kWave || r.value == nullptr) continue;
    // waveRowAt maps a row to the base of its 13-byte wave fields and to the field it shows. Rows
    // it does not know keep their text.
    const auto at = waveRowAt(r.block, r.row->offset);
    if (!at) continue;
    const BlockRef ref = refFor(r);
    const WaveFields w = decodeWaveFields(
        readBlock(ctx_.session.images, ref, static_cast<std::size_t>(at->base), 13));
    const WaveTexts t = waveTexts(w, ctx_.catalogue.get());
    const std::string* texts[] = {&t.group, &t.groupId, &t.left, &t.right};
    // The field picks the group, group id, left or right text.
    r.value->setText(QString::fromStdString(*texts[at->field]));
  }
}

void EditorWindow::fill() {
  // Bindings are brought up to date before any value is pushed, so the values land on widgets
  // bound to the current repeat.
  beforeFill();
  bindAll();
  // The sliders' ranges as the window has them (a window's own ranges are known once it is
  // built).
  for (BoundRow& r : rows_) {
    if (r.slider == nullptr) continue;
    const auto [lo, hi] = rangeOf(*r.row);
    if (r.slider->minimum() == lo && r.slider->maximum() == hi) continue;
    // Re-ranging can clamp the slider's value, and blocking signals keeps that from sending an
    // edit.
    const QSignalBlocker blocker(r.slider);
    r.slider->setRange(lo, hi);
  }
  if (spec_.caption != CaptionForm::kNone) setWindowTitle(caption());
  highlightTabs();
  ctx_.params.fillWindow(spec_.id);
  fillOwnRows();
  showWaves();
  {
    // The guard lives only for the block, covering the pushes of master switch and effect values.
    ParamEditor::Populate populating(ctx_.session);
    for (const PartPlace& p : spec_.parts) {
      if (p.part == PanelPart::kMasterSwitches) {
        // The system switches through the system set operation.
        const auto setup =
            readBlock(ctx_.session.images, {ItemKind::kSystem, 0, BlockId::kSetup, 0}, 10, 3);
        for (std::size_t i = 0; i < setup.size(); ++i) {
          ctx_.engine.system.setupSet(10 + static_cast<int>(i), setup[i]);
        }
      } else {
        // The effect fields through the effect set operations.
        EffectEditor& fx = ctx_.params.effects();
        fx.ShowMfxData(0, readBlock(ctx_.session.images, refFor(BlockId::kMfx), 0, 5));
        const auto chorus = readBlock(ctx_.session.images, refFor(BlockId::kChorus), 0, 4);
        // Short reads of the chorus or reverb block are skipped; the MFX bytes are passed on
        // whatever their count.
        if (chorus.size() == 4) {
          fx.SetChorusType(chorus[0]);
          fx.SetChorusLevel(chorus[1]);
          fx.SetChorusOut(chorus[2]);
          fx.SetChorusSelect(chorus[3]);
        }
        const auto reverb = readBlock(ctx_.session.images, refFor(BlockId::kReverb), 0, 3);
        if (reverb.size() == 3) {
          fx.SetReverbType(reverb[0]);
          fx.SetReverbLevel(reverb[1]);
          fx.SetReverbOut(reverb[2]);
        }
      }
    }
  }
  afterFill();
  // A panel has no frame to grow it: it takes the room its texts now need; a window grows.
  if (!isWindow()) {
    // An embedded panel resizes to its texts only when sizedByTexts() allows it; a top-level
    // window only grows.
    if (sizedByTexts()) adjustSize();
  } else {
    resize(size().expandedTo(sizeHint()));
  }
}

void EditorWindow::activated() {
  fill();
  // Windows without a block to ask for only refill.
  if (!spec_.asks) return;
  // A running operation (a receive, a transmit, a chain of a bank window) is left alone: its
  // blocks refresh the window as they arrive.
  Session& s = ctx_.session;
  // While a transfer, a bulk dialog or the request queue window is active, nothing is asked for.
  if (s.TransferState != transfer::kNone || s.BulkDialogOpen || ctx_.engine.RPQ.window().visible)
    return;
  if (spec_.layout == Layout::kSystem) {
    // The setup, then system common, then EQ: each answer asks for the next.
    ctx_.engine.system.requestSystemData();
    return;
  }
  // An operation kind, when declared, is started before the requests, and the main block is asked
  // for before the extra block. Blocks missing from the item's layout are skipped.
  if (spec_.asksAs != transfer::kNone) ctx_.engine.exchange.startOperation(spec_.asksAs);
  for (const std::optional<BlockId>& block : {spec_.asks, spec_.alsoAsks}) {
    if (!block) continue;
    const BlockRef r = refFor(*block);
    if (const BlockDef* b = findBlock(itemDef(r.kind).layout, r.block)) {
      ctx_.engine.exchange.ask(blockRequest(r.kind, r.index, b->code, r.repeat));
    }
  }
}

bool EditorWindow::follows(Selector which) const {
  // In performance mode, every window follows part changes.
  if (which == Selector::kPart && ctx_.session.edit.EditMode == Mode::kPerformance) return true;
  for (const Group& g : spec_.groups) {
    // Copies over blocks follow firstRepeat_, not a selector, so they do not make the window
    // follow one.
    if (g.repeat.over == Repeat::Over::kBlocks) continue;
    if (selectorOf(g.block) == which) return true;
  }
  return spec_.asks && selectorOf(*spec_.asks) == which;
}

void EditorWindow::contextChanged(Selector which) {
  if (!follows(which)) return;
  // Tabs are repainted even when hidden; only a visible window refills here.
  if (which == Selector::kTone) highlightTabs();
  if (isVisible()) fill();
}

void EditorWindow::selectTone(int tone) {
  // Indexes outside 0 to 3 are ignored.
  if (tone < 0 || tone > 3) return;
  // Every window showing the current tone fills again, this one among them.
  ctx_.params.select(Selector::kTone, tone);
  highlightTabs();
  if (spec_.tabsActivate) activate();
}

void EditorWindow::setFirstRepeat(int repeat) {
  // An unchanged value does nothing. Otherwise a visible window refills, and bindAll rebinds every
  // copy to its new repeat.
  if (repeat == firstRepeat_) return;
  firstRepeat_ = repeat;
  if (isVisible()) fill();
}

void EditorWindow::edit(BlockId block, int offset, int value, int copy) {
  // Changes made while values are being populated are dropped, so pushed values never become
  // edits. editing() can consume a change before it is sent.
  if (ctx_.session.edit.Populating) return;
  if (editing(block, offset, value)) return;
  const BoundRow* r = row(block, offset, copy);
  // A known row edits its own copy's repeat; with no row, the block's currently selected repeat is
  // used.
  ctx_.params.change(r != nullptr ? refFor(*r) : refFor(block), offset, value);
  edited(block, offset);
}

std::vector<int> EditorWindow::hiddenItems(const BoundRow& r) const {
  // "TONE" (13) is an output assign of a common block only.
  if (r.row->menu == "OutAss" && r.block != BlockId::kCommon) return {13};
  return {};
}

const Click& EditorWindow::behaviourOf(const BoundRow& r, bool value) const {
  static const Click kDefault{};
  // The first behaviour whose block matches and whose offset range contains the row wins;
  // otherwise a static default is returned.
  for (const Behaviour& b : spec_.behaviour) {
    if (b.block == r.block && r.row->offset >= b.first && r.row->offset <= b.last) {
      return value ? b.value : b.caption;
    }
  }
  return kDefault;
}

void EditorWindow::clickValue(BlockId block, int offset, QPoint global, int copy) {
  // valueClicked() can take the click before any default handling.
  if (valueClicked(block, offset, global)) return;
  const BoundRow* r = row(block, offset, copy);
  if (r == nullptr) return;
  Click c = behaviourOf(*r, true);
  // A default click becomes extreme for key bounds, a list for rows with a menu, and a cycle for
  // slider rows. Any other row ignores it.
  if (c.kind == Click::Kind::kDefault) {
    if (r->row->control == Control::kKeyBound) {
      c.kind = Click::Kind::kExtreme;
    } else if (!r->row->menu.empty()) {
      c.kind = Click::Kind::kList;
    } else if (r->slider != nullptr) {
      c.kind = Click::Kind::kCycle;
    } else {
      return;
    }
  }
  switch (c.kind) {
    case Click::Kind::kList: {
      // A behaviour's own list and hidden items replace the row's menu and hiddenItems().
      const std::string_view list = c.list.empty() ? r->row->menu : c.list;
      const std::vector<int> hidden = c.hidden.empty() ? hiddenItems(*r) : c.hidden;
      popupList(
          this, list, global, [this, block, offset, copy](int v) { edit(block, offset, v, copy); },
          hidden);
      break;
    }
    case Click::Kind::kCycle:
      // The slider's change event then sets the parameter.
      if (r->slider != nullptr) {
        r->slider->setValue(
            valueCycle(r->slider->value(), r->slider->minimum(), r->slider->maximum()));
      }
      break;
    case Click::Kind::kTool:
      ctx_.host.toolSwitch(spec_.layout, c.code);
      break;
    case Click::Kind::kWave: {
      // A code of 0 falls back to 50. A rhythm tone first selects the clicked row's wave before
      // the selector opens.
      const int code = c.code != 0 ? c.code : 50;
      if (block == BlockId::kRhythmTone) {
        if (const auto at = waveRowAt(block, offset)) ctx_.params.select(Selector::kWave, at->wave);
        openWaveSelector(ctx_, WaveTarget::kRhythm, c.side, code);
      } else {
        openWaveSelector(ctx_,
                         block == BlockId::kSplitKey ? WaveTarget::kSplitKey : WaveTarget::kTone,
                         c.side, code);
      }
      break;
    }
    case Click::Kind::kExtreme:
      // A lower bound (even marker) jumps to the row's minimum and an upper bound to its maximum.
      edit(block, offset, r->row->index % 2 == 0 ? r->row->min : r->row->max, copy);
      break;
    case Click::Kind::kStep: {
      const int now = ctx_.params.valueAt(refFor(*r), offset);
      // Steps by one and wraps. With a range of 0 to 3, 1 becomes 2 and 3 becomes 0, and a value
      // outside the range also restarts at 0.
      edit(block, offset, now >= r->row->max || now < r->row->min ? r->row->min : now + 1, copy);
      break;
    }
    default:
      break;
  }
}

void EditorWindow::clickCaption(BlockId block, int offset, QPoint global, int copy) {
  const BoundRow* r = row(block, offset, copy);
  if (r == nullptr) return;
  const Click& c = behaviourOf(*r, false);
  // Captions with no explicit behaviour do nothing. A tool behaviour switches tools; any other
  // explicit behaviour acts as a click on the value.
  if (c.kind == Click::Kind::kDefault || c.kind == Click::Kind::kNothing) return;
  if (c.kind == Click::Kind::kTool) {
    ctx_.host.toolSwitch(spec_.layout, c.code);
    return;
  }
  clickValue(block, offset, global, copy);
}

const BoundRow* EditorWindow::row(BlockId block, int offset, int copy) const {
  // Null when no row has that block, copy and offset.
  const auto it = index_.find({static_cast<int>(block), copy, offset});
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
NameBox* EditorWindow::nameBox(BlockId block) const {
  // Returns the first name row of the block in rows_ order, or null.
  for (const BoundRow& r : rows_) {
    if (r.block == block && r.name != nullptr) return r.name;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Events.

void EditorWindow::hideEvent(QHideEvent* event) {
  // A rename under way ends (kept) before the window stops being active.
  for (BoundRow& r : rows_) {
    // Renames are ended before the base class handles the hide.
    if (r.name != nullptr) r.name->endRename();
  }
  ActiveWindow::hideEvent(event);
}

}  // namespace quillon
