// BeatMe, the audition picture of the rhythm windows: while it is pressed (the mouse, or Enter
// or Space from the keyboard) the current rhythm key plays, through the audition operation on
// the keyboard player's channel.
#pragma once

#include <QLabel>

namespace quillon {

class ParamEditor;

class AuditionPicture final : public QLabel {
 public:
  AuditionPicture(ParamEditor& params, QWidget* parent);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void press(bool down);
  ParamEditor& params_;
  bool down_ = false;
};

}  // namespace quillon
