// What the two command windows share: they stand on their own (no owner), rebuild their text
// each time they become active, and Esc hides them.
#pragma once

#include <QWidget>

namespace quillon {

struct ProgramContext;

class CommandWindow : public QWidget {
 public:
  explicit CommandWindow(ProgramContext& app) : QWidget(nullptr, Qt::Window), app_(app) {}
  virtual void rebuild() = 0;

 protected:
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  ProgramContext& app_;
};

}  // namespace quillon
