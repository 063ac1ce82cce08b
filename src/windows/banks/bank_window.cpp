/*
 * Builds the frame shared by the bank windows and routes its input to hooks that subclasses
 * implement. The toolbar holds the bank buttons: a button without a list calls bankButton, while a
 * button with a list marks itself and toggles its list, whose entries call listEntry. Grid row
 * entry and double clicks go to selectRow and doubleClicked, and a double click on the name cell
 * opens the rename box, which reads storedName and commits through rename while renameRow_ is set.
 * Copy, paste and rename arrive through the edit keys or the context menu, and copies and pastes
 * are queued on the clipboard with the layout's copy kind. Showing or activating the window calls
 * activate.
 */
#include "windows/banks/bank_window.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "device/session.h"
#include "params/copy_paste.h"
#include "windows/framework/edit_menus.h"
#include "windows/framework/look.h"
#include "windows/framework/name_box.h"
#include "windows/framework/player_keys.h"
#include "windows/framework/window_context.h"
#include "windows/framework/window_host.h"

namespace quillon {
namespace {

// mark() gives this sheet to the one marked button and kUnmarked to all the others, so each call
// replaces the marking of the previous one.
constexpr const char* kMarked = "QPushButton { color: #00ffff; font-weight: bold; }";
constexpr const char* kUnmarked = "QPushButton { color: #5a8a90; }";

}  // namespace

BankWindow::BankWindow(WindowContext& context, WindowId id, Layout layout, const char* title,
                       std::vector<BankButton> buttons, const char* receiveMenu,
                       std::vector<GridModel::Column> columns, std::vector<int> widths, int stretch,
                       QWidget* parent)
    : QWidget(parent), ctx_(context), id_(id), layout_(layout) {
  setWindowTitle(QString::fromLatin1(title));
  setAutoFillBackground(true);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(twips(this, 60), twips(this, 60), twips(this, 60), twips(this, 60));
  column->setSpacing(twips(this, 45));

  auto* bar = new QHBoxLayout();
  bar->setSpacing(twips(this, 30));
  autoDp_ = new QCheckBox(QStringLiteral("Auto Dp"), this);
  autoDp_->setObjectName(QStringLiteral("AutoDp"));
  autoDp_->setChecked(true);
  bar->addWidget(autoDp_);
  auto* lists = new QHBoxLayout();
  // Button n is named PBnCom(n) and its list BNList(n), so both use the same index that PBnCom()
  // and BNList() look up.
  for (std::size_t n = 0; n < buttons.size(); ++n) {
    auto* b = new QPushButton(QString::fromLatin1(buttons[n].text), this);
    b->setObjectName(QStringLiteral("PBnCom%1").arg(n));
    b->setToolTip(QString::fromLatin1(buttons[n].tip));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    buttons_.push_back(b);
    bar->addWidget(b);
    QListWidget* list = nullptr;
    if (!buttons[n].list.empty()) {
      list = new QListWidget(this);
      list->setObjectName(QStringLiteral("BNList%1").arg(n));
      for (const QString& e : buttons[n].list) list->addItem(e);
      // The list's height follows its entry count: with three entries it is 3 * twips(this, 260) +
      // 8.
      list->setMaximumHeight(twips(this, 260) * static_cast<int>(buttons[n].list.size()) + 8);
      list->hide();
      lists->addWidget(list);
      const int button = static_cast<int>(n);
      connect(list, &QListWidget::itemClicked, this, [this, list, button](QListWidgetItem* item) {
        // row() returns -1 for an item the list does not hold, and such clicks are ignored.
        const int e = list->row(item);
        if (e < 0) return;
        // Every list is hidden before listEntry runs, so choosing an entry also closes the
        // drop-down.
        for (QListWidget* l : lists_) {
          if (l != nullptr) l->hide();
        }
        listEntry(button, e);
      });
    }
    // A null entry is pushed for a button without a list, keeping lists_ the same length as
    // buttons_; the click handler relies on this to tell the two kinds of button apart.
    lists_.push_back(list);
    const int button = static_cast<int>(n);
    connect(b, &QPushButton::clicked, this, [this, button] {
      if (lists_[static_cast<std::size_t>(button)] != nullptr) {
        // A button with a list only toggles the list; the bank is taken from the list.
        mark(button);
        toggleList(button);
      } else {
        bankButton(button);
      }
    });
  }
  recMen_ = new QPushButton(QStringLiteral("Receive"), this);
  recMen_->setObjectName(QStringLiteral("RecMen"));
  recMen_->setAutoDefault(false);
  recMen_->setFocusPolicy(Qt::TabFocus);
  bar->addWidget(recMen_);
  bar->addStretch(1);
  // The menu name is copied into a std::string so the lambda does not keep the caller's pointer.
  const std::string menuName = receiveMenu;
  connect(recMen_, &QPushButton::clicked, this, [this, menuName] {
    // An open rename box is closed before the menu pops up below the button.
    endRename();
    QMenu* menu = ctx_.host.menu(menuName);
    if (menu == nullptr) return;
    prepareReceiveMenu(menu);
    menu->popup(recMen_->mapToGlobal(QPoint(0, recMen_->height())));
  });
  // n is passed to windowStateToggle: 1 is the button named Maximise and 2 the one named Hide.
  for (int n = 1; n <= 2; ++n) {
    auto* w = new QPushButton(n == 1 ? QStringLiteral("\u25A1") : QStringLiteral("\u00D7"), this);
    w->setObjectName(QStringLiteral("WinM%1").arg(n));
    w->setAccessibleName(n == 1 ? QStringLiteral("Maximise") : QStringLiteral("Hide"));
    w->setAutoDefault(false);
    w->setFocusPolicy(Qt::TabFocus);
    w->setFixedWidth(twips(this, 400));
    w->setStyleSheet(QStringLiteral("QPushButton { padding: 2px 0px; }"));
    connect(w, &QPushButton::clicked, this, [this, n] { WindowHost::windowStateToggle(this, n); });
    bar->addWidget(w);
  }
  column->addLayout(bar);
  lists->addStretch(1);
  column->addLayout(lists);

  grid_ = new GridView(this, new GridModel(this, 0, std::move(columns)));
  grid_->setObjectName(layout == Layout::kRhythm ? QStringLiteral("RTGrid")
                                                 : QStringLiteral("PCGrid"));
  grid_->setColumnWidths(widths, stretch);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setStyleSheet(QStringLiteral(
      "QTableView { background-color: #000000; color: #ffb6c1; gridline-color: #202830; }"
      "QTableView::item:selected { background-color: #402000; color: #00ffff; }"));
  // The minimum height leaves room for 14 rows of twips(this, 240), plus 4.
  grid_->setMinimumHeight(twips(this, 240) * 14 + 4);
  grid_->entered = [this](int row, int) { selectRow(row); };
  grid_->pressed = [this](int row, int, Qt::MouseButton button) {
    // A click on the row already chosen selects it again.
    if (button == Qt::LeftButton && row == grid_->currentRow()) selectRow(row);
  };
  grid_->doubleClicked = [this](int row, int c) {
    // startRename rejects a bank that is not the user bank, so the subclass still gets every
    // double click.
    if (c == nameColumn()) startRename(row);
    doubleClicked(row, c);
  };
  column->addWidget(grid_, 1);

  renTxt_ = new RenameBox(grid_->viewport());
  renTxt_->stored = [this] {
    // With no rename in progress the box gets an empty name.
    return renameRow_ >= 0 ? storedName(renameRow_) : std::vector<Byte>();
  };
  renTxt_->commit = [this](std::string_view text) {
    if (renameRow_ >= 0) rename(renameRow_, text);
  };
  renTxt_->closed = [this] {
    // Resetting renameRow_ to -1 makes a later commit do nothing until the next startRename.
    renameRow_ = -1;
    grid_->setFocus();
  };
  ctx_.playerKeys().attach(this);
  // Ctrl+C or Ctrl+T copies the row's item, Ctrl+V pastes and writes into a user location,
  // Ctrl+R renames a user item: here they win over the main window's menu keys.
  ctx_.playerKeys().attachEditKeys(this, {Qt::Key_C, Qt::Key_T, Qt::Key_V, Qt::Key_R},
                                   [this](int key) { editKey(key); });
}

void BankWindow::mark(int button) {
  for (std::size_t n = 0; n < buttons_.size(); ++n) {
    buttons_[n]->setStyleSheet(
        QString::fromLatin1(static_cast<int>(n) == button ? kMarked : kUnmarked));
  }
}

void BankWindow::toggleList(int n) {
  // Precondition: lists_[n] is not null; the only caller checks this first.
  QListWidget* l = lists_[static_cast<std::size_t>(n)];
  // Visibility is read before all lists are hidden, so clicking an open list's button closes it
  // and clicking another button switches lists.
  const bool show = !l->isVisible();
  for (QListWidget* other : lists_) {
    if (other != nullptr) other->hide();
  }
  l->clearSelection();
  l->setVisible(show);
}

void BankWindow::showRows(int rows) {
  // The rename box is closed first because the row it covers may no longer exist.
  endRename();
  // The grid's signals stay blocked until return, so the new row count and the cleared current
  // cell emit none.
  const QSignalBlocker blocker(grid_);
  grid_->grid()->setRows(rows);
  // The numbers are never cut.
  if (rows > 0) grid_->widenToFit(0);
  grid_->setCurrentCell(-1, -1);
  grid_->scrollToTop();
}

void BankWindow::startRename(int row) {
  // A negative row, such as currentRow() with nothing chosen, or a row past the end, opens
  // nothing.
  if (!userBank() || row < 0 || row >= grid_->grid()->rowCount()) return;
  renameRow_ = row;
  renTxt_->open(grid_->cellRect(row, nameColumn()), cell(row, nameColumn()));
}

void BankWindow::endRename() {
  if (renTxt_ != nullptr) renTxt_->close();
}

void BankWindow::activate() {
  // The window state of id_ is set to 2 in the session; with tellsEditor_ off the editor panel is
  // not told.
  ctx_.session.windows.setWinState(id_, 2);
  setWindowTitle(caption());
  if (tellsEditor_) ctx_.host.bankActive(layout_);
}

void BankWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  activate();
}

void BankWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Only a top-level window reacts to activation; a bank list embedded in another window relies on
  // showEvent.
  if (event->type() == QEvent::ActivationChange && isWindow() && isActiveWindow()) activate();
}

void BankWindow::copyRow(int row) {
  if (row < 0) return;
  // A user item is copied from its location; any other row has been chosen on the module by
  // its click, so the copy takes the item being edited.
  ctx_.clipboard.queueCopy(menuCopyKind(layout_), userBank() ? row : -1);
}

void BankWindow::pasteRow(int row) {
  if (row < 0) return;
  if (!userBank()) {
    ctx_.session.views().statusText(StatusTarget::kStatus,
                                    "Paste + Write goes to a user bank: choose USER first.");
    return;
  }
  // The row is the target location for both the paste and the write.
  ctx_.clipboard.queuePasteAndWrite(menuCopyKind(layout_), row);
}

void BankWindow::editKey(int key) {
  // The keys act on the grid's current row; when it is -1, copyRow, pasteRow and startRename all
  // return without acting.
  const int row = grid_->currentRow();
  switch (key) {
    case Qt::Key_C:
    case Qt::Key_T:
      copyRow(row);
      break;
    case Qt::Key_V:
      pasteRow(row);
      break;
    case Qt::Key_R:
      startRename(row);
      break;
    default:
      break;
  }
}

