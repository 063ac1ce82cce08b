/*
 * Builds the Edit commands as QActions owned by this object, plus the toolbar with the Compare
 * button. refresh() keeps their enabled state, texts and check mark in step with the parameter
 * editor's history and compare. refresh() runs on history and compare actions from the views, when
 * the menu opens, when focus moves between system and item windows, and after each command. area()
 * picks the target: the system when system_ is set, otherwise the item the session's edit mode
 * names. The history and check windows are made on first use and held by QPointer, so one that is
 * destroyed is made again on the next use. freshHistoriesAfterLoad restarts the compare and
 * history of each area a loaded file replaced.
 */
#include "windows/edit/edit_commands.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "params/param_editor.h"
#include "windows/edit/check_window.h"
#include "windows/edit/history_window.h"
#include "windows/framework/qt_views.h"
#include "windows/framework/window_context.h"
#include "windows/framework/window_host.h"

namespace quillon {
namespace {

QString qtext(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

EditCommands::EditCommands(WindowContext& ctx, QWidget* window)
    : QObject(window), ctx_(ctx), window_(window) {
  // Every action has this object as parent, so it lives as long as the commands.
  auto command = [this](const QString& text, auto slot) {
    auto* a = new QAction(text, this);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  undo_ = command(QStringLiteral("&Undo"), [this] { undo(); });
  undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  redo_ = command(QStringLiteral("&Redo"), [this] { redo(); });
  redo_->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  compare_ = command(QStringLiteral("&Compare"), [this] { compare(); });
  compare_->setCheckable(true);
  history_ = command(QStringLiteral("&History"), [this] { showHistory(); });
  check_ = command(QStringLiteral("Check Against &Module"), [this] { checkAgainstModule(); });
  // The keys work from the editor panels and every tool window as from the main window.
  for (QAction* a : {undo_, redo_}) {
    a->setShortcutContext(Qt::ApplicationShortcut);
    // A shortcut works only for an action added to a widget; with ApplicationShortcut it then
    // fires from any window of the program.
    window_->addAction(a);
  }

  // The Compare button the musician sees while editing.
  toolbar_ = new QToolBar(QStringLiteral("Edit"), window_);
  toolbar_->setObjectName(QStringLiteral("EditToolbar"));
  toolbar_->setMovable(false);
  toolbar_->setFloatable(false);
  compareButton_ = new QToolButton(toolbar_);
  compareButton_->setObjectName(QStringLiteral("CompareButton"));
  // The button shows the action's enabled and checked state; a click triggers compare().
  compareButton_->setDefaultAction(compare_);
  compareButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  compareButton_->setFocusPolicy(Qt::TabFocus);
  toolbar_->addWidget(compareButton_);

  ctx_.views.onAction<action::EditHistory>(this, [this](const action::EditHistory&) { refresh(); });
  ctx_.views.onAction<action::Compare>(this, [this](const action::Compare&) { refresh(); });
  // The system window made active: the commands work on the system until an editor window of
  // an item is active again. The program's own windows (history, check) leave it as it is.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    // A null `now` means the focus left the program, and the last choice stands.
    if (now == nullptr) return;
    const QWidget* w = now->window();
    // The tool windows keep the current target, so the history shown for the system stays the
    // system's while the user works in it.
    if (w == historyWindow_.data() || w == checkWindow_.data()) return;
    const bool system =
        w == ctx_.host.window(WindowId::A_SYS) || w == ctx_.host.window(WindowId::A_Tune);
    // Refreshes only when the target really changes.
    if (system != system_) {
      system_ = system;
      refresh();
    }
  });
  refresh();
}

EditCommands::~EditCommands() = default;

QMenu* EditCommands::addMenu(QMenuBar* bar) {
  QMenu* menu = bar->addMenu(QStringLiteral("&Edit"));
  menu->addAction(undo_);
  menu->addAction(redo_);
  menu->addAction(history_);
  menu->addSeparator();
  menu->addAction(compare_);
  menu->addAction(check_);
  // The edit mode may have changed since: the entries name what they would do now.
  connect(menu, &QMenu::aboutToShow, this, [this] { refresh(); });
  return menu;
}

EditArea EditCommands::area() const {
  return system_ ? EditArea::kSystem : editAreaOf(ctx_.session.edit.EditMode);
}

void EditCommands::refresh() {
  const EditArea a = area();
  const EditHistory& h = ctx_.params.history();
  // A non-null reason locks undo and redo for the area. The reason becomes their status tip;
  // otherwise the tip is cleared.
  const std::string* locked = h.lockedBecause(a);
  const bool canUndo = locked == nullptr && h.canUndo(a);
  const bool canRedo = locked == nullptr && h.canRedo(a);
  undo_->setEnabled(canUndo);
  redo_->setEnabled(canRedo);
  // The entry names the step, the history's undo text following "&Undo ".
  undo_->setText(canUndo ? QStringLiteral("&Undo ") + qtext(h.undoText(a))
                         : QStringLiteral("&Undo"));
  redo_->setText(canRedo ? QStringLiteral("&Redo ") + qtext(h.redoText(a))
                         : QStringLiteral("&Redo"));
  const QString why = locked != nullptr ? qtext(*locked) : QString();
  undo_->setStatusTip(why);
  redo_->setStatusTip(why);

  // Compare and the check work on an item, not on the system.
  const bool item = a != EditArea::kSystem;
  compare_->setEnabled(item);
  check_->setEnabled(item);
  // For the system the state is taken as off, so the mark is cleared and the first tip is shown.
  const CompareState state = item ? ctx_.params.compare().state(a) : CompareState::kOff;
  {
    // Keeps setChecked from emitting signals while the state is only being shown.
    const QSignalBlocker blocker(compare_);
    compare_->setChecked(state == CompareState::kPlayingA);
  }
  QString playing;
  switch (state) {
    case CompareState::kOff:
      playing = QStringLiteral("Compare: press to keep the sound as it stands as A");
      break;
    case CompareState::kMarked:
      playing = QStringLiteral("Compare: the module plays your edits (B). Press to hear A");
      break;
    case CompareState::kPlayingA:
      playing = QStringLiteral("Compare: the module plays A. Press to return to your edits (B)");
      break;
  }
  compare_->setToolTip(playing);
  compare_->setStatusTip(playing);
  // Set after compare_ changes above, so the button keeps this text rather than the action's own.
  compareButton_->setText(state == CompareState::kPlayingA ? QStringLiteral("Compare: A")
                          : state == CompareState::kMarked ? QStringLiteral("Compare: B")
                                                           : QStringLiteral("Compare"));
  compareButton_->setAccessibleName(QStringLiteral("Compare"));
  compareButton_->setAccessibleDescription(playing);
  // Keeps an open history window on the same area as the commands.
  if (historyWindow_) historyWindow_->follow(a);
}

void EditCommands::undo() {
  ctx_.params.history().undo(area());
  // The refresh makes the entries name the next steps.
  refresh();
}

void EditCommands::redo() {
  ctx_.params.history().redo(area());
  refresh();
}

void EditCommands::compare() {
  ctx_.params.compare().press(area());
  refresh();
}

HistoryWindow* EditCommands::historyWindow() {
  // Parented to the main window, which owns it from then on.
  if (!historyWindow_) historyWindow_ = new HistoryWindow(ctx_, window_);
  return historyWindow_;
}

CheckWindow* EditCommands::checkWindow() {
  if (!checkWindow_) checkWindow_ = new CheckWindow(ctx_, window_);
  return checkWindow_;
}

void EditCommands::showHistory() {
  HistoryWindow* w = historyWindow();
  w->follow(area());
  w->show();
  w->raise();
  w->activateWindow();
}

void EditCommands::checkAgainstModule() {
  CheckWindow* w = checkWindow();
  w->show();
  w->raise();
  w->activateWindow();
  // Shown before the start, so the reading state or the reason for a refusal appears in a visible
  // window.
  w->start(area());
}

void freshHistoriesAfterLoad(ParamEditor& params, Mode mode, DataKind kind) {
  // The mode decides where a single patch or rhythm went: in performance mode only the performance
  // is restarted, e.g. kSinglePatch in Mode::kPerformance gives just kPerformance.
  const bool performance = mode == Mode::kPerformance;
  std::vector<EditArea> areas;
  switch (kind) {
    case DataKind::kBuffer:
      areas = {EditArea::kPatch, EditArea::kRhythm, EditArea::kPerformance};
      break;
    case DataKind::kSinglePerformance:
      areas = {EditArea::kPerformance};
      break;
    case DataKind::kSinglePatch:
      areas = {performance ? EditArea::kPerformance : EditArea::kPatch};
      break;
    case DataKind::kSingleRhythm:
      areas = {performance ? EditArea::kPerformance : EditArea::kRhythm};
      break;
    case DataKind::kSystem:
      areas = {EditArea::kSystem};
      break;
    default:  // user memory: no edit reaches it
      break;
  }
  for (const EditArea a : areas) {
    // The system has no compare; refresh() disables Compare for it.
    if (a != EditArea::kSystem) params.compare().reset(a);
    params.history().chose(a, ItemChoice{});
  }
}

}  // namespace quillon
