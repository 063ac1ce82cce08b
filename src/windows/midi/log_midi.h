// The command log LogMidi "Midi Command Log": every message of the sent log as its bytes,
// rebuilt each time the window becomes active. Esc hides it.
#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace quillon {

class Application;

class LogMidi final : public QWidget {
 public:
  explicit LogMidi(Application& app);
  void rebuild();
  QPlainTextEdit* Text1 = nullptr;

 protected:
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  Application& app_;
};

}  // namespace quillon
