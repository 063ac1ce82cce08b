// Any bytes as a library file of each kind, then edited: a file loads only as whole items and
// saves back unchanged; pasting, copying, deleting and renaming driven by the same bytes keep
// every item at its kind's size; every send of every item stays inside the item and its block.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>

#include "files/librarian.h"

using namespace quillon;

namespace {

void checkSends(LibraryKind kind, const LibraryItem& item) {
  const Layout layout = kind == LibraryKind::kRhythmTone ? Layout::kRhythm : Layout::kPatch;
  for (const SendMenuEntry& entry : sendMenu(kind)) {
    const int pick = item.empty() ? 0 : item[0];
    for (const SendStep& s : sendPlan(kind, entry.action, item, pick % 5, pick % 4, pick % 90)) {
      const BlockDef* block = findBlock(layout, s.block);
      if (block == nullptr || s.itemFrom + s.length > item.size() ||
          s.blockOffset + s.length > block->size || s.repeat < 0 || s.repeat >= block->count) {
        std::abort();
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const Byte> bytes(data, size);
  for (const LibraryKindDef& def : libraryKinds()) {
    const auto items = splitLibrary(def.kind, bytes);
    if (items.has_value() != (size % def.LibItemSize == 0)) std::abort();
    if (items && joinLibrary(*items) != std::vector<Byte>(bytes.begin(), bytes.end())) {
      std::abort();
    }
    // Edits in memory only: no file is current and Auto Save is off, so nothing is written.
    Librarian lib(def.kind, std::filesystem::path("/nonexistent-quillon-fuzz"));
    std::vector<LibraryItem> clip;
    if (items) clip = *items;
    clip.push_back(LibraryItem(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                                  size, def.LibItemSize))));
    lib.pasteItems(clip, std::nullopt);
    for (std::size_t i = 0; i + 2 < size && i < 64; i += 3) {
      const std::size_t a = data[i + 1], b = data[i + 2];
      switch (data[i] % 5) {
        case 0:
          lib.pasteItems(lib.copyItems(a, b), a);
          break;
        case 1:
          lib.deleteItems(a, b, b);
          break;
        case 2: {
          const auto text = bytes.subspan(i, std::min<std::size_t>(size - i, b));
          lib.renameItem(a,
                         std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
          break;
        }
        case 3:
          lib.pasteItems(clip, a);
          break;
        default:
          lib.itemName(a);
          break;
      }
      if (lib.items().size() > 10'000) break;
    }
    for (const LibraryItem& item : lib.items()) {
      if (item.size() != def.LibItemSize) std::abort();
      checkSends(def.kind, item);
    }
  }
  return 0;
}
