#include <gtest/gtest.h>

#include "files/image_files.h"
#include "test_files.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

using test::readFile;
using test::TempDir;
using test::writeFile;

bool allZero(const Image& image) {
  return std::ranges::all_of(image.bytes(), [](Byte b) { return b == 0; });
}

// Each image comes from its file only when the file has exactly the image's length; otherwise
// it starts from zero bytes, whatever it held before.
TEST(ImageFiles, ReadTakesOnlyWholeImages) {
  struct Case {
    const char* what;
    std::optional<std::size_t> bufferFile;  // nothing: no file
    std::optional<std::size_t> userFile;
    bool bufferRead;
    bool userRead;
  };
  const Case cases[] = {
      {"no files", std::nullopt, std::nullopt, false, false},
      {"both whole", kBufferSize, kUserSize, true, true},
      {"buffer short", kBufferSize - 1, kUserSize, false, true},
      {"user long", kBufferSize, kUserSize + 1, true, false},
      {"files swapped", kUserSize, kBufferSize, false, false},
      {"empty files", 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    if (c.bufferFile) writeFile(dir.file("buffxv5.dat"), test::pattern(*c.bufferFile, 1));
    if (c.userFile) writeFile(dir.file("userxv5.dat"), test::pattern(*c.userFile, 2));
    Images images;
    images.XV_Buffer.fill(0x55);
    images.XV_UserData.fill(0x55);
    const ImageFilesRead read = readImageFiles(images, dir.path());
    EXPECT_EQ(read.buffer.loaded, c.bufferRead);
    EXPECT_EQ(read.user.loaded, c.userRead);
    EXPECT_EQ(images.XV_Buffer.size(), kBufferSize);
    EXPECT_EQ(images.XV_UserData.size(), kUserSize);
    if (c.bufferRead) {
      EXPECT_TRUE(std::ranges::equal(images.XV_Buffer.bytes(), test::pattern(kBufferSize, 1)));
    } else {
      EXPECT_TRUE(allZero(images.XV_Buffer));
    }
    if (c.userRead) {
      EXPECT_TRUE(std::ranges::equal(images.XV_UserData.bytes(), test::pattern(kUserSize, 2)));
    } else {
      EXPECT_TRUE(allZero(images.XV_UserData));
    }
  }
}

TEST(ImageFiles, WriteKeepsThePreviousRunAsBackup) {
  TempDir dir;
  Images run1;
  ASSERT_TRUE(run1.XV_Buffer.assign(test::pattern(kBufferSize, 3)));
  ASSERT_TRUE(run1.XV_UserData.assign(test::pattern(kUserSize, 4)));
  const ImageFilesWritten w1 = writeImageFiles(run1, dir.path());
  EXPECT_TRUE(w1.ok());

  Images run2;
  ASSERT_TRUE(run2.XV_Buffer.assign(test::pattern(kBufferSize, 5)));
  ASSERT_TRUE(run2.XV_UserData.assign(test::pattern(kUserSize, 6)));
  const ImageFilesWritten w2 = writeImageFiles(run2, dir.path());
  EXPECT_TRUE(w2.user.write.backedUp && w2.buffer.write.backedUp);

  Images next;
  const ImageFilesRead read = readImageFiles(next, dir.path());
  EXPECT_TRUE(read.buffer.loaded && read.user.loaded);
  EXPECT_TRUE(std::ranges::equal(next.XV_Buffer.bytes(), run2.XV_Buffer.bytes()));
  EXPECT_TRUE(std::ranges::equal(next.XV_UserData.bytes(), run2.XV_UserData.bytes()));
  EXPECT_TRUE(std::ranges::equal(readFile(dir.file("buffxv5.dat.bak")), run1.XV_Buffer.bytes()));
  EXPECT_TRUE(std::ranges::equal(readFile(dir.file("userxv5.dat.bak")), run1.XV_UserData.bytes()));
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"buffxv5.dat", "buffxv5.dat.bak", "userxv5.dat",
                                                   "userxv5.dat.bak"}));
}

