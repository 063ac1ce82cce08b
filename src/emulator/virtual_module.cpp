#include "emulator/virtual_module.h"

#include <algorithm>

#include "device/memory_map.h"
#include "device/names.h"
#include "device/requests.h"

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

}  // namespace quillon
