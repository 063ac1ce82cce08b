// The duplicates of a librarian window: each group of items that hold the same sound (names
// are not compared), one line per group with its row numbers and names. Enter or a double
// click on a group makes its first item current in the window; "Delete Later Copies" keeps the
// first item of each group and removes the others, after the user agrees. The list follows
// the window's items as they change. Window thread only.
#pragma once

#include <QDialog>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace quillon {

class LibraryWindow;

class DuplicatesDialog final : public QDialog {
 public:
  explicit DuplicatesDialog(LibraryWindow* window);

  // The groups anew from the window's items.
  void refresh();
  const std::vector<std::vector<std::size_t>>& groups() const { return groups_; }
  QListWidget* list() const { return list_; }
  QLabel* note() const { return note_; }
  QPushButton* deleteButton() const { return delete_; }
  // "Delete Later Copies".
  void deleteLaterCopies();

  // Asks the user a yes/no question; true for yes. Tests replace it.
  using Asker = std::function<bool(QWidget* parent, const std::string& question)>;
  static Asker& asker();

 private:
  void choose(int group);

  LibraryWindow* window_;
  std::vector<std::vector<std::size_t>> groups_;
  QLabel* note_ = nullptr;
  QListWidget* list_ = nullptr;
  QPushButton* delete_ = nullptr;
};

// "12, 40, 77: Strings / Strings 2 / Pad": a group's rows as the grid numbers them (from 1)
// and the items' names.
std::string duplicateGroupLine(const std::vector<std::size_t>& group,
                               const std::function<std::string(std::size_t row)>& name);

}  // namespace quillon
