// Library items read out of .syx and .mid files: bank dumps, rhythm sets and effects, files
// cut short, and files that hold nothing of the kind.
#include <gtest/gtest.h>

#include <random>

#include "device/names.h"
#include "files/library_import.h"
#include "files/sysex_file.h"
#include "params/effect_block.h"
#include "tests/params/editing.h"

namespace quillon {
namespace {

using test::Editing;
using test::tempPatch;

std::vector<Byte> randomSlice(DataKind kind, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<Byte> bytes(dataKindDef(kind).length);
  for (Byte& b : bytes) b = static_cast<Byte>(random() % 128);
  return bytes;
}

// A user patch bank of random bytes; patch `index` (0-127) named and of the given type.
struct Bank {
  std::vector<Byte> slice = randomSlice(DataKind::kPatchBank, 7);
  Images images;
  void set(int index, std::string_view name, Byte type) {
    const auto at = static_cast<std::size_t>(index) * kPatchSize;
    const auto n = nameBytes(name);
    std::copy(n.begin(), n.end(), slice.begin() + static_cast<std::ptrdiff_t>(at));
    slice[at + 13] = type;
  }
  std::vector<Message> messages() {
    EXPECT_TRUE(placeSlice(images, DataKind::kPatchBank, slice));
    return exportSysex(DataKind::kPatchBank, slice, 0x10);
  }
  LibraryItem patch(int index) const { return readItem(images, ItemKind::kUserPatch, index); }
};

TEST(LibraryImport, ABankDumpGivesEveryPatchByteForByteFromSyxAndMid) {
  Bank bank;
  bank.set(0, "Velvet Pad", 0);
  bank.set(1, "Split Bass", 1);  // a multi-partial patch: its split keys, no tones
  const auto messages = bank.messages();
  for (const bool mid : {false, true}) {
    SCOPED_TRACE(mid ? "mid" : "syx");
    const std::string name = mid ? "Bank.mid" : "Bank.syx";
    const auto bytes = mid ? midiFileOf(messages) : joinMessages(messages);
    const LibraryImport got = importLibraryItems(LibraryKind::kPatch, bytes, name);
    ASSERT_EQ(got.items.size(), 128u);
    for (int i = 0; i < 128; ++i) {
      ASSERT_EQ(got.items[static_cast<std::size_t>(i)], bank.patch(i)) << "patch " << i + 1;
    }
    EXPECT_EQ(itemName(got.items[1]), "Split Bass  ");
    EXPECT_TRUE(got.notAdded.empty());
    EXPECT_TRUE(got.problems.empty());
    EXPECT_EQ(got.summary, "128 patches from " + name + ".");
  }
}

TEST(LibraryImport, ARhythmSetGivesItsEightyEightTones) {
  const auto slice = randomSlice(DataKind::kSingleRhythm, 8);
  Images images;
  ASSERT_TRUE(placeSlice(images, DataKind::kSingleRhythm, slice));
  const auto file = midiFileOf(exportSysex(DataKind::kSingleRhythm, slice, 0x10));
  const LibraryImport got = importLibraryItems(LibraryKind::kRhythmTone, file, "Kit.mid");
  ASSERT_EQ(got.items.size(), 88u);
  for (int key = 0; key < 88; ++key) {
    const BlockRef tone{ItemKind::kRhythm, kTemporaryIndex, BlockId::kRhythmTone, key};
    ASSERT_EQ(got.items[static_cast<std::size_t>(key)], readBlock(images, tone, 0, 193)) << key;
  }
  EXPECT_EQ(got.summary, "88 rhythm tones from Kit.mid.");
  // The same file holds no patch: a rhythm set is no patch.
  EXPECT_EQ(importLibraryItems(LibraryKind::kPatch, file, "Kit.mid").summary,
            "Kit.mid holds no patches.");
}

// An imported effect is the item the effect windows' copy makes of the same block.
TEST(LibraryImport, AnEffectIsTheItemCopyMakes) {
  Editing e(Mode::kPatch);
  std::mt19937 random(9);
  for (const BlockId block : {BlockId::kMfx, BlockId::kChorus, BlockId::kReverb}) {
    std::vector<Byte> bytes(locate(tempPatch(block))->size);
    for (Byte& b : bytes) b = static_cast<Byte>(random() % 128);
    bytes[0] = 2;  // a type every effect has
    writeBlock(e.rig.session.images, tempPatch(block), 0, bytes);
  }
  const auto file = joinMessages(exportSysex(
      DataKind::kSinglePatch, takeSlice(e.rig.session.images, DataKind::kSinglePatch), 0x10));
  struct Case {
    LibraryKind kind;
    BlockId block;
    const ClipSlot& clip;
  };
  const Case cases[] = {{LibraryKind::kMfx, BlockId::kMfx, e.session().clips.MfxClip},
                        {LibraryKind::kChorus, BlockId::kChorus, e.session().clips.ChorusClip},
                        {LibraryKind::kReverb, BlockId::kReverb, e.session().clips.ReverbClip}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(libraryKindDef(c.kind).caption));
    ASSERT_TRUE(e.editor.copyPaste().copyEffect(c.block));
    const LibraryImport got = importLibraryItems(c.kind, file, "Patch.syx");
    ASSERT_EQ(got.items.size(), 1u);
    ASSERT_EQ(c.clip.size(), 1u);
    EXPECT_EQ(got.items[0], c.clip[0]);
    EXPECT_EQ(got.items[0].size(), libraryKindDef(c.kind).LibItemSize);
  }
}

// A file cut short inside the third patch: whether that patch is whole depends on its type,
// which says whether it needs its tones or its split keys.
TEST(LibraryImport, APatchCutShortIsNamedAndNotAdded) {
  constexpr std::size_t kSetsPerPatch = 4 + 1 + 4 + 88;  // as exported: every block
  struct Case {
    const char* what;
    Byte type;
    std::size_t cutAt;  // the message of the third patch cut in half
    std::size_t items;
  };
  const Case cases[] = {
      {"four tones, cut in tone 2", 0, 6, 2},
      {"four tones, cut in its split keys", 0, 40, 3},
      {"multi-partial, cut in its split keys", 1, 40, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bank bank;
    bank.set(2, "Strings", c.type);
    const auto messages = bank.messages();
    const std::size_t cut = 2 * kSetsPerPatch + c.cutAt;
    auto bytes = joinMessages(std::span<const Message>(messages).first(cut));
    bytes.insert(bytes.end(), messages[cut].begin(),
                 messages[cut].begin() + static_cast<std::ptrdiff_t>(messages[cut].size() / 2));
    const LibraryImport got = importLibraryItems(LibraryKind::kPatch, bytes, "Cut.syx");
    ASSERT_EQ(got.items.size(), c.items);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(got.items[static_cast<std::size_t>(i)], bank.patch(i));
    }
    if (c.items == 3) {
      // A four-tone patch is whole without its split keys, which it does not use.
      const auto splitKeys =
          static_cast<std::ptrdiff_t>(*blockOffset(Layout::kPatch, BlockId::kSplitKey, 0));
      const LibraryItem third = bank.patch(2);
      EXPECT_TRUE(std::equal(third.begin(), third.begin() + splitKeys, got.items[2].begin()));
    }
    EXPECT_FALSE(got.problems.empty());  // the message cut short
    if (c.items == 2) {
      EXPECT_EQ(got.notAdded,
                std::vector<std::string>{"User Patch: 3 'Strings' is incomplete: not added"});
      EXPECT_EQ(got.summary, "2 patches from Cut.syx; 1 not added.");
    } else {
      EXPECT_TRUE(got.notAdded.empty());
    }
  }
}

TEST(LibraryImport, FilesWithoutItemsOfTheKindGiveNothingAndSaySo) {
  const std::vector<Byte> otherMaker{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00,
                                     0xF7, 0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
  const std::string text = "not exclusive at all";
  struct Case {
    const char* what;
    std::vector<Byte> bytes;
    std::string summary;
  };
  const Case cases[] = {
      {"another maker's messages", otherMaker, "X.syx holds no patches."},
      {"no exclusive file", std::vector<Byte>(text.begin(), text.end()), "X.syx holds no patches."},
      {"an empty file", {}, "X.syx holds no patches."},
      {"longer than any exclusive file", std::vector<Byte>(kMaxExclusiveFile + 1, 0),
       "X.syx is longer than 16 MiB, more than any exclusive file of this module: it was not "
       "read."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LibraryImport got = importLibraryItems(LibraryKind::kPatch, c.bytes, "X.syx");
    EXPECT_TRUE(got.items.empty());
    EXPECT_TRUE(got.notAdded.empty());
    EXPECT_EQ(got.summary, c.summary);
  }
}

}  // namespace
}  // namespace quillon
