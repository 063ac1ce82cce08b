// The About box: what the program is, its version, and where to write.
#pragma once

#include <QDialog>

namespace quillon {

class AboutBox final : public QDialog {
 public:
  explicit AboutBox(QWidget* parent);
};

}  // namespace quillon
