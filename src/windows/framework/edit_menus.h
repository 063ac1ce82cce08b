// The "Edit" popup menus of the panels, tool windows and bank windows: their entries (texts,
// shown, enabled) come from the core; a window gives what each entry does. The menu pops up
// without waiting: the window thread goes on while it is open.
#pragma once

#include <QPoint>
#include <functional>

#include "device/session.h"

class QMenu;
class QWidget;

namespace quillon {

struct EditMenu;

struct EditActions {
  std::function<void()> copy;
  std::function<void()> paste;
  std::function<void()> sendToBuffer;
  std::function<void()> rename;
};

// Shows `entries` as the menu "Edit" at `global`; returns it (it deletes itself once closed).
QMenu* popupEditMenu(QWidget* parent, const EditMenu& entries, EditActions actions, QPoint global);

// The copy kind of an editor's edit menu and bank window (1 performance, 3 patch, 5 rhythm set)
// and of the Ctrl+C and Ctrl+V keys of its panel (2, 4, 6).
CopyKind menuCopyKind(Layout layout);
CopyKind panelCopyKind(Layout layout);

}  // namespace quillon
