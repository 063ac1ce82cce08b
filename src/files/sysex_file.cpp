/*
 * Reads exclusive messages out of a raw .syx stream or a Standard MIDI File, checks each one as a
 * data set of this module, and stores the good ones into an engine's images. Both readers fill a
 * SplitMessages with the messages, a problem list, a damage count and copies of long cut-short
 * messages. importSysex classifies every message with checkDataSet, stores the ones it accepts and
 * records which bytes of each block arrived, so the report can tell which items arrived whole. For
 * the other direction, placeSlice and takeSlice move a data kind's bytes into and out of images
 * through the temporary patch or rhythm set. exportSysex frames every block as a DT1 message, and
 * midiFileOf or joinMessages turn those messages into file bytes.
 */
#include "files/sysex_file.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "device/dispatcher.h"
#include "device/engine.h"
#include "device/memory_map.h"
#include "device/names.h"
#include "files/data_file_io.h"

namespace quillon {
namespace {

std::string at(std::size_t offset) {
  return "at byte " + std::to_string(offset);
}

// Reads a big-endian number or a variable-length quantity, within bounds.
class Reader {
 public:
  // Every read is bounds-checked and returns nullopt rather than reading past the span.
  explicit Reader(std::span<const Byte> b) : b_(b) {}
  bool has(std::size_t n) const { return pos_ + n <= b_.size(); }
  std::size_t pos() const { return pos_; }
  // A failed read does not move the position; four bytes 00 00 00 06 read as 6.
  std::optional<std::uint32_t> be(std::size_t n) {
    if (!has(n)) return std::nullopt;
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v = (v << 8) | b_[pos_++];
    return v;
  }
  // Seven bits a byte, with the high bit meaning more follows: 81 00 reads 128. A fifth byte is
  // refused, and bytes read before a failure stay consumed.
  std::optional<std::uint32_t> vlq() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      if (!has(1)) return std::nullopt;
      const Byte c = b_[pos_++];
      v = (v << 7) | (c & 0x7F);
      if (!(c & 0x80)) return v;
    }
    return std::nullopt;  // longer than four bytes
  }
  std::optional<std::span<const Byte>> take(std::size_t n) {
    if (!has(n)) return std::nullopt;
    auto s = b_.subspan(pos_, n);
    pos_ += n;
    return s;
  }
  std::optional<Byte> peek() const {
    if (!has(1)) return std::nullopt;
    return b_[pos_];
  }

 private:
  std::span<const Byte> b_;
  std::size_t pos_ = 0;
};

// The sort key that merges format 1 tracks: tick first, then track, then order within the track.
struct Timed {
  std::uint64_t tick;
  std::size_t track;
  std::size_t sequence;
  Message message;
};

// One track's exclusive messages; false when the track is not well formed.
bool readTrack(std::span<const Byte> data, std::size_t track, std::vector<Timed>& out,
               ProblemList& problems) {
  Reader r(data);
  std::uint64_t tick = 0;
  Byte running = 0;
  std::optional<Message> pending;  // an F0 event waiting for its F7 continuation packets
  std::size_t sequence = 0;
  auto fail = [&](const std::string& why) {
    problems.add("track " + std::to_string(track + 1) + ": " + why + " " + at(r.pos()));
    return false;
  };
  while (r.has(1)) {
    const auto delta = r.vlq();
    if (!delta) return fail("bad delta time");
    tick += *delta;
    const auto first = r.peek();
    if (!first) return fail("event missing");
    Byte status = *first;
    // A status byte is consumed; under running status the byte stays to be read as the first data
    // byte.
    if (status & 0x80) {
      (void)r.take(1);
    } else if (running != 0) {
      status = running;  // running status: this byte is the first data byte
    } else {
      return fail("data byte without a status");
    }
    if (status >= 0x80 && status <= 0xEF) {
      running = status;
      // Program change (Cn) and channel pressure (Dn) carry one data byte; the other channel
      // messages carry two.
      const std::size_t n = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
      if (!r.take(n)) return fail("channel message cut short");
      continue;
    }
    // Meta and exclusive events cancel running status, so a data byte after them fails.
    running = 0;
    if (status == 0xFF) {
      const auto type = r.take(1);
      const auto length = r.vlq();
      if (!type || !length || !r.take(*length)) return fail("meta event cut short");
      // Meta type 2F ends the track; any bytes after it in the chunk are ignored.
      if ((*type)[0] == 0x2F) break;  // end of track
      continue;
    }
    if (status == 0xF0 || status == 0xF7) {
      const auto length = r.vlq();
      const auto body = length ? r.take(*length) : std::nullopt;
      if (!body) return fail("exclusive event cut short");
      // F0 starts a message with its body, while F7 either continues a pending message or, with
      // none pending, is an escape packet.
      if (status == 0xF0) {
        // A new F0 while one is pending replaces it; the old message is reported and lost.
        if (pending) {
          problems.add("track " + std::to_string(track + 1) +
                       ": an exclusive message was never finished");
        }
        pending = Message{0xF0};
        pending->insert(pending->end(), body->begin(), body->end());
      } else if (pending) {
        pending->insert(pending->end(), body->begin(), body->end());
      } else {
        // An escape packet: raw bytes for the cable, which may hold whole messages.
        for (Message& m : splitSysexStream(*body).messages) {
          out.push_back({tick, track, sequence++, std::move(m)});
        }
        continue;
      }
      // The message is complete once its last collected byte is F7; an F0 event whose body ends in
      // F7 completes at once.
      if (!pending->empty() && pending->back() == 0xF7) {
        out.push_back({tick, track, sequence++, std::move(*pending)});
        pending.reset();
      }
      continue;
    }
    return fail("unknown event");
  }
  // A message still open at the end of the track is reported and not added.
  if (pending) {
    problems.add("track " + std::to_string(track + 1) +
                 ": an exclusive message was never finished");
  }
  return true;
}

