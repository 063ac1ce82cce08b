// The state and operations of one librarian window, without the window: its list of library
// files (top row first), the current file, and LIBRARY_COLLECTION, the items of that file.
// All five windows share this; they differ only in their LibraryKind.
//
// Rows are counted from 0 here; the windows show them from 1. The window owns the grids'
// selection and passes the rows it means; the operations answer with the rows to show.
// Texts to show (modal) are returned as values, in the order they are to be shown.
// Window thread only.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/session.h"
#include "files/file_dialog.h"
#include "files/file_io.h"
#include "files/library_kinds.h"

namespace quillon {

using LibraryItem = std::vector<Byte>;
using Messages = std::vector<std::string>;

// The items of a library file's bytes, or nothing when the length is not a whole multiple of
// the item size (an empty file is an empty library).
std::optional<std::vector<LibraryItem>> splitLibrary(LibraryKind kind, std::span<const Byte> bytes);
// A library file's bytes: the items one after another.
std::vector<Byte> joinLibrary(std::span<const LibraryItem> items);

// The groups of rows (from 0) whose items hold the same sound: the same bytes apart from the
// name (the first LibRenSize bytes), so a renamed copy is a copy. Each group lists its rows in
// order, the groups are in the order of their first rows, and a row without a copy is in none.
std::vector<std::vector<std::size_t>> duplicateGroups(LibraryKind kind,
                                                      std::span<const LibraryItem> items);

// The file list's name column: the file name without folder and without its last four
// characters (the extension with its dot).
std::string libraryFileCaption(const std::string& path);

// A new file name (without folder and extension) a user may give a library file: not empty,
// not a single blank, no path separator, no "..", none of : * ? " < > | and no control
// character. Anything else could move the file to another folder or fail on some systems.
bool isAcceptableFileName(std::string_view text);

// The item of the sound being edited, for "Add Current Patch" / "Add Current Rhythm Tone": the
// patch (or the rhythm tone of CurRhythmKey) of CurPart in performance mode, the temporary one
// in its own mode; nothing in the other mode.
std::optional<LibraryItem> editedPatchItem(const Images& images, const EditContext& edit);
std::optional<LibraryItem> editedRhythmToneItem(const Images& images, const EditContext& edit);
// The item index sends go to: CurPart in performance mode, else the temporary item (32).
int sendTargetIndex(const EditContext& edit);

class Librarian {
 public:
  // dataDir: the per-user folder that holds the kind's file list and where a new library is
  // proposed.
  Librarian(LibraryKind kind, std::filesystem::path dataDir);

  const LibraryKindDef& def() const { return *def_; }
  // The file list: full paths, top row first (the file grid's column 2).
  const std::vector<std::string>& files() const { return files_; }
  std::optional<std::size_t> currentFileRow() const { return currentRow_; }
  // The current library path (the status bar); empty when no file is current.
  const std::string& currentPath() const { return currentPath_; }
  const std::vector<LibraryItem>& items() const { return LIBRARY_COLLECTION; }
  // The current file was read but its length is no whole number of items: it shows no items
  // and "Save" asks for a name rather than overwrite it.
  bool currentRefused() const { return currentUnreadable_; }
  // The item grid's name column: the item's first LibRenSize bytes, unprintable ones as '?'.
  std::string itemName(std::size_t row) const;
  bool autoSave() const { return autoSave_; }  // "Auto Save" (mnuAutoSave), off at start
  void setAutoSave(bool on) { autoSave_ = on; }

  // The window's first load: reads the kind's file list (a missing list is an empty one) and
  // enters its first row. A window shown again keeps its state and does not call this.
  Messages open();
  // Makes a file row current and loads its file. A file that can't be read is reported
  // ("Can't find ...") and removed from the list, and the row then current is entered.
  Messages enterFileRow(std::size_t row);

  // Dialog setups of "&New", the load entry and save as.
  FileDialogSetup createDialog() const;
  FileDialogSetup loadDialog() const;
  // Save as: with no current file, the proposed new name in the data folder becomes the
  // current library path; the dialog proposes the current path.
  FileDialogSetup beginSaveAs();

