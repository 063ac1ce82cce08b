/*
 * Builds the Edit popup from entries the core supplies and callbacks the window supplies, where an
 * entry appears only if it is shown and has a callback. Also maps an editor layout to the copy
 * kind of its menu and of its panel keys.
 */
#include "windows/framework/edit_menus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include "params/copy_paste.h"

namespace quillon {
namespace {

void add(QMenu* menu, const MenuEntry& entry, const std::function<void()>& run, QKeySequence keys) {
  // An entry needs both its shown flag and a callback; a shown entry with no callback is left out
  // entirely, rather than shown disabled.
  if (!entry.shown || !run) return;
  QAction* a = menu->addAction(QString::fromStdString(entry.text));
  a->setEnabled(entry.enabled);
  // The key is shown beside the entry; the panel or bank window itself takes it.
  a->setShortcut(keys);
  a->setShortcutContext(Qt::WidgetShortcut);
  QObject::connect(a, &QAction::triggered, menu, run);
}

}  // namespace

QMenu* popupEditMenu(QWidget* parent, const EditMenu& entries, EditActions actions, QPoint global) {
  auto* menu = new QMenu(QStringLiteral("Edit"), parent);
  menu->setObjectName(QStringLiteral("EditMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  add(menu, entries.copy, actions.copy, QKeySequence(Qt::CTRL | Qt::Key_C));
  add(menu, entries.paste, actions.paste, QKeySequence(Qt::CTRL | Qt::Key_V));
  // This uses the same test add applies to the lower entries, so no separator appears when neither
  // of them will.
  if ((entries.sendToBuffer.shown && actions.sendToBuffer) ||
      (entries.rename.shown && actions.rename)) {
    menu->addSeparator();
  }
  add(menu, entries.sendToBuffer, actions.sendToBuffer, QKeySequence(Qt::CTRL | Qt::Key_T));
  add(menu, entries.rename, actions.rename, QKeySequence(Qt::CTRL | Qt::Key_R));
  menu->popup(global);
  return menu;
}

CopyKind menuCopyKind(Layout layout) {
  switch (layout) {
    case Layout::kPerformance:
      return CopyKind::kPerformance;
    case Layout::kRhythm:
      return CopyKind::kRhythm;
    // Every layout other than performance and rhythm uses the patch kind.
    default:
      return CopyKind::kPatch;
  }
}

CopyKind panelCopyKind(Layout layout) {
  // The panel kind relies on each panel kind following its menu kind in the enum, giving
  // performance 1 to 2, patch 3 to 4, and rhythm set 5 to 6.
  return static_cast<CopyKind>(static_cast<int>(menuCopyKind(layout)) + 1);
}

}  // namespace quillon