// Singles travel to and from the temporary patch and rhythm set.
EditContext temporaryContext(DataKind kind) {
  EditContext edit;
  // Single rhythm sets go through the rhythm edit mode and every other kind through the patch edit
  // mode.
  edit.EditMode = kind == DataKind::kSingleRhythm ? Mode::kRhythm : Mode::kPatch;
  return edit;
}

// Both bounds are inclusive: 0 to 127 adds 128 items.
void addAll(std::vector<SliceItem>& out, ItemKind kind, int first, int last) {
  for (int i = first; i <= last; ++i) out.push_back({kind, i});
}

}  // namespace

SplitMessages splitSysexStream(std::span<const Byte> bytes) {
  SplitMessages out;
  // A message is the bytes from its F0 to its F7 less any real-time bytes between them; it is
  // copied out only when it ends, so a stream of broken messages costs no memory.
  bool inMessage = false;
  // `start` is the index of the open message's F0; `outside` counts bytes outside any message.
  std::size_t start = 0, outside = 0;
  auto messageUpTo = [&](std::size_t end) {
    Message m;
    for (std::size_t k = start; k < end; ++k) {
      // Real-time bytes (F8 and up) are left out of the copied message.
      if (bytes[k] < 0xF8) m.push_back(bytes[k]);
    }
    return m;
  };
  // Every cut-short message adds one to damage, while only the first kKept get a text or a copy.
  auto cutShort = [&](std::size_t end, const char* how) {
    ++out.damage;
    if (out.problems.keepsNext()) {
      out.problems.add("message cut short " + at(start) + how);
    } else {
      out.problems.count();
    }
    // Long enough to name its address: kept, so the report can say what it left incomplete.
    if (end - start >= 10 && out.truncated.size() < ProblemList::kKept) {
      out.truncated.push_back(messageUpTo(end));
    }
    inMessage = false;
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const Byte b = bytes[i];
    if (b >= 0xF8) continue;  // real-time bytes may sit anywhere
    // An F0 inside a message cuts the open one short at this byte and starts a new one here.
    if (b == 0xF0) {
      if (inMessage) cutShort(i, "");
      inMessage = true;
      start = i;
    } else if (b == 0xF7) {
      if (inMessage) {
        out.messages.push_back(messageUpTo(i + 1));
        inMessage = false;
      } else {
        // A stray F7 counts as an outside byte.
        ++outside;
      }
    } else if (b & 0x80) {
      if (inMessage) cutShort(i, "");
      ++outside;
    } else if (!inMessage) {
      ++outside;
    }
  }
  if (inMessage) cutShort(bytes.size(), " (end of file)");
  // All stray bytes are reported in one line, not one line each.
  if (outside > 0) out.problems.add(groupedNumber(outside) + " bytes outside exclusive messages");
  return out;
}

bool isMidiFile(std::span<const Byte> b) {
  return b.size() >= 4 && b[0] == 'M' && b[1] == 'T' && b[2] == 'h' && b[3] == 'd';
}

