/*
 * Checks the mapping between block references with byte offsets and the four-byte module
 * addresses. It encodes chosen parameters, decodes received addresses back to a block and offset
 * or to nothing, and runs a round trip over the first and last byte of every block of every item.
 * Addresses are compared as hex text, so a mismatch prints readably.
 */
#include <gtest/gtest.h>

#include "device/address.h"

namespace quillon {
namespace {

// Dereferences Address::of without a check, so every test address must be four numbers that it
// accepts.
Address A(int a, int b, int c, int d) {
  return *Address::of(a, b, c, d);
}

TEST(Address, ParameterAddresses) {
  struct Case {
    BlockRef ref;
    std::size_t offset;
    Address expected;
  };
  // Addresses carry within 7-bit bytes: patch 1 is at 11 20 and patch 4 at 12 00, so four patches
  // of 0x20 fill one step of the first byte. Offsets carry the same way: tone 3 of patch 32 starts
  // at 1F 00 26 00, and offset 136 is 0x88, that is one 128 plus 8, which gives 1F 00 27 08.
  const Case cases[] = {
      {{ItemKind::kPatch, 0, BlockId::kCommon, 0}, 0, A(0x11, 0x00, 0, 0)},
      {{ItemKind::kPatch, 1, BlockId::kCommon, 0}, 0, A(0x11, 0x20, 0, 0)},
      {{ItemKind::kPatch, 4, BlockId::kCommon, 0}, 0, A(0x12, 0x00, 0, 0)},
      {{ItemKind::kRhythm, 31, BlockId::kCommon, 0}, 0, A(0x18, 0x70, 0, 0)},
      {{ItemKind::kPatch, 7, BlockId::kTone, 2}, 0, A(0x12, 0x60, 0x24, 0)},
      {{ItemKind::kRhythm, 2, BlockId::kRhythmTone, 87}, 0, A(0x11, 0x51, 0x3E, 0)},
      {{ItemKind::kPatch, 32, BlockId::kSplitKey, 87}, 0, A(0x1F, 0x00, 0x45, 0x60)},
      {{ItemKind::kPatch, 32, BlockId::kSplitKey, 6}, 11, A(0x1F, 0x00, 0x31, 0x4B)},
      {{ItemKind::kUserRhythm, 3, BlockId::kRhythmTone, 56}, 0, A(0x40, 0x31, 0x00, 0x00)},
      {{ItemKind::kPatch, 32, BlockId::kTone, 3}, 136, A(0x1F, 0x00, 0x27, 0x08)},
      {{ItemKind::kRhythm, 32, BlockId::kRhythmTone, 60}, 0, A(0x1F, 0x11, 0x08, 0x00)},
      {{ItemKind::kRhythm, 32, BlockId::kRhythmTone, 87}, 192, A(0x1F, 0x11, 0x3F, 0x40)},
      {{ItemKind::kPerformance, 0, BlockId::kMfx, 0}, 144, A(0x10, 0x00, 0x03, 0x10)},
      {{ItemKind::kPerformance, 0, BlockId::kPart, 31}, 4, A(0x10, 0x00, 0x3F, 0x04)},
      {{ItemKind::kPerformance, 0, BlockId::kMidiChannel, 15}, 0, A(0x10, 0x00, 0x1F, 0x00)},
      {{ItemKind::kUserPerformance, 63, BlockId::kReverb, 0}, 0, A(0x20, 0x3F, 0x06, 0x00)},
      {{ItemKind::kUserPatch, 127, BlockId::kTmt, 0}, 40, A(0x30, 0x7F, 0x10, 0x28)},
      {{ItemKind::kSystem, 0, BlockId::kSetup, 0}, 4, A(0x01, 0x00, 0x00, 0x04)},
      {{ItemKind::kSystem, 0, BlockId::kSystemCommon, 0}, 0, A(0x02, 0x00, 0x00, 0x00)},
      {{ItemKind::kSystem, 0, BlockId::kSystemEq, 0}, 16, A(0x02, 0x00, 0x02, 0x10)},
  };
  for (const Case& c : cases) {
    const auto at = parameterAddress(c.ref, c.offset);
    ASSERT_TRUE(at) << describe(c.ref);
    EXPECT_EQ(toHex(*at), toHex(c.expected)) << describe(c.ref) << " +" << c.offset;
  }
  // The carry rule on its own: 140 bytes past tone 4 of the temporary patch.
  EXPECT_EQ(toHex(addOffset(A(0x1F, 0x00, 0x26, 0x00), 140)), "1F 00 27 0C");
  // Offsets past a block's end have no address.
  EXPECT_FALSE(parameterAddress({ItemKind::kPatch, 32, BlockId::kChorus, 0}, 52));
}

// A received address decodes to the block that contains it and the offset within that block. For
// example, 1F 00 21 08 is 136 bytes into tone 0 of patch 32, which starts at 1F 00 20 00.
// Addresses in the gaps between blocks, past the last item, or built directly with a byte of 0x80
// decode to nothing.
TEST(Address, DecodesReceivedAddresses) {
  struct Case {
    Address address;
    std::optional<Located> expected;
  };
  const Case cases[] = {
      {A(0x12, 0x70, 0, 0), Located{{ItemKind::kRhythm, 7, BlockId::kCommon, 0}, 0}},
      {A(0x12, 0x60, 0x10, 0), Located{{ItemKind::kPatch, 7, BlockId::kTmt, 0}, 0}},
      {A(0x1F, 0x11, 0x3E, 0), Located{{ItemKind::kRhythm, 32, BlockId::kRhythmTone, 87}, 0}},
      {A(0x30, 0x05, 0x31, 0x40), Located{{ItemKind::kUserPatch, 5, BlockId::kSplitKey, 6}, 0}},
      {A(0x1F, 0x00, 0x21, 0x08), Located{{ItemKind::kPatch, 32, BlockId::kTone, 0}, 136}},
      {A(0x40, 0x31, 0x00, 0x00), Located{{ItemKind::kUserRhythm, 3, BlockId::kRhythmTone, 56}, 0}},
      {A(0x02, 0x00, 0x02, 0x05), Located{{ItemKind::kSystem, 0, BlockId::kSystemEq, 0}, 5}},
      {A(0x01, 0x00, 0x00, 0x0E), Located{{ItemKind::kSystem, 0, BlockId::kSetup, 0}, 14}},
      {A(0x10, 0x00, 0x3F, 0x20), Located{{ItemKind::kPerformance, 0, BlockId::kPart, 31}, 32}},
      // Outside every block.
      {A(0x01, 0x00, 0x00, 0x0F), std::nullopt},
      {A(0x02, 0x00, 0x00, 0x21), std::nullopt},
      {A(0x10, 0x00, 0x00, 0x35), std::nullopt},
      {A(0x10, 0x01, 0x00, 0x00), std::nullopt},
      {A(0x1F, 0x00, 0x21, 0x09), std::nullopt},
      {A(0x1F, 0x20, 0x00, 0x00), std::nullopt},
      {A(0x11, 0x01, 0x00, 0x00), std::nullopt},
      {A(0x11, 0x11, 0x40, 0x00), std::nullopt},
      {A(0x20, 0x40, 0x00, 0x00), std::nullopt},
      {A(0x40, 0x40, 0x00, 0x00), std::nullopt},
      {A(0x40, 0x02, 0x00, 0x00), std::nullopt},
      {A(0x50, 0x00, 0x00, 0x00), std::nullopt},
      {A(0x00, 0x00, 0x00, 0x00), std::nullopt},
      {Address{{0x1F, 0x80, 0x00, 0x00}}, std::nullopt},
  };
  // std::optional equality makes an expected nullopt match only an address that decodes to
  // nothing.
  for (const Case& c : cases) {
    EXPECT_EQ(decodeAddress(c.address), c.expected) << toHex(c.address);
  }
}

// Every block of every item: its first and last byte decode back to itself.
TEST(Address, EveryBlockRoundTrips) {
  // Counts the blocks visited, to compare with the total worked out by item at the end.
  int blocks = 0;
  for (const ItemDef& item : allItems()) {
    for (int index = 0; index < item.count; ++index) {
      for (const BlockDef& b : blocksOf(item.layout)) {
        for (int r = 0; r < b.count; ++r) {
          const BlockRef ref{item.kind, index, b.id, r};
          // Checks only the first and last byte of each block; b.size - 1 relies on every block
          // being at least one byte long.
          for (std::size_t offset : {std::size_t{0}, std::size_t{b.size} - 1}) {
            const auto address = parameterAddress(ref, offset);
            ASSERT_TRUE(address) << describe(ref);
            ASSERT_EQ(decodeAddress(*address), (Located{ref, offset}))
                << describe(ref) << " " << toHex(*address);
          }
          ++blocks;
        }
      }
    }
  }
  // 3 system blocks, 52 blocks for the performance, 33 patches (indexes 0 to 32) of 97 blocks, 33
  // rhythm sets of 92, 64 user performances of 52, 128 user patches of 97 and 4 user rhythm sets
  // of 92.
  EXPECT_EQ(blocks, 3 + 52 + 33 * 97 + 33 * 92 + 64 * 52 + 128 * 97 + 4 * 92);
}

}  // namespace
}  // namespace quillon
