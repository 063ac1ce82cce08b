// The splash window ZZZIntro: the program's picture and " Ver. x.y.z", shown while the
// start-up routine waits for its 1,500 ms.
#pragma once

#include <QWidget>

class QLabel;

namespace quillon {

class ZZZIntro final : public QWidget {
 public:
  ZZZIntro();
  QLabel* Ver = nullptr;
  // " Ver. " + major.minor.revision.
  static QString versionText();

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace quillon
