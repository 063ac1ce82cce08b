// The operation window RPQ: "Receiving...", "Writing..." or "Pasting...", a progress bar for
// writes, and "x", which hides it while the operation goes on. It follows the core's
// OperationQueue.
#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quillon {

struct ProgramContext;

class RPQWindow final : public QWidget {
 public:
  RPQWindow(ProgramContext& app, QWidget* owner);
  // Shows what the operation queue says.
  void follow();
  QLabel* Label = nullptr;
  QProgressBar* Bar = nullptr;
  QPushButton* CloseP = nullptr;

 private:
  ProgramContext& app_;
};

}  // namespace quillon
