/*
 * Tests the image read and write functions against fixed offsets. Each check writes or reads
 * through a block or item reference, then checks which bytes of the image changed. Writes are
 * expected to be cut at the end of their block or item. The last spare byte of an image is never
 * written, and an assign of the wrong size leaves the image as it was.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "device/image.h"

namespace quillon {
namespace {

// Which bytes of an image differ from zero.
std::vector<std::size_t> touched(const Image& image) {
  std::vector<std::size_t> at;
  const auto bytes = image.bytes();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Only non-zero bytes count, so the tests fill their data with 0x55; a byte written as zero
    // would not show up here.
    if (bytes[i] != 0) at.push_back(i);
  }
  return at;
}

TEST(Image, WritesClipAtTheEndOfTheirBlock) {
  // extra is the offset passed to writeBlock, given is how many bytes are offered, written is how
  // many are expected to land, and first is where the first one lands.
  struct Case {
    const char* what;
    BlockRef ref;
    std::size_t extra;
    std::size_t given;
    std::size_t written;
    std::size_t first;  // image offset of the first byte written
  };
  // The temporary patch's chorus block starts at 66,380 and is 52 bytes long. From offset 50, only
  // 2 of 10 bytes fit, at 66,430 and 66,431. From offset 52, none fit. The last rhythm tone is 193
  // bytes long, so 1000 offered become 193, ending at 638,465.
  const Case cases[] = {
      {"chorus of the temporary patch",
       {ItemKind::kPatch, 32, BlockId::kChorus, 0},
       0,
       52,
       52,
       66'380},
      {"a DT1 longer than its block",
       {ItemKind::kPatch, 32, BlockId::kChorus, 0},
       0,
       300,
       52,
       66'380},
      {"a short block message", {ItemKind::kPatch, 32, BlockId::kChorus, 0}, 0, 10, 10, 66'380},
      {"from inside the block", {ItemKind::kPatch, 32, BlockId::kChorus, 0}, 50, 10, 2, 66'430},
      {"past the block", {ItemKind::kPatch, 32, BlockId::kChorus, 0}, 52, 10, 0, 0},
      {"last rhythm tone",
       {ItemKind::kRhythm, 32, BlockId::kRhythmTone, 87},
       0,
       1000,
       193,
       638'273},
      {"no such item", {ItemKind::kRhythm, 33, BlockId::kRhythmTone, 0}, 0, 10, 0, 0},
      {"no such block", {ItemKind::kPatch, 0, BlockId::kRhythmTone, 0}, 0, 10, 0, 0},
  };
  for (const Case& c : cases) {
    Images images;
    std::vector<Byte> data(c.given, 0x55);
    // writeBlock returns the number of bytes it actually wrote, so a clipped or refused write
    // reports fewer or zero.
    EXPECT_EQ(writeBlock(images, c.ref, c.extra, data), c.written) << c.what;
    const auto changed = touched(images.XV_Buffer);
    ASSERT_EQ(changed.size(), c.written) << c.what;
    if (c.written > 0) {
      EXPECT_EQ(changed.front(), c.first) << c.what;
      EXPECT_EQ(changed.back(), c.first + c.written - 1) << c.what;
    }
    // Writes never change the image's length, even when more data is offered than fits.
    EXPECT_EQ(images.XV_Buffer.size(), kBufferSize);
  }
}

TEST(Image, ItemsReadAndWriteWholeAndNeverTheSpareByte) {
  Images images;
  std::vector<Byte> patch(kPatchSize + 7);
  std::iota(patch.begin(), patch.end(), Byte{0});
  // Only kPatchSize bytes of the longer vector are taken; the 7 extra are dropped.
  EXPECT_EQ(writeItem(images, ItemKind::kUserPatch, 127, patch), kPatchSize);
  EXPECT_EQ(images.XV_UserData.bytes()[357'695], patch[kPatchSize - 1]);
  // User patch 127 ends at 357,695, so the byte after it, which the layout gives as the first user
  // rhythm's start, must stay zero.
  EXPECT_EQ(images.XV_UserData.bytes()[357'696], 0);
  const auto back = readItem(images, ItemKind::kUserPatch, 127);
  EXPECT_TRUE(std::equal(back.begin(), back.end(), patch.begin()));
  // Reading a whole item from its common block.
  EXPECT_EQ(readBlock(images, {ItemKind::kUserPatch, 127, BlockId::kCommon, 0}, 0, kPatchSize),
            back);
  // Reading past the item's end is cut at the item's end.
  EXPECT_EQ(readBlock(images, {ItemKind::kUserPatch, 127, BlockId::kCommon, 0}, 0, 5000).size(),
            kPatchSize);

  // The last byte of the buffer image is its spare byte and is refused, as is any offset past the
  // end; the byte just before it is accepted.
  EXPECT_FALSE(writeParameter(images.XV_Buffer, kBufferSize - 1, 1));
  EXPECT_FALSE(writeParameter(images.XV_Buffer, kBufferSize + 10, 1));
  EXPECT_TRUE(writeParameter(images.XV_Buffer, kBufferSize - 2, 1));

  // The assign is expected to fail and leave both the size and the zeroed contents unchanged.
  const std::vector<Byte> wrongSize(kUserSize - 1, 9);
  EXPECT_FALSE(images.XV_UserData.assign(wrongSize));
  EXPECT_EQ(images.XV_UserData.size(), kUserSize);
  EXPECT_EQ(images.XV_UserData.bytes()[0], 0);
}

}  // namespace
}  // namespace quillon
