// The Edit menu's commands: undo and redo of the edited item, the A/B compare, the history
// window and the check against the module. Their keys work from every window of the program
// (the shortcuts are application-wide); a text box with the focus keeps its own undo and redo,
// as it takes those keys before a shortcut sees them.
//
// The commands work on the item being edited: the temporary patch, the rhythm set or the
// performance by the edit mode, or the system while the system window is the active one.
#pragma once

#include <QObject>
#include <QPointer>

#include "device/edit_context.h"
#include "files/data_file.h"

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;
class QWidget;

namespace quillon {

struct WindowContext;
class ParamEditor;
class HistoryWindow;
class CheckWindow;
enum class EditArea : std::uint8_t;

class EditCommands final : public QObject {
 public:
  // `window`: the main window, which owns the tool windows and takes the toolbar.
  EditCommands(WindowContext& ctx, QWidget* window);
  ~EditCommands() override;

  // The "&Edit" menu, added to a menu bar.
  QMenu* addMenu(QMenuBar* bar);
  // The toolbar with the Compare button.
  QToolBar* toolbar() const { return toolbar_; }

  // The item the commands work on now.
  EditArea area() const;
  // The entries follow the history, the compare and the edit mode.
  void refresh();

  void undo();
  void redo();
  void compare();
  void showHistory();
  void checkAgainstModule();

  QAction* undoAction() const { return undo_; }
  QAction* redoAction() const { return redo_; }
  QAction* compareAction() const { return compare_; }
  QAction* historyAction() const { return history_; }
  QAction* checkAction() const { return check_; }
  QToolButton* compareButton() const { return compareButton_; }
  HistoryWindow* historyWindow();
  CheckWindow* checkWindow();

 private:
  WindowContext& ctx_;
  QWidget* window_;
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
  QAction* compare_ = nullptr;
  QAction* history_ = nullptr;
  QAction* check_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  QToolButton* compareButton_ = nullptr;
  QPointer<HistoryWindow> historyWindow_;
  QPointer<CheckWindow> checkWindow_;
  // The system while the system window was the last active one of the editor's windows.
  bool system_ = false;
};

// A data file loaded over the edited items: each item it overwrote starts a fresh history,
// and a compare of it ends, since the steps and A were made on what the file replaced.
void freshHistoriesAfterLoad(ParamEditor& params, Mode mode, DataKind kind);

}  // namespace quillon
