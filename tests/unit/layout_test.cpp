/*
 * Tests the layout tables that map a block reference (item kind, item index, block, block index)
 * to a byte offset in the buffer or user image. locate gives an empty result for any reference out
 * of range, and itemBase gives an item's first byte. blocksOf and allItems list the tables
 * themselves; these are checked to tile their items and images without gaps or overlaps.
 */
#include <gtest/gtest.h>

#include "device/layout.h"

namespace quillon {
namespace {

TEST(Layout, ItemAndBlockPositions) {
  struct Case {
    BlockRef ref;
    std::size_t offset;  // image offset of the block's first byte
  };
  // Worked values: performance part 31 is at 447 + 525 + 33 × 31 = 1,995. User rhythm 3, tone 87,
  // is at 357,696 + 51,846 + 298 + 16,791 = 426,631, and its 193 bytes end at 426,823, the last
  // byte of that item.
  const Case cases[] = {
      {{ItemKind::kSystem, 0, BlockId::kSetup, 0}, 0},
      {{ItemKind::kSystem, 0, BlockId::kSystemEq, 0}, 48},
      {{ItemKind::kPerformance, 0, BlockId::kCommon, 0}, 447},
      {{ItemKind::kPerformance, 0, BlockId::kPart, 31}, 447 + 525 + 33 * 31},
      {{ItemKind::kPatch, 5, BlockId::kCommon, 0}, 12'048},
      {{ItemKind::kPatch, 5, BlockId::kTone, 2}, 12'722},
      {{ItemKind::kPatch, kTemporaryIndex, BlockId::kCommon, 0}, 66'156},
      {{ItemKind::kPatch, kTemporaryIndex, BlockId::kChorus, 0}, 66'380},
      {{ItemKind::kRhythm, kTemporaryIndex, BlockId::kCommon, 0}, 621'184},
      {{ItemKind::kRhythm, kTemporaryIndex, BlockId::kRhythmTone, 87}, 638'273},
      {{ItemKind::kUserPerformance, 63, BlockId::kCommon, 0}, 1'581 * 63},
      {{ItemKind::kUserPatch, 0, BlockId::kCommon, 0}, 101'184},
      {{ItemKind::kUserRhythm, 3, BlockId::kRhythmTone, 87}, 357'696 + 17'282 * 3 + 298 + 193 * 87},
  };
  for (const Case& c : cases) {
    const auto at = locate(c.ref);
    ASSERT_TRUE(at) << describe(c.ref);
    EXPECT_EQ(at->offset, c.offset) << describe(c.ref);
  }
  // The last bytes of the last items sit just before each image's spare byte.
  EXPECT_EQ(locate({ItemKind::kRhythm, 32, BlockId::kRhythmTone, 87})->offset + 193, 638'466u);
  // kPatchSize bytes starting at user patch 127's base end at 357,695, one before the first user
  // rhythm's base.
  EXPECT_EQ(*itemBase(ItemKind::kUserPatch, 127) + kPatchSize - 1, 357'695u);
  EXPECT_EQ(*itemBase(ItemKind::kUserRhythm, 3) + kRhythmSize - 1, 426'823u);
}

TEST(Layout, OutOfRangeReferencesLocateNothing) {
  // Each of these is outside the tables: item index 33 or −1, a fifth user rhythm, a fifth tone,
  // split key 88, and a block that the kind's layout does not have. Also out of range are a second
  // performance and a common block in the system item.
  const BlockRef bad[] = {
      {ItemKind::kPatch, 33, BlockId::kCommon, 0},
      {ItemKind::kPatch, -1, BlockId::kCommon, 0},
      {ItemKind::kUserRhythm, 4, BlockId::kCommon, 0},
      {ItemKind::kPatch, 0, BlockId::kTone, 4},
      {ItemKind::kPatch, 0, BlockId::kSplitKey, 88},
      {ItemKind::kPatch, 0, BlockId::kRhythmTone, 0},
      {ItemKind::kPerformance, 1, BlockId::kCommon, 0},
      {ItemKind::kSystem, 0, BlockId::kCommon, 0},
  };
  for (const BlockRef& ref : bad) EXPECT_FALSE(locate(ref)) << describe(ref);
}

// Every layout's blocks follow one another without gap or overlap and fill the item (the
// system item leaves its last 382 bytes unused); the items of each image do the same and
// leave exactly the spare byte.
TEST(Layout, BlocksTileTheirItemsAndItemsTileTheImages) {
  // next holds the end of the previous block, so each block must start exactly there. Its final
  // value is the total length that the layout covers.
  for (Layout layout : {Layout::kSystem, Layout::kPerformance, Layout::kPatch, Layout::kRhythm}) {
    std::size_t next = 0;
    for (const BlockDef& b : blocksOf(layout)) {
      EXPECT_EQ(b.itemOffset, next) << b.name;
      next = b.itemOffset + std::size_t{b.size} * b.count;
    }
    const std::size_t expected = layout == Layout::kSystem        ? 65
                                 : layout == Layout::kPerformance ? kPerformanceSize
                                 : layout == Layout::kPatch       ? kPatchSize
                                                                  : kRhythmSize;
    EXPECT_EQ(next, expected);
  }
  std::size_t bufferEnd = 0, userEnd = 0;
  for (const ItemDef& item : allItems()) {
    // Buffer and user items are listed together, so each image keeps its own running end, and an
    // item is checked against the end of its own image.
    std::size_t& end = item.image == ImageId::kBuffer ? bufferEnd : userEnd;
    EXPECT_EQ(item.base, end) << item.name;
    end = item.base + std::size_t{item.size} * item.count;
  }
  // Each image's items end one byte short of its size; that last byte is the spare byte.
  EXPECT_EQ(bufferEnd, kBufferSize - 1);
  EXPECT_EQ(userEnd, kUserSize - 1);
}

}  // namespace
}  // namespace quillon