  // The file chosen in the "&New" dialog: listed at the top, written empty, entered.
  Messages createLibrary(const std::string& path);
  // The file chosen in the load dialog: listed at the top and entered.
  Messages loadLibrary(const std::string& path);

  // Writes all items, in order, as the whole file (temporary file + rename).
  [[nodiscard]] WriteResult saveLibrary(const std::string& path) const;
  enum class SaveResult { kSaved, kFailed, kNeedsSaveAs };
  struct Saved {
    SaveResult result;
    std::string error;
  };
  // "Save": to the current library path; kNeedsSaveAs when there is none (shorter than 4
  // characters) or the current file could not be loaded, so that a file the librarian did not
  // understand is never overwritten without the user choosing it in the save dialog.
  [[nodiscard]] Saved QuickSave();
  // The file chosen in the save-as dialog gets all items; then its row becomes current (listed
  // at the top if it was not listed). A failed write changes nothing.
  [[nodiscard]] Saved saveLibraryAs(const std::string& path);

  // "Remove File From Librarian": the row leaves the list (the file stays on disk), the items
  // are emptied, and the row then current is entered.
  Messages RemoveFileClick(std::size_t row);
  // Renames a row's file on disk to folder + text (cut to 128 characters) + its old last four
  // characters. Refused, with nothing changed, for a text isAcceptableFileName refuses, when a
  // file of the new name exists, or when the rename fails.
  [[nodiscard]] bool renameFile(std::size_t row, std::string_view text);

  // The block of rows from the lower to the higher of the two rows, both included (clipped to
  // the items); empty for an empty library. The window puts them in the kind's clipboard. Cut
  // is copyItems followed by deleteItems.
  std::vector<LibraryItem> copyItems(std::size_t rowA, std::size_t rowB) const;
  // The items of the given rows, in row order; rows outside the items are skipped.
  std::vector<LibraryItem> copyItems(std::span<const std::size_t> rows) const;

  struct Changed {
    std::size_t first = 0;  // the rows pasted, or where the deleted block began
    std::size_t last = 0;
    std::optional<std::size_t> current;  // the item grid's current row afterwards
    std::optional<Saved> autoSaved;      // Auto Save's QuickSave, when it ran
  };
  // Pastes the clipboard's items (those of the item size; others are skipped): at the end when
  // the library is empty, no row is current or the last row is, else before the current row.
  // Nothing for no usable item. Rhythm-tone and effect libraries with no current file take the
  // proposed new name as current library path.
  std::optional<Changed> pasteItems(std::span<const LibraryItem> clip,
                                    std::optional<std::size_t> currentRow);
  // Removes the block of rows; the current row stays where it was if it still exists.
  std::optional<Changed> deleteItems(std::size_t rowA, std::size_t rowB,
                                     std::optional<std::size_t> currentRow);
  // Removes the given rows, in any order (rows outside the items are skipped); nothing for no
  // such row. The current item stays current when it is kept, else the next kept one is.
  // first and last are the lowest and highest rows removed.
  std::optional<Changed> deleteItems(std::span<const std::size_t> rows,
                                     std::optional<std::size_t> currentRow);
  // Puts text, blank-padded or cut to LibRenSize bytes, over the item's first LibRenSize bytes;
  // the rest of the item stays. Characters outside 32-126 become '?', so a name never carries a
  // byte the module does not take.
  bool renameItem(std::size_t row, std::string_view text);

  // At exit: the list file gets every non-empty path, top row first, one to a line.
  [[nodiscard]] WriteResult writeFileList() const;

 private:
  enum class Load { kLoaded, kNotLoaded, kUnreadable };
  Load loadLibraryFile(const std::string& path);
  std::string proposedPath() const;
  Messages addAtTop(const std::string& path, bool create);
  std::optional<Saved> autoSaveIfOn();

  const LibraryKindDef* def_;
  std::filesystem::path dataDir_;
  std::vector<std::string> files_;
  std::optional<std::size_t> currentRow_;
  std::string currentPath_;
  bool currentUnreadable_ = false;  // the current file's length was not a whole item count
  std::vector<LibraryItem> LIBRARY_COLLECTION;
  bool autoSave_ = false;
};

}  // namespace quillon
