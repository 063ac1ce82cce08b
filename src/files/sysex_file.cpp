#include "files/sysex_file.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "device/engine.h"
#include "device/memory_map.h"
#include "files/data_file_io.h"

namespace quillon {
namespace {

std::string at(std::size_t offset) {
  return "at byte " + std::to_string(offset);
}

// Reads a big-endian number or a variable-length quantity, within bounds.
class Reader {
 public:
  explicit Reader(std::span<const Byte> b) : b_(b) {}
  bool has(std::size_t n) const { return pos_ + n <= b_.size(); }
  std::size_t pos() const { return pos_; }
  std::optional<std::uint32_t> be(std::size_t n) {
    if (!has(n)) return std::nullopt;
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v = (v << 8) | b_[pos_++];
    return v;
  }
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

struct Timed {
  std::uint64_t tick;
  std::size_t track;
  std::size_t sequence;
  Message message;
};

// One track's exclusive messages; false when the track is not well formed.
bool readTrack(std::span<const Byte> data, std::size_t track, std::vector<Timed>& out,
               std::vector<std::string>& problems) {
  Reader r(data);
  std::uint64_t tick = 0;
  Byte running = 0;
  std::optional<Message> pending;  // an F0 event waiting for its F7 continuation packets
  std::size_t sequence = 0;
  auto fail = [&](const std::string& why) {
    problems.push_back("track " + std::to_string(track + 1) + ": " + why + " " + at(r.pos()));
    return false;
  };
  while (r.has(1)) {
    const auto delta = r.vlq();
    if (!delta) return fail("bad delta time");
    tick += *delta;
    const auto first = r.peek();
    if (!first) return fail("event missing");
    Byte status = *first;
    if (status & 0x80) {
      (void)r.take(1);
    } else if (running != 0) {
      status = running;  // running status: this byte is the first data byte
    } else {
      return fail("data byte without a status");
    }
    if (status >= 0x80 && status <= 0xEF) {
      running = status;
      const std::size_t n = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
      if (!r.take(n)) return fail("channel message cut short");
      continue;
    }
    running = 0;
    if (status == 0xFF) {
      const auto type = r.take(1);
      const auto length = r.vlq();
      if (!type || !length || !r.take(*length)) return fail("meta event cut short");
      if ((*type)[0] == 0x2F) break;  // end of track
      continue;
    }
    if (status == 0xF0 || status == 0xF7) {
      const auto length = r.vlq();
      const auto body = length ? r.take(*length) : std::nullopt;
      if (!body) return fail("exclusive event cut short");
      if (status == 0xF0) {
        if (pending)
          problems.push_back("track " + std::to_string(track + 1) +
                             ": an exclusive message was never finished");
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
      if (!pending->empty() && pending->back() == 0xF7) {
        out.push_back({tick, track, sequence++, std::move(*pending)});
        pending.reset();
      }
      continue;
    }
    return fail("unknown event");
  }
  if (pending) {
    problems.push_back("track " + std::to_string(track + 1) +
                       ": an exclusive message was never finished");
  }
  return true;
}

// Singles travel to and from the temporary patch and rhythm set.
EditContext temporaryContext(DataKind kind) {
  EditContext edit;
  edit.EditMode = kind == DataKind::kSingleRhythm ? Mode::kRhythm : Mode::kPatch;
  return edit;
}

void addAll(std::vector<SliceItem>& out, ItemKind kind, int first, int last) {
  for (int i = first; i <= last; ++i) out.push_back({kind, i});
}

}  // namespace

SplitMessages splitSysexStream(std::span<const Byte> bytes) {
  SplitMessages out;
  std::optional<Message> current;
  std::size_t start = 0, outside = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const Byte b = bytes[i];
    if (b >= 0xF8) continue;  // real-time bytes may sit anywhere
    if (b == 0xF0) {
      if (current) out.problems.push_back("message cut short " + at(start));
      current = Message{0xF0};
      start = i;
    } else if (b == 0xF7) {
      if (current) {
        current->push_back(0xF7);
        out.messages.push_back(std::move(*current));
        current.reset();
      } else {
        ++outside;
      }
    } else if (b & 0x80) {
      if (current) out.problems.push_back("message cut short " + at(start));
      current.reset();
      ++outside;
    } else if (current) {
      current->push_back(b);
    } else {
      ++outside;
    }
  }
  if (current) out.problems.push_back("message cut short " + at(start) + " (end of file)");
  if (outside > 0) {
    out.problems.push_back(std::to_string(outside) + " bytes outside exclusive messages");
  }
  return out;
}

bool isMidiFile(std::span<const Byte> b) {
  return b.size() >= 4 && b[0] == 'M' && b[1] == 'T' && b[2] == 'h' && b[3] == 'd';
}

SplitMessages readMidiFileSysex(std::span<const Byte> bytes) {
  SplitMessages out;
  Reader r(bytes);
  (void)r.take(4);
  const auto headerLength = r.be(4);
  const auto format = r.be(2);
  const auto tracks = r.be(2);
  if (!headerLength || *headerLength < 6 || !format || !tracks || !r.be(2) ||
      !r.take(*headerLength - 6)) {
    out.problems.push_back("not a Standard MIDI File: bad header");
    return out;
  }
  if (*format > 2) {
    out.problems.push_back("MIDI file format " + std::to_string(*format) + " is unknown");
    return out;
  }
  std::vector<Timed> timed;
  std::size_t track = 0;
  while (r.has(8)) {
    const auto id = r.take(4);
    const auto length = r.be(4);
    const bool isTrack = std::equal(id->begin(), id->end(), "MTrk");
    const auto chunk = r.take(*length);
    if (!chunk) {
      out.problems.push_back("chunk cut short " + at(r.pos()));
      break;
    }
    if (!isTrack) continue;  // other chunks are allowed and skipped
    readTrack(*chunk, track++, timed, out.problems);
  }
  if (track != *tracks) {
    out.problems.push_back("the header promises " + std::to_string(*tracks) + " tracks, found " +
                           std::to_string(track));
  }
  if (*format == 1) {
    std::stable_sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) {
      return std::tie(a.tick, a.track, a.sequence) < std::tie(b.tick, b.track, b.sequence);
    });
  }
  for (Timed& t : timed) out.messages.push_back(std::move(t.message));
  return out;
}

