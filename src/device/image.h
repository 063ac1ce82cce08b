// The two byte images of the module's memory. An image has a fixed size for its whole life:
// every write overwrites bytes in place, clipped to the block or item it names.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "device/layout.h"

namespace quillon {

class Image {
 public:
  explicit Image(ImageId id) : id_(id), bytes_(imageSize(id), 0) {}

  ImageId id() const { return id_; }
  std::size_t size() const { return bytes_.size(); }
  std::span<const Byte> bytes() const { return bytes_; }

  // Replaces the whole image with exactly size() bytes (a file or a module image). Any other
  // length is refused and nothing changes.
  [[nodiscard]] bool assign(std::span<const Byte> whole);
  // Overwrites [offset, offset + data.size()) clipped to [offset, limit) and to the image.
  // Returns the number of bytes written.
  std::size_t overwrite(std::size_t offset, std::size_t limit, std::span<const Byte> data);
  void fill(Byte value);

 private:
  ImageId id_;
  std::vector<Byte> bytes_;
};

// XV_Buffer and XV_UserData together, as the editor and the virtual module both hold them.
struct Images {
  Image XV_Buffer{ImageId::kBuffer};
  Image XV_UserData{ImageId::kUser};

  Image& of(ImageId id) { return id == ImageId::kBuffer ? XV_Buffer : XV_UserData; }
  const Image& of(ImageId id) const { return id == ImageId::kBuffer ? XV_Buffer : XV_UserData; }
  Image& of(ItemKind kind) { return of(itemDef(kind).image); }
  const Image& of(ItemKind kind) const { return of(itemDef(kind).image); }
};

// Read block: `length` bytes from the block's first byte + extra, clipped to the item's end
// (so reading a whole item from its common block with the item's size works). Empty for an
// invalid reference.
std::vector<Byte> readBlock(const Images& images, const BlockRef& ref, std::size_t extra,
                            std::size_t length);
// Reads one whole item.
std::vector<Byte> readItem(const Images& images, ItemKind kind, int index);

// Write block: overwrites from the block's first byte + extra, clipped at the end of the block.
// Returns the bytes written (0 for an invalid reference).
std::size_t writeBlock(Images& images, const BlockRef& ref, std::size_t extra,
                       std::span<const Byte> data);
// Overwrites a whole item (paste, librarian, files), clipped at the item's end.
std::size_t writeItem(Images& images, ItemKind kind, int index, std::span<const Byte> data);

// Write parameter: one byte at an image position; the spare last byte is never written.
[[nodiscard]] bool writeParameter(Image& image, std::size_t position, Byte value);

}  // namespace quillon
