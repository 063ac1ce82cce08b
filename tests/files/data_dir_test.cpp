#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "files/data_dir.h"
#include "tests/files/test_files.h"

namespace quillon {
namespace {

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(DataDir, ProgramFolderWhenWritableElseTheUsersDataFolder) {
  test::TempDir dir;
  const std::string program = (dir.path() / "program").string();
  const std::string home = (dir.path() / "home").string();
  std::filesystem::create_directories(program);
  EXPECT_EQ(resolveDataDir({program, std::nullopt, std::nullopt, home}).folder, program);
  EXPECT_EQ(resolveDataDir({program, dir.path().string() + "/chosen", std::nullopt, home}).folder,
            dir.path().string() + "/chosen");
  // A program "folder" that is a file stands for one that can't be written, even for root.
  const std::string notAFolder = dir.file("program-file");
  test::writeText(notAFolder, "x");
  EXPECT_EQ(resolveDataDir({notAFolder, std::nullopt, std::nullopt, home}).folder,
            home + "/.local/share/quillon");
  EXPECT_EQ(resolveDataDir({notAFolder, std::nullopt, dir.path().string() + "/xdg", home}).folder,
            dir.path().string() + "/xdg/quillon");
  if (::geteuid() != 0) {  // root writes anywhere
    ::chmod(program.c_str(), 0555);
    EXPECT_EQ(resolveDataDir({program, std::nullopt, std::nullopt, home}).folder,
              home + "/.local/share/quillon");
    ::chmod(program.c_str(), 0755);
  }
}

// A folder named with --data-dir that can't be used is refused with the reason; no other
// folder (the program's, the temporary folder) is taken in its place.
TEST(DataDir, AnUnusableChosenFolderIsRefusedWithTheReason) {
  test::TempDir dir;
  const std::string program = (dir.path() / "program").string();
  std::filesystem::create_directories(program);
  test::writeText(dir.file("plain"), "x");
  const std::string readOnly = dir.file("read-only");
  std::filesystem::create_directories(readOnly);
  ::chmod(readOnly.c_str(), 0555);
  struct Case {
    const char* what;
    std::string folder;
    std::string reason;
  };
  const Case cases[] = {
      {"a file", dir.file("plain"), "it is not a folder"},
      {"under a file", dir.file("plain") + "/sub", "it cannot be created"},
      {"read-only", readOnly, "files cannot be written in it"},
      {"empty", "", "The data folder given is empty."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.folder == readOnly && ::geteuid() == 0) {
      // chmod does not stop root, and there is no other read-only folder a test can make.
      std::cout << "[ note ] the read-only case needs a user other than root\n";
      continue;
    }
    const DataDirChoice choice =
        resolveDataDir({program, c.folder, std::nullopt, dir.path().string()});
    EXPECT_EQ(choice.folder, std::nullopt);
    EXPECT_TRUE(has(choice.error, c.reason)) << choice.error;
    EXPECT_TRUE(has(choice.error, c.folder)) << choice.error;
  }
}

// Without --data-dir, when neither the program's folder nor the user's data folder can be
// used, there is no folder: the reason names both and how to choose one.
TEST(DataDir, NoUsableDefaultFolderIsNoFolder) {
  test::TempDir dir;
  test::writeText(dir.file("plain"), "x");
  const std::string program = dir.file("plain");         // not a folder
  const std::string home = dir.file("plain") + "/home";  // can't be created
  const DataDirChoice choice = resolveDataDir({program, std::nullopt, std::nullopt, home});
  EXPECT_EQ(choice.folder, std::nullopt);
  EXPECT_TRUE(has(choice.error, program + " (it is not a folder)")) << choice.error;
  EXPECT_TRUE(has(choice.error, home + "/.local/share/quillon (it cannot be created"))
      << choice.error;
  EXPECT_TRUE(has(choice.error, "--data-dir FOLDER")) << choice.error;
  const DataDirChoice nothing = resolveDataDir({"", std::nullopt, std::nullopt, std::nullopt});
  EXPECT_EQ(nothing.folder, std::nullopt);
  EXPECT_TRUE(has(nothing.error, "neither XDG_DATA_HOME nor HOME is set")) << nothing.error;
}

}  // namespace
}  // namespace quillon
