// The window LastCom "Edit Sysex Command": the last exclusive message sent to the module.
#pragma once

#include <QWidget>

class QLineEdit;

namespace quillon {

class Application;

class LastCom final : public QWidget {
 public:
  explicit LastCom(Application& app);
  void rebuild();
  QLineEdit* Text1 = nullptr;

 protected:
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Application& app_;
};

}  // namespace quillon
