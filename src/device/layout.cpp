/*
 * Holds the constant tables that place every item in its image and every block inside its item,
 * and derives offsets, lookups and display names from them. itemDef indexes the item table by enum
 * value, and locate adds itemBase and blockOffset to get a block's image offset. The describe
 * functions turn references and item lists into status texts.
 */
#include "device/layout.h"

#include <array>

namespace quillon {
namespace {

// Indexed by the ItemKind value, so the rows must stay in enum order. Each base follows the run
// before it: patch 447 + 1581 = 2028, rhythm 2028 + 33 x 2004 = 68160. The rhythm sets end at
// 68160 + 33 x 17282 = 638466, one short of kBufferSize, which leaves the spare byte. The user
// items likewise end at 426824.
constexpr std::array<ItemDef, 7> kItems{{
    {ItemKind::kSystem, ImageId::kBuffer, Layout::kSystem, 0, kSystemSize, 1, "System"},
    {ItemKind::kPerformance, ImageId::kBuffer, Layout::kPerformance, 447, kPerformanceSize, 1,
     "Performance"},
    {ItemKind::kPatch, ImageId::kBuffer, Layout::kPatch, 2'028, kPatchSize, 33, "Patch"},
    {ItemKind::kRhythm, ImageId::kBuffer, Layout::kRhythm, 68'160, kRhythmSize, 33, "Rhythm"},
    {ItemKind::kUserPerformance, ImageId::kUser, Layout::kPerformance, 0, kPerformanceSize, 64,
     "User Performance"},
    {ItemKind::kUserPatch, ImageId::kUser, Layout::kPatch, 101'184, kPatchSize, 128, "User Patch"},
    {ItemKind::kUserRhythm, ImageId::kUser, Layout::kRhythm, 357'696, kRhythmSize, 4,
     "User Rhythm"},
}};

using RS = RepeatStep;

constexpr std::array<BlockDef, 3> kSystemBlocks{{
    {BlockId::kSetup, 0x00, 0, 15, 1, RS::kNone, 0x01, "Setup"},
    {BlockId::kSystemCommon, 0x00, 15, 33, 1, RS::kNone, 0x02, "System Comm"},
    {BlockId::kSystemEq, 0x02, 48, 17, 1, RS::kNone, 0x02, "System EQ"},
}};

// Blocks lie back to back. The parts end at 525 + 32 x 33 = 1581, the performance size, as the
// patch split keys end at 948 + 88 x 12 = 2004 and the rhythm tones end at 298 + 88 x 193 = 17282.
constexpr std::array<BlockDef, 6> kPerformanceBlocks{{
    {BlockId::kCommon, 0x00, 0, 53, 1, RS::kNone, 0, "Comm"},
    {BlockId::kMfx, 0x02, 53, 145, 1, RS::kNone, 0, "MFX"},
    {BlockId::kChorus, 0x04, 198, 52, 1, RS::kNone, 0, "Chorus"},
    {BlockId::kReverb, 0x06, 250, 83, 1, RS::kNone, 0, "Reverb"},
    {BlockId::kMidiChannel, 0x10, 333, 12, 16, RS::kByOne, 0, "MIDI"},
    {BlockId::kPart, 0x20, 525, 33, 32, RS::kByOne, 0, "Part"},
}};

constexpr std::array<BlockDef, 7> kPatchBlocks{{
    {BlockId::kCommon, 0x00, 0, 79, 1, RS::kNone, 0, "Comm"},
    {BlockId::kMfx, 0x02, 79, 145, 1, RS::kNone, 0, "MFX"},
    {BlockId::kChorus, 0x04, 224, 52, 1, RS::kNone, 0, "Chorus"},
    {BlockId::kReverb, 0x06, 276, 83, 1, RS::kNone, 0, "Reverb"},
    {BlockId::kTmt, 0x10, 359, 41, 1, RS::kNone, 0, "TMT"},
    {BlockId::kTone, 0x20, 400, 137, 4, RS::kByTwo, 0, "Tone"},
    {BlockId::kSplitKey, 0x30, 948, 12, 88, RS::kSplitKey, 0, "Split Key"},
}};

constexpr std::array<BlockDef, 5> kRhythmBlocks{{
    {BlockId::kCommon, 0x00, 0, 18, 1, RS::kNone, 0, "Comm"},
    {BlockId::kMfx, 0x02, 18, 145, 1, RS::kNone, 0, "MFX"},
    {BlockId::kChorus, 0x04, 163, 52, 1, RS::kNone, 0, "Chorus"},
    {BlockId::kReverb, 0x06, 215, 83, 1, RS::kNone, 0, "Reverb"},
    {BlockId::kRhythmTone, 0x10, 298, 193, 88, RS::kByTwo, 0, "Tone"},
}};

}  // namespace

const ItemDef& itemDef(ItemKind kind) {
  return kItems[static_cast<std::size_t>(kind)];
}

std::span<const ItemDef> allItems() {
  return kItems;
}

std::span<const BlockDef> blocksOf(Layout layout) {
  switch (layout) {
    case Layout::kSystem:
      return kSystemBlocks;
    case Layout::kPerformance:
      return kPerformanceBlocks;
    case Layout::kPatch:
      return kPatchBlocks;
    case Layout::kRhythm:
      return kRhythmBlocks;
  }
  return {};
}

const BlockDef* findBlock(Layout layout, BlockId id) {
  for (const BlockDef& b : blocksOf(layout)) {
    if (b.id == id) return &b;
  }
  return nullptr;
}

const BlockDef* findBlockByCode(Layout layout, int code) {
  // Setup and system common share code 00h and differ only in a1, so system codes are not looked
  // up. Only repeat 0's code matches, so 21h finds no part block.
  if (layout == Layout::kSystem) return nullptr;
  for (const BlockDef& b : blocksOf(layout)) {
    if (b.code == code) return &b;
  }
  return nullptr;
}

std::optional<std::size_t> itemBase(ItemKind kind, int index) {
  const ItemDef& item = itemDef(kind);
  if (index < 0 || index >= item.count) return std::nullopt;
  // Example: part 17's patch (index 16) starts at 2028 + 16 x 2004 = 34092.
  return std::size_t{item.base} + std::size_t{item.size} * static_cast<std::size_t>(index);
}

std::optional<std::size_t> blockOffset(Layout layout, BlockId block, int repeat) {
  const BlockDef* b = findBlock(layout, block);
  if (b == nullptr || repeat < 0 || repeat >= b->count) return std::nullopt;
  return std::size_t{b->itemOffset} + std::size_t{b->size} * static_cast<std::size_t>(repeat);
}

std::optional<BlockSpan> locate(const BlockRef& ref) {
  const ItemDef& item = itemDef(ref.kind);
  const auto base = itemBase(ref.kind, ref.index);
  const auto inItem = blockOffset(item.layout, ref.block, ref.repeat);
  if (!base || !inItem) return std::nullopt;
  // Not null here, because blockOffset has already found the same block.
  const BlockDef* b = findBlock(item.layout, ref.block);
  return BlockSpan{&item, b, *base + *inItem, b->size};
}

std::string describeItem(ItemKind kind, int index) {
  switch (kind) {
    case ItemKind::kSystem:
      return "System";
    case ItemKind::kPerformance:
      return "Performance";
    case ItemKind::kPatch:
    case ItemKind::kRhythm: {
      const std::string what = kind == ItemKind::kPatch ? "Patch" : "Rhythm";
      // The temporary patch or rhythm set has no part number.
      if (index == kTemporaryIndex) return what;
      return "Part: " + std::to_string(index + 1) + " " + what;
    }
    default:
      return std::string(itemDef(kind).name) + ": " + std::to_string(index + 1);
  }
}

std::string describeItems(const ItemList& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size();) {
    const auto [kind, first] = items[i];
    int last = first;
    std::size_t j = i + 1;
    // Only user items join into runs, and only while the next entry is the same kind with an index
    // one higher. The list is not sorted, so user patches 5, 6, 4 give "User Patch: 6-7, User
    // Patch: 5".
    while (isUserKind(kind) && j < items.size() && items[j].first == kind &&
           items[j].second == last + 1) {
      ++last;
      ++j;
    }
    text += (text.empty() ? "" : ", ") + describeItem(kind, first) +
            (last > first ? "-" + std::to_string(last + 1) : "");
    i = j;
  }
  return text;
}

std::string describe(const BlockRef& ref) {
  const BlockDef* b = findBlock(itemDef(ref.kind).layout, ref.block);
  std::string text =
      ref.kind == ItemKind::kSystem ? std::string() : describeItem(ref.kind, ref.index) + " ";
  text += b != nullptr ? std::string(b->name) : std::string("?");
  // Repeats are shown 1-based and only for repeated blocks. Patch 0, tone repeat 2 gives "Part: 1
  // Patch Tone 3".
  if (b != nullptr && b->count > 1) text += " " + std::to_string(ref.repeat + 1);
  return text;
}

}  // namespace quillon
