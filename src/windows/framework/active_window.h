// A window that is the active one while it is shown and has the focus: showing it or giving it
// the focus makes it active (WinState 2, then the window's own part: its fill and its request),
// hiding it or giving another window the focus leaves it shown but not active (WinState 1). The
// right button opens the window's edit menu where it has one. Window thread only.
#pragma once

#include <QPoint>
#include <QWidget>

#include "device/window_id.h"
#include "windows/framework/window_context.h"

class QMenu;

namespace quillon {

class ActiveWindow : public QWidget {
 public:
  ActiveWindow(WindowContext& context, WindowId id, QWidget* parent = nullptr);

  // Becoming active: WinState 2, then activated(). Run when the window is shown and when it
  // gets the focus.
  void activate();
  // The right button's edit menu at `global`; the menu shown (none when the window has none).
  virtual QMenu* showEditMenu(QPoint global);

 protected:
  // The window's own part of becoming active (its fill, its request to the module).
  virtual void activated() = 0;
  // The window stopped being the active one (hidden, or another window got the focus).
  virtual void deactivated() {}

  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void deactivate();

  WindowContext& context_;
  WindowId id_;
  bool active_ = false;
};

}  // namespace quillon
