/*
 * Keeps active_ and the session's WinState for this window in step with Qt's show, hide and
 * activation events. Showing the window, or it gaining activation, calls activate. Hiding it, or
 * it losing activation, calls deactivate. The subclass hooks run after WinState is written, and
 * the active_ guards keep repeated events from rerunning them.
 */
#include "windows/framework/active_window.h"

#include <QContextMenuEvent>
#include <QEvent>

#include "device/session.h"

namespace quillon {

ActiveWindow::ActiveWindow(WindowContext& context, WindowId id, QWidget* parent)
    : QWidget(parent), context_(context), id_(id) {}

// There is no guard here: the event handlers check active_ first, but a direct call runs
// activated() again even when the window is already active.
void ActiveWindow::activate() {
  active_ = true;
  context_.session.windows.setWinState(id_, 2);
  activated();
}

void ActiveWindow::deactivate() {
  if (!active_) return;
  active_ = false;
  // Only a positive WinState is lowered to 1; a state of 0 or below is left alone.
  if (context_.session.windows.WinState(id_) > 0) context_.session.windows.setWinState(id_, 1);
  deactivated();
}

QMenu* ActiveWindow::showEditMenu(QPoint /*global*/) {
  return nullptr;
}

void ActiveWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!active_) activate();
}

void ActiveWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  deactivate();
}

void ActiveWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Only visible top-level windows react. Activation changes reaching child widgets are ignored,
  // and a hidden window has already been deactivated by hideEvent.
  if (event->type() != QEvent::ActivationChange || !isWindow() || !isVisible()) return;
  if (isActiveWindow()) {
    if (!active_) activate();
  } else {
    deactivate();
  }
}

void ActiveWindow::contextMenuEvent(QContextMenuEvent* event) {
  // A non-null menu consumes the event; the default showEditMenu returns null, so windows without
  // a menu pass the event to QWidget.
  if (showEditMenu(event->globalPos()) != nullptr) {
    event->accept();
    return;
  }
  QWidget::contextMenuEvent(event);
}

}  // namespace quillon
