// Help: the program's manual, an HTML page built into the program.
#pragma once

#include <QWidget>

class QTextBrowser;

namespace quillon {

class HelpWindow final : public QWidget {
 public:
  explicit HelpWindow(QWidget* owner);
  QTextBrowser* browser() const { return browser_; }

 private:
  QTextBrowser* browser_ = nullptr;
};

}  // namespace quillon
