// Helpers of the files tests: a fresh temporary folder per test, whole-file reads and writes
// that do not go through the code under test, the checked-in fixtures, and a limit on file
// size that makes a write fail even for a privileged user.
#pragma once

#include <sys/resource.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "device/layout.h"
#include "tests/support/temp_dir.h"

namespace quillon::test {

namespace fs = std::filesystem;

inline std::vector<Byte> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeFile(const fs::path& path, const std::vector<Byte>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline void writeText(const fs::path& path, const std::string& text) {
  writeFile(path, std::vector<Byte>(text.begin(), text.end()));
}

// Seeded bytes 0-127, like a real image's parameter bytes.
inline std::vector<Byte> pattern(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<Byte> bytes(size);
  for (auto& b : bytes) b = static_cast<Byte>(random() % 128);
  return bytes;
}

inline fs::path fixture(const std::string& name) {
  return fs::path(QUILLON_FILES_TEST_DATA) / "valid" / name;
}

// While it lives, no file may grow beyond `bytes`: writes past it fail (EFBIG) as on a full
// disk, whoever runs the test.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

}  // namespace quillon::test
