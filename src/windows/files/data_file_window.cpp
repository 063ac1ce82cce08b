/*
 * Runs the load and save windows for data files. The constructor builds eight check boxes that act
 * as one choice through choose(), which checks only the chosen box and records it in chosen_. ok()
 * takes the chosen entry's kind and asks for that kind's dialog setup. It stops receiving while a
 * file is picked, resumes and drains the input, then loads or saves and reports any failure. The
 * replaceable static chooser lets tests bypass showFileDialog.
 */
#include "windows/files/data_file_window.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "files/data_file.h"
#include "windows/edit/edit_commands.h"
#include "windows/framework/show_message.h"
#include "windows/main/program_context.h"

namespace quillon {

// Qt's own dialog is used rather than the native one.
std::optional<std::string> showFileDialog(QWidget* parent, const FileDialogSetup& setup,
                                          DialogUse use) {
  QFileDialog dialog(parent, QString::fromStdString(setup.title));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(use == DialogUse::kLoad ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(use == DialogUse::kLoad ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // Overwrite confirmation follows the setup's flag.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !setup.confirmOverwrite);
  // "Caption (*.ext)|*.ext|" pairs: Qt takes the caption, which names its pattern.
  QStringList filters;
  const QStringList parts = QString::fromStdString(setup.filter).split(QLatin1Char('|'));
  // Only the captions, at the even positions, are kept: "A (*.a)|*.a|B (*.b)|*.b|" splits into
  // five parts and gives two filters, because the trailing empty part has no pair.
  for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i];
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(QString::fromStdString(setup.defaultExtension));
  // A given file name sets both the starting directory and the preselected file.
  if (!setup.fileName.empty()) {
    const QFileInfo info(QString::fromStdString(setup.fileName));
    dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
  }
  // Cancel, or an accept with no file selected, gives nothing.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

DataFileWindow::FileChooser& DataFileWindow::fileChooser() {
  // One chooser for the whole process, empty by default, so ok() falls back to the real dialog.
  static FileChooser chooser;
  return chooser;
}

DataFileWindow::DataFileWindow(ProgramContext& app, DialogUse use, QWidget* parent)
    : QDialog(parent), app_(app), use_(use) {
  setObjectName(use == DialogUse::kLoad ? QStringLiteral("LoadWindow")
                                        : QStringLiteral("SaveWindow"));
  setWindowTitle(QString::fromUtf8(use == DialogUse::kLoad ? kLoadWindowCaption.data()
                                                           : kSaveWindowCaption.data()));
  auto* column = new QVBoxLayout(this);
  auto* frames = new QGridLayout;
  const auto entries = dataWindowEntries();
  // Four frames: entries 0 and 1, 2 and 5, 3 and 6, 4 and 7.
  static const int kFrames[4][2] = {{0, 1}, {2, 5}, {3, 6}, {4, 7}};
  for (int f = 0; f < 4; ++f) {
    auto* frame = new QGroupBox(this);
    auto* inner = new QVBoxLayout(frame);
    for (const int i : kFrames[f]) {
      auto* box = new QCheckBox(
          QString::fromUtf8(
              entries[static_cast<std::size_t>(i)].caption.data(),
              static_cast<qsizetype>(entries[static_cast<std::size_t>(i)].caption.size())),
          frame);
      box->setObjectName(QStringLiteral("Check1_%1").arg(i));
      // A click goes through choose, which re-checks the clicked box even when the click unchecked
      // it.
      connect(box, &QCheckBox::clicked, this, [this, i] { choose(i); });
      inner->addWidget(box);
      Check1[static_cast<std::size_t>(i)] = box;
    }
    // The frames fill a 2x2 grid: frame f sits at row f/2, column f%2.
    frames->addWidget(frame, f / 2, f % 2);
  }
  column->addLayout(frames);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { ok(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  column->addWidget(buttons);
  column->setSizeConstraint(QLayout::SetFixedSize);
  // Starts with entry 0 chosen.
  choose(0);
}

void DataFileWindow::choose(int index) {
  // The guard stops re-entry while the boxes are being set; an index outside 0-7 changes nothing.
  if (guard_ || index < 0 || index > 7) return;
  guard_ = true;
  for (int i = 0; i < 8; ++i) Check1[static_cast<std::size_t>(i)]->setChecked(i == index);
  guard_ = false;
  chosen_ = index;
}

void DataFileWindow::ok() {
  const DataKind kind = dataWindowEntries()[static_cast<std::size_t>(chosen_)].kind;
  const FileDialogSetup setup = app_.dataFiles.dialog(use_, kind);
  // The module's answers wait while the user chooses.
  app_.setReceiving(false);
  const std::optional<std::string> path =
      fileChooser() ? fileChooser()(setup, use_) : showFileDialog(this, setup, use_);
  // Receiving resumes whether or not a file was chosen, and the input is drained before any load
  // or save.
  app_.setReceiving(true);
  app_.in.drain();
  if (path) {
    Session& s = app_.session;
    const DataFiles::Outcome outcome =
        use_ == DialogUse::kLoad ? app_.dataFiles.loadChosen(s.images, s.edit, kind, *path)
                                 : app_.dataFiles.saveChosen(s.images, s.edit, kind, *path);
    // A failure is shown modally, and the window still closes.
    if (!outcome.ok) ShowMessage(outcome.message, kModal);
    // The file replaced what was edited: its history and compare start afresh.
    std::error_code error;
    // The file's length, not the chosen kind, decides which histories restart; a length that
    // matches no kind, or a size that cannot be read, restarts none.
    const auto length = std::filesystem::file_size(*path, error);
    if (use_ == DialogUse::kLoad && outcome.ok && !error) {
      if (const auto loaded = kindByLength(static_cast<std::size_t>(length))) {
        freshHistoriesAfterLoad(app_.params, s.edit.EditMode, *loaded);
      }
    }
  }
  // Accepted in every case, including cancel and failure.
  accept();
}

}  // namespace quillon
