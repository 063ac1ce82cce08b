// Whole-file reads and writes. Every write goes to a temporary file beside the target and is
// renamed over it, so a crash leaves the old file or the new one, never a torn one, and a
// failed write leaves the old file as it was. A target that is a symbolic link stays one: the
// write goes through it to the file it names, which is replaced in its own folder.
//
// A path that is empty or holds a NUL character is refused by every function here: a NUL
// would cut the path short at the operating system and name another file.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/layout.h"

namespace quillon {

struct ReadResult {
  std::optional<std::vector<Byte>> bytes;
  std::string error;  // why nothing was read
};
// Reads a whole file of at most maxBytes; a longer file is refused without reading it.
ReadResult readWholeFile(const std::string& path, std::size_t maxBytes);
// The length of a regular file, without reading it; nothing for a missing file, a folder or a
// device.
std::optional<std::size_t> fileLength(const std::string& path);

struct WriteResult {
  bool ok = false;
  std::string error;
};
// The file a write of `path` replaces: `path` itself, or, when it is a symbolic link, the file
// the link names (followed through further links, relative to each link's folder), whether or
// not that file exists yet. A loop of links gives `path` itself.
std::string writeTargetOf(const std::string& path);

// Writes `bytes` (possibly none) to a temporary file in the target's folder, flushes it to disk
// and renames it over `path` (over the file it names when it is a link). On failure the old
// file is left as it was.
[[nodiscard]] WriteResult writeFileAtomic(const std::string& path, std::span<const Byte> bytes);

// Where the previous generation of a file is kept: the file's name + ".bak".
std::string backupPathOf(const std::string& path);

struct BackedUpWrite {
  WriteResult write;        // the new content: ok when the target now holds it
  bool backedUp = false;    // the old content is now `path`.bak
  std::string backupError;  // why no backup was made (empty when there was no old file)
};
// As writeFileAtomic, and the content the target held before becomes `path`.bak. The backup is
// a second name (hard link) of the old file, or a copy where links are not supported, made
// before the new file is renamed in: at no moment is the target missing. A backup that cannot
// be made does not stop the write (the new data matters more than the old generation). Through
// a link, the .bak lies beside the file the link names.
[[nodiscard]] BackedUpWrite writeFileKeepingBackup(const std::string& path,
                                                   std::span<const Byte> bytes);

// Renames a file, refusing to replace a file that already exists under the new name (a plain
// rename would silently destroy it). On failure nothing changes.
[[nodiscard]] WriteResult renameNoReplace(const std::string& from, const std::string& to);

// Moves a file the program could not use out of the way, so that the next write does not
// replace it: it is renamed in its own folder to its name + "." + its modification time
// (YYYYMMDD-HHMMSS, local time), with "-2", "-3"... added when that name is taken. Through a
// link the file the link names is moved. On failure nothing changes.
struct KeptAside {
  std::string path;   // the new name; empty when nothing was moved
  std::string error;  // why not (also when there was nothing to move)
};
[[nodiscard]] KeptAside keepAside(const std::string& path);

// The whole-file reader that other parts use for files shipped beside the program: the bytes,
// or the text to show when the file can't be read: "File: " + path + line break + "Not Found!".
struct WholeFile {
  std::optional<std::vector<Byte>> bytes;
  std::string message;  // empty when the bytes were read
};
inline constexpr std::size_t kWholeFileLimit = 64u << 20;  // 64 MiB: larger files are refused
WholeFile readWholeFileOrMessage(const std::string& path, std::size_t maxBytes = kWholeFileLimit);

}  // namespace quillon
