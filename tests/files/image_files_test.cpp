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
    EXPECT_EQ(read.buffer, c.bufferRead);
    EXPECT_EQ(read.user, c.userRead);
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
  EXPECT_TRUE(w1.user.write.ok && w1.buffer.write.ok);

  Images run2;
  ASSERT_TRUE(run2.XV_Buffer.assign(test::pattern(kBufferSize, 5)));
  ASSERT_TRUE(run2.XV_UserData.assign(test::pattern(kUserSize, 6)));
  const ImageFilesWritten w2 = writeImageFiles(run2, dir.path());
  EXPECT_TRUE(w2.user.backedUp && w2.buffer.backedUp);

  Images next;
  const ImageFilesRead read = readImageFiles(next, dir.path());
  EXPECT_TRUE(read.buffer && read.user);
  EXPECT_TRUE(std::ranges::equal(next.XV_Buffer.bytes(), run2.XV_Buffer.bytes()));
  EXPECT_TRUE(std::ranges::equal(next.XV_UserData.bytes(), run2.XV_UserData.bytes()));
  EXPECT_TRUE(std::ranges::equal(readFile(dir.file("buffxv5.dat.bak")), run1.XV_Buffer.bytes()));
  EXPECT_TRUE(std::ranges::equal(readFile(dir.file("userxv5.dat.bak")), run1.XV_UserData.bytes()));
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"buffxv5.dat", "buffxv5.dat.bak", "userxv5.dat",
                                                   "userxv5.dat.bak"}));
}

// A full disk at exit: both files and their backups stay as the last good run left them.
TEST(ImageFiles, FailedWriteKeepsFilesAndBackups) {
  TempDir dir;
  Images run1;
  ASSERT_TRUE(run1.XV_Buffer.assign(test::pattern(kBufferSize, 7)));
  ASSERT_TRUE(writeImageFiles(run1, dir.path()).buffer.write.ok);
  ASSERT_TRUE(writeImageFiles(run1, dir.path()).buffer.write.ok);  // makes the .bak files
  Images run2;
  run2.XV_Buffer.fill(1);
  run2.XV_UserData.fill(2);
  ImageFilesWritten failed;
  {
    test::FileSizeLimit limit(100'000);
    failed = writeImageFiles(run2, dir.path());
  }
  EXPECT_FALSE(failed.user.write.ok);
  EXPECT_FALSE(failed.buffer.write.ok);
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
  EXPECT_FALSE(w.user.write.ok);
  EXPECT_TRUE(w.buffer.write.ok);
  EXPECT_TRUE(fs::is_directory(dir.file("userxv5.dat")));
  EXPECT_EQ(fs::file_size(dir.file("buffxv5.dat")), kBufferSize);
}

}  // namespace
}  // namespace quillon
