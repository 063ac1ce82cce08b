// The program as a process: one copy per data folder, and a killed copy blocks nothing.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>
#include <filesystem>

#include "files/instance_lock.h"
#include "tests/support/temp_dir.h"

namespace quillon {
namespace {

QStringList baseArgs(const test::TempDir& dir) {
  return {QStringLiteral("--data-dir"), QString::fromStdString(dir.path().string()),
          QStringLiteral("--no-system-midi"), QStringLiteral("--splash-ms"), QStringLiteral("0")};
}

std::map<std::string, std::uintmax_t> filesIn(const test::TempDir& dir) {
  std::map<std::string, std::uintmax_t> files;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    files[e.path().filename().string()] = e.is_regular_file() ? e.file_size() : 0;
  }
  return files;
}

TEST(Process, ASecondCopyIsRefusedAndAKilledCopyBlocksNothing) {
  test::TempDir dir;
  QProcess first;
  first.start(QStringLiteral(QUILLON_EXE), baseArgs(dir));
  ASSERT_TRUE(first.waitForStarted());
  const std::string lock = dir.file(kInstanceLockFile);
  // Wait until the first copy holds the lock (taking it here would mean it does not yet).
  ASSERT_TRUE(QTest::qWaitFor([&] { return !InstanceLock::acquire(lock).has_value(); }, 20000));
  QTest::qWait(300);
  const auto before = filesIn(dir);

  QProcess second;
  second.start(QStringLiteral(QUILLON_EXE), baseArgs(dir) << QStringLiteral("--exit-when-shown"));
  ASSERT_TRUE(second.waitForFinished(60000));
  EXPECT_EQ(second.exitCode(), 1);
  EXPECT_TRUE(second.readAllStandardError().contains("QUILLON IS ALREADY RUNNING!"));
  EXPECT_EQ(filesIn(dir), before);

  first.kill();  // as a crash: no shutdown, no unlock
  ASSERT_TRUE(first.waitForFinished(20000));

  QProcess third;
  third.start(QStringLiteral(QUILLON_EXE), baseArgs(dir) << QStringLiteral("--exit-when-shown"));
  ASSERT_TRUE(third.waitForFinished(60000));
  EXPECT_EQ(third.exitCode(), 0) << third.readAllStandardError().toStdString();
  EXPECT_TRUE(third.readAllStandardOutput().contains("main-window-shown-ns"));
}

}  // namespace
}  // namespace quillon
