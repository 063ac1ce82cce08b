/*
 * Translates a module address into a block and offset, via decodeAddress, and then into image
 * positions, reads and writes. locate gives each block's size and its place in the image.
 */
#include "device/memory_map.h"

namespace quillon {

std::optional<std::size_t> imagePosition(const Located& at) {
  const auto block = locate(at.ref);
  // An offset equal to the size is already past the block: a 12-byte block takes offsets 0-11.
  if (!block || at.offset >= block->size) return std::nullopt;
  return block->offset + at.offset;
}

std::optional<Stored> writeAtAddress(Images& images, const Address& address,
                                     std::span<const Byte> data) {
  const auto at = decodeAddress(address);
  if (!at) return std::nullopt;
  return Stored{*at, writeBlock(images, at->ref, at->offset, data)};
}

std::optional<std::vector<Byte>> readAtAddress(const Images& images, const Address& address,
                                               std::size_t length) {
  const auto at = decodeAddress(address);
  if (!at || length == 0) return std::nullopt;
  const auto block = locate(at->ref);
  // A read that would cross into the next block is refused whole, not clipped: offset 10, length 4
  // in a 12-byte block gives 14 > 12, so nothing.
  if (at->offset + length > block->size) return std::nullopt;
  return readBlock(images, at->ref, at->offset, length);
}

}  // namespace quillon