// An image file the program could not load is the user's data: the start says which file, its
// length and the image's; the exit keeps it aside (renamed with its date) before a new one is
// written, so after two more runs the user's bytes are still there and the .bak never held
// an image the program did not load.
TEST(ImageFiles, AFileThatWasNotLoadedIsKeptAsideAndTheBackupStays) {
  struct Case {
    const char* what;
    std::size_t userLength;
  };
  const Case cases[] = {{"short", 1000}, {"long", kUserSize + 1}, {"empty", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const auto mine = test::pattern(c.userLength, 21);
    const auto lastGood = test::pattern(kUserSize, 22);
    writeFile(dir.file("userxv5.dat"), mine);
    writeFile(dir.file("userxv5.dat.bak"), lastGood);

    Images run1;
    const ImageFilesRead read = readImageFiles(run1, dir.path());
    EXPECT_FALSE(read.user.loaded);
    EXPECT_TRUE(read.user.unused());
    EXPECT_FALSE(read.buffer.unused());  // missing: a first start, nothing to say
    EXPECT_EQ(imageFileProblem(read.buffer), "");
    const std::string problem = imageFileProblem(read.user);
    EXPECT_NE(problem.find(dir.file("userxv5.dat")), std::string::npos) << problem;
    EXPECT_NE(problem.find("is " + std::to_string(c.userLength) + " bytes long"), std::string::npos)
        << problem;
    EXPECT_NE(problem.find("426825 bytes"), std::string::npos) << problem;

    const ImageFilesWritten w1 = writeImageFiles(run1, dir.path(), read);
    ASSERT_TRUE(w1.ok());
    ASSERT_FALSE(w1.user.keptAs.empty());
    EXPECT_EQ(readFile(w1.user.keptAs), mine);
    EXPECT_EQ(fs::path(w1.user.keptAs).parent_path(), dir.path());
    EXPECT_EQ(readFile(dir.file("userxv5.dat.bak")), lastGood);
    EXPECT_FALSE(w1.user.write.backedUp);
    EXPECT_TRUE(allZero(run1.XV_UserData));
    EXPECT_EQ(fs::file_size(dir.file("userxv5.dat")), kUserSize);

    // Two more runs: the ordinary generations go on, the user's file stays.
    for (unsigned run = 2; run <= 3; ++run) {
      Images images;
      const ImageFilesRead again = readImageFiles(images, dir.path());
      EXPECT_TRUE(again.user.loaded && again.buffer.loaded);
      ASSERT_TRUE(writeImageFiles(images, dir.path(), again).ok());
    }
    EXPECT_EQ(readFile(w1.user.keptAs), mine);
    EXPECT_EQ(dir.names().size(), 5u);  // both files, both .bak, the one kept aside
  }
}

// An image file that is a symbolic link (to a file kept elsewhere) stays a link: the exit
// writes through it and keeps the .bak beside the file it names.
TEST(ImageFiles, AnImageFileThatIsALinkIsWrittenThroughIt) {
  TempDir dir;
  fs::create_directories(dir.path() / "data");
  fs::create_directories(dir.path() / "synced");
  const auto previous = test::pattern(kUserSize, 31);
  writeFile(dir.file("synced/user.dat"), previous);
  fs::create_symlink("../synced/user.dat", dir.file("data/userxv5.dat"));
  Images images;
  const ImageFilesRead read = readImageFiles(images, dir.path() / "data");
  ASSERT_TRUE(read.user.loaded);
  images.XV_UserData.fill(7);
  ASSERT_TRUE(writeImageFiles(images, dir.path() / "data", read).ok());
  EXPECT_TRUE(fs::is_symlink(dir.file("data/userxv5.dat")));
  EXPECT_TRUE(
      std::ranges::equal(readFile(dir.file("synced/user.dat")), images.XV_UserData.bytes()));
  EXPECT_EQ(readFile(dir.file("synced/user.dat.bak")), previous);
  EXPECT_FALSE(fs::exists(dir.file("data/userxv5.dat.bak")));

  // Through a link, a file that was not loaded is kept aside beside the file the link names.
  writeFile(dir.file("synced/user.dat"), {1, 2, 3});
  Images next;
  const ImageFilesRead short_ = readImageFiles(next, dir.path() / "data");
  ASSERT_TRUE(short_.user.unused());
  const ImageFilesWritten w = writeImageFiles(next, dir.path() / "data", short_);
  ASSERT_TRUE(w.ok());
  EXPECT_TRUE(fs::equivalent(fs::path(w.user.keptAs).parent_path(), dir.path() / "synced"));
  EXPECT_EQ(readFile(w.user.keptAs), (std::vector<Byte>{1, 2, 3}));
  EXPECT_TRUE(fs::is_symlink(dir.file("data/userxv5.dat")));
  EXPECT_EQ(fs::file_size(dir.file("synced/user.dat")), kUserSize);
}

// A full disk at exit: both files and their backups stay as the last good run left them.
TEST(ImageFiles, FailedWriteKeepsFilesAndBackups) {
  TempDir dir;
  Images run1;
  ASSERT_TRUE(run1.XV_Buffer.assign(test::pattern(kBufferSize, 7)));
  ASSERT_TRUE(writeImageFiles(run1, dir.path()).ok());
  ASSERT_TRUE(writeImageFiles(run1, dir.path()).ok());  // makes the .bak files
  Images run2;
  run2.XV_Buffer.fill(1);
  run2.XV_UserData.fill(2);
  ImageFilesWritten failed;
  {
    test::FileSizeLimit limit(100'000);
    failed = writeImageFiles(run2, dir.path());
  }
  EXPECT_FALSE(failed.user.write.write.ok);
  EXPECT_FALSE(failed.buffer.write.write.ok);
  for (const char* name : {"buffxv5.dat", "buffxv5.dat.bak"}) {
    EXPECT_TRUE(std::ranges::equal(readFile(dir.file(name)), run1.XV_Buffer.bytes())) << name;
  }
  for (const char* name : {"userxv5.dat", "userxv5.dat.bak"}) {
    EXPECT_TRUE(std::ranges::equal(readFile(dir.file(name)), run1.XV_UserData.bytes())) << name;
  }
  EXPECT_EQ(dir.names().size(), 4u);  // no temporary file left
}

// One image file that can't be replaced (here a folder of its name) does not stop the other.
TEST(ImageFiles, OneBlockedFileDoesNotStopTheOther) {
  TempDir dir;
  fs::create_directory(dir.file("userxv5.dat"));
  Images images;
  images.XV_Buffer.fill(9);
  const ImageFilesWritten w = writeImageFiles(images, dir.path());
  EXPECT_FALSE(w.user.write.write.ok);
  EXPECT_TRUE(w.buffer.write.write.ok);
  EXPECT_TRUE(fs::is_directory(dir.file("userxv5.dat")));
  EXPECT_EQ(fs::file_size(dir.file("buffxv5.dat")), kBufferSize);
}

}  // namespace
}  // namespace quillon