// Reads the header (length of at least 6, format, track count, and a division that is only read
// past) and skips any extra header bytes, then reads the exclusive messages of each MTrk chunk.
SplitMessages readMidiFileSysex(std::span<const Byte> bytes) {
  SplitMessages out;
  Reader r(bytes);
  (void)r.take(4);
  const auto headerLength = r.be(4);
  const auto format = r.be(2);
  const auto tracks = r.be(2);
  // The subtraction is reached only after the short-circuit test has checked headerLength >= 6.
  if (!headerLength || *headerLength < 6 || !format || !tracks || !r.be(2) ||
      !r.take(*headerLength - 6)) {
    out.problems.add("not a Standard MIDI File: bad header");
    out.damage = 1;
    return out;
  }
  if (*format > 2) {
    out.problems.add("MIDI file format " + std::to_string(*format) + " is unknown");
    out.damage = 1;
    return out;
  }
  std::vector<Timed> timed;
  std::size_t track = 0;
  // Eight bytes are enough for the id and length, so those two reads cannot fail; a tail shorter
  // than 8 bytes is ignored.
  while (r.has(8)) {
    const auto id = r.take(4);
    const auto length = r.be(4);
    const bool isTrack = std::equal(id->begin(), id->end(), "MTrk");
    const auto chunk = r.take(*length);
    if (!chunk) {
      out.problems.add("chunk cut short " + at(r.pos()));
      break;
    }
    if (!isTrack) continue;  // other chunks are allowed and skipped
    readTrack(*chunk, track++, timed, out.problems);
  }
  // A track count that differs from the header's is reported, but the messages found are kept.
  if (track != *tracks) {
    out.problems.add("the header promises " + std::to_string(*tracks) + " tracks, found " +
                     std::to_string(track));
  }
  // Format 1 tracks play together, so their messages are merged by time. Formats 0 and 2 keep file
  // order, one track after another.
  if (*format == 1) {
    std::stable_sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) {
      return std::tie(a.tick, a.track, a.sequence) < std::tie(b.tick, b.track, b.sequence);
    });
  }
  for (Timed& t : timed) out.messages.push_back(std::move(t.message));
  // Every MIDI problem counts as damage, unlike the stream reader, where stray bytes do not.
  out.damage = out.problems.total();  // everything a MIDI file can get wrong loses data
  return out;
}

SplitMessages readSysexFile(std::span<const Byte> bytes) {
  return isMidiFile(bytes) ? readMidiFileSysex(bytes) : splitSysexStream(bytes);
}

// Sorts a message into skipped (not this module's, or not a data set), outside the map, damaged or
// data. Wherever it can, it sets `at` to the decoded address so a damaged item can still be named.
DataSetCheck checkDataSet(std::span<const Byte> m) {
  DataSetCheck c;
  const Parsed p = parseExclusive(m);
  if (!p.message) {
    c.why = describeParseError(*p.error, m);
    // Other makers and other models are skipped without counting as damage; every other parse
    // error is damage.
    switch (*p.error) {
      case ParseError::kNotRoland:
      case ParseError::kNotThisModel:
        c.fate = SetFate::kSkipped;
        break;
      default:
        c.fate = SetFate::kDamaged;
        break;
    }
    // A damaged data set of this module may still name its address.
    if (c.fate == SetFate::kDamaged && m.size() >= 10 && m[1] == kRoland && m[5] == kCommandDT1) {
      c.at = decodeAddress(Address{{m[6], m[7], m[8], m[9]}});
    }
    return c;
  }
  const Exclusive& e = *p.message;
  if (e.command != kCommandDT1) {
    c.fate = SetFate::kSkipped;
    // A request is told apart from other commands only in its text.
    c.why = e.command == kCommandRQ1 ? "a request, not data" : "not a data set";
    return c;
  }
  c.at = decodeAddress(e.address);
  if (!c.at) {
    c.fate = SetFate::kOutsideMap;
    c.why = "address " + toHex(e.address) + " is outside the module's memory";
    return c;
  }
  if (e.body.empty()) {
    c.fate = SetFate::kDamaged;
    c.why = "a data set without data (" + toHex(e.address) + ")";
    return c;
  }
  // importSysex tests for this reason's "data runs past" prefix to still store such a set, so the
  // wording must not change.
  if (c.at->offset + e.body.size() > locate(c.at->ref)->size) {
    c.fate = SetFate::kDamaged;
    c.why = "data runs past the end of " + describe(c.at->ref) + " (" + toHex(e.address) + ")";
    return c;
  }
  c.fate = SetFate::kData;
  return c;
}

