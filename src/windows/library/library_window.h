// The five librarian windows (Lib_Ptch, Lib_Rhm, Lib_MFX, Lib_Chorus, Lib_Rev): one window
// over the kinds table. The list of library files stands above the items of the current file,
// a splitter between them, and the status bar shows the current file's path. The "&File" menu
// creates, loads, saves and removes files; the "&Edit" menu adds the sound being edited and
// copies, pastes, cuts and deletes items through the kind's clipboard; a click on an item's
// send picture pops up the kind's Send menu, which sends the item into the sound being edited.
// A double click on a name opens its rename box. Keys outside the text boxes play. Exclusive
// files (.syx, .mid) opened through "&Import Sound Files..." or dropped on the window add the
// items of the window's kind they hold at the end of the current library.
//
// The find field above the items (Ctrl+L) hides the items whose name, or patch category, does
// not hold its words; rows keep the library's numbers. While it hides rows, copy, cut and
// delete act on the rows shown in the chosen block only. "Find Duplicates" lists the items
// that hold the same sound.
//
// Closing the window only hides it; the list of files is written when the program ends.
// Window thread only.
#pragma once

#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/data_file_io.h"
#include "files/librarian.h"
#include "windows/framework/grid_model.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QSplitter;
class QStatusBar;

namespace quillon {

class DuplicatesDialog;
struct WindowContext;
class WindowHost;

// A name box laid over a grid cell: Enter or leaving it ends it with its text, Escape ends it
// with nothing changed.
class LibraryNameBox final : public QLineEdit {
 public:
  explicit LibraryNameBox(QWidget* parent);
  void open(QRect area, const QString& text, int maxLength);
  void end(bool keep);
  std::function<void(const QString& text)> finished;
  int row() const { return row_; }
  void setRow(int row) { row_ = row; }

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int row_ = -1;
};

class LibraryWindow final : public QWidget {
 public:
  // `dataDir` holds the kind's file list and is where a new library is proposed;
  // `setReceiving` holds the module's input while a file dialog is open (may be empty).
  LibraryWindow(WindowContext& context, LibraryKind kind, std::string dataDir,
                std::function<void(bool on)> setReceiving, QWidget* parent = nullptr);

  LibraryKind kind() const { return kind_; }
  // Whether the window has been shown (and has read its list of files).
  bool opened() const { return opened_; }
  const Librarian& librarian() const { return lib_; }
  GridView* FileGrid() const { return fileGrid_; }
  GridView* LibGrid() const { return libGrid_; }
  QSplitter* SSBar() const { return splitter_; }
  QStatusBar* statusBar() const { return status_; }
  LibraryNameBox* RenFile() const { return renFile_; }
  LibraryNameBox* RenText() const { return renText_; }
  // The find field above the items and its "n of m items" count.
  QLineEdit* LibFind() const { return libFind_; }
  QLabel* LibFindCount() const { return libFindCount_; }
  // The duplicates dialog, once "Find Duplicates" has built it.
  DuplicatesDialog* duplicatesDialog() const { return duplicates_; }
  QMenu* fileMenu() const { return fileMenu_; }
  QMenu* editMenu() const { return editMenu_; }
  // A menu entry by its name: mnuNew, mnuLoad, mnuImport, mnuAutoSave, mnuSave, mnuSaveAs,
  // mnuRemove, mnuExit, mnuAdd, mnuCopy, mnuPaste, mnuCut, mnuDelete, mnuFind, mnuDuplicates.
  QAction* entry(const char* name) const;

