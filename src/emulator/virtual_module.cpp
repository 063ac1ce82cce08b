#include "emulator/virtual_module.h"

#include <algorithm>

#include "device/memory_map.h"
#include "device/names.h"
#include "device/requests.h"
#include "params/param_tables.h"

namespace quillon {
namespace {

// The requests the module answers besides whole blocks: the first bytes of a common block
// (the name reads: 12 to 14 bytes), a part's bank select and program (3 bytes from offset 4)
// and the first chorus parameters (4 bytes).
bool answerable(const Located& at, std::size_t length, bool wholeBlocksOnly) {
  const auto block = locate(at.ref);
  if (!block) return false;
  if (at.offset == 0 && length == block->size) return true;
  if (wholeBlocksOnly) return false;
  switch (at.ref.block) {
    case BlockId::kCommon:
      return at.offset == 0 && length >= 12 && length <= 14;
    case BlockId::kPart:
      return at.ref.kind == ItemKind::kPerformance && at.offset == 4 && length == 3;
    case BlockId::kChorus:
      return at.offset == 0 && length == 4;
    default:
      return false;
  }
}

}  // namespace

Message identityReply(Byte deviceId) {
  return {0xF0, 0x7E, deviceId, 0x06, 0x02, 0x41, 0x10, 0x01,
          0x00, 0x00, 0x00,     0x01, 0x00, 0x00, 0xF7};
}

bool VirtualModule::exists(const Located& at) const {
  const BlockRef& r = at.ref;
  if (r.block == BlockId::kPart && r.repeat >= parts_) return false;
  if ((r.kind == ItemKind::kPatch || r.kind == ItemKind::kRhythm) && r.index >= parts_ &&
      r.index != kTemporaryIndex) {
    return false;
  }
  return true;
}

void VirtualModule::note(const std::string& text) {
  if (trace_) trace_(text);
}

std::vector<Message> VirtualModule::receive(std::span<const Byte> m) {
  ++counters_.messages;
  // Identity request: F0 7E (7F or our id) 06 01 F7.
  if (m.size() == 6 && m[0] == 0xF0 && m[1] == 0x7E && (m[2] == 0x7F || m[2] == deviceId_) &&
      m[3] == 0x06 && m[4] == 0x01 && m[5] == 0xF7) {
    note("identity request");
    return {identityReply(deviceId_)};
  }
  const Parsed parsed = parseExclusive(m);
  if (!parsed.message) {
    ++counters_.ignored;
    note("ignored: " + hexBytes(m.first(std::min<std::size_t>(m.size(), 16))));
    return {};
  }
  const Exclusive& e = *parsed.message;
  if (e.deviceId != deviceId_) {
    ++counters_.ignored;
    note("ignored: device id " + std::to_string(e.deviceId));
    return {};
  }
  if (e.command == kCommandDT1) {
    const auto target = decodeAddress(e.address);
    if (target && !exists(*target)) {
      ++counters_.ignored;
      note("DT1 " + toHex(e.address) + ": this model has no " + describe(target->ref));
      return {};
    }
    const auto stored = writeAtAddress(memory_, e.address, e.body);
    if (stored) {
      ++counters_.stored;
      note("DT1 " + toHex(e.address) + " " + std::to_string(e.body.size()) +
           " bytes: " + describe(stored->at.ref));
    } else {
      ++counters_.ignored;
      note("DT1 " + toHex(e.address) + " outside the map");
    }
    return {};
  }
  if (e.command == kCommandRQ1 && e.body.size() == 4) {
    const std::size_t length = SizeField{{e.body[0], e.body[1], e.body[2], e.body[3]}}.number();
    const auto at = decodeAddress(e.address);
    if (at && exists(*at) && answerable(*at, length, wholeBlocksOnly_)) {
      if (auto data = readAtAddress(memory_, e.address, length)) {
        ++counters_.answered;
        note("RQ1 " + toHex(e.address) + " " + std::to_string(length) +
             " bytes: " + describe(at->ref));
        return {frameDT1(makeSyxHeader(deviceId_), e.address, *data)};
      }
    }
    ++counters_.ignored;
    note("RQ1 " + toHex(e.address) + " size " + std::to_string(length) + ": no such block");
    return {};
  }
  ++counters_.ignored;
  note("ignored command " + std::to_string(e.command));
  return {};
}

void VirtualModule::initialiseNames() {
  auto name = [&](ItemKind kind, const char* text) {
    const std::vector<Byte> bytes = nameBytes(text);
    for (int i = 0; i < itemDef(kind).count; ++i) {
      writeBlock(memory_, BlockRef{kind, i, BlockId::kCommon, 0}, 0, bytes);
    }
  };
  name(ItemKind::kPerformance, "INIT PERFORM");
  name(ItemKind::kPatch, "INIT PATCH");
  name(ItemKind::kRhythm, "INIT RHYTHM");
  name(ItemKind::kUserPerformance, "INIT PERFORM");
  name(ItemKind::kUserPatch, "INIT PATCH");
  name(ItemKind::kUserRhythm, "INIT RHYTHM");
}

namespace {

struct InitValue {
  Layout layout;
  BlockId block;
  std::uint16_t offset;
  Byte value;
};

// The values of a freshly initialised sound, by block and offset. A tuning, pan or offset
// whose middle means "unchanged" is 64; levels are full.
constexpr InitValue kInitValues[] = {
    // Patch common: level, pan, coarse and fine tune, octave shift, the five offsets and the
    // bend range (+2/-2).
    {Layout::kPatch, BlockId::kCommon, 14, 127},
    {Layout::kPatch, BlockId::kCommon, 15, 64},
    {Layout::kPatch, BlockId::kCommon, 17, 64},
    {Layout::kPatch, BlockId::kCommon, 18, 64},
    {Layout::kPatch, BlockId::kCommon, 19, 64},
    {Layout::kPatch, BlockId::kCommon, 34, 64},
    {Layout::kPatch, BlockId::kCommon, 35, 64},
    {Layout::kPatch, BlockId::kCommon, 36, 64},
    {Layout::kPatch, BlockId::kCommon, 37, 64},
    {Layout::kPatch, BlockId::kCommon, 38, 64},
    {Layout::kPatch, BlockId::kCommon, 41, 2},
    {Layout::kPatch, BlockId::kCommon, 42, 2},
    // Tempo 120, in two nibbles.
    {Layout::kPatch, BlockId::kCommon, 31, 0x07},
    {Layout::kPatch, BlockId::kCommon, 32, 0x08},
    // Each tone of the tone mix table over the whole keyboard and every velocity.
    {Layout::kPatch, BlockId::kTmt, 7, 127},
    {Layout::kPatch, BlockId::kTmt, 11, 127},
    {Layout::kPatch, BlockId::kTmt, 16, 127},
    {Layout::kPatch, BlockId::kTmt, 20, 127},
    {Layout::kPatch, BlockId::kTmt, 25, 127},
    {Layout::kPatch, BlockId::kTmt, 29, 127},
    {Layout::kPatch, BlockId::kTmt, 34, 127},
    {Layout::kPatch, BlockId::kTmt, 38, 127},
    // Patch tone: level, tuning, pan, key follows at their centre, dry send full, the filter
    // open with its key follow and sensitivities centred.
    {Layout::kPatch, BlockId::kTone, 0, 127},
    {Layout::kPatch, BlockId::kTone, 1, 64},
    {Layout::kPatch, BlockId::kTone, 2, 64},
    {Layout::kPatch, BlockId::kTone, 4, 64},
    {Layout::kPatch, BlockId::kTone, 5, 64},
    {Layout::kPatch, BlockId::kTone, 7, 64},
    {Layout::kPatch, BlockId::kTone, 12, 127},
    {Layout::kPatch, BlockId::kTone, 57, 64},
    {Layout::kPatch, BlockId::kTone, 58, 64},
    {Layout::kPatch, BlockId::kTone, 59, 64},
    {Layout::kPatch, BlockId::kTone, 60, 64},
    {Layout::kPatch, BlockId::kTone, 61, 64},
    {Layout::kPatch, BlockId::kTone, 62, 64},
    {Layout::kPatch, BlockId::kTone, 73, 127},
    {Layout::kPatch, BlockId::kTone, 74, 64},
    {Layout::kPatch, BlockId::kTone, 76, 64},
    {Layout::kPatch, BlockId::kTone, 78, 64},
    {Layout::kPatch, BlockId::kTone, 79, 64},
    // Rhythm tone: level, tuning (middle C), pan, alternate pan centred, dry send full; its
    // first wave on at full level over the whole velocity range.
    {Layout::kRhythm, BlockId::kRhythmTone, 14, 127},
    {Layout::kRhythm, BlockId::kRhythmTone, 15, 60},
    {Layout::kRhythm, BlockId::kRhythmTone, 16, 64},
    {Layout::kRhythm, BlockId::kRhythmTone, 18, 64},
    {Layout::kRhythm, BlockId::kRhythmTone, 20, 64},
    {Layout::kRhythm, BlockId::kRhythmTone, 22, 127},
    {Layout::kRhythm, BlockId::kRhythmTone, 149, 64},
    {Layout::kRhythm, BlockId::kRhythmTone, 163, 127},
    {Layout::kRhythm, BlockId::kRhythmTone, 190, 127},
    {Layout::kRhythm, BlockId::kRhythmTone, 191, 127},
    {Layout::kRhythm, BlockId::kRhythmTone, 192, 127},
    // Performance part: full receive, level 100, centred pan and tuning, the whole keyboard.
    {Layout::kPerformance, BlockId::kPart, 1, 1},
    {Layout::kPerformance, BlockId::kPart, 2, 1},
    {Layout::kPerformance, BlockId::kPart, 3, 1},
    {Layout::kPerformance, BlockId::kPart, 7, 100},
    {Layout::kPerformance, BlockId::kPart, 8, 64},
    {Layout::kPerformance, BlockId::kPart, 9, 64},
    {Layout::kPerformance, BlockId::kPart, 10, 64},
    {Layout::kPerformance, BlockId::kPart, 17, 64},
    {Layout::kPerformance, BlockId::kPart, 18, 64},
    {Layout::kPerformance, BlockId::kPart, 19, 64},
    {Layout::kPerformance, BlockId::kPart, 20, 64},
    {Layout::kPerformance, BlockId::kPart, 21, 64},
    {Layout::kPerformance, BlockId::kPart, 22, 64},
    {Layout::kPerformance, BlockId::kPart, 23, 0},
    {Layout::kPerformance, BlockId::kPart, 24, 127},
};

// Every other parameter inside its range: a centred one at its centre, the rest at their least.
void bringIntoRange(Images& memory, const BlockRef& ref, const ParamTable& table) {
  for (const ParamRow& row : table.rows) {
    const auto at = static_cast<std::size_t>(row.offset);
    const auto size = static_cast<std::size_t>(row.size());
    const std::vector<Byte> bytes = readBlock(memory, ref, at, size);
    if (bytes.size() != size) continue;
    const int value = decodeValue(row.encoding, bytes);
    if (value >= row.min && value <= row.max) continue;
    const bool centred =
        row.rule.display == Display::kCentre64 || row.rule.display == Display::kKeyfollow;
    const int fresh = std::clamp(centred ? 64 : row.min, row.min, row.max);
    writeBlock(memory, ref, at, encodeValue(row.encoding, fresh));
  }
}

}  // namespace

void VirtualModule::initialiseSounds() {
  for (const ItemDef& item : allItems()) {
    if (item.layout == Layout::kSystem) continue;
    if (item.count <= 0) continue;
    // Every item starts alike: the first is built, the others are copies of it.
    {
      constexpr int i = 0;
      for (const InitValue& v : kInitValues) {
        if (v.layout != item.layout) continue;
        const BlockDef* block = findBlock(item.layout, v.block);
        if (block == nullptr) continue;
        for (int r = 0; r < block->count; ++r) {
          const Byte b[] = {v.value};
          writeBlock(memory_, BlockRef{item.kind, i, v.block, r}, v.offset, b);
        }
      }
      for (const ParamTable& table : paramTables()) {
        if (table.layout != item.layout) continue;
        const BlockDef* block = findBlock(item.layout, table.block);
        if (block == nullptr) continue;
        for (int r = 0; r < block->count; ++r) {
          bringIntoRange(memory_, BlockRef{item.kind, i, table.block, r}, table);
        }
      }
      // Each part listens on its own channel (parts 17-32 on channels 1-16 again).
      if (item.layout == Layout::kPerformance) {
        for (int p = 0; p < 32; ++p) {
          const Byte channel[] = {static_cast<Byte>(p % 16)};
          writeBlock(memory_, BlockRef{item.kind, i, BlockId::kPart, p}, 0, channel);
        }
      }
      // The first wave of every rhythm tone on, at full level over all velocities.
      if (item.layout == Layout::kRhythm) {
        for (int k = 0; k < 88; ++k) {
          const BlockRef ref{item.kind, i, BlockId::kRhythmTone, k};
          const Byte on[] = {1};
          const Byte wave[] = {127, 1, 127};
          writeBlock(memory_, ref, 33, on);
          writeBlock(memory_, ref, 33 + 24, wave);
        }
      }
    }
    const std::vector<Byte> first = readItem(memory_, item.kind, 0);
    for (int i = 1; i < item.count; ++i) writeItem(memory_, item.kind, i, first);
  }
  initialiseNames();
}

}  // namespace quillon
