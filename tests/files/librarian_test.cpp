/*
 * Tests Librarian, which keeps a list of library files of one kind, the items of the current file,
 * and edits on those items. Each test writes real files into a TempDir, builds a Librarian for one
 * LibraryKind over that folder, and checks both its in-memory state (files(), currentPath(),
 * items()) and the bytes left on disk. Item contents come from test::pattern, so items of one kind
 * differ only by seed. Load, paste and delete calls return Messages or optional results whose
 * autoSaved field shows whether Auto Save wrote the file.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "files/librarian.h"
#include "files/text_lines.h"
#include "test_files.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

using test::readFile;
using test::TempDir;
using test::writeFile;
using test::writeText;

// Builds one item of the kind's exact LibItemSize; different seeds give different bytes, which the
// equality checks rely on.
LibraryItem item(LibraryKind kind, unsigned seed) {
  return test::pattern(libraryKindDef(kind).LibItemSize, seed);
}

// Concatenates items into the bytes of a library file as joinLibrary lays them out; the tests
// compare files on disk against it.
std::vector<Byte> join(std::initializer_list<LibraryItem> items) {
  return joinLibrary(std::vector<LibraryItem>(items));
}

// Golden: each kind's library file, loaded and saved again, is the same file byte for byte.
TEST(Librarian, LoadThenSaveGivesTheSameFile) {
  struct Case {
    LibraryKind kind;
    const char* fixture;
    std::string firstName;
  };
  // Each fixture holds two items; the expected first name is padded with spaces to the kind's name
  // width, 12 for patches and rhythm tones and 80 for the three effect kinds.
  const Case cases[] = {
      {LibraryKind::kPatch, "two_patches.xpl", "Velvet Pad  "},
      {LibraryKind::kRhythmTone, "tones.xrl", "Snare Rim   "},
      {LibraryKind::kMfx, "effects.mfx", "STEREO EQ" + std::string(71, ' ')},
      {LibraryKind::kChorus, "effects.cho", "CHORUS" + std::string(74, ' ')},
      {LibraryKind::kReverb, "effects.rvb", "HALL1" + std::string(75, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    TempDir dir;
    const auto original = readFile(test::fixture(c.fixture));
    writeFile(dir.file(c.fixture), original);
    Librarian lib(c.kind, dir.path());
    // An empty Messages result is a load that raised nothing to show.
    EXPECT_TRUE(lib.loadLibrary(dir.file(c.fixture)).empty());
    ASSERT_EQ(lib.items().size(), 2u);
    EXPECT_EQ(lib.itemName(0), c.firstName);
    // Saving under another name must reproduce the fixture exactly, which shows that names and all
    // other bytes survive the round trip.
    ASSERT_TRUE(lib.saveLibrary(dir.file("again")).ok);
    EXPECT_EQ(readFile(dir.file("again")), original);
  }
}

// A file whose length is not a whole number of items loads nothing and says nothing, and Save
// does not overwrite it with the empty library: it asks for a name.
TEST(Librarian, FileOfOddLengthLoadsNothingAndIsNotOverwritten) {
  TempDir dir;
  const auto good = join({item(LibraryKind::kPatch, 1), item(LibraryKind::kPatch, 2)});
  // Two patch items of 2'004 bytes each; one extra byte makes 4'009, which is not a multiple of
  // the item size.
  ASSERT_EQ(good.size(), 4'008u);
  auto odd = good;
  odd.push_back(0);
  writeFile(dir.file("good.xpl"), good);
  writeFile(dir.file("odd.xpl"), odd);
  Librarian lib(LibraryKind::kPatch, dir.path());
  lib.setAutoSave(true);
  EXPECT_TRUE(lib.loadLibrary(dir.file("good.xpl")).empty());
  EXPECT_EQ(lib.items().size(), 2u);
  EXPECT_TRUE(lib.loadLibrary(dir.file("odd.xpl")).empty());
  EXPECT_TRUE(lib.items().empty());
  EXPECT_EQ(lib.currentPath(), dir.file("odd.xpl"));
  EXPECT_EQ(lib.files().size(), 2u);  // the reference stays
  // Auto Save after the paste refuses to replace the file whose contents were never loaded and
  // answers kNeedsSaveAs, so the odd bytes stay on disk.
  const auto pasted =
      lib.pasteItems(std::vector<LibraryItem>{item(LibraryKind::kPatch, 3)}, std::nullopt);
  ASSERT_TRUE(pasted && pasted->autoSaved);
  EXPECT_EQ(pasted->autoSaved->result, Librarian::SaveResult::kNeedsSaveAs);
  EXPECT_EQ(readFile(dir.file("odd.xpl")), odd);
  EXPECT_EQ(lib.beginSaveAs().fileName, dir.file("odd.xpl"));
}

TEST(Librarian, MissingFilesAreReportedAndRemoved) {
  TempDir dir;
  writeFile(dir.file("kit.xrl"), item(LibraryKind::kRhythmTone, 1));
  // The list mixes CRLF, LF and an empty line; the empty line gives no entry, so only the two
  // missing files produce messages.
  writeText(dir.file("rhm_lib.ini"), dir.file("gone1.xrl") + "\r\n\r\n" + dir.file("gone2.xrl") +
                                         "\n" + dir.file("kit.xrl") + "\r\n");
  Librarian lib(LibraryKind::kRhythmTone, dir.path());
  // open() reads rhm_lib.ini from the folder given to the constructor, drops each listed path that
  // no longer exists with one message, and loads the remaining file as row 0.
  const Messages messages = lib.open();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0],
            "Can't find \r\n" + dir.file("gone1.xrl") + "\r\nReference will be removed.");
  EXPECT_EQ(lib.files(), std::vector<std::string>{dir.file("kit.xrl")});
  EXPECT_EQ(lib.currentFileRow(), 0u);
  EXPECT_EQ(lib.items().size(), 1u);
  // The list written at exit holds what is left, one path to a line.
  ASSERT_TRUE(lib.writeFileList().ok);
  EXPECT_EQ(splitLines(readFile(dir.file("rhm_lib.ini"))),
            std::vector<std::string>{dir.file("kit.xrl")});
}

TEST(Librarian, CreateAndLoadListAtTheTop) {
  TempDir dir;
  writeFile(dir.file("a.cho"), item(LibraryKind::kChorus, 1));
  Librarian lib(LibraryKind::kChorus, dir.path());
  EXPECT_EQ(lib.createDialog().title, "Create XV-5080 Librarian File");
  EXPECT_TRUE(lib.loadLibrary(dir.file("a.cho")).empty());
  // createLibrary writes an empty file, puts it at the top of the list above the earlier a.cho,
  // and makes it current with no items.
  EXPECT_TRUE(lib.createLibrary(dir.file("new.cho")).empty());
  EXPECT_EQ(lib.files(), (std::vector<std::string>{dir.file("new.cho"), dir.file("a.cho")}));
  EXPECT_EQ(fs::file_size(dir.file("new.cho")), 0u);
  EXPECT_EQ(lib.currentPath(), dir.file("new.cho"));
  EXPECT_TRUE(lib.items().empty());
  // Loading a path that is already listed returns one message and changes neither the list nor the
  // current file.
  const Messages again = lib.loadLibrary(dir.file("a.cho"));
  EXPECT_EQ(again, Messages{dir.file("a.cho") + "\r\nAlready Loaded!"});
  EXPECT_EQ(lib.files().size(), 2u);
  EXPECT_EQ(lib.currentPath(), dir.file("new.cho"));
}

TEST(Librarian, PasteAppendsOrInsertsBeforeTheCurrentRow) {
  TempDir dir;
  const LibraryKind k = LibraryKind::kReverb;
  const LibraryItem a = item(k, 1), b = item(k, 2), c = item(k, 3), x = item(k, 4), y = item(k, 5);
  writeFile(dir.file("r.rvb"), join({a, b, c}));
  Librarian lib(k, dir.path());
  ASSERT_TRUE(lib.loadLibrary(dir.file("r.rvb")).empty());
  lib.setAutoSave(true);

  // A 10-byte item is not a reverb item, so only x and y are pasted.
  const std::vector<LibraryItem> clip{x, LibraryItem(10, 0), y};  // a stray item is skipped
  // Row 2 is the last row, so the paste goes after it: x and y land at rows 3 and 4, and the last
  // pasted item becomes current.
  const auto atLast = lib.pasteItems(clip, 2);
  ASSERT_TRUE(atLast);
  EXPECT_EQ(atLast->first, 3u);
  EXPECT_EQ(atLast->last, 4u);
  EXPECT_EQ(atLast->current, 4u);
  EXPECT_EQ(lib.items(), (std::vector<LibraryItem>{a, b, c, x, y}));
  ASSERT_TRUE(atLast->autoSaved);
  EXPECT_EQ(atLast->autoSaved->result, Librarian::SaveResult::kSaved);
  EXPECT_EQ(readFile(dir.file("r.rvb")), join({a, b, c, x, y}));

  // With row 0 given, y goes in before row 0, so first and last are both 0.
  const auto atFirst = lib.pasteItems(std::vector<LibraryItem>{y}, 0);
  ASSERT_TRUE(atFirst);
  EXPECT_EQ(atFirst->first, 0u);
  EXPECT_EQ(atFirst->last, 0u);
  EXPECT_EQ(lib.items(), (std::vector<LibraryItem>{y, a, b, c, x, y}));
  // A paste in which every item has the wrong size changes nothing and returns no result.
  EXPECT_FALSE(lib.pasteItems(std::vector<LibraryItem>{LibraryItem(5, 0)}, 0));  // nothing usable
}

TEST(Librarian, CopyAndDeleteBlocks) {
  TempDir dir;
  const LibraryKind k = LibraryKind::kMfx;
  const LibraryItem a = item(k, 1), b = item(k, 2), c = item(k, 3), d = item(k, 4);
  writeFile(dir.file("m.mfx"), join({a, b, c, d}));
  Librarian lib(k, dir.path());
  ASSERT_TRUE(lib.loadLibrary(dir.file("m.mfx")).empty());
  // The two ends may be given in either order; rows 1 to 2 are copied.
  EXPECT_EQ(lib.copyItems(2, 1), (std::vector<LibraryItem>{b, c}));  // selection upwards
  // An end past the last row is cut to row 3, while a start past it, as in 4 to 5, copies nothing.
  EXPECT_EQ(lib.copyItems(3, 9), (std::vector<LibraryItem>{d}));
  EXPECT_TRUE(lib.copyItems(4, 5).empty());

  // Row 1, b, was current and is deleted; the next kept item, d, moves up to row 1 and becomes
  // current.
  const auto del = lib.deleteItems(1, 2, 1);
  ASSERT_TRUE(del);
  EXPECT_EQ(lib.items(), (std::vector<LibraryItem>{a, d}));
  EXPECT_EQ(del->current, 1u);
  EXPECT_FALSE(del->autoSaved);  // Auto Save is off
  // Without Auto Save the file on disk keeps all four items until a save.
  EXPECT_EQ(readFile(dir.file("m.mfx")), join({a, b, c, d}));
  const auto last = lib.deleteItems(0, 1, 1);
  ASSERT_TRUE(last);
  EXPECT_TRUE(lib.items().empty());
  EXPECT_FALSE(last->current);
  // On an empty library no range is valid, so there is no result.
  EXPECT_FALSE(lib.deleteItems(0, 0, 0));
  // Deleting everything and saving leaves an empty library, not the old file.
  EXPECT_EQ(lib.QuickSave().result, Librarian::SaveResult::kSaved);
  EXPECT_EQ(fs::file_size(dir.file("m.mfx")), 0u);
}

// Rows chosen one by one (the rows a find field shows, the later copies of duplicates): they go
// in any order, the others keep theirs, the current item stays current when kept or gives way
// to the next kept one, and Auto Save writes the result once.
TEST(Librarian, CopyAndDeleteChosenRows) {
  TempDir dir;
  const LibraryKind k = LibraryKind::kChorus;
  std::vector<LibraryItem> all;
  for (unsigned seed = 1; seed <= 6; ++seed) all.push_back(item(k, seed));
  writeFile(dir.file("c.cho"), joinLibrary(all));
  Librarian lib(k, dir.path());
  ASSERT_TRUE(lib.loadLibrary(dir.file("c.cho")).empty());
  lib.setAutoSave(true);

  // copyItems returns each valid row once, in row order, whatever order or repeats the list has;
  // row 9 is past the six items and is ignored.
  const std::vector<std::size_t> rows{4, 1, 9, 1};  // unordered, repeated, one outside
  EXPECT_EQ(lib.copyItems(rows), (std::vector<LibraryItem>{all[1], all[4]}));
  const auto kept = std::vector<LibraryItem>{all[0], all[2], all[3], all[5]};

  // Row 4 is current and is deleted. first and last are the lowest and highest deleted rows, 1 and
  // 4; the kept items keep their order, and all[5], now at row 3, becomes current.
  const auto del = lib.deleteItems(std::span<const std::size_t>(rows), 4);
  ASSERT_TRUE(del);
  EXPECT_EQ(lib.items(), kept);
  EXPECT_EQ(del->first, 1u);
  EXPECT_EQ(del->last, 4u);
  EXPECT_EQ(del->current, 3u);  // row 4 went: the next kept item, all[5], is current
  ASSERT_TRUE(del->autoSaved);
  EXPECT_EQ(del->autoSaved->result, Librarian::SaveResult::kSaved);
  EXPECT_EQ(readFile(dir.file("c.cho")), joinLibrary(kept));

  const auto keepsCurrent = lib.deleteItems(std::vector<std::size_t>{0}, 2);
  ASSERT_TRUE(keepsCurrent);
  EXPECT_EQ(keepsCurrent->current, 1u);  // all[3] moved up one row and stays current
  // Row 7 is outside the three items, so nothing is deleted and no result is returned.
  EXPECT_FALSE(lib.deleteItems(std::vector<std::size_t>{7}, 0));
  EXPECT_EQ(lib.items().size(), 3u);
}

// Items that hold the same sound: the same bytes after the name. A renamed copy groups with
// its original, a single byte just past the name parts two items, and three copies are one
// group listing their rows in order.
TEST(Librarian, DuplicatesAreTheSameSoundWhateverTheName) {
  // Runs for every library kind, since name width and item size differ by kind.
  for (const LibraryKindDef& def : libraryKinds()) {
    SCOPED_TRACE(std::string(def.caption));
    // Writes a name into the first LibRenSize bytes of a copy of the item, cut or padded with
    // spaces, and leaves every later byte as it was.
    auto named = [&](LibraryItem bytes, const std::string& name) {
      const std::string padded =
          (name + std::string(def.LibRenSize, ' ')).substr(0, def.LibRenSize);
      std::copy(padded.begin(), padded.end(), bytes.begin());
      return bytes;
    };
    const LibraryItem strings = named(item(def.kind, 1), "Strings");
    LibraryItem nearly = named(strings, "Strings");
    // Flips the lowest bit of the first byte after the name, so nearly differs from strings only
    // in its sound bytes.
    nearly[def.LibRenSize] = static_cast<Byte>(nearly[def.LibRenSize] ^ 1);
    const LibraryItem pad = named(item(def.kind, 2), "Pad");
    const std::vector<LibraryItem> items{
        strings,                      // 0
        named(strings, "Strings 2"),  // 1: renamed copy
        pad,                          // 2
        nearly,                       // 3: one byte differs, same name
        named(pad, "Pad copy"),       // 4
        named(strings, "Pad"),        // 5: a third copy of 0
        item(def.kind, 3),            // 6: alone
    };
    // Groups come in order of their first row and list their rows ascending; rows 3 and 6 match
    // nothing and appear in no group.
    EXPECT_EQ(duplicateGroups(def.kind, items),
              (std::vector<std::vector<std::size_t>>{{0, 1, 5}, {2, 4}}));
    // A single differing byte is enough to keep two same-named items out of any group, and no
    // items give no groups.
    EXPECT_TRUE(duplicateGroups(def.kind, std::vector<LibraryItem>{strings, nearly}).empty());
    EXPECT_TRUE(duplicateGroups(def.kind, {}).empty());
  }
}

TEST(Librarian, RenameItemKeepsTheRestOfTheItem) {
  TempDir dir;
  const LibraryItem chorus = item(LibraryKind::kChorus, 7);
  const LibraryItem patch = item(LibraryKind::kPatch, 8);
  writeFile(dir.file("c.cho"), chorus);
  writeFile(dir.file("p.xpl"), patch);

  Librarian cho(LibraryKind::kChorus, dir.path());
  ASSERT_TRUE(cho.loadLibrary(dir.file("c.cho")).empty());
  ASSERT_TRUE(cho.renameItem(0, "Warm"));
  const LibraryItem& renamed = cho.items()[0];
  // A chorus item is 132 bytes, of which the first 80 are the name.
  ASSERT_EQ(renamed.size(), 132u);
  // The new name is padded with spaces to all 80 name bytes, and bytes 80 onwards equal the
  // original item.
  EXPECT_EQ(std::string(renamed.begin(), renamed.begin() + 80), "Warm" + std::string(76, ' '));
  EXPECT_TRUE(std::equal(renamed.begin() + 80, renamed.end(), chorus.begin() + 80));

  Librarian pch(LibraryKind::kPatch, dir.path());
  ASSERT_TRUE(pch.loadLibrary(dir.file("p.xpl")).empty());
  // A patch name is 12 bytes, so a longer name is cut to its first 12 characters before the
  // control and high bytes are reached.
  ASSERT_TRUE(pch.renameItem(0, "A much longer name\x01\xc3\xa9"));
  EXPECT_EQ(pch.itemName(0), "A much longe");
  // The tab, a control byte, also turns into '?', and spaces then pad the name to 12 bytes.
  ASSERT_TRUE(pch.renameItem(0, "Caf\xc3\xa9\t"));
  EXPECT_EQ(pch.itemName(0), "Caf???      ");  // no byte above 126 reaches a patch name
  EXPECT_TRUE(std::equal(pch.items()[0].begin() + 12, pch.items()[0].end(), patch.begin() + 12));
  // Row 1 does not exist in a one-item library.
  EXPECT_FALSE(pch.renameItem(1, "none"));
}

TEST(Librarian, RenameFileOnDisk) {
  TempDir dir;
  fs::create_directory(dir.file("sub"));
  const std::string pianos = dir.file("sub/Pianos.xpl");
  writeFile(pianos, item(LibraryKind::kPatch, 1));
  writeFile(dir.file("sub/Other.xpl"), {});
  Librarian lib(LibraryKind::kPatch, dir.path());
  ASSERT_TRUE(lib.loadLibrary(pianos).empty());
  // renameFile takes only the new base name: the folder and the .xpl extension stay, and both the
  // listed path and the current path follow the rename.
  ASSERT_TRUE(lib.renameFile(0, "Keys"));
  EXPECT_EQ(lib.files()[0], dir.file("sub/Keys.xpl"));
  EXPECT_EQ(lib.currentPath(), dir.file("sub/Keys.xpl"));
  EXPECT_EQ(libraryFileCaption(lib.files()[0]), "Keys");
  EXPECT_TRUE(fs::exists(dir.file("sub/Keys.xpl")));
  EXPECT_FALSE(fs::exists(pianos));

  // Names that would leave the folder, are no file name, or would replace another file.
  for (std::string_view bad : {"", " ", "../Keys", "a/b", "a\\b", "..", "x:y", "a*", "what?",
                               "\"q\"", "<a>", "a|b", "tab\there", "Other"}) {
    // Each bad name must be refused without touching the disk; "Other" is refused because
    // sub/Other.xpl already exists.
    EXPECT_FALSE(lib.renameFile(0, bad)) << bad;
  }
  EXPECT_FALSE(lib.renameFile(1, "Nothing"));  // no such row
  // The top folder still holds only sub, so no bad name created a file outside it.
  EXPECT_EQ(dir.names(), std::vector<std::string>{"sub"});
  std::vector<std::string> inSub;
  for (const auto& e : fs::directory_iterator(dir.file("sub"))) {
    inSub.push_back(e.path().filename().string());
  }
  std::sort(inSub.begin(), inSub.end());
  EXPECT_EQ(inSub, (std::vector<std::string>{"Keys.xpl", "Other.xpl"}));
  EXPECT_EQ(lib.files()[0], dir.file("sub/Keys.xpl"));
}

TEST(Librarian, RemovingFilesFromTheList) {
  TempDir dir;
  for (const char* name : {"a.xpl", "b.xpl"})
    writeFile(dir.file(name), item(LibraryKind::kPatch, 1));
  Librarian lib(LibraryKind::kPatch, dir.path());
  ASSERT_TRUE(lib.loadLibrary(dir.file("a.xpl")).empty());
  ASSERT_TRUE(lib.loadLibrary(dir.file("b.xpl")).empty());  // top row now
  // Removing the current top row makes a.xpl, now row 0, the current file and loads its one item.
  EXPECT_TRUE(lib.RemoveFileClick(0).empty());
  EXPECT_EQ(lib.files(), std::vector<std::string>{dir.file("a.xpl")});
  EXPECT_EQ(lib.currentPath(), dir.file("a.xpl"));
  EXPECT_EQ(lib.items().size(), 1u);
  EXPECT_TRUE(lib.RemoveFileClick(0).empty());  // the only file
  EXPECT_TRUE(lib.files().empty());
  EXPECT_TRUE(lib.items().empty());
  EXPECT_EQ(lib.currentPath(), "");
  EXPECT_FALSE(lib.currentFileRow());
  EXPECT_TRUE(fs::exists(dir.file("a.xpl")));  // the file itself stays
}

TEST(Librarian, SaveAsProposesANewLibraryAndListsTheFile) {
  TempDir dir;
  Librarian lib(LibraryKind::kPatch, dir.path());
  // With no current file, QuickSave cannot write and asks for Save As.
  EXPECT_EQ(lib.QuickSave().result, Librarian::SaveResult::kNeedsSaveAs);
  ASSERT_TRUE(lib.pasteItems(std::vector<LibraryItem>{item(LibraryKind::kPatch, 1)}, std::nullopt));
  EXPECT_EQ(lib.currentPath(), "");  // a patch paste proposes no name
  // beginSaveAs proposes a new library name in the folder and also makes it the current path.
  const FileDialogSetup dialog = lib.beginSaveAs();
  EXPECT_EQ(dialog.fileName, dir.file("New Patch Library.xpl"));
  EXPECT_EQ(dialog.title, "Save XV-5080 Patch Library File");
  EXPECT_EQ(lib.currentPath(), dir.file("New Patch Library.xpl"));

  // A successful Save As lists the new file and makes it current, keeping the pasted item.
  ASSERT_EQ(lib.saveLibraryAs(dir.file("mine.xpl")).result, Librarian::SaveResult::kSaved);
  EXPECT_EQ(lib.files(), std::vector<std::string>{dir.file("mine.xpl")});
  EXPECT_EQ(lib.currentPath(), dir.file("mine.xpl"));
  EXPECT_EQ(lib.items().size(), 1u);
  // A failed save as changes neither the list nor the current file.
  fs::create_directory(dir.file("dir.xpl"));
  // The target is a folder named dir.xpl, so the write fails.
  EXPECT_EQ(lib.saveLibraryAs(dir.file("dir.xpl")).result, Librarian::SaveResult::kFailed);
  EXPECT_EQ(lib.files().size(), 1u);
  EXPECT_EQ(lib.currentPath(), dir.file("mine.xpl"));

  // A rhythm-tone paste with no current file takes the proposed name, which Save then uses.
  Librarian tones(LibraryKind::kRhythmTone, dir.path());
  ASSERT_TRUE(
      tones.pasteItems(std::vector<LibraryItem>{item(LibraryKind::kRhythmTone, 2)}, std::nullopt));
  EXPECT_EQ(tones.currentPath(), dir.file("New Rhythm Tone Library.xrl"));
  EXPECT_EQ(tones.QuickSave().result, Librarian::SaveResult::kSaved);
  EXPECT_EQ(fs::file_size(dir.file("New Rhythm Tone Library.xrl")), 193u);
}

TEST(Librarian, FileListRoundTrip) {
  TempDir dir;
  for (const char* name : {"one.mfx", "two.mfx"}) writeFile(dir.file(name), {});
  {
    Librarian lib(LibraryKind::kMfx, dir.path());
    EXPECT_TRUE(lib.open().empty());  // no list yet: an empty one
    ASSERT_TRUE(lib.loadLibrary(dir.file("one.mfx")).empty());
    ASSERT_TRUE(lib.loadLibrary(dir.file("two.mfx")).empty());
    ASSERT_TRUE(lib.writeFileList().ok);
  }
  // The list is written newest-loaded first, with each path ended by CRLF.
  const std::string list = dir.file("two.mfx") + "\r\n" + dir.file("one.mfx") + "\r\n";
  EXPECT_EQ(readFile(dir.file("mfx_lib.ini")), std::vector<Byte>(list.begin(), list.end()));
  Librarian reopened(LibraryKind::kMfx, dir.path());
  EXPECT_TRUE(reopened.open().empty());
  EXPECT_EQ(reopened.files(), (std::vector<std::string>{dir.file("two.mfx"), dir.file("one.mfx")}));
  // Reopening restores the same order and makes the top file current.
  EXPECT_EQ(reopened.currentFileRow(), 0u);
}

TEST(Librarian, ItemOfTheSoundBeingEdited) {
  Images images;
  ASSERT_TRUE(images.XV_Buffer.assign(test::pattern(kBufferSize, 40)));
  EditContext edit;
  edit.EditMode = Mode::kPerformance;
  edit.CurPart = 5;
  edit.CurRhythmKey = 10;
  const auto patch = editedPatchItem(images, edit);
  ASSERT_TRUE(patch);
  // For this edit state the patch item starts at offset 12'048 in the buffer.
  EXPECT_TRUE(std::equal(patch->begin(), patch->end(), images.XV_Buffer.bytes().begin() + 12'048));
  const auto tone = editedRhythmToneItem(images, edit);
  ASSERT_TRUE(tone);
  ASSERT_EQ(tone->size(), 193u);
  // The tone offset steps 17'282 bytes per part, the single-rhythm length, and 193 per key: 68'160
  // + 86'410 + 298 + 1'930 = 156'798.
  EXPECT_TRUE(std::equal(tone->begin(), tone->end(),
                         images.XV_Buffer.bytes().begin() + 68'160 + 17'282 * 5 + 298 + 193 * 10));
  edit.EditMode = Mode::kPatch;
  const auto temporary = editedPatchItem(images, edit);
  ASSERT_TRUE(temporary);
  // In patch mode the patch comes from offset 66'156 instead, and there is no rhythm tone to take.
  EXPECT_TRUE(
      std::equal(temporary->begin(), temporary->end(), images.XV_Buffer.bytes().begin() + 66'156));
  EXPECT_FALSE(editedRhythmToneItem(images, edit));
  EXPECT_EQ(sendTargetIndex(edit), kTemporaryIndex);
}

}  // namespace
}  // namespace quillon
