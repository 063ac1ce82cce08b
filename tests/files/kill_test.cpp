// A process killed at any moment while it saves an image leaves the old file or the new one,
// never a torn one.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <thread>

#include "files/file_io.h"
#include "tests/files/test_files.h"

namespace quillon {
namespace {

TEST(FileIo, AKillDuringASaveLeavesTheOldOrTheNewFile) {
  test::TempDir dir;
  const std::string path = (dir.path() / "userxv5.dat").string();
  ASSERT_TRUE(writeFileAtomic(path, std::vector<Byte>(kUserSize, 1)).ok);
  std::mt19937 random(42);
  for (int round = 0; round < 12; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Saves the image over and over, each time with the other content, until killed.
      for (Byte fill = 2;; fill = fill == 2 ? 3 : 2) {
        (void)writeFileAtomic(path, std::vector<Byte>(kUserSize, fill));
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(2'000 + random() % 20'000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const auto read = readWholeFile(path, kBufferSize);
    ASSERT_TRUE(read.bytes) << read.error;
    ASSERT_EQ(read.bytes->size(), kUserSize) << "round " << round;
    const Byte first = read.bytes->front();
    EXPECT_TRUE(
        std::all_of(read.bytes->begin(), read.bytes->end(), [&](Byte b) { return b == first; }))
        << "torn file in round " << round;
  }
}

}  // namespace
}  // namespace quillon
