#include "files/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "device/session.h"

namespace quillon {
namespace {

bool validPath(const std::string& path) {
  return !path.empty() && path.find('\0') == std::string::npos;
}

// The folder part of a path, with its trailing separator; empty for a bare file name (the
// current folder).
std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A fresh name in the target's folder, so the final rename never crosses file systems. The
// name is short whatever the target's name is, so a long target name cannot make it too long.
std::string tempNameBeside(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return folderOf(path) + ".quillon-" + std::to_string(::getpid()) + "-" +
         std::to_string(counter.fetch_add(1)) + ".tmp";
}

void syncFolderOf(const std::string& path) {
  const std::string folder = folderOf(path);
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: makes the rename itself durable
  ::close(fd);
}

struct TempFile {
  std::string name;   // empty when nothing was written
  std::string error;  // why
};

// Writes the bytes to a new temporary file beside `path` and flushes them to disk.
TempFile writeTempBeside(const std::string& path, std::span<const Byte> bytes) {
  const std::string temp = tempNameBeside(path);
  ::unlink(temp.c_str());  // a leftover of a crashed run of the same process id
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return {{}, std::strerror(errno)};
  std::size_t put = 0;
  int err = 0;
  while (put < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + put, bytes.size() - put);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : ENOSPC;
      break;
    }
    put += static_cast<std::size_t>(n);
  }
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    return {{}, std::strerror(err)};
  }
  return {temp, {}};
}

// Renames a written temporary file over the target; on failure the temporary file goes.
WriteResult commit(const std::string& temp, const std::string& path) {
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(temp.c_str());
    return {false, why};
  }
  syncFolderOf(path);
  return {true, {}};
}

// Makes `path`.bak a second name of the file `path` holds now: a hard link where the file
// system has them, else a copy. The old .bak is replaced by a rename, so it too is never torn.
std::string makeBackup(const std::string& path) {
  const std::string temp = tempNameBeside(path);
  ::unlink(temp.c_str());
  if (::link(path.c_str(), temp.c_str()) != 0) {
    const ReadResult old = readWholeFile(path, std::size_t{1} << 30);
    if (!old.bytes) return old.error;
    TempFile copy = writeTempBeside(path, *old.bytes);
    if (copy.name.empty()) return copy.error;
    if (::rename(copy.name.c_str(), temp.c_str()) != 0) {
      const std::string why = std::strerror(errno);
      ::unlink(copy.name.c_str());
      return why;
    }
  }
  const WriteResult moved = commit(temp, backupPathOf(path));
  return moved.ok ? std::string() : moved.error;
}

}  // namespace

std::optional<std::size_t> fileLength(const std::string& path) {
  struct stat st {};
  if (!validPath(path) || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(st.st_size);
}

ReadResult readWholeFile(const std::string& path, std::size_t maxBytes) {
  if (!validPath(path)) return {std::nullopt, "invalid path"};
  // Non-blocking open: a named pipe given as a path must not hang the program. It is refused
  // below as not a regular file; regular files ignore the flag.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {std::nullopt, std::strerror(errno)};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return {std::nullopt, "not a regular file"};
  }
  const auto size = static_cast<std::size_t>(st.st_size);
  if (size > maxBytes) {
    ::close(fd);
    return {std::nullopt, "file too long (" + std::to_string(size) + " bytes)"};
  }
  std::vector<Byte> bytes(size);
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, bytes.data() + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got != size) return {std::nullopt, "read error"};
  return {std::move(bytes), {}};
}

std::string writeTargetOf(const std::string& path) {
  if (!validPath(path)) return path;
  std::string at = path;
  // As the system does, a chain of more than 40 links counts as a loop.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0) + 256, '\0');
    const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return path;
    target.resize(static_cast<std::size_t>(n));
    at = target.front() == '/' ? target : folderOf(at) + target;
  }
  return path;
}

WriteResult writeFileAtomic(const std::string& given, std::span<const Byte> bytes) {
  if (!validPath(given)) return {false, "invalid path"};
  const std::string path = writeTargetOf(given);
  TempFile temp = writeTempBeside(path, bytes);
  if (temp.name.empty()) return {false, temp.error};
  return commit(temp.name, path);
}

std::string backupPathOf(const std::string& path) {
  return path + ".bak";
}

BackedUpWrite writeFileKeepingBackup(const std::string& given, std::span<const Byte> bytes) {
  BackedUpWrite result;
  if (!validPath(given)) {
    result.write = {false, "invalid path"};
    return result;
  }
  const std::string path = writeTargetOf(given);
  // The new content is on disk before anything else is touched: if it can't be written, the
  // target and its backup stay as they were.
  TempFile temp = writeTempBeside(path, bytes);
  if (temp.name.empty()) {
    result.write = {false, temp.error};
    return result;
  }
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    result.backupError = makeBackup(path);
    result.backedUp = result.backupError.empty();
  }
  result.write = commit(temp.name, path);
  return result;
}

WriteResult renameNoReplace(const std::string& from, const std::string& to) {
  if (!validPath(from) || !validPath(to)) return {false, "invalid path"};
#if defined(__linux__)
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    syncFolderOf(to);
    return {true, {}};
  }
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return {false, std::strerror(errno)};
#endif
  // A link fails when the new name exists, so no other file can be replaced.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    syncFolderOf(to);
    return {true, {}};
  }
  if (errno == EEXIST) return {false, std::strerror(errno)};
  // No links on this file system: check, then rename (a race here needs another program
  // creating the very same name at the same moment).
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) return {false, std::strerror(EEXIST)};
  if (::rename(from.c_str(), to.c_str()) != 0) return {false, std::strerror(errno)};
  syncFolderOf(to);
  return {true, {}};
}

KeptAside keepAside(const std::string& given) {
  if (!validPath(given)) return {{}, "invalid path"};
  const std::string path = writeTargetOf(given);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {{}, std::strerror(errno)};
  std::tm local{};
  const std::time_t when = st.st_mtime;
  char stamp[32] = "unknown-date";
  if (::localtime_r(&when, &local) != nullptr) {
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  }
  const std::string base = path + "." + stamp;
  for (int n = 1; n <= 100; ++n) {
    const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    struct stat taken {};
    if (::lstat(name.c_str(), &taken) == 0) continue;
    const WriteResult moved = renameNoReplace(path, name);
    if (moved.ok) return {name, {}};
    if (::lstat(name.c_str(), &taken) != 0) return {{}, moved.error};
    // Another name of the same moment appeared meanwhile: try the next.
  }
  return {{}, "every name for it is taken"};
}

WholeFile readWholeFileOrMessage(const std::string& path, std::size_t maxBytes) {
  ReadResult read = readWholeFile(path, maxBytes);
  if (read.bytes) return {std::move(read.bytes), {}};
  return {std::nullopt, "File: " + path + std::string(Session::LineBreak) + "Not Found!"};
}

}  // namespace quillon
