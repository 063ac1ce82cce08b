// Any bytes as a received message: parsed, decoded and written into the images, and handed
// to the virtual module. Nothing may write outside a block, touch a spare byte or change an
// image's size.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "device/memory_map.h"
#include "device/sysex.h"
#include "emulator/virtual_module.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Images images;
  static VirtualModule module;
  const std::span<const Byte> message(data, size);
  const Parsed parsed = parseExclusive(message);
  if (parsed.message) {
    const Exclusive& e = *parsed.message;
    if (const auto stored = writeAtAddress(images, e.address, e.body)) {
      const auto block = locate(stored->at.ref);
      if (!block || stored->at.offset + stored->written > block->size) std::abort();
    }
    // Decoding any address gives an offset inside a real block.
    if (const auto at = decodeAddress(e.address)) {
      if (!imagePosition(*at)) std::abort();
    }
  }
  // Unchecked bytes too: the decoder and the writer take any address.
  if (size >= 4) {
    const Address raw{{data[0], data[1], data[2], data[3]}};
    if (const auto at = decodeAddress(raw); at && !imagePosition(*at)) std::abort();
    writeAtAddress(images, raw, message.subspan(4));
  }
  for (const Message& answer : module.receive(message)) {
    if (answer.size() > 12 + 193) std::abort();
  }
  if (images.XV_Buffer.size() != kBufferSize || images.XV_UserData.size() != kUserSize ||
      images.XV_Buffer.bytes().back() != 0 || images.XV_UserData.bytes().back() != 0 ||
      module.memory().XV_Buffer.bytes().back() != 0 ||
      module.memory().XV_UserData.bytes().back() != 0) {
    std::abort();
  }
  return 0;
}
