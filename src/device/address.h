// Module addresses: four 7-bit bytes, most significant first. Offsets inside a block are
// added with the module's 7-bit carries, so an address is a number in base 128.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "device/layout.h"

namespace quillon {

// Four 7-bit bytes: a module address, or the size field of a request.
struct Quad7 {
  std::array<Byte, 4> b{};

  // The checking constructor: nothing when a byte is above 127.
  static std::optional<Quad7> of(int b1, int b2, int b3, int b4);
  // From a number below 128^4, base 128.
  static Quad7 fromNumber(std::uint32_t n);
  std::uint32_t number() const;

  friend bool operator==(const Quad7&, const Quad7&) = default;
};
using Address = Quad7;
using SizeField = Quad7;

// "1F 00 45 60": upper-case hexadecimal, two digits a byte.
std::string toHex(const Quad7& q);

// The first two address bytes of an item (the other two are 00), e.g. 11 20 for part 2's patch.
std::optional<Address> itemAddress(ItemKind kind, int index);
// The address of a block's first byte.
std::optional<Address> blockAddress(const BlockRef& ref);
// Adds a byte offset to an address with the 7-bit carries (fourth byte into third, third
// into second).
Address addOffset(const Address& address, std::size_t offset);
// The parameter-address rule: a byte at `offset` inside a block, with both 7-bit carries.
std::optional<Address> parameterAddress(const BlockRef& ref, std::size_t offset);

// A received address located in the images: the block it falls in and the offset inside it.
struct Located {
  BlockRef ref;
  std::size_t offset = 0;  // inside the block
  friend bool operator==(const Located&, const Located&) = default;
};
// Decodes an address to (item, index, block, repeat, offset); nothing for addresses outside
// every block of the map.
std::optional<Located> decodeAddress(const Address& address);

}  // namespace quillon
