// One running copy per data folder: a lock that the operating system drops when the process
// ends, however it ends, so a crashed copy never leaves the next start locked out.
#pragma once

#include <optional>
#include <string>

namespace quillon {

inline constexpr const char* kInstanceLockFile = "quillon.lock";

class InstanceLock {
 public:
  // Takes the lock on `path` (created when missing; its content is never read or written).
  // Nothing when another process holds it or the file can't be opened.
  static std::optional<InstanceLock> acquire(const std::string& path);
  InstanceLock(InstanceLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  InstanceLock& operator=(InstanceLock&& other) noexcept;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace quillon
