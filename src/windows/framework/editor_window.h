// The editor-window pattern, written once. A window is a declaration: which rows of the
// parameter tables it shows and how they are grouped, which repeat of a block each group shows
// (the current one by its selector, or a fixed run of repeats), what a click on a row's labels
// does, which shared panel parts it carries, its caption and whether it has tone tabs. The
// framework builds every control kind the tables declare (slider, vertical slider, label, list,
// on/off picture, name box, wave label, key and velocity range markers), binds each to the views
// registry by (item, block, repeat, offset), and gives them their behaviour:
//
// - becoming active: WinState 2, Set_Form (the core fills every row from the image with
//   Populating on), TransferState 0 and the request for the window's block;
// - a slider's change calls the one door, except while Populating;
// - an on/off picture flips its value and calls the door;
// - a value label opens its popup list, runs the value cycle on its slider, opens a tool window
//   or the wave selector, or does nothing, as the declaration says;
// - tone tabs select CurTone through the core's one setter; a change of the edit context
//   (tone, split key, rhythm key, part, wave) binds and fills again every window showing it;
// - keys go to the keyboard player; the right button opens the copy and paste menu;
// - every control has an accessible name (its caption, with its section where captions
//   repeat) and value, and works from the keyboard.
//
// A control never computes an address, a value text or a checksum: it calls the door and shows
// what the core tells the views. Window thread only.
#pragma once

#include <QGridLayout>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "banks/wave_select.h"
#include "device/layout.h"
#include "device/session.h"
#include "device/window_id.h"
#include "params/param_tables.h"
#include "windows/framework/active_window.h"
#include "windows/framework/window_context.h"

class QHBoxLayout;
class QPushButton;
class QSlider;
class QVBoxLayout;
class QLabel;

class QMenu;

namespace quillon {

class ClickLabel;
class KeyZones;
class NameBox;
class OnOffPicture;
class VelocityZones;

// How a layout group places its rows.
enum class Arrange : std::uint8_t {
  kRows,            // one line per row: caption, slider (or picture), value
  kColumns,         // side by side: value on top, vertical slider, caption below
  kCells,           // caption and value only (pictures stay pictures), in `cells` columns
  kHead,            // the values side by side without captions (a name and its category)
  kKeyRanges,       // the key range markers of the group's rows on one keyboard picture
  kVelocityRanges,  // the velocity range markers of the group's rows on velocity scales
  kTable,           // a group repeated over blocks as a table: one line per copy, headed by
                    // its number, one column per row, the captions as the column headings
};

// A group repeated: `count` copies side by side. kOffsets: each copy `stride` bytes further on
// in the block (the four waves of a rhythm tone). kBlocks: each copy the next repeat of the
// block from the window's first repeat (sixteen rhythm keys), rows keyed by the copy.
struct Repeat {
  enum class Over : std::uint8_t { kNone, kOffsets, kBlocks };
  Over over = Over::kNone;
  int count = 1;
  int stride = 0;
  // Copies over offsets stand side by side in this many columns, then under one another (0:
  // one column per copy).
  int columns = 0;
};

// A layout group: the rows of `block` that start at an offset in [first, last] and have a
// control, shown in a box titled `title` ("%1" takes the copy's number from 1). A tool
// window's group shows the rows the window owns; an overview (cells, head) every row of its
// stretch, as does a group with `all`. The boxes of a column stand one under the other in the
// order of `row`.
struct Group {
  std::string_view title;
  BlockId block = BlockId::kCommon;
  int first = 0;
  int last = 0;
  Arrange arrange = Arrange::kRows;
  int row = 0;
  int column = 0;
  int cells = 1;
  Repeat repeat{};
  bool all = false;
  // Every row as this kind of control, whatever the table says (the palette's sliders).
  Control as = Control::kNone;
  // Only the rows of this kind of control (the tone switches of the tone mix table).
  Control only = Control::kNone;
  // Columns of the grid the box spans, below the group columns, when above 1.
  int span = 1;
  // Only the rows at these offsets from `first` (none: every row of the stretch).
  std::vector<int> pick = {};
  // The heading above the copies' numbers of a table.
  std::string_view lineHeading = {};
};

// What a click on a row's value or caption label does.
struct Click {
  enum class Kind : std::uint8_t {
    kDefault,  // value: the row's list, else the value cycle; caption: nothing
    kNothing,
    kList,     // a popup list (the row's own when `list` is empty), without the `hidden` items
    kCycle,    // the value cycle on the row's slider
    kTool,     // the tool-window switch of the window's layout with `code`
    kWave,     // the wave selector for the row's wave, `side` 0 left or 1 right
    kExtreme,  // a lower bound to its lowest value, an upper bound to its highest
    kStep,     // one up from the stored value, from the highest back to the lowest
  };
  Kind kind = Kind::kDefault;
  std::string_view list = {};
  std::vector<int> hidden = {};
  int code = 0;
  int side = 0;

