// Reading and writing the images by module address, as received messages name them.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "device/address.h"
#include "device/image.h"

namespace quillon {

struct Stored {
  Located at;
  std::size_t written = 0;  // bytes written; fewer than given when clipped at the block's end
};
// Writes data from `address` on, clipped at the end of the block the address falls in.
// Nothing for an address outside the map.
std::optional<Stored> writeAtAddress(Images& images, const Address& address,
                                     std::span<const Byte> data);
// The image position of an address, when it lies in a block.
std::optional<std::size_t> imagePosition(const Located& at);
// `length` bytes from `address`, when all of them lie inside one block.
std::optional<std::vector<Byte>> readAtAddress(const Images& images, const Address& address,
                                               std::size_t length);

}  // namespace quillon
