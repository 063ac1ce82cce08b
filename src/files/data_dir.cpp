#include "files/data_dir.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>

namespace quillon {
namespace {

bool usable(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return std::filesystem::is_directory(folder, ec) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::optional<std::string> env(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return std::nullopt;
  return std::string(v);
}

}  // namespace

std::string programFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

std::optional<std::string> resolveDataDir(const DataDirInputs& in) {
  if (in.override) {
    if (usable(*in.override)) return *in.override;
    return std::nullopt;  // asked for a folder that can't be used: say so rather than guess
  }
  if (!in.programDir.empty() && usable(in.programDir)) return in.programDir;
  std::optional<std::string> base = in.xdgDataHome;
  if (!base && in.home) base = *in.home + "/.local/share";
  if (!base) return std::nullopt;
  const std::string folder = *base + "/quillon";
  if (usable(folder)) return folder;
  return std::nullopt;
}

std::optional<std::string> resolveDataDir(const std::string& programDir,
                                          const std::optional<std::string>& override) {
  return resolveDataDir({programDir, override, env("XDG_DATA_HOME"), env("HOME")});
}

}  // namespace quillon
