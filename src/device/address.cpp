/*
 * Translates between item and block references and the module's four-byte addresses, whose bytes
 * are 7-bit digits of one base-128 number. Quad7 converts the bytes to and from that number, so
 * addOffset carries by plain addition. For items, parameterAddress builds an address as the item
 * base, plus the block code times 128, plus the repeat's distance, plus the offset. decodeAddress
 * works the other way: it finds the item from the first two bytes, then scans its layout's blocks
 * and repeats for the one the address falls in.
 */
#include "device/address.h"

#include <cstdio>

namespace quillon {
namespace {

// The weight of the third byte: a block code times k7 puts the code in that byte.
constexpr std::uint32_t k7 = 128;

// Address-space distance of repeat i from repeat 0 of a block.
std::uint32_t repeatDelta(const BlockDef& b, int repeat) {
  const auto i = static_cast<std::uint32_t>(repeat);
  switch (b.step) {
    case RepeatStep::kNone:
      return 0;
    case RepeatStep::kByOne:
      return i * k7;
    case RepeatStep::kByTwo:
      // Each repeat spans two third-byte steps, e.g. repeat 3 lies 768 (3 * 2 * 128) past repeat
      // 0.
      return 2 * i * k7;
    case RepeatStep::kSplitKey:
      return 32 * i;  // (i div 4) in the third byte, 32 x (i mod 4) in the fourth
  }
  return 0;
}

// The item whose base two address bytes hold (a1, a2), with its index; system excluded.
struct ItemAt {
  ItemKind kind;
  int index;
};
// The inverse of itemAddress for the first two bytes. Example: 12 30 gives part 4 * 1 + 0x30 / 32
// = 5, and 0x30 % 32 = 16 selects the rhythm side, so this is part 5's rhythm, whose itemAddress
// is 12 30.
std::optional<ItemAt> itemAt(Byte a1, Byte a2) {
  if (a1 == 0x10) return ItemAt{ItemKind::kPerformance, 0};
  if (a1 >= 0x11 && a1 <= 0x18) {
    const int part = 4 * (a1 - 0x11) + a2 / 32;
    return ItemAt{(a2 % 32) < 16 ? ItemKind::kPatch : ItemKind::kRhythm, part};
  }
  if (a1 == 0x1F) {
    if (a2 < 0x10) return ItemAt{ItemKind::kPatch, kTemporaryIndex};
    if (a2 < 0x20) return ItemAt{ItemKind::kRhythm, kTemporaryIndex};
    return std::nullopt;
  }
  if (a1 == 0x20 && a2 < 64) return ItemAt{ItemKind::kUserPerformance, a2};
  if (a1 == 0x30) return ItemAt{ItemKind::kUserPatch, a2};
  // Each user rhythm set spans 16 second-byte values, so 0x25 is set 2.
  if (a1 == 0x40 && a2 < 0x40) return ItemAt{ItemKind::kUserRhythm, a2 / 16};
  return std::nullopt;
}

}  // namespace

std::optional<Quad7> Quad7::of(int b1, int b2, int b3, int b4) {
  for (int v : {b1, b2, b3, b4}) {
    if (v < 0 || v > 127) return std::nullopt;
  }
  return Quad7{
      {static_cast<Byte>(b1), static_cast<Byte>(b2), static_cast<Byte>(b3), static_cast<Byte>(b4)}};
}

// Example: 200 gives 00 00 01 48, since 200 = 1 * 128 + 72; bits above the 28th are dropped.
Quad7 Quad7::fromNumber(std::uint32_t n) {
  return Quad7{{static_cast<Byte>((n >> 21) & 0x7F), static_cast<Byte>((n >> 14) & 0x7F),
                static_cast<Byte>((n >> 7) & 0x7F), static_cast<Byte>(n & 0x7F)}};
}

// The inverse of fromNumber as long as every byte is at most 127.
std::uint32_t Quad7::number() const {
  return (std::uint32_t{b[0]} << 21) | (std::uint32_t{b[1]} << 14) | (std::uint32_t{b[2]} << 7) |
         std::uint32_t{b[3]};
}

std::string toHex(const Quad7& q) {
  char text[16];
  std::snprintf(text, sizeof text, "%02X %02X %02X %02X", q.b[0], q.b[1], q.b[2], q.b[3]);
  return text;
}

std::optional<Address> itemAddress(ItemKind kind, int index) {
  if (!itemBase(kind, index)) return std::nullopt;
  switch (kind) {
    case ItemKind::kSystem:
      return Address{{0x01, 0, 0, 0}};
    case ItemKind::kPerformance:
      return Address{{0x10, 0, 0, 0}};
    case ItemKind::kPatch:
    case ItemKind::kRhythm: {
      const Byte rhythm = kind == ItemKind::kRhythm ? 0x10 : 0x00;
      if (index == kTemporaryIndex) return Address{{0x1F, rhythm, 0, 0}};
      // Four parts share a first byte. Example: patch index 6 is 12 40 (0x11 + 6 / 4, then 0x20 *
      // 2), and its rhythm is 12 50.
      return Address{{static_cast<Byte>(0x11 + index / 4),
                      static_cast<Byte>(0x20 * (index % 4) + rhythm), 0, 0}};
    }
    case ItemKind::kUserPerformance:
      return Address{{0x20, static_cast<Byte>(index), 0, 0}};
    case ItemKind::kUserPatch:
      return Address{{0x30, static_cast<Byte>(index), 0, 0}};
    case ItemKind::kUserRhythm:
      return Address{{0x40, static_cast<Byte>(0x10 * index), 0, 0}};
  }
  return std::nullopt;
}

// Example: 11 20 7F 7E plus 3 is 11 21 00 01, the carry passing through both lower bytes.
Address addOffset(const Address& address, std::size_t offset) {
  return Address::fromNumber(address.number() + static_cast<std::uint32_t>(offset));
}

std::optional<Address> blockAddress(const BlockRef& ref) {
  return parameterAddress(ref, 0);
}

std::optional<Address> parameterAddress(const BlockRef& ref, std::size_t offset) {
  const auto at = locate(ref);
  // An offset at or past the block's size yields nothing, so offset 0 fails only when the block
  // cannot be located or has no bytes.
  if (!at || offset >= at->size) return std::nullopt;
  const BlockDef& b = *at->block;
  std::uint32_t start = 0;
  if (ref.kind == ItemKind::kSystem) {
    // System blocks have no item base or repeats: the address is the block's own first byte with
    // its code in the third byte.
    start = Address{{b.a1, 0, b.code, 0}}.number();
  } else {
    start = itemAddress(ref.kind, ref.index)->number() + b.code * k7 + repeatDelta(b, ref.repeat);
  }
  return addOffset(Address::fromNumber(start), offset);
}

std::optional<Located> decodeAddress(const Address& address) {
  // A byte above 127 would spill into its neighbour in number(), so such an address is refused
  // first.
  for (Byte v : address.b) {
    if (v > 127) return std::nullopt;
  }
  const std::uint32_t n = address.number();
  if (address.b[0] == 0x01 || address.b[0] == 0x02) {
    for (const BlockDef& b : blocksOf(Layout::kSystem)) {
      const std::uint32_t start = Address{{b.a1, 0, b.code, 0}}.number();
      if (n >= start && n < start + b.size) {
        return Located{BlockRef{ItemKind::kSystem, 0, b.id, 0}, n - start};
      }
    }
    return std::nullopt;
  }
  const auto item = itemAt(address.b[0], address.b[1]);
  if (!item) return std::nullopt;
  const auto base = itemAddress(item->kind, item->index);
  if (!base) return std::nullopt;
  const std::uint32_t rel = n - base->number();
  for (const BlockDef& b : blocksOf(itemDef(item->kind).layout)) {
    const std::uint32_t first = b.code * k7;
    if (rel < first) continue;
    for (int r = 0; r < b.count; ++r) {
      const std::uint32_t start = first + repeatDelta(b, r);
      // Repeat starts never decrease with r, so once rel is below one start, no later repeat can
      // hold it.
      if (rel < start) break;
      if (rel < start + b.size) {
        return Located{BlockRef{item->kind, item->index, b.id, r}, rel - start};
      }
    }
  }
  return std::nullopt;
}

}  // namespace quillon
