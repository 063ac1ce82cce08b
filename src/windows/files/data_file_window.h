// The load and save windows ("Load  XV File", "Save XV File"): eight boxes in four frames
// that act as one choice of data-file kind, then the file dialog of that kind. The module's
// input holds its messages while the file dialog is open.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "files/data_file_io.h"

class QCheckBox;

namespace quillon {

struct ProgramContext;

class DataFileWindow final : public QDialog {
 public:
  DataFileWindow(ProgramContext& app, DialogUse use, QWidget* parent);

  std::array<QCheckBox*, 8> Check1{};
  int chosen() const { return chosen_; }
  void choose(int index);
  // OK: the file dialog for the chosen kind, then the load or save.
  void ok();

  // Asks the user for a file; nothing when cancelled. Tests replace it.
  using FileChooser =
      std::function<std::optional<std::string>(const FileDialogSetup& setup, DialogUse use)>;
  static FileChooser& fileChooser();

 private:
  ProgramContext& app_;
  DialogUse use_;
  int chosen_ = 0;
  bool guard_ = false;
};

// The platform's file dialog for a setup; nothing when cancelled.
std::optional<std::string> showFileDialog(QWidget* parent, const FileDialogSetup& setup,
                                          DialogUse use);

}  // namespace quillon
