/*
 * Tests the library-kind tables: the window texts each kind shows, and the send plans that turn a
 * library item into steps copying item bytes into device blocks. Each SendStep names a block, a
 * repeat index, an item offset, a length and a route. The tests first check every step stays
 * inside the item and the block, then trace exact offsets for patch, effect and rhythm tone sends.
 */
#include <gtest/gtest.h>

#include "files/library_kinds.h"
#include "test_files.h"

namespace quillon {
namespace {

// Builds a 2004-byte seeded item and overwrites byte 13, because the plans and the menu branch on
// it: 0 gives the tone sends, 1 the split-key sends.
std::vector<Byte> patchItem(Byte patchType) {
  std::vector<Byte> item = test::pattern(2004, 30);
  item[13] = patchType;
  return item;
}

TEST(LibraryKinds, TextsOfTheWindows) {
  EXPECT_EQ(libraryFilter(LibraryKind::kPatch), "Patch Library (*.xpl)|*.xpl|");
  EXPECT_EQ(libraryFilter(LibraryKind::kReverb), "Reverb Library (*.rvb)|*.rvb|");
  EXPECT_EQ(libraryLoadEntry(LibraryKind::kMfx), "&Load MFX Library File");
  EXPECT_EQ(librarySaveEntry(LibraryKind::kChorus), "&Save Chorus Library File");
  EXPECT_EQ(librarySaveAsEntry(LibraryKind::kRhythmTone), "Save Rhythm Tone Library &File As...");
  EXPECT_EQ(librarySaveAsTitle(LibraryKind::kPatch), "Save XV-5080 Patch Library File");
  EXPECT_EQ(newLibraryFileName(LibraryKind::kPatch), "New Patch Library.xpl");
  EXPECT_EQ(sendCaption(sendMenu(LibraryKind::kRhythmTone)[0], "C#4"), "&Send to C#4 Tone Key");
}

// Every step of every send reads inside the item and writes inside its block.
TEST(LibraryKinds, EverySendStaysInsideItemAndBlock) {
  for (const LibraryKindDef& kind : libraryKinds()) {
    // Rhythm tone steps are looked up in the rhythm layout and every other kind's in the patch
    // layout, since findBlock searches only the layout it is given.
    const Layout layout = kind.kind == LibraryKind::kRhythmTone ? Layout::kRhythm : Layout::kPatch;
    for (const SendMenuEntry& entry : sendMenu(kind.kind)) {
      // Both type bytes are tried, but only patch items get one written, so other kinds run the
      // same item twice.
      for (Byte type : {Byte{0}, Byte{1}}) {
        std::vector<Byte> item = test::pattern(kind.LibItemSize, 31);
        if (kind.kind == LibraryKind::kPatch) item[13] = type;
        // 87 is the highest key that still yields a plan, as the rhythm tone case with 88 below
        // shows.
        const auto plan = sendPlan(kind.kind, entry.action, item, 3, 0, 87);
        EXPECT_FALSE(plan.empty()) << entry.caption;
        for (const SendStep& s : plan) {
          EXPECT_LE(s.itemFrom + s.length, item.size()) << entry.caption;
          const BlockDef* block = findBlock(layout, s.block);
          ASSERT_NE(block, nullptr);
          EXPECT_LE(s.blockOffset + s.length, block->size) << entry.caption;
          // repeat is a zero-based index into the block's copies, so it must stay below count.
          EXPECT_LT(s.repeat, block->count) << entry.caption;
        }
      }
    }
  }
}

TEST(LibraryKinds, PatchSends) {
  using Via = SendStep::Via;
  // Tone 2 of the item into tone 4 of the edited patch.
  const auto tone = sendPlan(LibraryKind::kPatch, SendAction::kTone, patchItem(0), 1, 3);
  ASSERT_EQ(tone.size(), 1u);
  EXPECT_EQ(tone[0].block, BlockId::kTone);
  EXPECT_EQ(tone[0].repeat, 3);
  // Tones start at item offset 400 and are 137 bytes each, so source index 1 begins at 400 + 137 =
  // 537.
  EXPECT_EQ(tone[0].itemFrom, 400u + 137u);
  EXPECT_EQ(tone[0].length, 137u);
  EXPECT_EQ(tone[0].via, Via::kBlockTransmit);
  // Source index 4 would be a fifth tone, which a patch item does not hold, so nothing is planned.
  EXPECT_TRUE(sendPlan(LibraryKind::kPatch, SendAction::kTone, patchItem(0), 4, 0).empty());

  // A whole four-tone patch: common, MFX, chorus, reverb, tone mix table, four tones.
  const auto fourTones = sendPlan(LibraryKind::kPatch, SendAction::kWholePatch, patchItem(0));
  ASSERT_EQ(fourTones.size(), 9u);
  EXPECT_EQ(fourTones[3].block, BlockId::kReverb);
  EXPECT_EQ(fourTones[3].itemFrom, 276u);
  EXPECT_EQ(fourTones[3].length, 83u);
  EXPECT_EQ(fourTones[4].block, BlockId::kTmt);
  EXPECT_EQ(fourTones[8].repeat, 3);
  // The last tone step, repeat 3, reads from 400 + 3 × 137 = 811.
  EXPECT_EQ(fourTones[8].itemFrom, 400u + 3u * 137u);
  // A multi-partial patch sends its 88 split keys instead.
  const auto multi = sendPlan(LibraryKind::kPatch, SendAction::kWholePatch, patchItem(1));
  ASSERT_EQ(multi.size(), 4u + 88u);
  EXPECT_EQ(multi.back().block, BlockId::kSplitKey);
  EXPECT_EQ(multi.back().repeat, 87);
  // Split keys are 12 bytes each from 948, so key 87 starts at 948 + 1044 = 1992 and ends at 2004,
  // the item's size.
  EXPECT_EQ(multi.back().itemFrom, 948u + 12u * 87u);

  // The menu shows the split keys or the tones by the item's patch type.
  const auto menu = sendMenu(LibraryKind::kPatch);
  // Finds the menu entry for an action and asks whether it shows for an item of that type; an
  // action absent from the menu counts as hidden.
  const auto shown = [&](SendAction a, Byte type) {
    for (const SendMenuEntry& e : menu) {
      if (e.action == a) return sendEntryShown(e, patchItem(type));
    }
    return false;
  };
  EXPECT_TRUE(shown(SendAction::kTone, 0));
  EXPECT_FALSE(shown(SendAction::kSplitKeys, 0));
  EXPECT_FALSE(shown(SendAction::kTone, 1));
  EXPECT_TRUE(shown(SendAction::kSplitKeys, 1));
  EXPECT_TRUE(shown(SendAction::kWholePatch, 1));
}

TEST(LibraryKinds, EffectAndRhythmToneSends) {
  using Via = SendStep::Via;
  const auto mfx = sendPlan(LibraryKind::kMfx, SendAction::kEffectMfx, test::pattern(209, 1));
  ASSERT_EQ(mfx.size(), 2u);
  EXPECT_EQ(mfx[0].via, Via::kEffectSet);
  // The type byte is sent alone first, then the 128 parameter bytes from 81, which land at block
  // offset 17 and reach the item's end at 209.
  EXPECT_EQ(mfx[0].itemFrom, 80u);  // the type first
  EXPECT_EQ(mfx[0].length, 1u);
  EXPECT_EQ(mfx[1].blockOffset, 17u);
  EXPECT_EQ(mfx[1].itemFrom, 81u);
  EXPECT_EQ(mfx[1].length, 128u);
  const auto chorus =
      sendPlan(LibraryKind::kChorus, SendAction::kEffectChorus, test::pattern(132, 1));
  ASSERT_EQ(chorus.size(), 1u);
  EXPECT_EQ(chorus[0].itemFrom, 80u);
  // 80 + 52 = 132, so the chorus step runs to the item's end.
  EXPECT_EQ(chorus[0].length, 52u);
  const auto tone =
      sendPlan(LibraryKind::kRhythmTone, SendAction::kRhythmTone, test::pattern(193, 1), 0, 0, 40);
  ASSERT_EQ(tone.size(), 1u);
  EXPECT_EQ(tone[0].repeat, 40);
  EXPECT_EQ(tone[0].length, 193u);
  // Items of the wrong size, actions of another kind, keys out of range: nothing to send.
  EXPECT_TRUE(
      sendPlan(LibraryKind::kChorus, SendAction::kEffectChorus, test::pattern(131, 1)).empty());
  EXPECT_TRUE(
      sendPlan(LibraryKind::kChorus, SendAction::kEffectReverb, test::pattern(132, 1)).empty());
  // Keys count from 0, so 88 is one past the last key.
  EXPECT_TRUE(
      sendPlan(LibraryKind::kRhythmTone, SendAction::kRhythmTone, test::pattern(193, 1), 0, 0, 88)
          .empty());
}

}  // namespace
}  // namespace quillon
