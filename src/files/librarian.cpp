/*
 * Implements the librarian's file list and item operations without any window: a library file is
 * cut into items of the kind's LibItemSize and joined back for saving, and a Librarian holds the
 * list of file paths, the current row, path and refused flag, and LIBRARY_COLLECTION, the current
 * file's items. Every change of current file goes through enterFileRow, which loads by way of
 * loadLibraryFile (which empties the items first) and drops rows whose file can't be read. Paste
 * and delete change the items in memory and, with Auto Save on, end in QuickSave to the current
 * path; writeFileList writes the list file.
 */
#include "files/librarian.h"

#include "device/names.h"

#include <algorithm>
#include <utility>

#include "files/text_lines.h"

namespace quillon {
namespace {

constexpr std::size_t kListFileLimit = 1u << 20;      // a longer list file is not read
constexpr std::size_t kLibraryFileLimit = 64u << 20;  // nor a longer library file
constexpr std::size_t kFileNameLimit = 128;           // a renamed file's new name
// Used by libraryFileCaption and renameFile, which count the extension as the name's last four
// characters whatever they are, so "Strings.xpl" keeps ".xpl" and a name of four characters or
// fewer has no name part left.
constexpr std::size_t kExtensionLength = 4;           // ".xpl": kept by a file rename

// Builds a std::string from Session::LineBreak so it can be joined with + into the message texts
// below.
std::string lineBreak() {
  return std::string(Session::LineBreak);
}

// The folder part of a path with its separator, and the file name.
std::pair<std::string, std::string> splitPath(const std::string& path) {
  // Only '/' counts as a separator: "lib/a.xpl" gives {"lib/", "a.xpl"}, and "a.xpl" gives an
  // empty folder and the whole path as name.
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return {{}, path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

}  // namespace

std::optional<std::vector<LibraryItem>> splitLibrary(LibraryKind kind,
                                                     std::span<const Byte> bytes) {
  // Example: with an item size of 100, 250 bytes give nothing, 300 bytes give three items, and 0
  // bytes give an empty list.
  const std::size_t size = libraryKindDef(kind).LibItemSize;
  if (bytes.size() % size != 0) return std::nullopt;
  std::vector<LibraryItem> items;
  items.reserve(bytes.size() / size);
  for (std::size_t at = 0; at < bytes.size(); at += size) {
    const auto item = bytes.subspan(at, size);
    // Each item is its own vector of the bytes, so the result does not refer back to `bytes`.
    items.emplace_back(item.begin(), item.end());
  }
  return items;
}

// The reverse of splitLibrary for items of the item size; an empty list gives an empty file.
std::vector<Byte> joinLibrary(std::span<const LibraryItem> items) {
  std::vector<Byte> bytes;
  for (const LibraryItem& item : items) bytes.insert(bytes.end(), item.begin(), item.end());
  return bytes;
}

std::vector<std::vector<std::size_t>> duplicateGroups(LibraryKind kind,
                                                      std::span<const LibraryItem> items) {
  const std::size_t nameSize = libraryKindDef(kind).LibRenSize;
  auto sound = [&](std::size_t row) {
    const LibraryItem& item = items[row];
    // An item no longer than the name has an empty sound, so all such items count as copies of one
    // another.
    return std::span<const Byte>(item).subspan(std::min(nameSize, item.size()));
  };
  auto less = [&](std::size_t a, std::size_t b) {
    const auto x = sound(a);
    const auto y = sound(b);
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
  };
  // Sorted by sound, copies stand side by side, each run in row order.
  std::vector<std::size_t> order(items.size());
  for (std::size_t r = 0; r < order.size(); ++r) order[r] = r;
  // stable_sort keeps equal sounds in their row order. Example: sounds B, A, B, A in rows 0 to 3
  // give order 1, 3, 0, 2.
  std::stable_sort(order.begin(), order.end(), less);
  std::vector<std::vector<std::size_t>> groups;
  for (std::size_t at = 0; at < order.size();) {
    std::size_t end = at + 1;
    while (end < order.size() && !less(order[at], order[end])) ++end;
    if (end - at > 1) {
      groups.emplace_back(order.begin() + static_cast<std::ptrdiff_t>(at),
                          order.begin() + static_cast<std::ptrdiff_t>(end));
    }
    at = end;
  }
  // Runs come out in sound order; sorting by first row turns {1, 3}, {0, 2} from the example into
  // {0, 2}, {1, 3}.
  std::sort(groups.begin(), groups.end(),
            [](const auto& a, const auto& b) { return a.front() < b.front(); });
  return groups;
}

std::string libraryFileCaption(const std::string& path) {
  std::string name = splitPath(path).second;
  // "lib/Strings.xpl" gives "Strings"; a name of four characters or fewer gives an empty caption.
  name.resize(name.size() - std::min(name.size(), kExtensionLength));
  return name;
}

bool isAcceptableFileName(std::string_view text) {
  if (text.empty() || text == " ") return false;
  // ".." anywhere is refused, so "a..b" is refused too, not only a parent-folder step.
  if (text.find("..") != std::string_view::npos) return false;
  constexpr std::string_view kForbidden = "/\\:*?\"<>|";
  return std::none_of(text.begin(), text.end(), [&](char c) {
    const auto u = static_cast<unsigned char>(c);
    // Control characters are bytes below 32 and 127; bytes from 128 up pass, so multi-byte UTF-8
    // names are allowed.
    return u < 32 || u == 127 || kForbidden.find(c) != std::string_view::npos;
  });
}

int sendTargetIndex(const EditContext& edit) {
  return edit.EditMode == Mode::kPerformance ? edit.CurPart : kTemporaryIndex;
}

std::optional<LibraryItem> editedPatchItem(const Images& images, const EditContext& edit) {
  if (edit.EditMode == Mode::kRhythm) return std::nullopt;
  // In performance mode a current part equal to the temporary index has no patch of its own to
  // add.
  if (edit.EditMode == Mode::kPerformance && edit.CurPart == kTemporaryIndex) return std::nullopt;
  LibraryItem item = readItem(images, ItemKind::kPatch, sendTargetIndex(edit));
  // An empty read yields nothing rather than an empty item, which pasteItems would skip anyway.
  if (item.empty()) return std::nullopt;
  return item;
}

std::optional<LibraryItem> editedRhythmToneItem(const Images& images, const EditContext& edit) {
  if (edit.EditMode == Mode::kPatch) return std::nullopt;
  if (edit.EditMode == Mode::kPerformance && edit.CurPart == kTemporaryIndex) return std::nullopt;
  const BlockRef tone{ItemKind::kRhythm, sendTargetIndex(edit), BlockId::kRhythmTone,
                      edit.CurRhythmKey};
  // A rhythm tone whose block can't be located yields nothing; otherwise the whole block, from
  // offset 0 to its size, is the item.
  const auto at = locate(tone);
  if (!at) return std::nullopt;
  return readBlock(images, tone, 0, at->size);
}

Librarian::Librarian(LibraryKind kind, std::filesystem::path dataDir)
    : def_(&libraryKindDef(kind)), dataDir_(std::move(dataDir)) {}

std::string Librarian::itemName(std::size_t row) const {
  // A row outside the items gives an empty name.
  if (row >= LIBRARY_COLLECTION.size()) return {};
  return quillon::itemName(LIBRARY_COLLECTION[row], def_->LibRenSize);
}

Messages Librarian::open() {
  files_.clear();
  // A missing list file, or one over 1 MiB, leaves files_ empty, so the window starts with no
  // file.
  const ReadResult list = readWholeFile((dataDir_ / def_->listFile).string(), kListFileLimit);
  if (list.bytes) {
    for (std::string& line : splitLines(*list.bytes)) {
      // A NUL would cut the path short at the system and name another file.
      if (!line.empty() && line.find('\0') == std::string::npos) files_.push_back(std::move(line));
    }
  }
  // With no listed file, nothing is entered and no message is shown.
  if (files_.empty()) return {};
  return enterFileRow(0);
}

Librarian::Load Librarian::loadLibraryFile(const std::string& path) {
  // The items are emptied first, so every outcome other than kLoaded leaves the window with no
  // items.
  LIBRARY_COLLECTION.clear();
  if (path.empty()) return Load::kNotLoaded;
  // The length decides before anything is read: a file that is no library is not loaded.
  const auto length = fileLength(path);
  // A file whose length can't be found counts as unreadable, which enterFileRow reports as "Can't
  // find" and removes from the list.
  if (!length) return Load::kUnreadable;
  // A length that is no whole number of items, or over 64 MiB, keeps the row but marks it refused
  // (kNotLoaded) with no items.
  if (*length % def_->LibItemSize != 0 || *length > kLibraryFileLimit) return Load::kNotLoaded;
  // The length found above is the read limit, so a file grown since then is not taken.
  const ReadResult read = readWholeFile(path, *length);
  if (!read.bytes) return Load::kUnreadable;
  auto items = splitLibrary(def_->kind, *read.bytes);
  // Bytes that do not split into whole items also leave the file refused rather than unreadable.
  if (!items) return Load::kNotLoaded;
  LIBRARY_COLLECTION = std::move(*items);
  return Load::kLoaded;
}

Messages Librarian::enterFileRow(std::size_t row) {
  Messages messages;
  // Each unreadable file removes its row, so this ends after at most one round per row.
  while (row < files_.size()) {
    currentRow_ = row;
    currentPath_ = files_[row];
    const Load load = loadLibraryFile(currentPath_);
    // Only a refused file sets the flag, so QuickSave asks for a name instead of writing over it.
    currentUnreadable_ = load == Load::kNotLoaded;
    if (load != Load::kUnreadable) return messages;
    messages.push_back("Can't find " + lineBreak() + currentPath_ + lineBreak() +
                       "Reference will be removed.");
    files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(row));
    // Example: with three rows and row 2 unreadable, row 2 is erased and row becomes min(2, 1) =
    // 1, which the next round loads.
    if (!files_.empty()) row = std::min(row, files_.size() - 1);
  }
  // The list is empty (or the row is not in it): nothing is current.
  if (files_.empty()) {
    currentRow_.reset();
    currentPath_.clear();
    currentUnreadable_ = false;
    LIBRARY_COLLECTION.clear();
  }
  return messages;
}

FileDialogSetup Librarian::createDialog() const {
  // The two flags at the end are false, true here and true, false in loadDialog; the title differs
  // too.
  FileDialogSetup d{std::string(kLibraryCreateTitle),
                    libraryFilter(def_->kind),
                    std::string(def_->extension),
                    {},
                    false,
                    true};
  return d;
}

FileDialogSetup Librarian::loadDialog() const {
  FileDialogSetup d{std::string(kLibraryLoadTitle),
                    libraryFilter(def_->kind),
                    std::string(def_->extension),
                    {},
                    true,
                    false};
  return d;
}

std::string Librarian::proposedPath() const {
  // The kind's new-library file name inside the data folder.
  return (dataDir_ / newLibraryFileName(def_->kind)).string();
}

FileDialogSetup Librarian::beginSaveAs() {
  // currentPath_ keeps the proposed path whether or not the dialog ends in a save.
  if (currentPath_.empty()) currentPath_ = proposedPath();
  FileDialogSetup d{librarySaveAsTitle(def_->kind),
                    libraryFilter(def_->kind),
                    std::string(def_->extension),
                    currentPath_,
                    false,
                    true};
  return d;
}

Messages Librarian::addAtTop(const std::string& path, bool create) {
  // Paths compare as exact strings, so an already listed path changes nothing and only gives the
  // one message.
  if (std::find(files_.begin(), files_.end(), path) != files_.end()) {
    return {path + lineBreak() + "Already Loaded!"};
  }
  // The new path goes to row 0 and every other row moves down one.
  files_.insert(files_.begin(), path);
  if (create) {
    // A failed write shows up as the entered row's "Can't find" below.
    static_cast<void>(writeFileAtomic(path, {}));
  }
  return enterFileRow(0);
}

Messages Librarian::createLibrary(const std::string& path) {
  return addAtTop(path, true);
}

Messages Librarian::loadLibrary(const std::string& path) {
  return addAtTop(path, false);
}

WriteResult Librarian::saveLibrary(const std::string& path) const {
  return writeFileAtomic(path, joinLibrary(LIBRARY_COLLECTION));
}

Librarian::Saved Librarian::QuickSave() {
  // Example: an empty path or "a.x" (three characters) needs save as, and so does a refused
  // current file.
  if (currentPath_.size() < 4 || currentUnreadable_) return {SaveResult::kNeedsSaveAs, {}};
  const WriteResult w = saveLibrary(currentPath_);
  // On failure the write's error text is passed on with kFailed.
  return {w.ok ? SaveResult::kSaved : SaveResult::kFailed, w.error};
}

Librarian::Saved Librarian::saveLibraryAs(const std::string& path) {
  const WriteResult w = saveLibrary(path);
  if (!w.ok) return {SaveResult::kFailed, w.error};
  const auto listed = std::find(files_.begin(), files_.end(), path);
  if (listed != files_.end()) {
    // The listed row becomes current without reloading, since the items in memory are what was
    // just written.
    currentRow_ = static_cast<std::size_t>(listed - files_.begin());
    currentPath_ = path;
    currentUnreadable_ = false;
  } else {
    files_.insert(files_.begin(), path);
    // Loading what was just written gives the same items; a file that vanished in between is
    // reported by the entered row, which this save then cannot show.
    static_cast<void>(enterFileRow(0));
  }
  return {SaveResult::kSaved, {}};
}

Messages Librarian::RemoveFileClick(std::size_t row) {
  if (row >= files_.size()) return {};
  files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(row));
  // Everything current is cleared before entering, so an emptied list leaves no file, path or
  // items current.
  LIBRARY_COLLECTION.clear();
  currentRow_.reset();
  currentPath_.clear();
  currentUnreadable_ = false;
  if (files_.empty()) return {};
  // Example: removing row 3 of four leaves rows 0 to 2 and enters min(3, 2) = 2.
  return enterFileRow(std::min(row, files_.size() - 1));
}

bool Librarian::renameFile(std::size_t row, std::string_view text) {
  if (row >= files_.size()) return false;
  // The text is cut to 128 bytes before it is checked, so the check sees the name that will be
  // used.
  const std::string name(text.substr(0, kFileNameLimit));
  if (!isAcceptableFileName(name)) return false;
  const std::string oldPath = files_[row];
  const auto [folder, oldName] = splitPath(oldPath);
  const std::string extension =
      oldName.substr(oldName.size() - std::min(oldName.size(), kExtensionLength));
  // Example: "lib/Old.xpl" renamed with "New" becomes "lib/New.xpl"; the folder and the last four
  // characters are kept.
  const std::string newPath = folder + name + extension;
  // The same path counts as done without touching the disk; a rename that fails leaves the list
  // and current path as they were.
  if (newPath != oldPath && !renameNoReplace(oldPath, newPath).ok) return false;
  files_[row] = newPath;
  // Only the path changes; the items in memory are not reloaded.
  if (currentPath_ == oldPath) currentPath_ = newPath;
  return true;
}

std::vector<LibraryItem> Librarian::copyItems(std::size_t rowA, std::size_t rowB) const {
  const std::size_t first = std::min(rowA, rowB);
  if (first >= LIBRARY_COLLECTION.size()) return {};
  // Example: rows 5 and 2 with four items give first 2 and last min(5, 3) = 3, so rows 2 and 3 are
  // copied.
  const std::size_t last = std::min(std::max(rowA, rowB), LIBRARY_COLLECTION.size() - 1);
  return {LIBRARY_COLLECTION.begin() + static_cast<std::ptrdiff_t>(first),
          LIBRARY_COLLECTION.begin() + static_cast<std::ptrdiff_t>(last + 1)};
}

std::vector<LibraryItem> Librarian::copyItems(std::span<const std::size_t> rows) const {
  std::vector<std::size_t> sorted(rows.begin(), rows.end());
  std::sort(sorted.begin(), sorted.end());
  // Removing repeats copies a row named twice only once.
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  std::vector<LibraryItem> out;
  for (const std::size_t r : sorted) {
    if (r < LIBRARY_COLLECTION.size()) out.push_back(LIBRARY_COLLECTION[r]);
  }
  return out;
}

std::optional<Librarian::Saved> Librarian::autoSaveIfOn() {
  // With Auto Save off the result is nothing, so Changed::autoSaved tells the window whether a
  // save ran.
  if (!autoSave_) return std::nullopt;
  return QuickSave();
}

std::optional<Librarian::Changed> Librarian::pasteItems(std::span<const LibraryItem> clip,
                                                        std::optional<std::size_t> currentRow) {
  std::vector<LibraryItem> usable;
  for (const LibraryItem& item : clip) {
    // Items of any other size are left out, so the library keeps only whole items.
    if (item.size() == def_->LibItemSize) usable.push_back(item);
  }
  if (usable.empty()) return std::nullopt;
  // Patch libraries are left without a path here, so their QuickSave still asks for a name.
  if (def_->kind != LibraryKind::kPatch && currentPath_.empty()) currentPath_ = proposedPath();
  const std::size_t size = LIBRARY_COLLECTION.size();
  Changed out;
  // size == 0 is tested first because size - 1 would wrap around for an empty library; a current
  // row at or past the last appends.
  if (size == 0 || !currentRow || *currentRow >= size - 1) {
    out.first = size;
    LIBRARY_COLLECTION.insert(LIBRARY_COLLECTION.end(), usable.begin(), usable.end());
    out.last = LIBRARY_COLLECTION.size() - 1;
    // Example of an append: five items plus two give first 5, last 6, and row 6 current.
    out.current = out.last;
  } else {
    out.first = *currentRow;
    LIBRARY_COLLECTION.insert(LIBRARY_COLLECTION.begin() + static_cast<std::ptrdiff_t>(out.first),
                              usable.begin(), usable.end());
    out.last = out.first + usable.size() - 1;
    // Example of an insert: five items, current row 2 and three pasted give rows 2 to 4 and row 2
    // current.
    out.current = out.first;
  }
  out.autoSaved = autoSaveIfOn();
  return out;
}

std::optional<Librarian::Changed> Librarian::deleteItems(std::size_t rowA, std::size_t rowB,
                                                         std::optional<std::size_t> currentRow) {
  const std::size_t first = std::min(rowA, rowB);
  if (first >= LIBRARY_COLLECTION.size()) return std::nullopt;
  // out.last below is this clipped row, not the higher row passed in.
  const std::size_t last = std::min(std::max(rowA, rowB), LIBRARY_COLLECTION.size() - 1);
  LIBRARY_COLLECTION.erase(LIBRARY_COLLECTION.begin() + static_cast<std::ptrdiff_t>(first),
                           LIBRARY_COLLECTION.begin() + static_cast<std::ptrdiff_t>(last + 1));
  Changed out;
  out.first = first;
  out.last = last;
  if (!LIBRARY_COLLECTION.empty()) {
    // Example: six items, rows 1 to 3 removed, current row 4 leaves three items and current min(4,
    // 2) = 2; an emptied library has no current row.
    out.current = std::min(currentRow.value_or(first), LIBRARY_COLLECTION.size() - 1);
  }
  out.autoSaved = autoSaveIfOn();
  return out;
}

std::optional<Librarian::Changed> Librarian::deleteItems(std::span<const std::size_t> rows,
                                                         std::optional<std::size_t> currentRow) {
  const std::size_t size = LIBRARY_COLLECTION.size();
  // One flag per item makes a row given twice count once and drops rows outside the items.
  std::vector<bool> gone(size, false);
  for (const std::size_t r : rows) {
    if (r < size) gone[r] = true;
  }
  const auto firstGone = std::find(gone.begin(), gone.end(), true);
  if (firstGone == gone.end()) return std::nullopt;
  Changed out;
  out.first = static_cast<std::size_t>(firstGone - gone.begin());
  // With no current row, the first removed row stands in; a row past the end is clipped to the
  // size.
  const std::size_t current = std::min(currentRow.value_or(out.first), size);
  std::size_t goneBefore = 0;  // removed rows above the current one
  std::vector<LibraryItem> kept;
  for (std::size_t r = 0; r < size; ++r) {
    if (!gone[r]) {
      // Kept items are moved out of LIBRARY_COLLECTION, which is replaced by kept right after.
      kept.push_back(std::move(LIBRARY_COLLECTION[r]));
      continue;
    }
    out.last = r;
    if (r < current) ++goneBefore;
  }
  LIBRARY_COLLECTION = std::move(kept);
  if (!LIBRARY_COLLECTION.empty()) {
    // Example: six items, rows 1 and 4 removed, current 4: one removed row lies above it, so
    // current becomes 3, the old row 5, the next kept item.
    out.current = std::min(current - goneBefore, LIBRARY_COLLECTION.size() - 1);
  }
  out.autoSaved = autoSaveIfOn();
  return out;
}

bool Librarian::renameItem(std::size_t row, std::string_view text) {
  if (row >= LIBRARY_COLLECTION.size()) return false;
  LibraryItem& item = LIBRARY_COLLECTION[row];
  // The name width is also held to the item's size, so a short item is not written past its end.
  const auto name = nameBytes(text, std::min<std::size_t>(def_->LibRenSize, item.size()));
  std::copy(name.begin(), name.end(), item.begin());
  return true;
}

WriteResult Librarian::writeFileList() const {
  std::vector<std::string> lines;
  for (const std::string& path : files_) {
    // A path with a line break can't be one line of the list; it is left out rather than
    // split into two wrong paths.
    if (!path.empty() && path.find_first_of("\r\n") == std::string::npos) lines.push_back(path);
  }
  return writeFileAtomic((dataDir_ / def_->listFile).string(), joinLines(lines));
}

}  // namespace quillon
