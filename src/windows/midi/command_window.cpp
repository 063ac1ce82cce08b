/*
 * Gives the command windows their shared behaviour: each one rebuilds its text on becoming active,
 * and Esc hides it.
 */
#include "windows/midi/command_window.h"

#include <QKeyEvent>

namespace quillon {

void CommandWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) rebuild();
}

void CommandWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace quillon
