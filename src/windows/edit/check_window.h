// The window of the check against the module: it reads the edited item back from the module,
// shows how far the read has come, and then lists, parameter by parameter, where the module
// differs from the editor, with the editor's and the module's values. "Send editor's values"
// and "Take module's values" mend the selected rows, or all of them when none is selected.
// A module that does not answer is said plainly; nothing is changed then.
#pragma once

#include <QWidget>
#include <cstddef>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace quillon {

struct WindowContext;
enum class EditArea : std::uint8_t;

class CheckWindow final : public QWidget {
 public:
  CheckWindow(WindowContext& ctx, QWidget* owner);
  ~CheckWindow() override;

  // Reads the area's item back and compares it; says why when it cannot start.
  void start(EditArea area);
  void sendEditorValues();
  void takeModuleValues();

  QLabel* summary() const { return summary_; }
  QProgressBar* progress() const { return progress_; }
  QTreeWidget* table() const { return table_; }
  QPushButton* sendButton() const { return send_; }
  QPushButton* takeButton() const { return take_; }
  QPushButton* againButton() const { return again_; }

 private:
  void follow();
  void fill();
  std::vector<std::size_t> chosenRows() const;
  void restoreProgress();
  WindowContext& ctx_;
  QLabel* summary_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QTreeWidget* table_ = nullptr;
  QPushButton* send_ = nullptr;
  QPushButton* take_ = nullptr;
  QPushButton* again_ = nullptr;
  // The verified read's progress handler before the check took it.
  std::function<void(std::size_t, std::size_t)> progressBefore_;
  bool watching_ = false;
};

}  // namespace quillon
