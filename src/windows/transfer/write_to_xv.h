// The write window WriteToXV: the shown performance, patch or rhythm set, its name, and the
// user location to write it to. Its content and the write are the core's.
#pragma once

#include <QDialog>
#include <optional>

#include "device/transmit.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillon {

struct WindowContext;

class WriteToXV final : public QDialog {
 public:
  // For data of 2,004 (patch), 17,282 (rhythm set) or 1,581 (performance) bytes.
  WriteToXV(WindowContext& app, std::size_t dataLength, QWidget* parent);
  bool valid() const { return content_.has_value(); }

  QLineEdit* RenText = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* Combo1 = nullptr;
  QPushButton* Command1 = nullptr;  // &Cancel
  QPushButton* WriteCom = nullptr;  // &Write
  void writePressed();

 private:
  WindowContext& app_;
  std::optional<WriteWindow> content_;
};

}  // namespace quillon
