// Stretches of bytes of one block, and the two things undo, compare and the module check do
// with them: show them in every window as a received change would (Populating on, so nothing
// is recorded or sent), and send what they cover to the module in as few data sets as cover
// them. Window thread only.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "device/image.h"

namespace quillon {

class ParamEditor;

struct ByteRange {
  BlockRef ref;
  std::size_t offset = 0;
  std::size_t length = 0;
  friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

struct ByteRun {
  BlockRef ref;
  std::size_t offset = 0;
  std::span<const Byte> bytes;
};

// Stretches of one block closer than this go in one data set: a second message would
// cost its header, address, checksum and end (12 bytes) on the cable.
inline constexpr std::size_t kJoinGap = 12;

// Writes each run into the image and shows it through the door as a received change (the
// windows that show it, the patch type, envelopes, effect layouts). An effect block is shown
// whole once its runs are written, because its fields are read by its type.
void showRuns(ParamEditor& door, std::span<const ByteRun> runs);

// Sends the bytes the ranges cover as the image holds them: per block one data set for
// stretches closer than kJoinGap, the performance and system first (a part's sound before
// the part's patch), then by address. Nothing for a part the module does not have. More than
// one data set go out paced as a burst, like a paste. Returns the data sets sent.
std::size_t sendRanges(ParamEditor& door, std::vector<ByteRange> ranges);

// The ranges covering the fields in which two versions of a stretch of a block differ, both
// starting at block offset `base` (a parameter's bytes go whole, never half a value, so a
// range may reach beyond the stretch).
std::vector<ByteRange> differingFields(const BlockRef& ref, std::size_t base,
                                       std::span<const Byte> a, std::span<const Byte> b);

// The blocks of an item, and where each starts in the item's bytes.
struct ItemBlock {
  BlockRef ref;
  std::size_t at = 0;  // in the item
  std::size_t size = 0;
};
std::vector<ItemBlock> itemBlocks(ItemKind kind, int index);

}  // namespace quillon
