/*
 * Keeps the module's setup, system common and system EQ blocks in the session's image, turns their
 * values into label texts and sends edits to the module. User edits go through set and the
 * per-block setters into store. store encodes the value (nibbles for master tune and tempo),
 * updates the label, writes the image and, unless Populating, sends one DT1. Whole blocks come in
 * through onBlock, which during the system operation asks for setup, then common, then EQ. Short
 * changes from the module come in through setupChange and systemChange, which decode the value and
 * reuse the same setters.
 */
#include "device/system_data.h"

#include <array>
#include <charconv>

#include "device/memory_map.h"

namespace quillon {
namespace {

struct TuneSegment {
  int last;    // the segment covers values up to this one
  float base;  // Hz at `from`
  int from;
  float divisor;  // values per 0.1 Hz
};
// Segments are searched in order, and the first whose last is at least v applies, so the lasts
// must rise. The first five share one base and start and differ only in slope.
constexpr std::array<TuneSegment, 13> kTune{{
    {594, 415.3f, 24, 4.1f},
    {790, 415.3f, 24, 4.08f},
    {949, 415.3f, 24, 4.06f},
    {1020, 415.3f, 24, 4.05f},
    {1109, 415.3f, 24, 4.037f},
    {1204, 442.3f, 1110, 4.05f},
    {1301, 444.7f, 1205, 4.0f},
    {1386, 447.2f, 1302, 4.0f},
    {1486, 449.4f, 1386, 4.0f},
    {1570, 452.0f, 1486, 4.0f},
    {1646, 454.2f, 1570, 4.0f},
    {1906, 456.2f, 1647, 3.8f},
    {2999, 463.1f, 1907, 3.7f},
}};

std::string signedText(int v) {
  return std::to_string(v);
}
std::string onOff(int v) {
  return v ? "ON" : "OFF";
}

BlockRef systemRef(BlockId block) {
  return {ItemKind::kSystem, 0, block, 0};
}

// Value of 1, 2 or 4 data bytes as the module sends them.
std::optional<int> nibbleValue(std::span<const Byte> d) {
  switch (d.size()) {
    case 1:
      return d[0];
    case 2:
      return 16 * d[0] + d[1];
    case 4:
      // The first of the four bytes is not read: 00 04 00 00 gives 4 × 256 = 1024. Other lengths,
      // such as 3, give nothing.
      return 256 * d[1] + 16 * d[2] + d[3];
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> masterTuneText(int v) {
  for (const TuneSegment& s : kTune) {
    if (v <= s.last) {
      const float f = s.base + static_cast<float>(v - s.from) / s.divisor * 0.1f;
      char text[32];
      const auto r = std::to_chars(text, text + sizeof text, f);
      std::string shortest(text, r.ptr);
      if (shortest.size() > 5) shortest.resize(5);
      return shortest + " Hz";
    }
  }
  return std::nullopt;
}

std::optional<std::string> setupText(int offset, int value) {
  switch (offset) {
    case 0: {
      static constexpr const char* kModes[] = {"", "", "GM 1", "GM 2", "GS"};
      if (value >= 0 && value <= 4) return std::string(kModes[value]);
      return std::nullopt;
    }
    case 10:
    case 11:
    case 12:
      return onOff(value);
    case 13:
    case 14:
      return signedText(value - 64);
    default:
      return std::to_string(value);
  }
}

std::optional<std::string> systemCommonText(int offset, int value) {
  if (offset == 0) return masterTuneText(value);
  if (offset >= 12 && offset <= 23) return signedText(value - 64);
  // 0 is OFF, and 1 to 95 are controller numbers except 32, which, like 98 and above, has no text.
  if (offset >= 24 && offset <= 27) {
    if (value == 0) return std::string("OFF");
    if ((value >= 1 && value <= 31) || (value >= 33 && value <= 95)) {
      return "CC " + std::to_string(value);
    }
    if (value == 96) return std::string("BEND");
    if (value == 97) return std::string("AFT");
    return std::nullopt;
  }
  switch (offset) {
    case 4:
      return signedText(value - 64);
    case 6:
    case 7:
    case 28:
    case 29:
      return onOff(value);
    case 8:
      if (value == 0) return std::string("MIX");
      if (value == 1) return std::string("PARALLEL");
      return std::nullopt;
    case 9:
      // 16 reads OFF, and 0 to 15 show as 1 to 16. Offset 11 is shown one-based in the same way.
      return value == 16 ? std::string("OFF") : std::to_string(value + 1);
    case 11:
      return std::to_string(value + 1);
    case 30: {
      static constexpr const char* kClock[] = {"INTERNAL", "MIDI", "USB"};
      if (value >= 0 && value <= 2) return std::string(kClock[value]);
      return std::nullopt;
    }
    default:
      return std::to_string(value);
  }
}

std::optional<std::string> systemEqText(int offset, int value) {
  if (offset == 0) return onOff(value);
  static constexpr int kFreq[] = {200, 400, 800};
  // After the switch at offset 0, the parameters repeat in groups of four. Offsets 1, 5, 9 and 13
  // pick a low frequency; 3, 7, 11 and 15 pick a high one ten times as high. The rest are gains
  // centred on 15, so 15 shows "0 dB" and 0 shows "-15 dB".
  switch ((offset - 1) % 4) {
    case 0:  // low frequency
      if (value >= 0 && value <= 2) return std::to_string(kFreq[value]) + " Hz";
      return std::nullopt;
    case 2:  // high frequency
      if (value >= 0 && value <= 2) return std::to_string(10 * kFreq[value]) + " Hz";
      return std::nullopt;
    default:  // gains
      return std::to_string(value - 15) + " dB";
  }
}

std::optional<std::string> systemText(BlockId block, int offset, int value) {
  switch (block) {
    case BlockId::kSetup:
      return setupText(offset, value);
    case BlockId::kSystemCommon:
      return systemCommonText(offset, value);
    case BlockId::kSystemEq:
      return systemEqText(offset, value);
    default:
      return std::nullopt;
  }
}

SystemData::SystemData(Session& session, Exchange& exchange)
    : session_(session), exchange_(exchange) {
  exchange_.setSystemData(this);
}

// This only starts the chain: onBlock asks for each following block as the previous one arrives.
void SystemData::requestSystemData() {
  exchange_.startOperation(transfer::kSystem);
  exchange_.ask(systemRequest(BlockId::kSetup));
}

int SystemData::systemCommonValue(int offset) const {
  // An image shorter than 33 bytes gives 0 for every offset. Offset 0 joins bytes 1 to 3 (byte 0
  // is not read), and offset 31 joins bytes 31 and 32, so 07 08 gives 120.
  const auto b = readBlock(session_.images, systemRef(BlockId::kSystemCommon), 0, 33);
  if (b.size() < 33) return 0;
  if (offset == 0) return 256 * b[1] + 16 * b[2] + b[3];
  if (offset == 31) return 16 * b[31] + b[32];
  if (offset < 0 || offset >= 33) return 0;
  return b[static_cast<std::size_t>(offset)];
}

void SystemData::set(BlockId block, int offset, int value) {
  if (block == BlockId::kSetup && offset >= 10 && offset <= 12) {
    effectMasterSwitch(offset, value);
  } else {
    store(block, offset, value);
  }
}

// The label is updated with the flag true, whereas store passes Populating; an offset out of range
// or a value without text draws nothing.
void SystemData::show(BlockId block, int offset, int value) {
  const auto* def = findBlock(Layout::kSystem, block);
  if (def == nullptr || offset < 0 || offset >= def->size) return;
  if (const auto text = systemText(block, offset, value)) {
    session_.views().paramShown(systemRef(block), static_cast<std::size_t>(offset), value, *text,
                                true);
  }
}

void SystemData::store(BlockId block, int offset, int value) {
  const auto* def = findBlock(Layout::kSystem, block);
  if (def == nullptr || offset < 0 || offset >= def->size) return;
  const BlockRef ref = systemRef(block);
  std::optional<std::string> text;
  std::vector<Byte> bytes;
  // Master tune is split back into the nibbles that systemCommonValue joins, with a leading 0:
  // 1024 becomes 00 04 00 00. Tempo 120 becomes 07 08. Every other value is masked to 7 bits, so
  // 200 is stored as 72.
  if (block == BlockId::kSystemCommon && offset == 0) {
    bytes = {0, static_cast<Byte>((value / 256) & 0x7F), static_cast<Byte>((value % 256) / 16),
             static_cast<Byte>(value % 16)};
    text = systemCommonText(offset, value);
  } else if (block == BlockId::kSystemCommon && offset == 31) {
    bytes = {static_cast<Byte>((value / 16) & 0x7F), static_cast<Byte>(value % 16)};
    text = systemCommonText(offset, value);
  } else {
    bytes = {static_cast<Byte>(value & 0x7F)};
    // Any block other than setup or common falls to the EQ texts; findBlock has already refused
    // blocks the system layout lacks.
    text = block == BlockId::kSetup          ? setupText(offset, value)
           : block == BlockId::kSystemCommon ? systemCommonText(offset, value)
                                             : systemEqText(offset, value);
  }
  // A value without a text leaves the label as it was; the byte is still stored and sent.
  if (text) {
    session_.views().paramShown(ref, static_cast<std::size_t>(offset), value, *text,
                                session_.edit.Populating);
  }
  // The setup's sound mode and current choices (offsets 0-9) say where the module is, set by a
  // view switch or a choice: they are no step to undo. Everything else is the user's edit.
  if (block == BlockId::kSetup && offset < 10) {
    writeBlock(session_.images, ref, static_cast<std::size_t>(offset), bytes);
  } else {
    session_.writeEdit(ref, static_cast<std::size_t>(offset), bytes);
  }
  if (!session_.edit.Populating) {
    session_.SendDT1(*parameterAddress(ref, static_cast<std::size_t>(offset)), bytes);
  }
}

void SystemData::setupSet(int offset, int value) {
  store(BlockId::kSetup, offset, value);
}
void SystemData::systemCommonSet(int offset, int value) {
  store(BlockId::kSystemCommon, offset, value);
}
void SystemData::eqSet(int offset, int value) {
  store(BlockId::kSystemEq, offset, value);
}

void SystemData::effectMasterSwitch(int offset, int value) {
  if (offset < 10 || offset > 12) return;
  setupSet(offset, value);
  session_.views().windowAction(action::MasterSwitches{offset, value});
}

namespace {

// Bank select MSB, LSB and program number at a setup offset (4 performance, 7 patch), in the
// image and, unless Populating, to the module as one DT1.
std::vector<Byte> storeChoice(Session& session, std::size_t offset, int msb, int lsb, int program) {
  // The choice is written straight into the image, so it makes no undo step. The returned bytes
  // are masked, so callers pass 7-bit values on: an MSB of 0xD7 becomes 0x57.
  const BlockRef ref = systemRef(BlockId::kSetup);
  const std::vector<Byte> bytes = {static_cast<Byte>(msb & 0x7F), static_cast<Byte>(lsb & 0x7F),
                                   static_cast<Byte>(program & 0x7F)};
  writeBlock(session.images, ref, offset, bytes);
  if (!session.edit.Populating) session.SendDT1(*parameterAddress(ref, offset), bytes);
  return bytes;
}

}  // namespace

void SystemData::selectPatch(int msb, int lsb, int program) {
  const auto b = storeChoice(session_, 7, msb, lsb, program);
  if (soundChosen) soundChosen(7, b[0], b[1], b[2]);
  session_.views().windowAction(action::ShowPatch{b[0], b[1], b[2]});
}

void SystemData::selectPerformance(int msb, int lsb, int program) {
  const auto b = storeChoice(session_, 4, msb, lsb, program);
  if (soundChosen) soundChosen(4, b[0], b[1], b[2]);
  session_.views().windowAction(action::ShowPerformance{b[0], b[1], b[2]});
}

void SystemData::showBlock(BlockId block) {
  // Nothing is drawn unless one of these two windows is open; the image already holds the data
  // either way.
  if (!session_.windows.isOpen(WindowId::A_SYS) && !session_.windows.isOpen(WindowId::A_Tune)) {
    return;
  }
  const auto* def = findBlock(Layout::kSystem, block);
  if (def == nullptr) return;
  const auto bytes = readBlock(session_.images, systemRef(block), 0, def->size);
  for (int offset = 0; offset < static_cast<int>(bytes.size()); ++offset) {
    if (block == BlockId::kSetup && offset >= 1 && offset <= 9) continue;  // not shown here
    if (block == BlockId::kSystemCommon) {
      // The later nibbles of master tune and tempo, and the byte no window shows.
      if ((offset >= 1 && offset <= 3) || offset == 10 || offset == 32) continue;
      if (offset == 0 || offset == 31) {
        show(block, offset, systemCommonValue(offset));
        continue;
      }
    }
    show(block, offset, bytes[static_cast<std::size_t>(offset)]);
  }
}

void SystemData::onBlock(const Located& at, std::span<const Byte> data, bool waitedFor) {
  const BlockRef& ref = at.ref;
  // The image is written before the views are told, so showBlock reads the new bytes.
  writeBlock(session_.images, ref, at.offset, data);
  session_.views().blockArrived(ref, Refresh::kBlock);
  showBlock(ref.block);
  // Only the system data's own operation goes on from one system block to the next.
  const bool chain = waitedFor && transferPolicy(session_.TransferState).systemChain;
  // Among the shown policies only kSystem sets systemChain, so a system block arriving during any
  // other operation is stored and shown but asks for nothing further.
  switch (ref.block) {
    case BlockId::kSetup:
      session_.ReceiveStatus = " System Setup Received";
      session_.views().windowAction(action::MasterSwitches{0, 0});
      if (chain) exchange_.ask(systemRequest(BlockId::kSystemCommon));
      break;
    case BlockId::kSystemCommon:
      session_.ReceiveStatus = " System Comm Received";
      if (chain) exchange_.ask(systemRequest(BlockId::kSystemEq));
      break;
    case BlockId::kSystemEq:
      session_.ReceiveStatus = " System EQ Received";
      // The system chain ends here: a window made active later asks for its own block
      // again, which it does only while no operation runs.
      if (chain) exchange_.endOperation();
      break;
    default:
      break;
  }
}

void SystemData::setupChange(std::span<const Byte> entry) {
  // The entry needs four address bytes, at least one data byte, the checksum and F7. data runs
  // from index 4 to size-3.
  if (entry.size() < 7) return;
  const int a4 = entry[3];
  const auto data = entry.subspan(4, entry.size() - 6);
  const BlockRef setup = systemRef(BlockId::kSetup);
  // Offsets 4 and 7 each start three bytes: bank select MSB, LSB and program. With fewer than
  // three data bytes they fall through to the single-value path.
  if ((a4 == 4 || a4 == 7) && data.size() >= 3) {
    // The module selected a sound: keep its choice in the image and show it.
    writeBlock(session_.images, setup, static_cast<std::size_t>(a4), data.first(3));
    if (soundChosen) soundChosen(a4, data[0], data[1], data[2]);
    if (a4 == 4) {
      if (session_.edit.EditMode != Mode::kPerformance) {
        session_.edit.EditMode = Mode::kPerformance;
        session_.views().windowAction(action::SwitchToPerformance{});
      }
      session_.views().windowAction(action::ShowPerformance{data[0], data[1], data[2]});
    } else {
      session_.views().windowAction(action::ShowPatch{data[0], data[1], data[2]});
    }
    return;
  }
  // A length other than 1, 2 or 4 gives no value and is ignored. Other values go through setupSet,
  // which sends them on unless Populating.
  if (const auto value = nibbleValue(data)) setupSet(a4, *value);
}

void SystemData::systemChange(std::span<const Byte> entry) {
  if (entry.size() < 7) return;
  const int a3 = entry[2];
  const int a4 = entry[3];
  const auto data = entry.subspan(4, entry.size() - 6);
  // a3 0 is system common and a3 2 is system EQ; other a3 values are ignored. A four-byte change
  // at a4 0 carries master tune nibbles, which nibbleValue joins.
  if (a3 == 0) {
    if (const auto value = nibbleValue(data)) systemCommonSet(a4, *value);
  } else if (a3 == 2) {
    // Every EQ parameter is one byte: a data set of several bytes is a run of them, each
    // stored (those past the block's end are not).
    for (std::size_t i = 0; i < data.size(); ++i) eqSet(a4 + static_cast<int>(i), data[i]);
  }
}

}  // namespace quillon
