/*
 * Tests InstanceLock, a lock held on a file path: a second acquire on the same path fails while
 * the first holder lives, and succeeds once the holder is reset or its process dies. An empty path
 * never yields a lock.
 */
#include "files/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/temp_dir.h"

namespace quillon {
namespace {

TEST(InstanceLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
  test::TempDir dir;
  const std::string path = dir.file(kInstanceLockFile);
  auto first = InstanceLock::acquire(path);
  ASSERT_TRUE(first.has_value());
  EXPECT_FALSE(InstanceLock::acquire(path).has_value());
  first.reset();
  EXPECT_TRUE(InstanceLock::acquire(path).has_value());
  // An empty path yields no lock.
  EXPECT_FALSE(InstanceLock::acquire("").has_value());
}

TEST(InstanceLock, AKilledHolderLeavesNothingStuck) {
  test::TempDir dir;
  const std::string path = dir.file(kInstanceLockFile);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child takes the lock and reports success through the pipe, then waits in pause until it is
  // killed.
  if (child == 0) {
    auto lock = InstanceLock::acquire(path);
    const char c = lock ? 1 : 0;
    [[maybe_unused]] auto n = ::write(ready[1], &c, 1);
    ::pause();
    ::_exit(0);
  }
  char c = 0;
  // Blocking on this read makes sure the parent tests only after the child holds the lock.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 1);
  EXPECT_FALSE(InstanceLock::acquire(path).has_value());
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // After SIGKILL and waitpid, the lock must be free again even though the holder never released
  // it.
  EXPECT_TRUE(InstanceLock::acquire(path).has_value());
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
}  // namespace quillon