void BankWindow::contextMenuEvent(QContextMenuEvent* event) {
  // The press point is mapped into the viewport; a point outside any row or outside the viewport
  // gets the default handling.
  const QPoint at = grid_->viewport()->mapFromGlobal(event->globalPos());
  const int row = grid_->rowAt(at.y());
  if (row < 0 || !grid_->viewport()->rect().contains(at)) {
    QWidget::contextMenuEvent(event);
    return;
  }
  event->accept();
  // The current cell moves to the clicked row's name cell, so the menu acts on the row that is
  // shown as chosen.
  if (row != grid_->currentRow()) grid_->setCurrentCell(row, nameColumn());
  const CopyKind kind = menuCopyKind(layout_);
  // The session's copy kind is set before the menu is built from those clips.
  ctx_.session.clips.copyKind = static_cast<int>(kind);
  // The callbacks are given in the order copy, paste and write, plain paste of the kind, rename;
  // copy, paste and write, and rename act on the clicked row.
  popupEditMenu(
      this, bankEditMenu(ctx_.session.clips, kind, userBank()),
      {[this, row] { copyRow(row); }, [this, row] { pasteRow(row); },
       [this, kind] { ctx_.clipboard.queuePaste(kind); }, [this, row] { startRename(row); }},
      event->globalPos());
}

}  // namespace quillon
