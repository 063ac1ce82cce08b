/*
 * Picks the folder for the program's per-user files, creating it when it is missing, and explains
 * why when no candidate works. resolveDataDir uses an explicit override on its own, with no
 * fallback. Otherwise it tries the program folder, then XDG_DATA_HOME/quillon or
 * HOME/.local/share/quillon, checking each with unusable. The environment overload reads both
 * variables through env, which treats an unset variable and an empty one alike.
 */
#include "files/data_dir.h"

#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace quillon {
namespace {

// Why the folder can't hold the program's files (it is created when missing); empty when it
// can.
std::string unusable(const std::string& folder) {
  std::error_code ec;
  const auto status = std::filesystem::status(folder, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
    return "it is not a folder";
  }
  if (!std::filesystem::exists(status)) {
    std::filesystem::create_directories(folder, ec);
    if (ec) return "it cannot be created (" + ec.message() + ")";
  }
  if (!std::filesystem::is_directory(folder, ec)) return "it is not a folder";
  // access needs both W_OK and X_OK, because creating files inside a folder requires writing to it
  // and entering it.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return "files cannot be written in it (" + std::string(std::strerror(errno)) + ")";
  }
  return {};
}

std::optional<std::string> env(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return std::nullopt;
  return std::string(v);
}

}  // namespace

std::string programFolder() {
  std::error_code ec;
  // On any error reading the /proc/self/exe link the result is empty, and resolveDataDir then
  // skips the program folder.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

DataDirChoice resolveDataDir(const DataDirInputs& in) {
  if (in.override) {
    // Asked for a folder that can't be used: say so rather than guess another.
    if (in.override->empty()) return {std::nullopt, "The data folder given is empty."};
    const std::string why = unusable(*in.override);
    if (why.empty()) return {*in.override, {}};
    return {std::nullopt, "The data folder " + *in.override + " cannot be used: " + why + "."};
  }
  std::vector<std::string> tried;  // each folder tried, and what is wrong with it
  if (!in.programDir.empty()) {
    const std::string why = unusable(in.programDir);
    if (why.empty()) return {in.programDir, {}};
    tried.push_back(in.programDir + " (" + why + ")");
  }
  std::optional<std::string> base = in.xdgDataHome;
  if (!base && in.home) base = *in.home + "/.local/share";
  if (base) {
    const std::string folder = *base + "/quillon";
    const std::string why = unusable(folder);
    if (why.empty()) return {folder, {}};
    tried.push_back(folder + " (" + why + ")");
  } else {
    tried.push_back("a folder in the home folder (neither XDG_DATA_HOME nor HOME is set)");
  }
  // At most two entries are ever added, so the list reads either as one entry or as "neither A nor
  // B".
  const std::string list =
      tried.size() == 1 ? tried[0] : "neither " + tried[0] + " nor " + tried[1];
  return {std::nullopt, "No folder for Quillon's files can be used: " + list +
                            ". Name one with --data-dir FOLDER."};
}

DataDirChoice resolveDataDir(const std::string& programDir,
                             const std::optional<std::string>& override) {
  return resolveDataDir({programDir, override, env("XDG_DATA_HOME"), env("HOME")});
}

}  // namespace quillon