  // The menu commands.
  void createLibrary();
  void loadLibrary();
  // "&Import Sound Files...": a file chosen in the dialog is imported.
  void importSoundFiles();
  // Adds the items of the window's kind that the exclusive files hold at the end of the
  // library, the first new one current; the status bar says how many came from which file,
  // and a message names what was not added.
  void importFiles(const std::vector<std::string>& paths);
  void QuickSave();
  void saveLibraryAs();
  void RemoveFileClick();
  void addCurrent();
  void copyItems();
  void pasteItems();
  void cutItems();
  void deleteItems();
  // "Find Duplicates": the dialog of the items that hold the same sound.
  void findDuplicates();
  // Removes the rows (the duplicates dialog's later copies), Auto Save applying.
  void deleteRows(const std::vector<std::size_t>& rows);
  // Makes an item row current and shows it, clearing the find field if it hides the row.
  void showRow(std::size_t row);
  // A file row entered: its file becomes current and is loaded.
  void FileGridLeaveCell(int row);
  void startRenameFile(int row);
  void startRenameItem(int row);
  // The Send menu of an item, built for it (the window keeps it until the next one).
  QMenu* sendMenu(int row);
  // Shows item `item` of a library file, which joins the list when it is not in it.
  void showItem(const std::string& file, int item);
  // The item asked for by "Add Current ..." arrived in the kind's clipboard: it is pasted.
  void currentArrived();

  // The kind's list of files, written at the program's end. A window never shown has not read
  // its list and leaves it as it is.
  [[nodiscard]] WriteResult writeFileList() const {
    return opened_ ? lib_.writeFileList() : WriteResult{true, {}};
  }

  // Asks the user for a file; nothing when cancelled. Tests replace it.
  using FileChooser =
      std::function<std::optional<std::string>(const FileDialogSetup& setup, DialogUse use)>;
  static FileChooser& fileChooser();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Local .syx and .mid files may be dropped on the window; nothing else is taken.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildMenus(QMenuBar* bar);
  void prepareEditMenu();
  // "Find Duplicates" is enabled for two items or more.
  void updateDuplicatesEntry();
  // The grids, the status bar and the menus anew from the librarian.
  void showFiles();
  void showItems(std::optional<std::size_t> current);
  // Hides the rows the find field does not match, keeps a shown row current and updates the
  // count.
  void applyFind();
  // After every change of the items: the find field applied again, the duplicates entry and
  // dialog brought up to date.
  void itemsChanged();
  void showMessages(const Messages& messages);
  // Tells the user the current file was not loaded because of its length.
  void tellRefused();
  void afterSave(const Librarian::Saved& saved);
  void afterChange(const std::optional<Librarian::Changed>& changed, bool selectBlock);
  std::optional<std::string> chooseFile(const FileDialogSetup& setup, DialogUse use);
  // The chosen block of item rows: from the lower to the higher of the current row and the
  // selection's ends.
  std::optional<std::pair<std::size_t, std::size_t>> chosenRows() const;
  // The rows of the chosen block the find field shows (all of them when it hides none).
  std::vector<std::size_t> chosenShownRows() const;
  bool hidesRowsIn(const std::pair<std::size_t, std::size_t>& block) const;
  std::optional<std::size_t> currentItemRow() const;
  ClipSlot& clipboard() const;
  bool renaming() const;
  void send(int row, const SendMenuEntry& entry, int toneFrom, int toneTo);

  WindowContext& ctx_;
  LibraryKind kind_;
  Librarian lib_;
  std::function<void(bool)> setReceiving_;
  bool opened_ = false;
  bool filling_ = false;
  GridView* fileGrid_ = nullptr;
  GridView* libGrid_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QStatusBar* status_ = nullptr;
  LibraryNameBox* renFile_ = nullptr;
  LibraryNameBox* renText_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QMenu* editMenu_ = nullptr;
  QMenu* sendMenu_ = nullptr;
  QLineEdit* libFind_ = nullptr;
  QLabel* libFindCount_ = nullptr;
  DuplicatesDialog* duplicates_ = nullptr;
};

// Builds the five librarian windows and registers them with the host under their identity.
// The exchange's librarian hook (state 89) goes to the patch or rhythm-tone window.
void loadLibraryWindows(WindowContext& context, WindowHost& host, const std::string& dataDir,
                        std::function<void(bool on)> setReceiving);
// The library files each kind's window lists (read from the list file while the window has
// not been opened), for the sound search.
std::vector<std::string> libraryFiles(const WindowHost& host, LibraryKind kind,
                                      const std::string& dataDir);
// Writes every librarian window's list of files; the paths of the lists that failed, with why.
std::vector<std::string> writeLibraryLists(const WindowHost& host);

}  // namespace quillon
