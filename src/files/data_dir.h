// Where the per-user files live (image files, settings, library lists, ExtCards): beside the
// program when its folder is writable (a portable install), else in the user's data folder.
// --data-dir overrides both. When no folder can be used there is none: the files never go to a
// shared place such as the system's temporary folder, and the caller says so and stops.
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

struct DataDirChoice {
  std::optional<std::string> folder;  // the folder to use, created when it was missing
  // Why no folder can be used, as a sentence for the user naming each folder tried and what is
  // wrong with it ("The data folder /x cannot be used: it is not a folder."); empty with a
  // folder.
  std::string error;
};

// The folder of the running program's executable (empty when it can't be told).
std::string programFolder();

// The folder to use, created when missing. A folder is usable when it is (or can be made) a
// folder this process may create files in.
DataDirChoice resolveDataDir(const DataDirInputs& inputs);
// The same from this process's environment.
DataDirChoice resolveDataDir(const std::string& programDir,
                             const std::optional<std::string>& override);

}  // namespace quillon
