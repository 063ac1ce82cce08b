// The virtual module's memory between runs: one file in the data folder holding its
// temporary area and its user memory, in the images' layout. A module without its file
// starts from initialised sounds.
#pragma once

#include <string>

#include "emulator/virtual_module.h"

namespace quillon {

inline constexpr const char* kVirtualModuleFile = "virtual_module.dat";

// Loads the file into the module's memory; a missing file, or one of any other length,
// leaves the module initialised instead. Returns whether the file was read.
bool loadVirtualModule(VirtualModule& module, const std::string& dataDir);
// Writes the module's memory (temporary file + rename); false when the write failed.
[[nodiscard]] bool saveVirtualModule(const VirtualModule& module, const std::string& dataDir);

}  // namespace quillon