  static Click nothing() { return {Kind::kNothing}; }
  static Click cycle() { return {Kind::kCycle}; }
  static Click step() { return {Kind::kStep}; }
  static Click tool(int code) { return {Kind::kTool, {}, {}, code}; }
  static Click wave(int side, int code = 50) { return {Kind::kWave, {}, {}, code, side}; }
  static Click popup(std::string_view name = {}, std::vector<int> hidden = {}) {
    return {Kind::kList, name, std::move(hidden)};
  }
};

// Per-row behaviour: for the rows of `block` from `first` to `last`.
struct Behaviour {
  BlockId block = BlockId::kCommon;
  int first = 0;
  int last = 0;
  Click value = {};
  Click caption = {};
};

// A caption label that differs from the table's.
struct Caption {
  BlockId block;
  int offset;
  std::string_view text;
};

// The shared panel parts a declaration can place on the window's grid.
enum class PanelPart : std::uint8_t {
  kEffects,         // the effect fields: MFX, chorus and reverb of the item
  kMasterSwitches,  // "MFX Master", "Chorus Master", "Reverb Master"
};
// A part stands at `row` and `column` of the window's grid; the master switches with a row
// below 0 go at the foot of the column's groups.
struct PartPlace {
  PanelPart part;
  int row = 0;
  int column = 0;
  int rowSpan = 1;
  int columnSpan = 1;
};

// The forms of a window's caption.
enum class CaptionForm : std::uint8_t {
  kNone,          // a panel: no caption
  kTitle,         // the title alone
  kPatch,         // "[Part 5] title" in the performance view, else the title
  kTone,          // "T:2 [Part 5] title", "T:2 title"
  kSplitKey,      // "S-Key:C4 [Part 5] Split Key", "S-Key:C4 Split Key"
  kRhythmCommon,  // "RT [Part 5] title", "RT title"
  kRhythmTone,    // "RT:C4 [Part 5] title", "RT:C4 title"
  kRhythmWmt,     // "RT:C4 - name [Part 5] title", "RT:C4 - name title"
};

struct WindowSpec {
  WindowId id = WindowId::kNone;
  std::string_view title;
  Layout layout = Layout::kPatch;
  CaptionForm caption = CaptionForm::kNone;
  bool toneTabs = false;
  // Whether a tone tab makes the window active again (fill and ask), or only sets CurTone.
  bool tabsActivate = true;
  // The block asked for when the window becomes active; none for the windows that fill from
  // the image only.
  std::optional<BlockId> asks;
  // A second block asked for with it, where the window shows values of another block too (the
  // patch panel's tone switches live in the TMT block).
  std::optional<BlockId> alsoAsks;
  // The block the right button's "Edit" menu copies and pastes ("&Copy Tone" ...): the tone,
  // TMT, part or rhythm tone being edited.
  std::optional<BlockId> editBlock;
  // The operation the request runs as (none: a single block; transfer::kItem: the whole item).
  TransferCode asksAs = TransferCode::kNone;
  std::vector<Group> groups;
  std::vector<Behaviour> behaviour;
  std::vector<Caption> captions;
  std::vector<PartPlace> parts;
  // BeatMe: the audition of the current rhythm key, above the groups.
  bool beatMe = false;
};

// Opens the wave selector for a patch tone's wave, a rhythm tone's wave (the current wave) or a
// split key's sample, side 0 left or 1 right, through the tool-window switch's `code` (50; 51
// keeps the rhythm WMT window open and owns the selector).
void openWaveSelector(WindowContext& ctx, WaveTarget type, int side, int code = 50);

// One row of a window: its table row and its controls.
struct BoundRow {
  const ParamRow* row = nullptr;
  BlockId block = BlockId::kCommon;
  int copy = 0;  // the copy of a group repeated over blocks
  ClickLabel* caption = nullptr;
  ClickLabel* value = nullptr;
  QSlider* slider = nullptr;
  OnOffPicture* picture = nullptr;
  NameBox* name = nullptr;
  // The widget registered with the views and the block it is registered for.
  QWidget* bound = nullptr;
  BlockRef boundTo{};
  bool isBound = false;
};

class EditorWindow : public ActiveWindow {
 public:
  EditorWindow(WindowContext& context, WindowSpec spec, QWidget* parent = nullptr);
  ~EditorWindow() override;

