/*
 * Builds write plans, which are ordered lists of blocks with their bytes, and rewrites them.
 * itemPlan cuts an item's bytes into blocks by its layout's block table; systemPlan and
 * performanceDataPlan build on the same cutting for the system item and for a performance followed
 * by each part's sound. planFromImages gives what a read-back must find. writeOver and mergedPlan
 * fold repeated writes to the same bytes into the disjoint runs that the module ends up holding,
 * with later writes winning.
 */
#include "device/transmit_plan.h"

#include <algorithm>
#include <map>
#include <optional>

#include "device/exchange.h"

namespace quillon {

WritePlan itemPlan(ItemKind kind, int index, std::span<const Byte> item, int partCount) {
  const ItemDef& def = itemDef(kind);
  WritePlan plan;
  if (item.size() != def.size || !itemBase(kind, index) || def.layout == Layout::kSystem) {
    return plan;
  }
  // Byte 13 holds the patch type, and only a patch has one; every other layout gets -1.
  const int patchType = def.layout == Layout::kPatch ? item[13] : -1;
  for (const BlockDef& b : blocksOf(def.layout)) {
    // Type 0 sends the tone mix table and tones, type 1 sends the split keys, and any other type
    // sends neither.
    if ((b.id == BlockId::kTmt || b.id == BlockId::kTone) && patchType != 0) continue;
    if (b.id == BlockId::kSplitKey && patchType != 1) continue;
    // A performance's parts beyond the module's own go nowhere.
    const int count = b.id == BlockId::kPart ? std::min<int>(b.count, partCount) : b.count;
    for (int r = 0; r < count; ++r) {
      const std::size_t at = b.itemOffset + std::size_t{b.size} * static_cast<std::size_t>(r);
      const auto bytes = item.subspan(at, b.size);
      plan.push_back({{kind, index, b.id, r}, {bytes.begin(), bytes.end()}});
    }
  }
  return plan;
}

// Each block table entry gives one block at repeat 0, taken from its itemOffset.
WritePlan systemPlan(std::span<const Byte> systemItem) {
  WritePlan plan;
  if (systemItem.size() != itemDef(ItemKind::kSystem).size) return plan;
  for (const BlockDef& b : blocksOf(Layout::kSystem)) {
    const auto bytes = systemItem.subspan(b.itemOffset, b.size);
    plan.push_back({{ItemKind::kSystem, 0, b.id, 0}, {bytes.begin(), bytes.end()}});
  }
  return plan;
}

WritePlan performanceDataPlan(const Images& images, int partCount) {
  WritePlan plan =
      itemPlan(ItemKind::kPerformance, 0, readItem(images, ItemKind::kPerformance, 0), partCount);
  // Each part's block is followed by its own sound.
  WritePlan ordered;
  for (PlannedBlock& b : plan) {
    const bool part = b.ref.block == BlockId::kPart;
    const int p = b.ref.repeat;
    // The part's byte 4 is read before its block is moved into `ordered`, because the move can
    // leave b.data empty.
    const Byte msb = part ? b.data[4] : 0;
    ordered.push_back(std::move(b));
    if (!part) continue;
    const PartSound sound = partSound(msb);
    if (sound == PartSound::kNone) continue;
    const ItemKind kind = sound == PartSound::kRhythm ? ItemKind::kRhythm : ItemKind::kPatch;
    // The sound's plan is built from that part's own item in the images and follows its part block
    // directly.
    for (PlannedBlock& s : itemPlan(kind, p, readItem(images, kind, p), partCount)) {
      ordered.push_back(std::move(s));
    }
  }
  return ordered;
}

WritePlan planFromImages(const Images& images, const WritePlan& plan) {
  WritePlan now;
  now.reserve(plan.size());
  for (const PlannedBlock& b : plan) {
    // The same ref, offset and length are read back from the images, so each entry lines up with
    // the planned one.
    now.push_back({b.ref, readBlock(images, b.ref, b.offset, b.data.size()), b.offset});
  }
  return now;
}

void writeOver(WritePlan& runs, const PlannedBlock& written) {
  if (written.data.empty()) return;
  // The block's bytes as far as anything writes them, each written or not.
  std::size_t end = written.offset + written.data.size();
  for (const PlannedBlock& r : runs) end = std::max(end, r.offset + r.data.size());
  std::vector<std::optional<Byte>> bytes(end);
  auto put = [&](const PlannedBlock& r) {
    for (std::size_t i = 0; i < r.data.size(); ++i) bytes[r.offset + i] = r.data[i];
  };
  for (const PlannedBlock& r : runs) put(r);
  // The write is laid over the old runs, so its bytes win wherever they overlap.
  put(written);
  runs.clear();
  for (std::size_t i = 0; i < end;) {
    if (!bytes[i]) {
      ++i;
      continue;
    }
    // Each run takes the written block's ref. Adjacent bytes join into one run, so a run ending at
    // 1 and a write starting at 2 become one run from 0.
    PlannedBlock run{written.ref, {}, i};
    while (i < end && bytes[i]) run.data.push_back(*bytes[i++]);
    runs.push_back(std::move(run));
  }
}

WritePlan mergedPlan(const WritePlan& plan) {
  // The runs of each block, by the block's address, and the order the blocks came in.
  std::map<std::uint32_t, std::size_t> slot;
  std::vector<WritePlan> blocks;
  for (const PlannedBlock& b : plan) {
    const auto address = blockAddress(b.ref);
    // A block with no address is dropped from the merged plan.
    if (!address) continue;
    // The address number identifies the block, so different writes to the same block fold into one
    // set of runs, kept in the place the block was first seen.
    const auto [it, added] = slot.emplace(address->number(), blocks.size());
    if (added) blocks.emplace_back();
    writeOver(blocks[it->second], b);
  }
  WritePlan merged;
  for (WritePlan& runs : blocks) {
    for (PlannedBlock& r : runs) merged.push_back(std::move(r));
  }
  return merged;
}

}  // namespace quillon