SplitMessages readSysexFile(std::span<const Byte> bytes) {
  return isMidiFile(bytes) ? readMidiFileSysex(bytes) : splitSysexStream(bytes);
}

ImportReport importSysex(Engine& engine, std::span<const Message> messages) {
  ImportReport report;
  std::map<std::pair<ItemKind, int>, std::size_t> blocks;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const Message& m = messages[i];
    const std::string which = "message " + std::to_string(i + 1) + ": ";
    const Parsed p = parseExclusive(m);
    if (!p.message) {
      const std::string why = describeParseError(*p.error, m);
      report.skipped.push_back(which + why);
      continue;
    }
    if (p.message->command != kCommandDT1) {
      report.skipped.push_back(which + "a request, not data");
      continue;
    }
    const auto located = decodeAddress(p.message->address);
    if (!located) {
      report.skipped.push_back(which + "address outside the module's memory (" +
                               toHex(p.message->address) + ")");
      continue;
    }
    engine.dispatcher.LoopBack(m);
    ++report.imported;
    ++blocks[{located->ref.kind, located->ref.index}];
  }
  engine.dispatcher.TimerPara();
  for (const auto& [item, count] : blocks) {
    const auto& [kind, index] = item;
    report.touched.push_back({kind, index});
    std::string line = describeItem(kind, index);
    if (kind != ItemKind::kSystem) {
      const BlockRef common{kind, index, BlockId::kCommon, 0};
      line += " '" + itemName(readBlock(engine.session.images, common, 0, 12)) + "'";
    }
    report.items.push_back(line + " (" + std::to_string(count) +
                           (count == 1 ? " block)" : " blocks)"));
  }
  return report;
}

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

bool placeSlice(Images& images, DataKind kind, std::span<const Byte> slice) {
  if (slice.size() != dataKindDef(kind).length) return false;
  return loadBytesByLength(images, temporaryContext(kind), slice).changed;
}

std::vector<Byte> takeSlice(const Images& images, DataKind kind) {
  return sliceBytes(images, kind, temporaryContext(kind));
}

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

}  // namespace quillon