  const WindowSpec& spec() const { return spec_; }
  WindowId id() const { return spec_.id; }
  WindowContext& ctx() const { return ctx_; }

  // The block a row of `block` edits now: the part's item in the performance view, the
  // temporary item otherwise; the repeat its selector chooses (CurTone, CurSplitKey,
  // CurRhythmKey, CurPart), or for a group repeated over blocks the window's first repeat plus
  // the copy.
  BlockRef refFor(BlockId block, int copy = -1) const;
  BlockRef refFor(const BoundRow& row) const {
    return refFor(row.block, repeatsBlocks(row) ? row.copy : -1);
  }
  // The window's main block (the request's, else the first group's).
  BlockRef ref() const;

  // Set_Form: the caption, the bindings for the item now edited, every row from the image.
  void fill();
  // The caption for the edit context now.
  QString caption() const;

  // The tone tabs SSTONE(0)-SSTONE(3): CurTone, the highlight, then becoming active again.
  void selectTone(int tone);
  QPushButton* toneTab(int tone) const { return tabs_[static_cast<std::size_t>(tone)]; }

  // The first repeat of the groups repeated over blocks (the key scroll of the palette).
  int firstRepeat() const { return firstRepeat_; }
  void setFirstRepeat(int repeat);

  // The controls of a row (nullptr where it has none).
  const BoundRow* row(BlockId block, int offset, int copy = 0) const;
  const BoundRow* row(int offset) const { return row(mainBlock(), offset); }
  QSlider* slider(int offset) const;
  ClickLabel* valueLabel(int offset) const;
  ClickLabel* captionLabel(int offset) const;
  OnOffPicture* picture(int offset) const;
  NameBox* nameBox(BlockId block) const;
  const std::vector<BoundRow>& rows() const { return rows_; }
  // The range markers the framework built (null when the window has none).
  KeyZones* keyZones() const { return keyZones_; }
  VelocityZones* velocityZones() const { return velocityZones_; }
  // The effect fields PC_FXV(0-4), PC_ChV(0-3), PC_RvV(0-2) and the master switches
  // S_Ci(10-12) of the shared panel parts.
  ClickLabel* effectField(BlockId block, int offset) const;
  OnOffPicture* masterSwitch(int offset) const;
  // The effect fields' context menu: the MFX, chorus and reverb windows and the effect level
  // mix, each enabled when its window is there. Returns the menu shown (none without fields).
  QMenu* showEffectsMenu(QPoint global);

  // The value label of a row was clicked: what the declaration says. The caption label
  // likewise.
  void clickValue(BlockId block, int offset, QPoint global, int copy = 0);
  void clickCaption(BlockId block, int offset, QPoint global, int copy = 0);

  // The right button's "Edit" menu at `global`: the block menu of the declaration's editBlock
  // (a panel: the whole item's); nothing when the window has none. Returns the menu shown.
  QMenu* showEditMenu(QPoint global) override;

