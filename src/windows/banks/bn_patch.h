// Bn_PATCH, "Patch Banks": the patch bank window beside the patch panel. The bank buttons and
// their lists choose a bank of the bank catalogue (user, presets, GM2, memory cards,
// expansion boards, or every patch of a category); a click on a row selects that patch on the
// module and, with "Auto Dp", receives it. User patches are renamed and re-categorised in
// place.
#pragma once

#include <QWidget>
#include <array>
#include <optional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace quillon {

class Application;

class Bn_PATCH final : public QWidget {
 public:
  explicit Bn_PATCH(Application& app, QWidget* parent = nullptr);

  QTableWidget* PCGrid() const { return grid_; }
  QCheckBox* AutoDp() const { return autoDp_; }
  QPushButton* PBnCom(int n) const { return buttons_[static_cast<std::size_t>(n)]; }
  QListWidget* BNList(int n) const { return lists_[static_cast<std::size_t>(n)]; }
  QPushButton* RecMen() const { return recMen_; }
  QLineEdit* RenTxt() const { return renTxt_; }

  // Shows a bank: its column of the catalogue (0 user, 1-7 PR-A to PR-G, 8-9 GM-1 and GM-2,
  // 10-17 CD-A to CD-H, 18-21 XP-A to XP-D).
  void showBank(int column);
  // Every patch of category c: user, PR-A to PR-G, GM-1 and GM-2, in that order.
  void showCategory(int category);
  // A click on (or the cursor entering) a row: selects the patch on the module.
  void selectRow(int row);
  // Rename and categorise a user patch in place (user bank only).
  void startRename(int row);
  void endRename();
  void setCategory(int row, int category);
  // The bank window became active: its caption, and the patch panel stops editing.
  void activate();

  int msb() const { return msb_; }
  int lsb() const { return lsb_; }
  int column() const { return column_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void mark(int button);
  void toggleList(int n);
  void fillRow(int row, int column, int patchRow, int msb, int lsb, int program);
  bool userBank() const { return msb_ == 87 && lsb_ == 0 && !category_; }
  void renamed(const QString& text);
  Application& app_;
  QTableWidget* grid_ = nullptr;
  QCheckBox* autoDp_ = nullptr;
  std::array<QPushButton*, 6> buttons_{};
  std::array<QListWidget*, 5> lists_{};
  QPushButton* recMen_ = nullptr;
  QLineEdit* renTxt_ = nullptr;
  int msb_ = 87;
  int lsb_ = 0;
  int column_ = 0;
  std::optional<int> category_;
  int renameRow_ = -1;
};

}  // namespace quillon
