// Hands the key events of the playing windows (the main window with its sliders, the setup
// window, the editor windows) to the keyboard player. One filter on the application sees a
// key first, at the widget that has the focus; keys the player uses go no further, and
// auto-repeated presses are dropped, as the player keeps its own held flags.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool plays(QWidget* widget) const;
  KeyboardPlayer& player_;
  std::vector<QPointer<QWidget>> windows_;
};

}  // namespace quillon
