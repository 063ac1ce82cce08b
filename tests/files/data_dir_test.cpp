#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "files/data_dir.h"
#include "tests/files/test_files.h"

namespace quillon {
namespace {

TEST(DataDir, ProgramFolderWhenWritableElseTheUsersDataFolder) {
  test::TempDir dir;
  const std::string program = (dir.path() / "program").string();
  const std::string home = (dir.path() / "home").string();
  std::filesystem::create_directories(program);
  EXPECT_EQ(resolveDataDir({program, std::nullopt, std::nullopt, home}), program);
  EXPECT_EQ(resolveDataDir({program, dir.path().string() + "/chosen", std::nullopt, home}),
            dir.path().string() + "/chosen");
  if (::geteuid() != 0) {  // root writes anywhere
    ::chmod(program.c_str(), 0555);
    EXPECT_EQ(resolveDataDir({program, std::nullopt, std::nullopt, home}),
              home + "/.local/share/quillon");
    EXPECT_EQ(resolveDataDir({program, std::nullopt, dir.path().string() + "/xdg", home}),
              dir.path().string() + "/xdg/quillon");
    ::chmod(program.c_str(), 0755);
  }
  EXPECT_EQ(resolveDataDir({"", std::nullopt, std::nullopt, std::nullopt}), std::nullopt);
}

}  // namespace
}  // namespace quillon
