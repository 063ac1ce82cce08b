// Whole-file reads and writes. Every write goes to a temporary file beside the target and is
// renamed over it, so a crash leaves the old file or the new one, never a torn one.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/layout.h"

namespace quillon {

struct ReadResult {
  std::optional<std::vector<Byte>> bytes;
  std::string error;  // why nothing was read
};
// Reads a whole file of at most maxBytes; a longer file is refused without reading it.
ReadResult readWholeFile(const std::string& path, std::size_t maxBytes);
// The length of a file, without reading it.
std::optional<std::size_t> fileLength(const std::string& path);

struct WriteResult {
  bool ok = false;
  std::string error;
};
// Writes `bytes` to a temporary file in the target's folder, flushes it to disk and renames
// it over `path`. On failure the old file is left as it was.
[[nodiscard]] WriteResult writeFileAtomic(const std::string& path, std::span<const Byte> bytes);

}  // namespace quillon
