// Loading and saving data files. A data file is told by its length alone: its bytes overwrite
// the slice of an image that a file of that length holds, and a save writes exactly the bytes a
// load of the same kind would overwrite. The kind a user picks in the load or save window only
// sets the file dialog's title, filter and default extension.
//
// Nothing here shows anything: results and the texts to show are returned as values, and the
// windows decide where they go (a message box, the fourth status bar panel).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/image.h"
#include "device/session.h"
#include "files/data_file.h"
#include "files/file_dialog.h"

namespace quillon {

// Where a kind's bytes lie in the images.
struct Slice {
  ImageId image;
  std::size_t offset;
  std::size_t length;
};
// The slice of a kind for the edit context: the single patch and single rhythm set follow
// EditMode and CurPart; a single patch in rhythm mode, a single rhythm set in patch mode (or a
// CurPart out of 0-31 in performance mode) have none.
std::optional<Slice> sliceOf(DataKind kind, const EditContext& edit);
// The bytes a save of this kind writes; empty where the kind has no slice.
std::vector<Byte> sliceBytes(const Images& images, DataKind kind, const EditContext& edit);

struct LoadOutcome {
  bool loaded = false;           // the load counts as done
  std::optional<DataKind> kind;  // what the length said
  bool changed = false;          // an image byte range was overwritten
  std::string error;             // why not loaded (for logs; the user sees kFileNotLoaded)
};
// Load by length: the file's length is taken first, so a file of no known length is refused
// without being read; then the file is read whole and stored into its slice. Only the images
// change: nothing is sent and nothing redrawn.
[[nodiscard]] LoadOutcome loadByLength(Images& images, const EditContext& edit,
                                       const std::string& path);
// The same for bytes already in memory.
[[nodiscard]] LoadOutcome loadBytesByLength(Images& images, const EditContext& edit,
                                            std::span<const Byte> bytes);

enum class DialogUse { kLoad, kSave };
// "Load" or "Save" + the kind's title text.
std::string dataDialogTitle(DialogUse use, DataKind kind);
// Description + " (*." + extension + ")|*." + extension + "|".
std::string dataDialogFilter(DataKind kind);

inline constexpr std::string_view kFileNotLoaded = "File not Loaded";

// The load and save windows: their eight entries, index 0-7, and the kind each chooses. The
// system kind has no entry.
struct DataWindowEntry {
  std::string_view caption;
  DataKind kind;
};
std::span<const DataWindowEntry> dataWindowEntries();
inline constexpr std::string_view kLoadWindowCaption = "Load  XV File";  // two blanks
inline constexpr std::string_view kSaveWindowCaption = "Save XV File";

// The nine kinds with the path each last loaded or saved (empty at start, not kept between
// runs), and the dialog flows built on them.
class DataFiles {
 public:
  const std::string& rememberedPath(DataKind kind) const;
  FileDialogSetup dialog(DialogUse use, DataKind kind) const;

  struct Outcome {
    bool ok = false;
    std::string message;  // the text to show (modal) when not ok; empty when ok
  };
  // The file chosen in the load dialog of `kind` is loaded by length (whatever kind its length
  // says); on success it becomes the kind's remembered path, else "File not Loaded".
  [[nodiscard]] Outcome loadChosen(Images& images, const EditContext& edit, DataKind kind,
                                   const std::string& path);
  // The kind's slice is written to the chosen file (temporary file + rename); on success it
  // becomes the kind's remembered path, else "Can't " + title + line break + "(" + length + ")".
  // A kind without a slice in this edit mode writes nothing and reports "(0)".
  [[nodiscard]] Outcome saveChosen(const Images& images, const EditContext& edit, DataKind kind,
                                   const std::string& path);

 private:
  std::array<std::string, 9> paths_;
};

// The data-file path of a command line: nothing when it is shorter than 5 characters; a line
// that starts with a double quote gives the text without its first and last character;
// otherwise the whole line (blanks and all).
std::optional<std::string> commandLinePath(std::string_view commandLine);

// A file named on the command line or dropped on the main window: the path, the result, and
// the text of the status bar's fourth panel.
struct StatusLoad {
  std::string path;
  LoadOutcome outcome;
  std::string statusText;
  std::string message;  // the command line's: what to show when the file was not loaded
};
// Command line: loaded by length; the status text is the path, loaded or not. A file that
// can't be loaded is also said in a message: "File not Loaded", the path and why.
std::optional<StatusLoad> loadFromCommandLine(Images& images, const EditContext& edit,
                                              std::string_view commandLine);
// Dropped files: the first is loaded; the status text is the path + " Loaded." or
// " Not Loaded.". Nothing for an empty list.
std::optional<StatusLoad> loadDroppedFiles(Images& images, const EditContext& edit,
                                           std::span<const std::string> paths);

}  // namespace quillon
