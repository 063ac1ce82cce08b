// The virtual module's memory between runs: one file in the data folder holding its
// temporary area and its user memory, in the images' layout. A module without its file
// starts from initialised sounds.
#pragma once

#include <string>

#include "emulator/virtual_module.h"
#include "files/file_io.h"

namespace quillon {

inline constexpr const char* kVirtualModuleFile = "virtual_module.dat";

struct VirtualModuleLoad {
  bool loaded = false;  // the memory came from the file
  // A file that was there but could not be used (another length, unreadable): what to tell the
  // user. The file has been kept aside, renamed with its date, so the next save does not
  // replace it. Empty when the file was loaded or missing.
  std::string problem;
  bool keepFile = false;  // that file could not be moved: saving must not replace it
};
// Loads the file into the module's memory; a missing file, or one of any other length,
// leaves the module initialised instead.
VirtualModuleLoad loadVirtualModule(VirtualModule& module, const std::string& dataDir);
// Writes the module's memory (temporary file + rename).
[[nodiscard]] WriteResult saveVirtualModule(const VirtualModule& module,
                                            const std::string& dataDir);

}  // namespace quillon
