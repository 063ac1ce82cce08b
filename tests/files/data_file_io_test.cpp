/*
 * Drives the data-file loader and saver against real files in a temporary folder and checks each
 * effect on the two memory images. Loading goes by length and edit context: every case starts from
 * patterned images, keeps a copy, loads, and compares both images byte for byte so a stray write
 * outside the expected slice fails. Saving is checked by a load-then-save round trip that must
 * reproduce the input file. Further tests cover dialog titles and filters, command-line path
 * parsing, and the status and message texts for dropped and command-line files.
 */
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "files/data_file_io.h"
#include "test_files.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

using test::readFile;
using test::TempDir;
using test::writeFile;

// Builds an edit context from a mode and a current part; the part defaults to 0, so callers that
// don't care about parts pass only the mode.
EditContext context(Mode mode, int part = 0) {
  EditContext e;
  e.EditMode = mode;
  e.CurPart = part;
  return e;
}

// Both images filled with a recognisable pattern, so an unchanged byte is told from a loaded one.
void fillImages(Images& images) {
  // An ASSERT failing here returns only from this helper, not from the calling test, so the caller
  // keeps running on partly filled images.
  ASSERT_TRUE(images.XV_Buffer.assign(test::pattern(kBufferSize, 100)));
  ASSERT_TRUE(images.XV_UserData.assign(test::pattern(kUserSize, 101)));
}

