// Where the per-user files live (image files, settings, library lists, ExtCards): beside the
// program when its folder is writable (a portable install), else in the user's data folder.
// --data-dir overrides both.
#pragma once

#include <optional>
#include <string>

namespace quillon {

struct DataDirInputs {
  std::string programDir;                  // the folder of the executable
  std::optional<std::string> override;     // --data-dir
  std::optional<std::string> xdgDataHome;  // $XDG_DATA_HOME
  std::optional<std::string> home;         // $HOME
};

// The folder of the running program's executable (empty when it can't be told).
std::string programFolder();

// The folder to use, created when missing; nothing when no folder can be had.
std::optional<std::string> resolveDataDir(const DataDirInputs& inputs);
// The same from this process's environment.
std::optional<std::string> resolveDataDir(const std::string& programDir,
                                          const std::optional<std::string>& override);

}  // namespace quillon
