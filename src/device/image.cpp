/*
 * Reads and writes the two fixed-size images by turning item and block references into image
 * offsets with locate and itemBase. Every write goes through Image::overwrite, which clips and
 * never resizes. Reads copy the bytes out into a new vector.
 */
#include "device/image.h"

#include <algorithm>

namespace quillon {

bool Image::assign(std::span<const Byte> whole) {
  if (whole.size() != bytes_.size()) return false;
  std::copy(whole.begin(), whole.end(), bytes_.begin());
  return true;
}

// Example: on a 100-byte image, offset 98, limit 200 and 5 data bytes give a limit of 100 and 2
// bytes written.
std::size_t Image::overwrite(std::size_t offset, std::size_t limit, std::span<const Byte> data) {
  limit = std::min(limit, bytes_.size());
  if (offset >= limit) return 0;
  const std::size_t n = std::min(data.size(), limit - offset);
  std::copy_n(data.begin(), n, bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
  return n;
}

void Image::fill(Byte value) {
  std::fill(bytes_.begin(), bytes_.end(), value);
}

std::vector<Byte> readBlock(const Images& images, const BlockRef& ref, std::size_t extra,
                            std::size_t length) {
  const auto at = locate(ref);
  if (!at) return {};
  // Reads clip at the item's end, not the block's, so a long length runs on into the following
  // blocks of the same item.
  const std::size_t itemEnd = *itemBase(ref.kind, ref.index) + at->item->size;
  const std::size_t from = at->offset + extra;
  if (from >= itemEnd) return {};
  const std::size_t n = std::min(length, itemEnd - from);
  const auto bytes = images.of(ref.kind).bytes().subspan(from, n);
  return {bytes.begin(), bytes.end()};
}

std::vector<Byte> readItem(const Images& images, ItemKind kind, int index) {
  const auto base = itemBase(kind, index);
  if (!base) return {};
  const auto bytes = images.of(kind).bytes().subspan(*base, itemDef(kind).size);
  return {bytes.begin(), bytes.end()};
}

std::size_t writeBlock(Images& images, const BlockRef& ref, std::size_t extra,
                       std::span<const Byte> data) {
  const auto at = locate(ref);
  if (!at) return 0;
  // Unlike readBlock, writes stop at the block's end.
  return images.of(ref.kind).overwrite(at->offset + extra, at->offset + at->size, data);
}

std::size_t writeItem(Images& images, ItemKind kind, int index, std::span<const Byte> data) {
  const auto base = itemBase(kind, index);
  if (!base) return 0;
  return images.of(kind).overwrite(*base, *base + itemDef(kind).size, data);
}

bool writeParameter(Image& image, std::size_t position, Byte value) {
  const Byte one[1] = {value};
  // The limit of size() - 1 keeps the spare last byte out of reach, and the result is true only
  // when the byte was written.
  return image.overwrite(position, image.size() - 1, one) == 1;
}

}  // namespace quillon
