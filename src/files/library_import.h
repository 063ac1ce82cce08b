// Library items out of exclusive files (.syx or .mid): a bank dump, a single patch, a rhythm
// set or a whole setup another tool saved becomes items of one librarian kind. The file's data
// sets go into scratch images of their own, never the program's, and nothing is sent; the
// items are then read out of those images exactly as the librarian would add them.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_dialog.h"
#include "files/librarian.h"
#include "files/library_kinds.h"

namespace quillon {

struct LibraryImport {
  std::vector<LibraryItem> items;     // in the order the file holds them
  std::vector<std::string> notAdded;  // "User Patch: 6 'Strings' is incomplete: not added"
  std::vector<std::string> problems;  // what in the file was damaged or not understood
  std::string summary;                // "128 patches from Bank.syx", "Bank.syx holds no patches."
};

// The items of the kind that an exclusive file's bytes hold, in file order:
// - patches: every patch (user patches, the temporary patch, the performance parts' patches)
//   whose common, effect blocks and, by its type, tone mix table and four tones or its split
//   keys all arrived whole; a patch with any of them missing is named in notAdded;
// - rhythm tones: each rhythm tone of any rhythm set that arrived whole;
// - MFX, chorus, reverb: the effect block of every patch, rhythm set and performance that
//   arrived whole, named by its effect type as a copied effect is.
// `fileName` names the file in the texts. Bytes over kMaxExclusiveFile are refused.
LibraryImport importLibraryItems(LibraryKind kind, std::span<const Byte> bytes,
                                 std::string_view fileName);
// The same from a file on disk, named in the texts by its name without the folder. A file
// that can't be read, or is longer than kMaxExclusiveFile, gives no items and says why.
LibraryImport importLibraryFile(LibraryKind kind, const std::string& path);

// The dialog of "&Import Sound Files...": an existing .syx or .mid file.
FileDialogSetup importDialog();
// Whether a dropped file is one to import: a .syx or .mid file (case ignored).
bool isImportPath(std::string_view path);

// "patch" / "patches", "rhythm tone" / "rhythm tones", "MFX setting" / "MFX settings", ...
std::string libraryItemNoun(LibraryKind kind, std::size_t count);

}  // namespace quillon