// A file lands where its length and the edit context say, and nowhere else.
TEST(DataFileLoad, FileLandsInItsSlice) {
  // One load case: the file length plus the mode and part it is loaded under, and where its bytes
  // must appear.
  struct Case {
    std::size_t length;
    Mode mode;
    int part;
    std::optional<ImageId> image;  // nothing: loaded, but no byte changes
    std::size_t offset;
  };
  // The offsets follow from the sizes: performance part 5 lands at 2,028 + 2,004 × 5 = 12,048, and
  // rhythm mode part 0 at 68,160 + 17,282 × 32 = 621,184. The 256,512-byte file starts at 101,184
  // and the 69,128-byte one at 101,184 + 256,512 = 357,696.
  const Case cases[] = {
      {447, Mode::kPatch, 0, ImageId::kBuffer, 0},
      {1'581, Mode::kRhythm, 7, ImageId::kBuffer, 447},  // the temporary performance, any mode
      {2'004, Mode::kPerformance, 5, ImageId::kBuffer, 12'048},
      {2'004, Mode::kPerformance, 31, ImageId::kBuffer, 2'028 + 2'004 * 31},
      {2'004, Mode::kPatch, 5, ImageId::kBuffer, 66'156},
      {2'004, Mode::kRhythm, 5, std::nullopt, 0},
      {17'282, Mode::kPerformance, 2, ImageId::kBuffer, 68'160 + 17'282 * 2},
      {17'282, Mode::kRhythm, 0, ImageId::kBuffer, 621'184},
      {17'282, Mode::kPatch, 0, std::nullopt, 0},
      {101'184, Mode::kPatch, 0, ImageId::kUser, 0},
      {256'512, Mode::kPatch, 0, ImageId::kUser, 101'184},
      {69'128, Mode::kPatch, 0, ImageId::kUser, 357'696},
      {426'825, Mode::kPatch, 0, ImageId::kUser, 0},
      {638'467, Mode::kPatch, 0, ImageId::kBuffer, 0},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " bytes, mode " << static_cast<int>(c.mode));
    Images images;
    fillImages(images);
    const Images before = images;
    // Seeding the pattern with the length gives each case different bytes, so a file copied to the
    // wrong offset does not compare equal by accident.
    const auto file = test::pattern(c.length, static_cast<unsigned>(c.length));
    writeFile(dir.file("f"), file);
    const LoadOutcome out = loadByLength(images, context(c.mode, c.part), dir.file("f"));
    EXPECT_TRUE(out.loaded);
    // A single patch in rhythm mode and a rhythm set in patch mode count as loaded even though
    // they change no byte.
    EXPECT_EQ(out.changed, c.image.has_value());
    // Both images are checked in every case, so a load that also writes to the image it shouldn't
    // touch is caught.
    for (ImageId id : {ImageId::kBuffer, ImageId::kUser}) {
      std::vector<Byte> expected(before.of(id).bytes().begin(), before.of(id).bytes().end());
      if (c.image == id)
        std::copy(file.begin(), file.end(),
                  expected.begin() + static_cast<std::ptrdiff_t>(c.offset));
      EXPECT_TRUE(std::equal(expected.begin(), expected.end(), images.of(id).bytes().begin()));
    }
  }
}

TEST(DataFileLoad, UnknownLengthChangesNothing) {
  TempDir dir;
  Images images;
  fillImages(images);
  const Images before = images;
  DataFiles files;
  // Lengths 446 and 2,005 are each one byte off a valid length (447 and 2,004), and 0 is the empty
  // file. All three are refused with the same text.
  for (std::size_t length : {std::size_t{0}, std::size_t{2'005}, std::size_t{446}}) {
    writeFile(dir.file("odd.xvt"), test::pattern(length, 5));
    const auto out = files.loadChosen(images, context(Mode::kPatch), DataKind::kSinglePatch,
                                      dir.file("odd.xvt"));
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.message, "File not Loaded");
  }
  // A path that doesn't exist gets the same message as a file of the wrong length.
  EXPECT_EQ(files
                .loadChosen(images, context(Mode::kPatch), DataKind::kSinglePatch,
                            dir.file("missing.xvt"))
                .message,
            "File not Loaded");
  EXPECT_TRUE(std::ranges::equal(images.XV_Buffer.bytes(), before.XV_Buffer.bytes()));
  EXPECT_TRUE(std::ranges::equal(images.XV_UserData.bytes(), before.XV_UserData.bytes()));
  // Failed loads leave the remembered path for the kind empty.
  EXPECT_EQ(files.rememberedPath(DataKind::kSinglePatch), "");
}

// A huge unrelated file is refused by its length: reading it would take gigabytes.
TEST(DataFileLoad, HugeFileIsRefusedWithoutReadingIt) {
  TempDir dir;
  const int fd = ::open(dir.file("huge").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  // Setting the length to 16 GiB makes a sparse file, so the test needs no real disk space. The
  // loader has to refuse it on its size alone.
  ASSERT_EQ(::ftruncate(fd, off_t{16} << 30), 0);  // sparse: takes no disk space
  ::close(fd);
  Images images;
  const LoadOutcome out = loadByLength(images, context(Mode::kPatch), dir.file("huge"));
  EXPECT_FALSE(out.loaded);
  // No kind is reported because no data kind has this length.
  EXPECT_FALSE(out.kind);
}

// The kind chosen in the load window only narrows the dialog: the length decides.
TEST(DataFileLoad, ChosenKindDoesNotDecide) {
  TempDir dir;
  const auto user = test::pattern(kUserSize, 7);
  writeFile(dir.file("all.xvt"), user);
  Images images;
  DataFiles files;
  // A user-data-sized file loaded under the single-patch choice still goes whole into the user
  // image. It is remembered under the kind that was chosen, and the next load dialog for that kind
  // offers it.
  EXPECT_TRUE(
      files.loadChosen(images, context(Mode::kPatch), DataKind::kSinglePatch, dir.file("all.xvt"))
          .ok);
  EXPECT_TRUE(std::ranges::equal(images.XV_UserData.bytes(), user));
  EXPECT_EQ(files.rememberedPath(DataKind::kSinglePatch), dir.file("all.xvt"));
  EXPECT_EQ(files.dialog(DialogUse::kLoad, DataKind::kSinglePatch).fileName, dir.file("all.xvt"));
}

// Golden: every kind's file, loaded and saved again, is the same file byte for byte. The small
// kinds are checked-in fixtures; the banks and whole images are made here.
TEST(DataFileSave, LoadThenSaveGivesTheSameFile) {
  struct Case {
    DataKind kind;
    Mode mode;
    int part;
    const char* fixture;  // nullptr: made here
  };
  const Case cases[] = {
      {DataKind::kSystem, Mode::kPatch, 0, "system.xvs"},
      {DataKind::kSinglePerformance, Mode::kPerformance, 0, "performance.xvp"},
      {DataKind::kSinglePatch, Mode::kPatch, 0, "patch.xvt"},
      {DataKind::kSinglePatch, Mode::kPerformance, 9, "patch.xvt"},
      {DataKind::kSingleRhythm, Mode::kRhythm, 0, "rhythm.xvr"},
      {DataKind::kSingleRhythm, Mode::kPerformance, 31, "rhythm.xvr"},
      {DataKind::kPerformanceBank, Mode::kPatch, 0, nullptr},
      {DataKind::kPatchBank, Mode::kPatch, 0, nullptr},
      {DataKind::kRhythmBank, Mode::kPatch, 0, nullptr},
      {DataKind::kUserData, Mode::kPatch, 0, nullptr},
      {DataKind::kBuffer, Mode::kPatch, 0, nullptr},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const DataKindDef& def = dataKindDef(c.kind);
    SCOPED_TRACE(def.description);
    // The ASSERT on the next line also checks that each checked-in fixture has its kind's exact
    // length.
    const auto original =
        c.fixture != nullptr ? readFile(test::fixture(c.fixture)) : test::pattern(def.length, 9);
    ASSERT_EQ(original.size(), def.length);
    const std::string in = dir.file(std::string("in.") + std::string(def.extension));
    const std::string out = dir.file(std::string("out.") + std::string(def.extension));
    writeFile(in, original);
    Images images;
    fillImages(images);
    DataFiles files;
    // Loading and saving share the same edit context, so the save reads back the same slice the
    // load filled. That is what lets part 9 and part 31 round trip.
    const EditContext edit = context(c.mode, c.part);
    ASSERT_TRUE(files.loadChosen(images, edit, c.kind, in).ok);
    const auto saved = files.saveChosen(images, edit, c.kind, out);
    EXPECT_TRUE(saved.ok) << saved.message;
    EXPECT_EQ(readFile(out), original);
    EXPECT_EQ(files.rememberedPath(c.kind), out);
  }
}

TEST(DataFileSave, FailedSaveSaysWhatAndHowLong) {
  TempDir dir;
  // A folder at the target path makes the save fail. The message still gives the kind's length,
  // 2004, in parentheses.
  fs::create_directory(dir.file("taken.xvt"));
  Images images;
  DataFiles files;
  const auto blocked = files.saveChosen(images, context(Mode::kPatch), DataKind::kSinglePatch,
                                        dir.file("taken.xvt"));
  EXPECT_FALSE(blocked.ok);
  EXPECT_EQ(blocked.message, "Can't Save XV-5080 Single Patch File\r\n(2004)");
  // A single patch has no slice in rhythm mode: nothing is written, not even an empty file.
  const auto none =
      files.saveChosen(images, context(Mode::kRhythm), DataKind::kSinglePatch, dir.file("p.xvt"));
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.message, "Can't Save XV-5080 Single Patch File\r\n(0)");
  EXPECT_FALSE(fs::exists(dir.file("p.xvt")));
  // Neither failed save sets the remembered path.
  EXPECT_EQ(files.rememberedPath(DataKind::kSinglePatch), "");
}

TEST(DataFileDialog, TitlesAndFilters) {
  struct Case {
    DataKind kind;
    const char* load;
    const char* save;
    const char* filter;
  };
  const Case cases[] = {
      {DataKind::kUserData, "Load All User XV-5080 Data", "Save All User XV-5080 Data",
       "XV User Data (*.xv5)|*.xv5|"},
      {DataKind::kPatchBank, "Load XV-5080 Patch User Bank Data File",
       "Save XV-5080 Patch User Bank Data File", "Patch Bank (*.xbt)|*.xbt|"},
      {DataKind::kSingleRhythm, "Load XV-5080 Single Rhythm File",
       "Save XV-5080 Single Rhythm File", "Single Rhythm (*.xvr)|*.xvr|"},
      {DataKind::kSystem, "Load XV-5080 System Data File", "Save XV-5080 System Data File",
       "XV System (*.xvs)|*.xvs|"},
  };
  DataFiles files;
  for (const Case& c : cases) {
    const FileDialogSetup load = files.dialog(DialogUse::kLoad, c.kind);
    const FileDialogSetup save = files.dialog(DialogUse::kSave, c.kind);
    EXPECT_EQ(load.title, c.load);
    EXPECT_EQ(save.title, c.save);
    EXPECT_EQ(load.filter, c.filter);
    // Load dialogs need the file to exist, and save dialogs ask before overwriting. No dialog does
    // both.
    EXPECT_TRUE(load.mustExist && !load.confirmOverwrite);
    EXPECT_TRUE(save.confirmOverwrite && !save.mustExist);
  }
  // The data window lists eight entries, and index 6 is the single patch.
  ASSERT_EQ(dataWindowEntries().size(), 8u);
  EXPECT_EQ(dataWindowEntries()[6].caption, "Single Patch");
  EXPECT_EQ(dataWindowEntries()[6].kind, DataKind::kSinglePatch);
}

TEST(DataFileCommandLine, PathOfTheCommandLine) {
  struct Case {
    std::string_view line;
    std::optional<std::string> path;
  };
  // Quotes around a path are removed. An unquoted path with blanks comes back whole, while "a.xv"
  // and the empty line give no path.
  const Case cases[] = {
      {"", std::nullopt},
      {"a.xv", std::nullopt},
      {"\"a.x\"", "a.x"},
      {"\"/home/me/my patch.xvt\"", "/home/me/my patch.xvt"},
      {"/home/me/my patch.xvt", "/home/me/my patch.xvt"},  // unquoted, blanks and all
  };
  for (const Case& c : cases) EXPECT_EQ(commandLinePath(c.line), c.path) << c.line;
}

TEST(DataFileCommandLine, StatusTexts) {
  TempDir dir;
  writeFile(dir.file("p.xvt"), test::pattern(2'004, 11));
  writeFile(dir.file("bad.xvt"), test::pattern(2'005, 11));
  Images images;
  // In rhythm mode a single patch changes nothing, but the load counts as done.
  const std::vector<std::string> dropped{dir.file("p.xvt"), dir.file("bad.xvt")};
  // Of the two dropped files only the first, valid one is named in the status text, and a single
  // patch in rhythm mode still counts as loaded.
  const auto first = loadDroppedFiles(images, context(Mode::kRhythm), dropped);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->statusText, dir.file("p.xvt") + " Loaded.");
  const std::vector<std::string> bad{dir.file("bad.xvt")};
  EXPECT_EQ(loadDroppedFiles(images, context(Mode::kPatch), bad)->statusText,
            dir.file("bad.xvt") + " Not Loaded.");
  // An empty drop list gives no result at all.
  EXPECT_FALSE(loadDroppedFiles(images, context(Mode::kPatch), {}));
  // The command line shows the bare path, loaded or not.
  const auto cmd =
      loadFromCommandLine(images, context(Mode::kPatch), "\"" + dir.file("bad.xvt") + "\"");
  ASSERT_TRUE(cmd);
  EXPECT_FALSE(cmd->outcome.loaded);
  EXPECT_EQ(cmd->statusText, dir.file("bad.xvt"));
  // ... and a file that was not loaded is also said in a message, with the reason.
  EXPECT_EQ(cmd->message,
            "File not Loaded\r\n" + dir.file("bad.xvt") + "\r\n(no data file has 2005 bytes)");
  const auto missing = loadFromCommandLine(images, context(Mode::kPatch), dir.file("gone.xvt"));
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->message, "File not Loaded\r\n" + dir.file("gone.xvt") +
                                  "\r\n(no such file, or not a plain file)");
  // A successful command-line load gives an empty message.
  EXPECT_EQ(loadFromCommandLine(images, context(Mode::kPatch), dir.file("p.xvt"))->message, "");
}

}  // namespace
}  // namespace quillon
