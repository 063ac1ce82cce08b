// The frame the bank windows share: the toolbar ("Auto Dp", the bank buttons PBnCom(n), the
// lists BNList(n) some of them open, the receive menu button RecMen, the window buttons WinM(1)
// and WinM(2)), the grid of the shown bank on the grid model, the rename box laid over a name
// cell of the user bank, the edit keys (Ctrl+C or Ctrl+T copy a row's item, Ctrl+V pastes and
// writes into a user location, Ctrl+R renames) and the edit menu of a row under the right
// button, and the keys to the player. Becoming active sets
// WinState 2 and tells the editor panel of the window's layout, which stops editing.
#pragma once

#include <QWidget>
#include <array>
#include <vector>

#include "device/layout.h"
#include "device/window_id.h"
#include "windows/framework/grid_model.h"

class QCheckBox;
class QListWidget;
class QMenu;
class QPushButton;

namespace quillon {

class RenameBox;
struct WindowContext;

class BankWindow : public QWidget {
 public:
  struct BankButton {
    const char* text;
    const char* tip;
    std::vector<QString> list;  // the entries of its list; none: the button takes its bank
  };
  BankWindow(WindowContext& context, WindowId id, Layout layout, const char* title,
             std::vector<BankButton> buttons, const char* receiveMenu,
             std::vector<GridModel::Column> columns, std::vector<int> widths, int stretch,
             QWidget* parent);

  GridView* grid() const { return grid_; }
  QString cell(int row, int column) const { return grid_->grid()->text(row, column); }
  QCheckBox* AutoDp() const { return autoDp_; }
  QPushButton* PBnCom(int n) const { return buttons_.at(static_cast<std::size_t>(n)); }
  QListWidget* BNList(int n) const { return lists_.at(static_cast<std::size_t>(n)); }
  QPushButton* RecMen() const { return recMen_; }
  RenameBox* RenTxt() const { return renTxt_; }

  // The rename box over the name cell of a user item (user bank only).
  void startRename(int row);
  void endRename();
  // The window became active: WinState 2, its caption, and the editor panel stops editing.
  void activate();

 protected:
  WindowContext& ctx() const { return ctx_; }
  // Whether becoming active tells the editor panel of the layout (not for a bank list inside
  // another window).
  void setTellsEditor(bool on) { tellsEditor_ = on; }
  // Marks a bank button: bright cyan, the others cyan-grey.
  void mark(int button);
  // The rows of a new bank.
  void showRows(int rows);
  // What the window does: a button without a list (its bank), an entry of a button's list, a
  // row chosen (the cursor entered it).
  virtual void bankButton(int button) = 0;
  virtual void listEntry(int button, int entry) = 0;
  virtual void selectRow(int row) = 0;
  // The user bank is shown (rename), the name column, the stored bytes of a user item's name
  // and their store-and-send.
  virtual bool userBank() const = 0;
  virtual int nameColumn() const { return 2; }
  virtual std::vector<Byte> storedName(int row) const = 0;
  virtual void rename(int row, std::string_view text) = 0;
  // The receive menu's items enabled for what is shown.
  virtual void prepareReceiveMenu(QMenu* menu) = 0;
  // Sets the receive menu's two entries: the user names (enabled with `user`, else its tool
  // tip says `userWhy`), and the card names of `card` (1-8; 0 while no card bank is shown).
  static void enableReceive(QMenu* menu, bool user, const char* userWhy, int card);
  // A memory card's name arrived (action::CardName) for the bank window showing `card` of
  // `kind`: `row` is redrawn (every row at the fetch's end).
  void cardNameArrived(int row);
  // The window's caption on activation.
  virtual QString caption() const = 0;
  virtual void doubleClicked(int /*row*/, int /*column*/) {}

  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void toggleList(int n);
  // The edit keys and the edit menu's entries for a row.
  void editKey(int key);
  void copyRow(int row);
  void pasteRow(int row);
  WindowContext& ctx_;
  WindowId id_;
  Layout layout_;
  GridView* grid_ = nullptr;
  QCheckBox* autoDp_ = nullptr;
  std::vector<QPushButton*> buttons_;
  std::vector<QListWidget*> lists_;
  QPushButton* recMen_ = nullptr;
  RenameBox* renTxt_ = nullptr;
  int renameRow_ = -1;
  bool tellsEditor_ = true;
};

}  // namespace quillon