ImportReport importSysex(Engine& engine, std::span<const Message> messages) {
  SplitMessages read;
  // A bare message list has no problems and no truncated copies to add.
  read.messages.assign(messages.begin(), messages.end());
  return importSysex(engine, read);
}

ImportReport importSysex(Engine& engine, const SplitMessages& read) {
  ImportReport report;
  // Blocks (block, repeat) that each item received, with the bytes of each that arrived: a
  // block sent in several messages counts once, and is whole when they cover it.
  using BlockKey = std::pair<BlockId, int>;
  // Keyed by item, then by (block, repeat), with one flag per block byte. Map order sets the order
  // of report.items, while firstReached sets the order of report.received.
  std::map<std::pair<ItemKind, int>, std::map<BlockKey, std::vector<bool>>> blocks;
  std::vector<SliceItem> firstReached;  // items in the order the file first reached them
  // Adds an item to report.incomplete once, however many broken messages name it.
  auto incomplete = [&](const std::optional<Located>& at) {
    if (!at) return;
    const SliceItem item{at->ref.kind, at->ref.index};
    if (std::find(report.incomplete.begin(), report.incomplete.end(), item) ==
        report.incomplete.end()) {
      report.incomplete.push_back(item);
    }
  };
  // Messages are numbered from 1 in the texts; past kKept problems only the count grows.
  auto note = [](ProblemList& list, std::size_t i, const std::string& why) {
    if (list.keepsNext()) {
      list.add("message " + std::to_string(i + 1) + ": " + why);
    } else {
      list.count();
    }
  };
  for (std::size_t i = 0; i < read.messages.size(); ++i) {
    const Message& m = read.messages[i];
    const DataSetCheck c = checkDataSet(m);
    switch (c.fate) {
      case SetFate::kSkipped:
        note(report.skipped, i, c.why);
        continue;
      case SetFate::kOutsideMap:
        // Outside the map counts as refused and is listed with the damaged sets.
        ++report.refused;
        note(report.damaged, i, c.why);
        continue;
      case SetFate::kDamaged:
        note(report.damaged, i, c.why);
        incomplete(c.at);
        // A data set running past its block is damaged, but what fits is the module's data.
        if (!c.at || c.why.rfind("data runs past", 0) != 0) {
          ++report.refused;
          continue;
        }
        break;
      case SetFate::kData:
        break;
    }
    const Address address{{m[6], m[7], m[8], m[9]}};
    // storedAsBlock chooses between looping the whole message back through the dispatcher and
    // writing its body straight into the images.
    if (storedAsBlock(address, m.size())) {
      engine.dispatcher.LoopBack(m);
    } else {
      // A short data set in a file is stored as it stands, not read as a live change.
      const auto body = std::span<const Byte>(m).subspan(10, m.size() - 12);
      if (const auto stored = writeAtAddress(engine.session.images, address, body)) {
        engine.session.views().blockArrived(stored->at.ref, Refresh::kBlock);
      }
    }
    ++report.imported;
    const Located& to = *c.at;
    auto& item = blocks[{to.ref.kind, to.ref.index}];
    if (item.empty()) firstReached.push_back({to.ref.kind, to.ref.index});
    std::vector<bool>& arrived = item[{to.ref.block, to.ref.repeat}];
    const std::size_t size = locate(to.ref)->size;
    arrived.resize(size, false);
    // The data bytes are counted as m.size() - 12 and cut at the block's end. At offset 100 with
    // 50 data bytes in a 120-byte block, only bytes 100-119 are marked, so an overrun set can
    // still complete its block.
    const std::size_t end = std::min(size, to.offset + (m.size() - 12));
    for (std::size_t k = to.offset; k < end; ++k) arrived[k] = true;
  }
  // Truncated copies only mark their items incomplete; none of their bytes are stored.
  for (std::size_t i = 0; i < read.truncated.size(); ++i) {
    const DataSetCheck c = checkDataSet(read.truncated[i]);
    incomplete(c.at);
  }
  engine.dispatcher.TimerPara();
  for (const auto& [item, set] : blocks) {
    const auto& [kind, index] = item;
    report.touched.push_back({kind, index});
    std::string line = describeItem(kind, index);
    // The name is read from the images after every message is stored: the first 12 bytes of the
    // item's common block. System data has no name.
    if (kind != ItemKind::kSystem) {
      const BlockRef common{kind, index, BlockId::kCommon, 0};
      line += " '" + itemName(readBlock(engine.session.images, common, 0, 12)) + "'";
    }
    // The count is of distinct (block, repeat) pairs, not of messages.
    const std::size_t count = set.size();
    report.items.push_back(line + " (" + std::to_string(count) +
                           (count == 1 ? " block)" : " blocks)"));
  }
  for (const SliceItem& item : firstReached) {
    ReceivedItem r{item, {}};
    for (const auto& [key, arrived] : blocks[{item.kind, item.index}]) {
      // A block is whole only when every one of its bytes was flagged by some message.
      const bool whole = std::all_of(arrived.begin(), arrived.end(), [](bool b) { return b; });
      r.blocks.push_back({key.first, key.second, whole});
    }
    report.received.push_back(std::move(r));
  }
  return report;
}

