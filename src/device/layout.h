// Where every item and block of the module's memory lies, in the images and in the
// module's address space. Positions are computed from these small tables, never searched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillon {

using Byte = std::uint8_t;

// The two images of the module's memory.
enum class ImageId : std::uint8_t {
  kBuffer,  // XV_Buffer: system, temporary performance, part and temporary patches/rhythm sets
  kUser,    // XV_UserData: 64 performances, 128 patches, 4 rhythm sets
};

inline constexpr std::size_t kBufferSize = 638'467;  // last byte is the spare byte
inline constexpr std::size_t kUserSize = 426'825;    // last byte is the spare byte

constexpr std::size_t imageSize(ImageId id) {
  return id == ImageId::kBuffer ? kBufferSize : kUserSize;
}

// The block layouts of the four kinds of item.
enum class Layout : std::uint8_t { kSystem, kPerformance, kPatch, kRhythm };

inline constexpr std::size_t kSystemSize = 447;
inline constexpr std::size_t kPerformanceSize = 1'581;
inline constexpr std::size_t kPatchSize = 2'004;
inline constexpr std::size_t kRhythmSize = 17'282;

// Items: the system, the temporary performance, the patch and rhythm set of each of the 32
// performance parts (index 0-31) and of patch/rhythm mode (index 32), and the user items.
enum class ItemKind : std::uint8_t {
  kSystem,
  kPerformance,  // the temporary performance
  kPatch,        // 0-31: patch of part 1-32; 32: temporary patch
  kRhythm,       // 0-31: rhythm set of part 1-32; 32: temporary rhythm set
  kUserPerformance,
  kUserPatch,
  kUserRhythm,
};

inline constexpr int kTemporaryIndex = 32;  // index of the temporary patch and rhythm set

struct ItemDef {
  ItemKind kind;
  ImageId image;
  Layout layout;
  std::uint32_t base;  // image offset of index 0
  std::uint32_t size;  // bytes of one item
  std::uint16_t count;
  std::string_view name;
};

const ItemDef& itemDef(ItemKind kind);
// The items of the module's user memory (XV_UserData).
constexpr bool isUserKind(ItemKind kind) {
  return kind == ItemKind::kUserPerformance || kind == ItemKind::kUserPatch ||
         kind == ItemKind::kUserRhythm;
}
std::span<const ItemDef> allItems();

enum class BlockId : std::uint8_t {
  kSetup,
  kSystemCommon,
  kSystemEq,
  kCommon,
  kMfx,
  kChorus,
  kReverb,
  kTmt,          // patch tone mix table
  kTone,         // patch tone 0-3
  kSplitKey,     // patch split key 0-87 (keys 21-108)
  kMidiChannel,  // performance MIDI channel 0-15
  kPart,         // performance part 0-31
  kRhythmTone,   // rhythm tone 0-87 (keys 21-108)
};

// How a repeated block's address moves with its repeat index.
enum class RepeatStep : std::uint8_t {
  kNone,
  kByOne,     // third address byte = code + index
  kByTwo,     // third address byte = code + 2 x index (blocks longer than 128 bytes)
  kSplitKey,  // third byte = code + index div 4, fourth byte = 32 x (index mod 4)
};

struct BlockDef {
  BlockId id;
  std::uint8_t code;  // third address byte of repeat 0
  std::uint16_t itemOffset;
  std::uint16_t size;
  std::uint8_t count;  // repeats
  RepeatStep step;
  std::uint8_t a1;  // system blocks only: the first address byte (01 setup, 02 system)
  std::string_view name;
};

std::span<const BlockDef> blocksOf(Layout layout);
const BlockDef* findBlock(Layout layout, BlockId id);
// The block whose repeat 0 has this code (the third address byte): 00h common, 02h MFX, ...
// The system layout has no codes; nullptr for any code a layout does not have.
const BlockDef* findBlockByCode(Layout layout, int code);

// Distance in bytes between repeats of a block inside its item.
constexpr std::uint32_t repeatStride(const BlockDef& b) {
  return b.size;
}

// One block of one item.
struct BlockRef {
  ItemKind kind{};
  int index = 0;  // item index (part, user number, 32 = temporary)
  BlockId block{};
  int repeat = 0;  // tone, split key, MIDI channel, part, rhythm tone
  friend bool operator==(const BlockRef&, const BlockRef&) = default;
};

// Item base: the image offset of an item, or nothing for an index out of range.
std::optional<std::size_t> itemBase(ItemKind kind, int index);
// Block offset: a block's offset inside its item, or nothing for a block the layout lacks.
std::optional<std::size_t> blockOffset(Layout layout, BlockId block, int repeat);
// Image offset of a block's first byte, and its definition, when the reference is valid.
struct BlockSpan {
  const ItemDef* item;
  const BlockDef* block;
  std::size_t offset;  // in the item's image
  std::size_t size;
};
std::optional<BlockSpan> locate(const BlockRef& ref);

// A readable name such as "Part: 17 Patch Comm" for status texts and logs, and the item's
// part of it ("Part: 17 Patch", "User Patch: 6", "System").
std::string describe(const BlockRef& ref);
std::string describeItem(ItemKind kind, int index);
using ItemList = std::vector<std::pair<ItemKind, int>>;
// "User Patch: 21-128, Patch, System": items, runs of user items joined.
std::string describeItems(const ItemList& items);

}  // namespace quillon
