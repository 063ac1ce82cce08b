// Hands the key events of the playing windows (the main window with its sliders, the setup
// window, the editor windows) to the keyboard player. One filter on the application sees a
// key first, at the widget that has the focus; keys the player uses go no further, and
// auto-repeated presses are dropped, as the player keeps its own held flags.
//
// The same filter gives the edit keys (Ctrl+C, Ctrl+V, Ctrl+T, Ctrl+R) to the panel or bank
// window that has the focus where it gives them a meaning: they win over the main window's
// menu shortcuts of the same keys. A text box keeps its own.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <vector>

#include "midi/keyboard_player.h"

class QKeyEvent;

namespace quillon {

// The player's key code of a Qt key event, or 0 when the player has none for it.
int playerKeyCode(const QKeyEvent& event);

class PlayerKeys final : public QObject {
 public:
  PlayerKeys(KeyboardPlayer& player, QObject* parent);
  // A window whose keys (and its children's) play.
  void attach(QWidget* window) { windows_.emplace_back(window); }
  // A window (or panel) that takes `keys` (Qt::Key_C, ...) with Ctrl while it or a child has
  // the focus; `press` runs on the key press.
  void attachEditKeys(QWidget* window, std::initializer_list<int> keys,
                      std::function<void(int key)> press);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool plays(QWidget* widget) const;
  // Whether an edit key belongs to a window around `widget`; on a press it is carried out.
  bool editKey(QWidget* widget, QKeyEvent& key, bool press);
  struct EditKeys {
    QPointer<QWidget> window;
    std::vector<int> keys;
    std::function<void(int key)> press;
  };
  KeyboardPlayer& player_;
  std::vector<QPointer<QWidget>> windows_;
  std::vector<EditKeys> editKeys_;
};

}  // namespace quillon
