/*
 * Builds and drives the duplicates dialog of a library window. refresh asks duplicateGroups for
 * the groups of rows that hold the same sound, writes one list line per group through
 * duplicateGroupLine, and sets the note and the delete button from whether any group exists.
 * Activating a line passes the group's first row to the window's showRow. Deleting gathers every
 * row after a group's first and hands them to the window's deleteRows once the asker, or a message
 * box, answers yes. Only groups_ is kept between calls, so refresh must run again after the
 * window's items change.
 */
#include "windows/library/duplicates_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "windows/framework/look.h"
#include "windows/library/library_window.h"

namespace quillon {
namespace {

// Trailing spaces and NUL characters are dropped, so a name padded to its fixed size reads as
// typed: "Pad  " becomes "Pad".
std::string trimmedName(std::string name) {
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  return name;
}

// The current file's name without its folder, for the texts.
std::string fileName(const Librarian& lib) {
  const std::string& path = lib.currentPath();
  // A library with no current file is called "this library" in the texts.
  if (path.empty()) return "this library";
  const auto slash = path.find_last_of('/');
  // Only the part after the last slash is kept, so "a/b/Strings.x" gives "Strings.x"; a path with
  // no slash is returned whole.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string duplicateGroupLine(const std::vector<std::size_t>& group,
                               const std::function<std::string(std::size_t row)>& name) {
  std::string rows;
  std::string names;
  for (const std::size_t r : group) {
    // Separators go before every entry after the first. The group {11, 39} named "Strings " and
    // "Pad" gives "12, 40: Strings / Pad".
    if (!rows.empty()) {
      rows += ", ";
      names += " / ";
    }
    rows += std::to_string(r + 1);
    names += trimmedName(name(r));
  }
  return rows + ": " + names;
}

DuplicatesDialog::Asker& DuplicatesDialog::asker() {
  // The function-local static starts empty, and while it is empty deleteLaterCopies asks through a
  // message box; one setting serves every dialog.
  static Asker ask;
  return ask;
}

DuplicatesDialog::DuplicatesDialog(LibraryWindow* window) : QDialog(window), window_(window) {
  setObjectName(QStringLiteral("Duplicates"));
  setWindowTitle(QStringLiteral("Duplicates in ") + window->windowTitle());
  auto* column = new QVBoxLayout(this);
  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("DupNote"));
  note_->setAccessibleName(QStringLiteral("About the duplicates"));
  note_->setWordWrap(true);
  column->addWidget(note_);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("DupGroups"));
  list_->setAccessibleName(QStringLiteral("Groups of items holding the same sound"));
  list_->setMinimumHeight(twips(this, 240) * 8);
  column->addWidget(list_, 1);
  // Enter and a double click both activate a row.
  connect(list_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { choose(list_->row(item)); });
  auto* buttons = new QDialogButtonBox(this);
  delete_ =
      buttons->addButton(QStringLiteral("Delete Later Copies"), QDialogButtonBox::DestructiveRole);
  delete_->setObjectName(QStringLiteral("DupDelete"));
  delete_->setAccessibleName(QStringLiteral("Delete Later Copies"));
  // Neither button becomes the default, so Enter in the list activates a row instead of deleting
  // copies or closing the dialog.
  delete_->setAutoDefault(false);
  QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
  close->setObjectName(QStringLiteral("DupClose"));
  close->setAccessibleName(QStringLiteral("Close"));
  close->setAutoDefault(false);
  connect(delete_, &QPushButton::clicked, this, [this] { deleteLaterCopies(); });
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  column->addWidget(buttons);
  resize(twips(this, 5600), twips(this, 3600));
  refresh();
}

void DuplicatesDialog::refresh() {
  const Librarian& lib = window_->librarian();
  groups_ = duplicateGroups(lib.def().kind, lib.items());
  // The current row survives the refill, clamped to the new count. Row 5 with three groups left
  // becomes row 2, and a list that had no current row (-1) starts at row 0.
  const int current = list_->currentRow();
  list_->clear();
  for (const auto& group : groups_) {
    list_->addItem(QString::fromStdString(
        duplicateGroupLine(group, [&](std::size_t r) { return lib.itemName(r); })));
  }
  if (!groups_.empty()) {
    list_->setCurrentRow(std::clamp(current, 0, static_cast<int>(groups_.size()) - 1));
  }
  const std::string file = fileName(lib);
  note_->setText(QString::fromStdString(
      groups_.empty() ? "No two items in " + file + " hold the same sound."
                      : "Items in " + file +
                            " that hold the same sound. Names are not compared: a renamed copy "
                            "is a copy."));
  delete_->setEnabled(!groups_.empty());
  delete_->setToolTip(groups_.empty() ? QStringLiteral("No item has a copy") : QString());
}

void DuplicatesDialog::choose(int group) {
  // A row outside the groups, such as -1 for an item not in the list, is ignored.
  if (group < 0 || group >= static_cast<int>(groups_.size())) return;
  window_->showRow(groups_[static_cast<std::size_t>(group)].front());
}

void DuplicatesDialog::deleteLaterCopies() {
  std::vector<std::size_t> later;
  // Every row after a group's first is collected. Groups {2, 7} and {4, 9, 12} give {7, 9, 12},
  // and the question asks about 3 later copies.
  for (const auto& group : groups_) later.insert(later.end(), group.begin() + 1, group.end());
  if (later.empty()) return;
  const std::string question = "Delete " + std::to_string(later.size()) +
                               (later.size() == 1 ? " later copy" : " later copies") + " from " +
                               fileName(window_->librarian()) +
                               "? The first item of each group stays.";
  const bool yes =
      asker() ? asker()(this, question)
              : QMessageBox::question(this, QStringLiteral("Quillon"),
                                      QString::fromStdString(question)) == QMessageBox::Yes;
  if (!yes) return;
  // deleteRows reaches itemsChanged through afterChange, which refreshes this dialog while it is
  // visible.
  window_->deleteRows(later);
}

}  // namespace quillon
