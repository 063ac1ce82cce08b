/*
 * Shows and sends stretches of block bytes for undo, compare and the module check. showRuns
 * applies runs to the images inside one Populate scope: effect and system runs are written
 * directly, and each touched effect block is then applied once as a whole. sendRanges drops ranges
 * it cannot send, clips the rest, sorts and joins them, and sends one DT1 per joined stretch.
 * differingFields builds field-aligned ranges where two versions of a stretch differ. itemBlocks
 * lists every block repeat of an item with its offset in the item's bytes.
 */
#include "params/byte_runs.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include "params/field_text.h"
#include "params/param_editor.h"

namespace quillon {

namespace {

bool isEffect(BlockId b) {
  return b == BlockId::kMfx || b == BlockId::kChorus || b == BlockId::kReverb;
}

void addOnce(std::vector<BlockRef>& refs, const BlockRef& ref) {
  if (std::find(refs.begin(), refs.end(), ref) == refs.end()) refs.push_back(ref);
}

}  // namespace

void showRuns(ParamEditor& door, std::span<const ByteRun> runs) {
  Session& s = door.session();
  // The guard lives for the whole function, so every applyChange below counts as a received
  // change.
  ParamEditor::Populate populating(s);
  std::vector<BlockRef> touched;
  std::vector<BlockRef> wholeBlocks;
  for (const ByteRun& r : runs) {
    addOnce(touched, r.ref);
    // Effect and system runs go straight into the image and are applied later, block by block. Any
    // other run goes through its parameter's address, and a run whose offset has none is dropped.
    if (isEffect(r.ref.block) || r.ref.kind == ItemKind::kSystem) {
      writeBlock(s.images, r.ref, r.offset, r.bytes);
      addOnce(wholeBlocks, r.ref);
    } else if (const auto address = parameterAddress(r.ref, r.offset)) {
      door.applyChange(*address, r.bytes);
    }
  }
  // Each effect block is applied once, whole, after all its runs are written, so its fields are
  // read under the type those runs left. For a system block, only the setup block leads to a
  // window action.
  for (const BlockRef& ref : wholeBlocks) {
    const auto span = locate(ref);
    if (!span) continue;
    if (ref.kind == ItemKind::kSystem) {
      if (ref.block == BlockId::kSetup) {
        s.views().windowAction(action::MasterSwitches{0, 0});
      }
      continue;
    }
    const auto whole = readBlock(s.images, ref, 0, span->size);
    if (const auto address = blockAddress(ref)) door.applyChange(*address, whole);
  }
  // Windows that show a block other than through its parameters (lists, grids) read it again.
  for (const BlockRef& ref : touched) s.views().blockArrived(ref, Refresh::kBlock);
}

// ranges is taken by value and is only read.
std::size_t sendRanges(ParamEditor& door, std::vector<ByteRange> ranges) {
  Session& s = door.session();
  using Key = std::tuple<int, std::uint32_t, std::size_t>;
  std::vector<std::pair<Key, ByteRange>> sorted;
  sorted.reserve(ranges.size());
  for (const ByteRange& r : ranges) {
    const auto span = locate(r.ref);
    const auto address = blockAddress(r.ref);
    // Skipped: a block that cannot be located or has no address, an empty range, a range starting
    // at or past the block's end, and a part the module lacks.
    if (!span || !address || r.length == 0 || r.offset >= span->size || door.moduleLacks(r.ref)) {
      continue;
    }
    ByteRange clipped = r;
    // Example: in a 20-byte block, offset 18 with length 4 is clipped to length 2.
    clipped.length = std::min(r.length, span->size - r.offset);
    // Performance and system ranges get 0 and patch or rhythm ranges get 1, so they sort first.
    // Ties are then broken by block address and offset.
    const int first =
        r.ref.kind == ItemKind::kPerformance || r.ref.kind == ItemKind::kSystem ? 0 : 1;
    sorted.emplace_back(Key{first, address->number(), r.offset}, clipped);
  }
  std::sort(sorted.begin(), sorted.end(),
            [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<ByteRange> messages;
  for (const auto& [key, r] : sorted) {
    // Ranges of the same block are joined when the next one starts less than kJoinGap bytes past
    // the current end. Example: a message at offset 4 with length 4 ends at 8, and a range at
    // offset 15 with length 2 gives 15 < 20, so the message grows to length max(8, 17) - 4 = 13.
    // The gap bytes are sent as the image holds them.
    if (!messages.empty() && messages.back().ref == r.ref &&
        r.offset < messages.back().offset + messages.back().length + kJoinGap) {
      ByteRange& m = messages.back();
      m.length = std::max(m.offset + m.length, r.offset + r.length) - m.offset;
    } else {
      messages.push_back(r);
    }
  }
  std::optional<Session::Burst> burst;
  // A single message goes out without the burst's pacing.
  if (messages.size() > 1) burst.emplace(s);
  for (const ByteRange& m : messages) {
    if (const auto address = parameterAddress(m.ref, m.offset)) {
      s.SendDT1(*address, readBlock(s.images, m.ref, m.offset, m.length));
    }
  }
  return messages.size();
}

// The scan stops at the first byte that differs, takes the whole field containing it from fieldAt,
// and jumps past that field's end. Example: with base 10, a difference at i = 3 falls at block
// offset 13. If that field starts at 12 with size 2, the range is {12, 2} and the next i is max(4,
// 14 - 10) = 4. Only the common length of a and b is compared.
std::vector<ByteRange> differingFields(const BlockRef& ref, std::size_t base,
                                       std::span<const Byte> a, std::span<const Byte> b) {
  std::vector<ByteRange> out;
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n;) {
    if (a[i] == b[i]) {
      ++i;
      continue;
    }
    const ParamField f = fieldAt(ref, base + i);
    const std::size_t end = f.offset + f.size;
    // A field that touches or overlaps the last range extends it instead of starting a new one.
    if (!out.empty() && f.offset <= out.back().offset + out.back().length) {
      out.back().length = std::max(out.back().offset + out.back().length, end) - out.back().offset;
    } else {
      out.push_back({ref, f.offset, f.size});
    }
    i = std::max(i + 1, end - base);
  }
  return out;
}

// Empty when itemBase has nothing for this kind and index. Repeat r of a block starts at
// itemOffset + size × r, so a 20-byte block at 100 with count 3 gives 100, 120 and 140.
std::vector<ItemBlock> itemBlocks(ItemKind kind, int index) {
  std::vector<ItemBlock> out;
  if (!itemBase(kind, index)) return out;
  for (const BlockDef& b : blocksOf(itemDef(kind).layout)) {
    for (int r = 0; r < b.count; ++r) {
      out.push_back({{kind, index, b.id, r},
                     b.itemOffset + std::size_t{b.size} * static_cast<std::size_t>(r),
                     b.size});
    }
  }
  return out;
}

}  // namespace quillon