bool ReceivedItem::hasWhole(BlockId block, int repeat) const {
  return std::any_of(blocks.begin(), blocks.end(), [&](const ReceivedBlock& b) {
    return b.block == block && b.repeat == repeat && b.whole;
  });
}

// Each item that a data kind's slice holds, in the order exportSysex frames them.
std::vector<SliceItem> itemsOf(DataKind kind) {
  std::vector<SliceItem> out;
  switch (kind) {
    case DataKind::kUserData:
      addAll(out, ItemKind::kUserPerformance, 0, 63);
      addAll(out, ItemKind::kUserPatch, 0, 127);
      addAll(out, ItemKind::kUserRhythm, 0, 3);
      break;
    case DataKind::kBuffer:
      out.push_back({ItemKind::kSystem, 0});
      out.push_back({ItemKind::kPerformance, 0});
      // The bound is inclusive, and patch and rhythm alternate, giving the module's address order.
      for (int p = 0; p <= kTemporaryIndex; ++p) {  // in address order: 11 00, 11 10, 11 20 ...
        out.push_back({ItemKind::kPatch, p});
        out.push_back({ItemKind::kRhythm, p});
      }
      break;
    case DataKind::kPerformanceBank:
      addAll(out, ItemKind::kUserPerformance, 0, 63);
      break;
    case DataKind::kPatchBank:
      addAll(out, ItemKind::kUserPatch, 0, 127);
      break;
    case DataKind::kRhythmBank:
      addAll(out, ItemKind::kUserRhythm, 0, 3);
      break;
    case DataKind::kSinglePerformance:
      out.push_back({ItemKind::kPerformance, 0});
      break;
    case DataKind::kSinglePatch:
      out.push_back({ItemKind::kPatch, kTemporaryIndex});
      break;
    case DataKind::kSingleRhythm:
      out.push_back({ItemKind::kRhythm, kTemporaryIndex});
      break;
    case DataKind::kSystem:
      out.push_back({ItemKind::kSystem, 0});
      break;
  }
  return out;
}

// The slice length must match exactly. The result is loadBytesByLength's `changed` flag, so a
// slice that changes nothing reads as false.
bool placeSlice(Images& images, DataKind kind, std::span<const Byte> slice) {
  if (slice.size() != dataKindDef(kind).length) return false;
  return loadBytesByLength(images, temporaryContext(kind), slice).changed;
}

std::vector<Byte> takeSlice(const Images& images, DataKind kind) {
  return sliceBytes(images, kind, temporaryContext(kind));
}

// Fills fresh images from the slice, then frames one DT1 message per block repeat of each item, in
// itemsOf and layout order. When placeSlice reports false, nothing is framed.
std::vector<Message> exportSysex(DataKind kind, std::span<const Byte> slice, Byte deviceId) {
  Images images;
  if (!placeSlice(images, kind, slice)) return {};
  std::vector<Message> out;
  const SyxHeader header = makeSyxHeader(deviceId);
  for (const SliceItem& item : itemsOf(kind)) {
    for (const BlockDef& b : blocksOf(itemDef(item.kind).layout)) {
      for (int r = 0; r < b.count; ++r) {
        const BlockRef ref{item.kind, item.index, b.id, r};
        out.push_back(frameDT1(header, *blockAddress(ref), readBlock(images, ref, 0, b.size)));
      }
    }
  }
  return out;
}

