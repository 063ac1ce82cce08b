/*
 * Tests the file primitives on real temporary folders: atomic writes, writes that keep one .bak
 * generation, rename without replace, moving a file aside under its date, and bounded whole-file
 * reads. Each test builds its files with the test helpers, calls one primitive, then checks the
 * result flag and the exact set of names left in the folder, so a stray temporary file fails the
 * test. The failure cases also check that the old content survives.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ctime>
#include <optional>

#include "files/file_io.h"
#include "test_files.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

using test::FileSizeLimit;
using test::readFile;
using test::TempDir;
using test::writeFile;

// Content each failure case starts from; the checks compare against it to show that a failed write
// changed nothing.
const std::vector<Byte> kOld = {'o', 'l', 'd'};

TEST(FileIo, AtomicWriteReplacesTheFileAndLeavesNothingBeside) {
  TempDir dir;
  writeFile(dir.file("a.dat"), kOld);
  const auto bytes = test::pattern(5000, 1);
  ASSERT_TRUE(writeFileAtomic(dir.file("a.dat"), bytes).ok);
  EXPECT_EQ(readFile(dir.file("a.dat")), bytes);
  ASSERT_TRUE(writeFileAtomic(dir.file("empty.xpl"), {}).ok);  // an empty library is a file
  EXPECT_EQ(fs::file_size(dir.file("empty.xpl")), 0u);
  // names() lists the whole folder, so this also shows that neither write left its temporary file
  // beside the target.
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.dat", "empty.xpl"}));
}

// Every way a write can fail leaves the old file as it was, says so, and leaves no temporary
// file behind.
TEST(FileIo, FailedWritesKeepTheOldFile) {
  struct Case {
    const char* what;
    // Builds the folder's state before the write; each case gets a new TempDir.
    void (*prepare)(const TempDir&);
    std::string target;  // relative to the folder
    bool keepingBackup;
    bool diskFull = false;
  };
  // The NUL case builds its std::string with an explicit length of 3, since a plain literal would
  // end at the NUL and leave just "t".
  const Case cases[] = {
      {"target is a folder", [](const TempDir& d) { fs::create_directory(d.file("t")); }, "t",
       false},
      {"target is a folder, with backup",
       [](const TempDir& d) { fs::create_directory(d.file("t")); }, "t", true},
      {"folder missing", [](const TempDir&) {}, "missing/t", false},
      {"disk full", [](const TempDir& d) { writeFile(d.file("t"), kOld); }, "t", false, true},
      {"disk full, with backup",
       [](const TempDir& d) {
         writeFile(d.file("t"), kOld);
         writeFile(d.file("t.bak"), {'b', 'a', 'k'});
       },
       "t", true, true},
      {"NUL in the path", [](const TempDir& d) { writeFile(d.file("t"), kOld); },
       std::string("t\0x", 3), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    c.prepare(dir);
    const auto before = dir.names();
    const std::string target = dir.file(c.target);
    bool ok = true;
    {
      // The limit object exists only inside this block, so the checks below read the files without
      // it.
      std::optional<FileSizeLimit> limit;
      if (c.diskFull) limit.emplace(1000);  // the new content is bigger than that
      const auto bytes = test::pattern(4000, 2);
      ok = c.keepingBackup ? writeFileKeepingBackup(target, bytes).write.ok
                           : writeFileAtomic(target, bytes).ok;
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(dir.names(), before);
    // Checked only when t is still a plain file: in the folder cases it stays a folder, and in the
    // missing-folder case it never exists.
    if (fs::is_regular_file(dir.file("t"))) {
      EXPECT_EQ(readFile(dir.file("t")), kOld);
    }
    if (fs::exists(dir.file("t.bak"))) {
      EXPECT_EQ(readFile(dir.file("t.bak")), (std::vector<Byte>{'b', 'a', 'k'}));
    }
  }
}

TEST(FileIo, ReadOnlyFolderKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  TempDir dir;
  writeFile(dir.file("t"), kOld);
  // Owner read and execute only: the file can still be read, but no entry, temporary file or .bak
  // can be created in the folder.
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(writeFileKeepingBackup(dir.file("t"), test::pattern(10, 3)).write.ok);
  EXPECT_EQ(readFile(dir.file("t")), kOld);
}

TEST(FileIo, BackupKeepsOnePreviousGeneration) {
  TempDir dir;
  const std::string t = dir.file("image.dat");
  const auto first = test::pattern(3000, 1), second = test::pattern(3000, 2),
             third = test::pattern(3000, 3);
  // Three writes: the first has nothing to back up, and each later one moves the file it replaces
  // to .bak, so after the third write .bak holds the second content.
  const BackedUpWrite w1 = writeFileKeepingBackup(t, first);
  EXPECT_TRUE(w1.write.ok);
  EXPECT_FALSE(w1.backedUp);  // nothing to keep yet
  EXPECT_FALSE(fs::exists(t + ".bak"));
  ASSERT_TRUE(writeFileKeepingBackup(t, second).backedUp);
  EXPECT_EQ(readFile(t + ".bak"), first);
  const BackedUpWrite w3 = writeFileKeepingBackup(t, third);
  EXPECT_TRUE(w3.write.ok && w3.backedUp);
  EXPECT_EQ(readFile(t), third);
  EXPECT_EQ(readFile(t + ".bak"), second);
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"image.dat", "image.dat.bak"}));
}

TEST(FileIo, RenameNeverReplacesAnotherFile) {
  TempDir dir;
  writeFile(dir.file("a"), {'a'});
  writeFile(dir.file("b"), {'b'});
  // b exists, so the rename fails and both files keep their contents; to the free name c it
  // succeeds.
  EXPECT_FALSE(renameNoReplace(dir.file("a"), dir.file("b")).ok);
  EXPECT_EQ(readFile(dir.file("a")), std::vector<Byte>{'a'});
  EXPECT_EQ(readFile(dir.file("b")), std::vector<Byte>{'b'});
  EXPECT_TRUE(renameNoReplace(dir.file("a"), dir.file("c")).ok);
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"b", "c"}));
}

// A file that is a symbolic link stays one: the write goes to the file it names, replaced in
// its own folder, and the .bak lies beside that file. Links are followed through a chain and
// relative to their own folder; a link to a file that does not exist yet creates it.
TEST(FileIo, WritesGoThroughSymbolicLinks) {
  TempDir dir;
  fs::create_directories(dir.path() / "data");
  fs::create_directories(dir.path() / "store");
  writeFile(dir.file("store/real.dat"), kOld);
  // Link targets are relative to the link's own folder, so data/middle resolves to store/real.dat
  // and data/image.dat reaches it through middle.
  fs::create_symlink("../store/real.dat", dir.file("data/middle"));
  fs::create_symlink("middle", dir.file("data/image.dat"));
  fs::create_symlink("../store/new.dat", dir.file("data/fresh.dat"));  // dangling
  const auto bytes = test::pattern(3000, 5);
  // The backed-up write follows image.dat to middle to store/real.dat, replaces real.dat and puts
  // real.dat.bak in store, leaving both links as they were.
  const BackedUpWrite w = writeFileKeepingBackup(dir.file("data/image.dat"), bytes);
  EXPECT_TRUE(w.write.ok && w.backedUp);
  ASSERT_TRUE(writeFileAtomic(dir.file("data/fresh.dat"), bytes).ok);
  EXPECT_TRUE(fs::is_symlink(dir.file("data/image.dat")));
  EXPECT_TRUE(fs::is_symlink(dir.file("data/middle")));
  EXPECT_TRUE(fs::is_symlink(dir.file("data/fresh.dat")));
  EXPECT_EQ(readFile(dir.file("store/real.dat")), bytes);
  EXPECT_EQ(readFile(dir.file("store/real.dat.bak")), kOld);
  EXPECT_EQ(readFile(dir.file("store/new.dat")), bytes);
  // The top folder holds only the two subfolders, so nothing was written beside them.
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"data", "store"}));
  std::vector<std::string> inData, inStore;
  for (const auto& e : fs::directory_iterator(dir.path() / "data")) {
    inData.push_back(e.path().filename().string());
  }
  for (const auto& e : fs::directory_iterator(dir.path() / "store")) {
    inStore.push_back(e.path().filename().string());
  }
  std::ranges::sort(inData);
  std::ranges::sort(inStore);
  EXPECT_EQ(inData, (std::vector<std::string>{"fresh.dat", "image.dat", "middle"}));
  EXPECT_EQ(inStore, (std::vector<std::string>{"new.dat", "real.dat", "real.dat.bak"}));
  // A loop of links is written as the name itself (the loop is replaced, nothing else).
  fs::create_symlink("loop-b", dir.file("data/loop-a"));
  fs::create_symlink("loop-a", dir.file("data/loop-b"));
  // Checked through writeTargetOf, the path a write would replace, without writing anything.
  EXPECT_EQ(writeTargetOf(dir.file("data/loop-a")), dir.file("data/loop-a"));
}

// A file kept aside gets its name and its modification time, never another file's name.
TEST(FileIo, KeepAsideRenamesWithTheFilesDate) {
  TempDir dir;
  // A fixed time set on each file; the expected suffix is this time in local time as
  // YYYYmmdd-HHMMSS, so the test holds in any time zone.
  const std::time_t when = 1'600'000'000;
  std::tm local{};
  ::localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  auto dated = [&](const std::string& name) {
    writeFile(dir.file(name), kOld);
    const timespec times[2] = {{when, 0}, {when, 0}};
    ::utimensat(AT_FDCWD, dir.file(name).c_str(), times, 0);
  };
  dated("userxv5.dat");
  const KeptAside first = keepAside(dir.file("userxv5.dat"));
  EXPECT_EQ(first.path, dir.file("userxv5.dat." + std::string(stamp)));
  dated("userxv5.dat");
  // The first kept-aside name is taken, so the second file with the same date gets -2 appended
  // instead of replacing it.
  const KeptAside second = keepAside(dir.file("userxv5.dat"));
  EXPECT_EQ(second.path, dir.file("userxv5.dat." + std::string(stamp) + "-2"));
  EXPECT_EQ(readFile(first.path), kOld);
  EXPECT_EQ(readFile(second.path), kOld);
  EXPECT_FALSE(fs::exists(dir.file("userxv5.dat")));
  const KeptAside missing = keepAside(dir.file("userxv5.dat"));
  EXPECT_TRUE(missing.path.empty());
  EXPECT_FALSE(missing.error.empty());
}

TEST(FileIo, ReadsRefuseWhatIsNoPlainFileOfBoundedLength) {
  TempDir dir;
  writeFile(dir.file("f"), test::pattern(100, 4));
  // The second argument is the largest length accepted: a 100-byte file passes at 100 and is
  // refused at 99.
  EXPECT_TRUE(readWholeFile(dir.file("f"), 100).bytes);
  EXPECT_FALSE(readWholeFile(dir.file("f"), 99).bytes);
  // A folder is refused even though its path exists.
  EXPECT_FALSE(readWholeFile(dir.path().string(), 1000).bytes);
  // A named pipe without a writer would block an ordinary open for ever.
  ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
  EXPECT_FALSE(readWholeFile(dir.file("pipe"), 1000).bytes);
  // fileLength also reports nothing for the pipe rather than a size.
  EXPECT_FALSE(fileLength(dir.file("pipe")));
}

TEST(FileIo, WholeFileReaderNamesTheMissingFile) {
  TempDir dir;
  const WholeFile missing = readWholeFileOrMessage(dir.file("presetmfx.dat"));
  EXPECT_FALSE(missing.bytes);
  // The message puts the full path between "File: " and a CRLF line break.
  EXPECT_EQ(missing.message, "File: " + dir.file("presetmfx.dat") + "\r\nNot Found!");
  writeFile(dir.file("presetmfx.dat"), {1, 2, 3});
  const WholeFile found = readWholeFileOrMessage(dir.file("presetmfx.dat"));
  EXPECT_EQ(found.bytes, (std::vector<Byte>{1, 2, 3}));
  EXPECT_TRUE(found.message.empty());
}

}  // namespace
}  // namespace quillon