 protected:
  // What a window adds to the pattern: before and after the rows are filled.
  virtual void beforeFill() {}
  virtual void afterFill() {}
  // Whether a panel takes the room its texts need after each fill (not a panel the main
  // window's layout sizes, like the part grid beside the performance panel).
  virtual bool sizedByTexts() const { return true; }
  // Becoming active (WinState 2 is set): Set_Form, then the request unless an operation runs.
  void activated() override;
  // A value about to go to the door: true when the window's own rule took it instead.
  virtual bool editing(BlockId /*block*/, int /*offset*/, int /*value*/) { return false; }
  virtual void edited(BlockId /*block*/, int /*offset*/) {}
  virtual void sliderReleased(BlockId /*block*/, int /*offset*/) {}
  // A value-label click the declaration cannot say (a condition of the window's own): true
  // when the window took it.
  virtual bool valueClicked(BlockId /*block*/, int /*offset*/, QPoint /*global*/) { return false; }
  // A row of a group repeated over blocks was built: the window adds its own labels to it.
  virtual void rowBuilt(BoundRow& /*row*/, QGridLayout* /*layout*/, int /*line*/) {}
  // The slider range of a row (the table's unless the window has its own).
  virtual std::pair<int, int> rangeOf(const ParamRow& row) const { return {row.min, row.max}; }

  // Calls the one door with a control's value, unless Populating.
  void edit(BlockId block, int offset, int value, int copy = 0);
  BlockId mainBlock() const;
  QGridLayout* grid() const { return grid_; }
  // A box for a window's own widgets at a place of the grid: row 0 is above the group columns,
  // rows from 2 below them.
  QWidget* addBox(std::string_view title, int row, int column, int rowSpan = 1, int columnSpan = 1);
  // A box added under the groups of a column.
  QWidget* addToColumn(std::string_view title, int column);
  // The row of the tone tabs (for a window's own widgets beside them).
  QHBoxLayout* tabRow() const { return tabRow_; }
  // Binds a widget of the window's own to a parameter of `block`: bound again to the block
  // being edited whenever the window fills.
  void bindOwn(BlockId block, int offset, QWidget* widget,
               std::function<void(int value, std::string_view text, bool moveControl)> setter);
  // Builds again the rows of group `group` for offsets [first, last] (the palette's parameter).
  void rebuildGroup(std::size_t group, int first, int last);

  void hideEvent(QHideEvent* event) override;
  bool event(QEvent* event) override;

 private:
  struct BuiltGroup {
    Group group;
    int copy = -1;  // the copy of a group repeated over offsets
    QWidget* box = nullptr;
    std::size_t firstRow = 0;
    std::size_t rowCount = 0;
  };
  void build();
  void buildGroup(const Group& group, int copyNumber);
  void fillGroupBox(BuiltGroup& built);
  void addRow(QGridLayout* layout, const Group& group, const ParamRow& row, int index, int copy);
  void buildMarkers(QGridLayout* layout, const Group& group, bool keys);
  void buildParts();
  void bindAll();
  void bindRow(BoundRow& r, const BlockRef& ref);
  void fillOwnRows();
  void highlightTabs();
  void showWaves();
  void nameAccessibly();
  bool repeatsBlocks(const BoundRow& r) const;
  const Click& behaviourOf(const BoundRow& r, bool value) const;
  std::vector<int> hiddenItems(const BoundRow& r) const;
  QString text(std::string_view s) const;
  void contextChanged(Selector which);
  bool follows(Selector which) const;

  WindowContext& ctx_;
  WindowSpec spec_;
  QGridLayout* grid_ = nullptr;
  QHBoxLayout* tabRow_ = nullptr;
  std::map<int, QVBoxLayout*> columns_;
  QVBoxLayout* columnLayout(int column);
  QWidget* newBox(std::string_view title);
  std::vector<BuiltGroup> groups_;
  std::vector<BoundRow> rows_;
  std::map<std::tuple<int, int, int>, std::size_t> index_;
  struct Own {
    BlockId block;
    int offset;
    QPointer<QWidget> widget;
    std::function<void(int, std::string_view, bool)> setter;
    BlockRef boundTo{};
    bool isBound = false;
  };
  std::vector<Own> own_;
  std::array<QPushButton*, 4> tabs_{};
  KeyZones* keyZones_ = nullptr;
  VelocityZones* velocityZones_ = nullptr;
  std::map<std::pair<int, int>, ClickLabel*> effects_;
  std::array<OnOffPicture*, 3> masters_{};
  int firstRepeat_ = 0;
};

}  // namespace quillon
