// The name box, written once: an item's or a rhythm tone's name shown in a label, and the
// rename box laid over it. The box opens with the name the label shows, without its trailing
// blanks, all of it selected; it takes at most 12 characters; every change that alters the 12
// bytes the item holds is stored and sent, one that leaves them as they are sends nothing.
// Enter or leaving the box closes it. The bank windows lay the same box over a grid cell.
#pragma once

#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <string_view>
#include <vector>

#include "device/layout.h"

namespace quillon {

class ClickLabel;

class RenameBox final : public QLineEdit {
 public:
  explicit RenameBox(QWidget* parent);
  // The 12 bytes the item holds now, and the store-and-send of a new name (the text as typed;
  // it is cut or padded to 12 characters).
  std::function<std::vector<Byte>()> stored;
  std::function<void(std::string_view text)> commit;
  // Told when the box closes.
  std::function<void()> closed;
  // Opens over `area` of its parent with the name `shown` (as the label shows it).
  void open(QRect area, const QString& shown);
  void close();

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void changed(const QString& text);
};

class NameBox final : public QWidget {
 public:
  explicit NameBox(QWidget* parent);
  ClickLabel* label() const { return label_; }
  RenameBox* box() const { return box_; }
  // Shows a name (as stored: blanks and all).
  void setName(const QString& name);
  // The label clicked: the box over it, when the name box is enabled.
  void startRename();
  void endRename();

 private:
  ClickLabel* label_ = nullptr;
  RenameBox* box_ = nullptr;
};

}  // namespace quillon
