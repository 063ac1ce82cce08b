// The editor-window pattern, written once. A window is a declaration: which rows of the
// parameter tables it shows, how they are grouped, which item and block it edits (resolved
// from EditMode, CurPart, CurTone and CurSplitKey when it fills), its caption and whether it
// has tone tabs. The framework builds a caption label, a value label and a slider, picture or
// list cell for each row from the row's control kind, binds them to the views registry by
// (item, block, repeat, offset), and gives them their behaviour:
//
// - becoming active: WinState 2, Set_Form (the core fills every row from the image with
//   Populating on), TransferState 0 and the request for the window's block;
// - a slider's change calls the one door, except while Populating;
// - an on/off picture flips its value and calls the door;
// - a value label opens its popup list, or runs the value cycle on its slider;
// - tone tabs select CurTone and become active again;
// - keys go to the keyboard player; the right button opens the copy and paste menu.
//
// A control never computes an address, a value text or a checksum: it calls the door and shows
// what the core tells the views. Special widgets (envelope editor, range markers, grids) are
// added by the window and bind through the same registry. Window thread only.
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

#include "device/layout.h"
#include "device/session.h"
#include "params/param_tables.h"

class QHBoxLayout;
class QPushButton;
class QSlider;
class QVBoxLayout;
class QLabel;

namespace quillon {

class Application;
class ClickLabel;
class OnOffPicture;

// How a layout group places its rows.
enum class Arrange : std::uint8_t {
  kRows,     // one line per row: caption, slider (or picture), value
  kColumns,  // side by side: value on top, vertical slider, caption below
  kCells,    // caption and value only (pictures stay pictures), in `cells` columns
};

// A layout group: the rows of `block` that start at an offset in [first, last] and have a
// control, shown in a box titled `title`. The boxes of a column stand one under the other in
// the order of `row`.
struct Group {
  std::string_view title;
  BlockId block = BlockId::kCommon;
  int first = 0;
  int last = 0;
  Arrange arrange = Arrange::kRows;
  int row = 0;
  int column = 0;
  int cells = 1;
};

// The forms of a tool window's caption.
enum class CaptionForm : std::uint8_t {
  kNone,      // a panel: no caption
  kPatch,     // "[Part 5] title" in the performance view, else the title
  kTone,      // "T:2 [Part 5] title", "T:2 title"
  kSplitKey,  // "S-Key:C4 [Part 5] Split Key", "S-Key:C4 Split Key"
};

struct WindowSpec {
  std::string_view name;   // the window's name: "E_TVF"; its rows are the tables' rows
  std::string_view title;  // "TVF Envelope"
  Layout layout = Layout::kPatch;
  CaptionForm caption = CaptionForm::kNone;
  bool toneTabs = false;
  // Whether a tone tab makes the window active again (fill and ask), or only sets CurTone.
  bool tabsActivate = true;
  // The block asked for when the window becomes active; none for the windows that fill from
  // the image only.
  std::optional<BlockId> asks;
  // The operation the request runs as (0: a single block; transfer::kItem: the whole item).
  TransferCode asksAs = TransferCode::kNone;
  std::vector<Group> groups;
  // Offsets whose value label does nothing on a click.
  std::vector<int> quiet;
  // Caption labels of this window that differ from the table's.
  std::vector<std::pair<int, std::string_view>> captions;
};

// One row of a window: its table row and its controls.
struct BoundRow {
  const ParamRow* row = nullptr;
  BlockId block = BlockId::kCommon;
  ClickLabel* caption = nullptr;
  ClickLabel* value = nullptr;
  QSlider* slider = nullptr;
  OnOffPicture* picture = nullptr;
  // The widget registered with the views and the block it is registered for.
  QWidget* bound = nullptr;
  BlockRef boundTo{};
  bool isBound = false;
};

class EditorWindow : public QWidget {
 public:
  EditorWindow(Application& app, WindowSpec spec, QWidget* parent = nullptr);
  ~EditorWindow() override;

  const WindowSpec& spec() const { return spec_; }
  std::string_view name() const { return spec_.name; }
  Application& app() { return app_; }

  // The block a row of `block` edits now: the part's item in the performance view, the
  // temporary item otherwise; the tone CurTone, the split key CurSplitKey, the rhythm tone
  // CurRhythmKey.
  BlockRef refFor(BlockId block) const;
  // The window's main block (the first group's).
  BlockRef ref() const;

  // Becoming active: WinState 2, Set_Form, TransferState 0, the request. Run when the window
  // is shown and when it gets the focus.
  void activate();
  // Set_Form: the caption, the bindings for the item now edited, every row from the image.
  void fill();
  // The caption for the edit context now.
  QString caption() const;

  // The tone tabs SSTONE(0)-SSTONE(3): CurTone, the highlight, then becoming active again.
  void selectTone(int tone);
  QPushButton* toneTab(int tone) const { return tabs_[static_cast<std::size_t>(tone)]; }

  // The controls of a row (nullptr where it has none).
  const BoundRow* row(BlockId block, int offset) const;
  const BoundRow* row(int offset) const { return row(mainBlock(), offset); }
  QSlider* slider(int offset) const;
  ClickLabel* valueLabel(int offset) const;
  ClickLabel* captionLabel(int offset) const;
  OnOffPicture* picture(int offset) const;
  const std::vector<BoundRow>& rows() const { return rows_; }

  // The value label of a row was clicked: its popup list, the value cycle, or what the
  // window does instead. The caption label likewise (nothing by default).
  void clickValue(BlockId block, int offset, QPoint global);
  void clickCaption(BlockId block, int offset, QPoint global);

  // The copy and paste menu of the right button (empty until copy and paste is built): told
  // the window and where the mouse is.
  static std::function<void(EditorWindow& window, QPoint global)>& copyPasteMenu();

 protected:
  // What a window adds to the pattern.
  virtual void afterFill() {}
  // The window stopped being the active one (hidden, or another window got the focus).
  virtual void deactivated() {}
  virtual void edited(BlockId /*block*/, int /*offset*/) {}
  virtual void sliderReleased(BlockId /*block*/, int /*offset*/) {}
  virtual bool valueClicked(BlockId /*block*/, int /*offset*/, QPoint /*global*/) { return false; }
  virtual void captionClicked(BlockId /*block*/, int /*offset*/, QPoint /*global*/) {}
  // Rows of the window's own (special widgets) that the framework does not build.
  virtual bool builds(const ParamRow& /*row*/) const { return true; }
  // The popup list items hidden for a row ("TONE" of the tone and split-key output assigns).
  virtual std::vector<int> hiddenItems(BlockId block, int offset) const;

  // Calls the one door with a control's value, unless Populating.
  void edit(BlockId block, int offset, int value);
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

  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void build();
  void buildGroup(const Group& group);
  void addRow(QGridLayout* layout, const Group& group, const ParamRow& row, int index);
  void bindAll();
  void bindRow(BoundRow& r, const BlockRef& ref);
  void highlightTabs();
  bool quiet(int offset) const;
  void deactivate();

  Application& app_;
  WindowSpec spec_;
  QGridLayout* grid_ = nullptr;
  QHBoxLayout* tabRow_ = nullptr;
  std::map<int, QVBoxLayout*> columns_;
  QVBoxLayout* columnLayout(int column);
  QWidget* newBox(std::string_view title);
  std::vector<BoundRow> rows_;
  std::map<std::pair<int, int>, std::size_t> index_;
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
  bool active_ = false;
};

}  // namespace quillon