std::vector<Byte> joinMessages(std::span<const Message> messages) {
  std::vector<Byte> out;
  for (const Message& m : messages) out.insert(out.end(), m.begin(), m.end());
  return out;
}

// The slice bytes that no block carries, so they cannot travel as data sets; the result is clamped
// at 0.
std::size_t bytesWithoutAddress(DataKind kind) {
  std::size_t carried = 0;
  for (const SliceItem& item : itemsOf(kind)) {
    for (const BlockDef& b : blocksOf(itemDef(item.kind).layout)) {
      carried += std::size_t{b.size} * b.count;
    }
  }
  const std::size_t length = dataKindDef(kind).length;
  return length > carried ? length - carried : 0;
}

namespace {

void putBigEndian(std::vector<Byte>& out, std::uint32_t value, int bytes) {
  // Writes the most significant byte first: 500 in 2 bytes is 01 F4.
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<Byte>(value >> (8 * i)));
}

// Fills groups least significant first and writes them in reverse, with the high bit set on all
// but the last: 128 becomes 81 00.
void putVlq(std::vector<Byte>& out, std::uint32_t value) {
  Byte groups[5];
  int n = 0;
  do {
    groups[n++] = static_cast<Byte>(value & 0x7F);
    value >>= 7;
  } while (value != 0 && n < 5);
  while (n > 1) out.push_back(static_cast<Byte>(groups[--n] | 0x80));
  out.push_back(groups[0]);
}

}  // namespace

// Writes a format 0 file with one track: a tempo event, each exclusive message as an F0 event,
// then the end of the track.
std::vector<Byte> midiFileOf(std::span<const Message> messages, std::chrono::microseconds gap) {
  // 500 ticks a quarter note at 120 beats a minute: one tick is one millisecond.
  constexpr std::uint32_t kTicksPerQuarter = 500;
  constexpr std::uint32_t kMicrosPerQuarter = 500'000;
  std::vector<Byte> track;
  putVlq(track, 0);
  // A tempo event of 500,000 microseconds a quarter note, making one tick one millisecond.
  track.insert(track.end(), {0xFF, 0x51, 0x03});
  putBigEndian(track, kMicrosPerQuarter, 3);
  std::uint32_t delta = 0;
  for (const Message& m : messages) {
    // Messages shorter than 2 bytes, or not starting with F0, are left out.
    if (m.size() < 2 || m.front() != 0xF0) continue;
    putVlq(track, delta);
    track.push_back(0xF0);
    // The F0 event's length counts the bytes after F0, up to and including the final F7.
    putVlq(track, static_cast<std::uint32_t>(m.size() - 1));
    track.insert(track.end(), m.begin() + 1, m.end());
    // The next message waits until this one has crossed the cable (10 bits a byte at 31,250
    // baud) and then the gap the module needs.
    const auto wire = static_cast<std::uint32_t>(m.size()) * 10'000'000u / 31'250u;
    // Rounded up to whole milliseconds. A 100-byte message takes 100 * 10,000,000 / 31,250 =
    // 32,000 microseconds, so with no gap the next one waits 32 ticks.
    delta = (wire + static_cast<std::uint32_t>(gap.count()) + 999) / 1000;
  }
  // End of track, with delta 0: the last message's wait is not written.
  putVlq(track, 0);
  track.insert(track.end(), {0xFF, 0x2F, 0x00});

  std::vector<Byte> file{'M', 'T', 'h', 'd'};
  putBigEndian(file, 6, 4);
  putBigEndian(file, 0, 2);  // format 0
  putBigEndian(file, 1, 2);  // one track
  putBigEndian(file, kTicksPerQuarter, 2);
  file.insert(file.end(), {'M', 'T', 'r', 'k'});
  putBigEndian(file, static_cast<std::uint32_t>(track.size()), 4);
  file.insert(file.end(), track.begin(), track.end());
  return file;
}

bool isMidiPath(std::string_view path) {
  // .mid, .midi and .smf, with hasExtension doing the comparison.
  return hasExtension(path, "mid") || hasExtension(path, "midi") || hasExtension(path, "smf");
}

bool isSysexPath(std::string_view path) {
  return hasExtension(path, "syx") || isMidiPath(path);
}

// The path's extension alone picks a MIDI file or the raw messages joined one after another.
std::vector<Byte> exclusiveFileBytes(std::string_view path, std::span<const Message> messages) {
  return isMidiPath(path) ? midiFileOf(messages) : joinMessages(messages);
}

}  // namespace quillon
