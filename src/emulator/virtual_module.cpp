/*
 * Emulates the module's side of the conversation. receive sorts each message into channel
 * messages, the identity request, DT1 writes into memory_ and RQ1 reads answered with one DT1,
 * counting and tracing each outcome. A stored data set or program change that chooses a sound goes
 * to loadSound or loadPerformance. These copy a user item into the temporary or part item, or, for
 * a factory bank, write only the name (and patch category) that factoryName finds. Those names
 * come from the catalogue set from outside if there is one, otherwise from the module's own
 * catalogue, built on first use.
 */
#include "emulator/virtual_module.h"

#include <algorithm>

#include "banks/bank_catalogue.h"
#include "device/memory_map.h"
#include "device/names.h"
#include "device/requests.h"
#include "device/session.h"
#include "emulator/start_content.h"

namespace quillon {
namespace {

// The requests the module answers besides whole blocks: the first bytes of a common block
// (the name reads: 12 to 14 bytes), a part's bank select and program (3 bytes from offset 4)
// and the first chorus parameters (4 bytes).
bool answerable(const Located& at, std::size_t length, bool wholeBlocksOnly) {
  // A whole block at offset 0 is always answerable, even with wholeBlocksOnly. For example, a
  // 13-byte read at offset 0 of a common block is answered only when partial reads are allowed.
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

struct VirtualModule::OwnNames {
  explicit OwnNames(std::filesystem::path folder) : catalogue(user, std::move(folder)) {}
  UserNames user;  // never read: the module copies its user items from its own memory
  BankCatalogue catalogue;
};

VirtualModule::VirtualModule(Byte deviceId) : deviceId_(deviceId) {}

VirtualModule::~VirtualModule() = default;

// A fixed message in which only byte 2 varies, carrying the given device id.
Message identityReply(Byte deviceId) {
  return {0xF0, 0x7E, deviceId, 0x06, 0x02, 0x41, 0x10, 0x01,
          0x00, 0x00, 0x00,     0x01, 0x00, 0x00, 0xF7};
}

bool VirtualModule::exists(const Located& at) const {
  const BlockRef& r = at.ref;
  // Parts beyond the model's count do not exist. With 16 parts, part repeat 16 and patch index 16
  // are rejected, while the temporary index is always accepted.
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
  // Status bytes 0x80 to 0xEF are channel messages; they may choose a sound but are never
  // answered.
  if (!m.empty() && m[0] >= 0x80 && m[0] < 0xF0) {
    channelMessage(m);
    return {};
  }
  // Identity request: F0 7E (7F or our id) 06 01 F7.
  if (m.size() == 6 && m[0] == 0xF0 && m[1] == 0x7E && (m[2] == 0x7F || m[2] == deviceId_) &&
      m[3] == 0x06 && m[4] == 0x01 && m[5] == 0xF7) {
    note("identity request");
    return {identityReply(deviceId_)};
  }
  const Parsed parsed = parseExclusive(m);
  if (!parsed.message) {
    ++counters_.ignored;
    // The trace shows at most the first 16 bytes of an unparsable message.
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
    // The write below is tried even when the address cannot be decoded; writeAtAddress alone
    // decides whether it lies in the map, and afterStore runs only for a decoded target.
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
      // Runs after the write, so it reads the values just stored.
      if (target) afterStore(*target, e.body.size());
    } else {
      ++counters_.ignored;
      note("DT1 " + toHex(e.address) + " outside the map");
    }
    return {};
  }
  // An RQ1 body must be exactly the 4-byte size field; any other body falls through to "ignored
  // command".
  if (e.command == kCommandRQ1 && e.body.size() == 4) {
    const std::size_t length = SizeField{{e.body[0], e.body[1], e.body[2], e.body[3]}}.number();
    const auto at = decodeAddress(e.address);
    if (at && exists(*at) && answerable(*at, length, wholeBlocksOnly_)) {
      // A failed read falls through to the same "no such block" outcome as an unanswerable
      // request.
      if (auto data = readAtAddress(memory_, e.address, length)) {
        ++counters_.answered;
        note("RQ1 " + toHex(e.address) + " " + std::to_string(length) +
             " bytes: " + describe(at->ref));
        // The answer is one DT1 at the requested address, with the requested length.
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

void VirtualModule::initialiseSounds() {
  writeStartContent(memory_);
}

// ---------------------------------------------------------------------------------------------
// Choosing sounds.

namespace {

constexpr int kSoundModePatch = 1;  // setup offset 0; the editor writes 1 for its patch view

bool rhythmBank(int msb) {
  // The bank MSBs treated as rhythm sets; every other MSB selects patches.
  return msb == 86 || msb == 88 || msb == 90 || msb == 92 || msb == 120;
}

// The banks a module of this family selects: performances, user, preset and card sounds,
// the expansion boards, GM2.
bool knownBank(int msb) {
  // Accepts MSB 85 to 93, 120 and 121; factoryName finds nothing for any other bank.
  return msb == 85 || (msb >= 86 && msb <= 93) || msb == 120 || msb == 121;
}

std::string threeDigits(int number) {
  std::string digits = std::to_string(number);
  while (digits.size() < 3) digits.insert(digits.begin(), '0');
  return digits;
}

// "PR-A 005", "CD-B 017": for a sound the catalogue has no name for.
std::string bankText(int column, int row) {
  // Returns an empty string for a column outside the bank list. In the GM2 column numbers start at
  // 129, so row 4 reads "... 133".
  const auto banks = BankList();
  if (column < 0 || static_cast<std::size_t>(column) >= banks.size()) return {};
  return banks[static_cast<std::size_t>(column)] + " " +
         threeDigits((column == bank::kGm2 ? 128 : 0) + row + 1);
}

}  // namespace

void VirtualModule::setNameFolder(std::filesystem::path folder) {
  nameFolder_ = std::move(folder);
  // Dropping the built catalogue makes the next names() build it again with the new folder.
  ownNames_.reset();
}

const BankCatalogue& VirtualModule::names() const {
  // A catalogue set from outside takes precedence, and the own one is then never built.
  if (factoryNames_ != nullptr) return *factoryNames_;
  if (!ownNames_) {
    // Built only once and cached in the mutable member. It starts from an empty image set and then
    // reads the card performance names of columns 2 onward from the name folder.
    ownNames_ = std::make_unique<OwnNames>(nameFolder_);
    Images none;
    ownNames_->catalogue.BuildCatalogue(none);
    for (int column = 2; column < kPerfColumns; ++column)
      ownNames_->catalogue.ReadCardPerfNames(column);
  }
  return ownNames_->catalogue;
}

int VirtualModule::systemByte(BlockId block, int offset) const {
  const auto b =
      readBlock(memory_, {ItemKind::kSystem, 0, block, 0}, static_cast<std::size_t>(offset), 1);
  // An empty read gives 0, which the receive switches below treat as off.
  return b.empty() ? 0 : b[0];
}

std::optional<VirtualModule::Named> VirtualModule::factoryName(int msb, int lsb,
                                                               int program) const {
  if (!knownBank(msb)) return std::nullopt;
  const BankCatalogue& c = names();
  const BankSelect wanted{msb, lsb, program};
  // Performances are searched in their own grid. The first cell whose select equals (msb, lsb,
  // program) wins, and a performance has no category.
  if (msb == 85) {
    // Performance columns: 1 the presets, 2-9 the cards CD-A to CD-H.
    for (int column = 1; column < kPerfColumns; ++column) {
      for (int row = 0; row < kPerfRows; ++row) {
        if (c.perfSelect(row, column) != wanted) continue;
        std::string name = c.perfName(row, column);
        if (name.empty()) {
          // Card columns map in order onto the card banks: column 3, row 16 gives the second
          // card's "... 017".
          name = column == 1 ? "PRESET " + threeDigits(row + 1)
                             : bankText(bank::kCardA + column - 2, row);
        }
        return Named{name, std::nullopt};
      }
    }
    return std::nullopt;
  }
  for (int column = 1; column < kBankColumns; ++column) {
    for (int row = 0; row < kBankRows; ++row) {
      // The first matching cell wins. A rhythm set comes back without a category, and an empty
      // catalogue name becomes the bank text.
      if (rhythmBank(msb)) {
        if (c.rhythmSelect(row, column) != wanted) continue;
        std::string name = c.rhythmName(row, column);
        return Named{name.empty() ? bankText(column, row) : name, std::nullopt};
      }
      if (c.patchSelect(row, column) != wanted) continue;
      std::string name = c.patchName(row, column);
      return Named{name.empty() ? bankText(column, row) : name, c.patchCategory(row, column)};
    }
  }
  return std::nullopt;
}

bool VirtualModule::loadSound(int msb, int lsb, int program, int item) {
  const bool rhythm = rhythmBank(msb);
  const ItemKind kind = rhythm ? ItemKind::kRhythm : ItemKind::kPatch;
  const std::string where = item == kTemporaryIndex
                                ? (rhythm ? "the temporary rhythm set" : "the temporary patch")
                                : "part " + std::to_string(item + 1);
  // MSB 86 or 87 with LSB 0 selects the user memory: 86 a user rhythm set and 87 a user patch. The
  // whole item is copied over the destination, and a program beyond the user count fails.
  if (lsb == 0 && (msb == 86 || msb == 87)) {
    const ItemKind user = rhythm ? ItemKind::kUserRhythm : ItemKind::kUserPatch;
    if (program >= itemDef(user).count) return false;
    writeItem(memory_, kind, item, readItem(memory_, user, program));
    note(describeItem(user, program) + " into " + where);
    return true;
  }
  const auto named = factoryName(msb, lsb, program);
  if (!named) {
    note("no sound at bank " + std::to_string(msb) + " " + std::to_string(lsb) + ", program " +
         std::to_string(program + 1));
    return false;
  }
  // Only the name, at common offset 0, and for a patch the category byte at offset 12 are written;
  // all other values stay as they were.
  writeBlock(memory_, {kind, item, BlockId::kCommon, 0}, 0, nameBytes(named->name));
  if (named->category && !rhythm) {
    const Byte category[] = {static_cast<Byte>(*named->category)};
    writeBlock(memory_, {kind, item, BlockId::kCommon, 0}, 12, category);
  }
  note("\"" + named->name + "\" (no factory data here) names " + where);
  return true;
}

bool VirtualModule::loadPerformance(int lsb, int program) {
  // LSB 0 selects a user performance, which replaces the temporary performance (index 0) as a
  // whole.
  if (lsb == 0) {
    if (program >= itemDef(ItemKind::kUserPerformance).count) return false;
    writeItem(memory_, ItemKind::kPerformance, 0,
              readItem(memory_, ItemKind::kUserPerformance, program));
    note(describeItem(ItemKind::kUserPerformance, program) + " into the temporary performance");
    // Each part's sound comes with it.
    for (int p = 0; p < parts_; ++p) {
      // Bytes 4 to 6 of each part hold its MSB, LSB and program. A part whose sound does not load
      // keeps the sound it had.
      const auto sound = readBlock(memory_, {ItemKind::kPerformance, 0, BlockId::kPart, p}, 4, 3);
      if (sound.size() == 3) loadSound(sound[0], sound[1], sound[2], p);
    }
    return true;
  }
  const auto named = factoryName(85, lsb, program);
  // A factory performance only renames the temporary one; its parts and their sounds stay
  // unchanged.
  if (!named) return false;
  writeBlock(memory_, {ItemKind::kPerformance, 0, BlockId::kCommon, 0}, 0, nameBytes(named->name));
  note("\"" + named->name + "\" (no factory data here) names the temporary performance");
  return true;
}

void VirtualModule::afterStore(const Located& at, std::size_t length) {
  auto touches = [&](std::size_t first, std::size_t last) {
    // Overlap test between the written bytes and the range first..last. A 3-byte write at offset 4
    // touches 4-6 (4 ≤ 6 and 7 > 4) but not 7-9 (7 > 7 fails).
    return at.offset <= last && at.offset + length > first;
  };
  const BlockRef& r = at.ref;
  if (r.kind == ItemKind::kSystem && r.block == BlockId::kSetup) {
    // One write covering offsets 4 to 9 can choose both a patch and a performance. The performance
    // is chosen only when the MSB at offset 4 is 85.
    const auto setup = readBlock(memory_, r, 0, 10);
    if (setup.size() < 10) return;
    if (touches(7, 9) && loadSound(setup[7], setup[8], setup[9], kTemporaryIndex)) {
      ++counters_.selected;
    }
    if (touches(4, 6) && setup[4] == 85 && loadPerformance(setup[5], setup[6])) {
      ++counters_.selected;
    }
    return;
  }
  if (r.kind == ItemKind::kPerformance && r.block == BlockId::kPart && touches(4, 6)) {
    const auto sound = readBlock(memory_, r, 4, 3);
    // The sound loads into the item of the written part (its repeat).
    if (sound.size() == 3 && loadSound(sound[0], sound[1], sound[2], r.repeat)) {
      ++counters_.selected;
    }
  }
}

void VirtualModule::channelMessage(std::span<const Byte> m) {
  const int status = m[0] & 0xF0;
  const int channel = m[0] & 0x0F;
  if (status == 0xB0 && m.size() >= 3) {
    // Byte 29 of the system common area switches bank select reception. CC 0 and CC 32 are only
    // remembered per channel; nothing loads until a program change.
    if (systemByte(BlockId::kSystemCommon, 29) == 0) return;  // bank select not received
    if (m[1] == 0) bankMsb_[static_cast<std::size_t>(channel)] = m[2];
    if (m[1] == 32) bankLsb_[static_cast<std::size_t>(channel)] = m[2];
    return;
  }
  if (status == 0xC0 && m.size() >= 2) {
    if (systemByte(BlockId::kSystemCommon, 28) == 0) return;  // program change not received
    programChange(channel, m[1] & 0x7F);
  }
}

void VirtualModule::programChange(int channel, int program) {
  const auto c = static_cast<std::size_t>(channel);
  const BlockRef setup{ItemKind::kSystem, 0, BlockId::kSetup, 0};
  // Patch mode: only the patch receive channel (system common byte 11) counts, and every other
  // channel is ignored.
  if (systemByte(BlockId::kSetup, 0) == kSoundModePatch) {
    if (channel != systemByte(BlockId::kSystemCommon, 11)) return;
    // Without a bank select the bank of the sound it replaces.
    const int msb = bankMsb_[c].value_or(systemByte(BlockId::kSetup, 7));
    const int lsb = bankLsb_[c].value_or(systemByte(BlockId::kSetup, 8));
    // The setup is updated only after a successful load, so it always names the last sound that
    // loaded. It is written directly, not through afterStore, so the sound does not load twice.
    if (!loadSound(msb, lsb, program, kTemporaryIndex)) return;
    const Byte chosen[] = {static_cast<Byte>(msb), static_cast<Byte>(lsb),
                           static_cast<Byte>(program)};
    writeBlock(memory_, setup, 7, chosen);
    ++counters_.selected;
    return;
  }
  // Performance mode: the control channel chooses performances (bank 85), a part's channel
  // its sound.
  const int control = systemByte(BlockId::kSystemCommon, 9);  // 16: off
  // A channel with no bank select counts as MSB 85; after a select of any other MSB, the program
  // change goes to the parts instead.
  if (channel == control && bankMsb_[c].value_or(85) == 85) {
    const int lsb = bankLsb_[c].value_or(systemByte(BlockId::kSetup, 5));
    if (!loadPerformance(lsb, program)) return;
    const Byte chosen[] = {85, static_cast<Byte>(lsb), static_cast<Byte>(program)};
    writeBlock(memory_, setup, 4, chosen);
    ++counters_.selected;
    return;
  }
  for (int p = 0; p < parts_; ++p) {
    const BlockRef part{ItemKind::kPerformance, 0, BlockId::kPart, p};
    const auto head = readBlock(memory_, part, 0, 7);
    // Every part on this channel whose byte 1 is non-zero changes, so several parts can change at
    // once.
    if (head.size() < 7 || head[0] != channel || head[1] == 0) continue;
    const auto rx =
        readBlock(memory_, {ItemKind::kPerformance, 0, BlockId::kMidiChannel, channel}, 0, 1);
    // Returns instead of continuing: this channel's receive switch stops the change for every
    // remaining part.
    if (rx.empty() || rx[0] == 0) return;  // the channel does not receive program changes
    const int msb = bankMsb_[c].value_or(head[4]);
    const int lsb = bankLsb_[c].value_or(head[5]);
    if (!loadSound(msb, lsb, program, p)) continue;
    const Byte chosen[] = {static_cast<Byte>(msb), static_cast<Byte>(lsb),
                           static_cast<Byte>(program)};
    writeBlock(memory_, part, 4, chosen);
    ++counters_.selected;
  }
}

}  // namespace quillon
