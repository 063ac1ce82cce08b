#include "windows/framework/player_keys.h"

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace quillon {

int playerKeyCode(const QKeyEvent& event) {
  const int key = event.key();
  if (event.modifiers() & Qt::KeypadModifier) {
    switch (key) {
      case Qt::Key_Asterisk:
        return keys::kPadMultiply;
      case Qt::Key_Plus:
        return keys::kPadAdd;
      case Qt::Key_Minus:
        return keys::kPadSubtract;
      case Qt::Key_Slash:
        return keys::kPadDivide;
      default:
        break;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return 0;  // keypad digits are not played
  }
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;  // same as the characters
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;
  switch (key) {
    case Qt::Key_Space:
      return keys::kSpace;
    case Qt::Key_Insert:
      return keys::kInsert;
    case Qt::Key_Comma:
      return keys::kComma;
    case Qt::Key_Period:
      return keys::kPeriod;
    default:
      return 0;
  }
}

PlayerKeys::PlayerKeys(KeyboardPlayer& player, QObject* parent) : QObject(parent), player_(player) {
  QCoreApplication::instance()->installEventFilter(this);
}

void PlayerKeys::attachEditKeys(QWidget* window, std::initializer_list<int> keys,
                                std::function<void(int key)> press) {
  editKeys_.push_back({window, keys, std::move(press)});
}

bool PlayerKeys::editKey(QWidget* widget, QKeyEvent& key, bool press) {
  if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier) return false;
  if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget) ||
      qobject_cast<QTextEdit*>(widget)) {
    return false;
  }
  for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    for (const EditKeys& e : editKeys_) {
      if (e.window != w || std::find(e.keys.begin(), e.keys.end(), key.key()) == e.keys.end()) {
        continue;
      }
      // Asked first whether the key overrides a shortcut: it does; then pressed.
      key.accept();
      if (press && !key.isAutoRepeat()) e.press(key.key());
      return true;
    }
    if (w->isWindow()) break;
  }
  return false;
}

bool PlayerKeys::plays(QWidget* widget) const {
  QWidget* window = widget->window();
  for (const auto& w : windows_) {
    if (w == window) return true;
  }
  return false;
}

bool PlayerKeys::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Taken where the key starts (the focus widget), before it can travel up to a parent.
    if (widget != nullptr &&
        editKey(widget, *static_cast<QKeyEvent*>(event), type == QEvent::KeyPress)) {
      return true;
    }
  }
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
  // A key not taken by a widget travels up to its parents: look at it once, where it
  // started (the focus widget, or the window when nothing has the focus).
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr) return false;
  QWidget* focus = QApplication::focusWidget();
  if (focus != nullptr ? widget != focus : !widget->isWindow()) return false;
  if (!plays(widget)) return false;
  // Text boxes keep their typing.
  if (qobject_cast<QLineEdit*>(watched) || qobject_cast<QPlainTextEdit*>(watched) ||
      qobject_cast<QTextEdit*>(watched)) {
    return false;
  }
  auto* key = static_cast<QKeyEvent*>(event);
  // Plain or Shift only: menu shortcuts (Ctrl, Alt) belong to the window.
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const int code = playerKeyCode(*key);
  if (code == 0) return false;
  // Space presses a picture or a list label that has the focus (a user on the keyboard).
  if (code == keys::kSpace && widget->property("takesSpace").toBool()) return false;
  if (key->isAutoRepeat()) return KeyboardPlayer::noteKeyOf(code) >= 0;
  if (type == QEvent::KeyPress) {
    return player_.keyDown(code, key->modifiers() & Qt::ShiftModifier);
  }
  player_.keyUp(code);
  return KeyboardPlayer::noteKeyOf(code) >= 0;
}

}  // namespace quillon
