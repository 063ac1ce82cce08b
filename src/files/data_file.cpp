/*
 * Describes the nine data file kinds and tells a file's kind from its first bytes and length, or
 * from its extension. classifyContent rules out MIDI, exclusive and high-bit content first, then
 * asks kindByLength, which walks kLoadOrder and takes the first kind of that length. namesIn cuts
 * a data file of the right length into its items and reads each 12-byte name through addBank or
 * itemName.
 */
#include "files/data_file.h"

#include <array>
#include <cctype>
#include <cstdio>

namespace quillon {
namespace {

// dataKindDef indexes this table by the DataKind value, so entry i must describe DataKind i.
constexpr std::array<DataKindDef, 9> kKinds{{
    {DataKind::kUserData, "XV User Data", "xv5", kUserSize},
    {DataKind::kBuffer, "XV Buffer", "xvb", kBufferSize},
    {DataKind::kPerformanceBank, "Performance Bank", "xbp", 64 * kPerformanceSize},
    {DataKind::kPatchBank, "Patch Bank", "xbt", 128 * kPatchSize},
    {DataKind::kRhythmBank, "Rhythm Bank", "xbr", 4 * kRhythmSize},
    {DataKind::kSinglePerformance, "Single Performance", "xvp", kPerformanceSize},
    {DataKind::kSinglePatch, "Single Patch", "xvt", kPatchSize},
    {DataKind::kSingleRhythm, "Single Rhythm", "xvr", kRhythmSize},
    {DataKind::kSystem, "XV System", "xvs", kSystemSize},
}};

// Lengths are tried in this order when a file is loaded.
constexpr std::array<DataKind, 9> kLoadOrder{
    DataKind::kSystem,          DataKind::kUserData,
    DataKind::kBuffer,          DataKind::kSinglePerformance,
    DataKind::kSinglePatch,     DataKind::kSingleRhythm,
    DataKind::kPerformanceBank, DataKind::kPatchBank,
    DataKind::kRhythmBank,
};

// "Patch U:" and 7 -> "Patch U:007" with as many digits as the bank lists show (three for
// 128 patches, two for 64 performances and 4 rhythm sets).
std::string numbered(std::string_view prefix, int n, int digits) {
  std::string number = std::to_string(n);
  if (static_cast<int>(number.size()) < digits) {
    number.insert(0, static_cast<std::size_t>(digits) - number.size(), '0');
  }
  return std::string(prefix) + number;
}

void addBank(std::vector<NamedItem>& out, std::span<const Byte> bytes, std::size_t size, int count,
             std::string_view prefix) {
  // Uses three digits when the bank has more than 99 items, so 128 patches run from "Patch U:001"
  // to "Patch U:128", while 4 rhythm sets give "Rhythm U:01" to "Rhythm U:04".
  const int digits = count > 99 ? 3 : 2;
  for (int i = 0; i < count; ++i) {
    const std::size_t at = size * static_cast<std::size_t>(i);
    // Stops at the first item whose 12 name bytes would run past the data, so a short span yields
    // fewer entries rather than reading out of range.
    if (at + 12 > bytes.size()) return;
    out.push_back({numbered(prefix, i + 1, digits), itemName(bytes.subspan(at, 12))});
  }
}

}  // namespace

std::span<const DataKindDef> dataKinds() {
  return kKinds;
}

const DataKindDef& dataKindDef(DataKind kind) {
  return kKinds[static_cast<std::size_t>(kind)];
}

std::optional<DataKind> kindByLength(std::size_t length) {
  for (DataKind k : kLoadOrder) {
    // The first kind in load order with a matching length wins, so the order in kLoadOrder decides
    // between any kinds that share a length.
    if (dataKindDef(k).length == length) return k;
  }
  return std::nullopt;
}

FileKind classifyContent(std::span<const Byte> head, std::size_t length) {
  // Every byte of a data file is a parameter byte (0-127), so content that starts with a
  // status byte is never one, whatever its length.
  if (head.size() >= 4 && head[0] == 'M' && head[1] == 'T' && head[2] == 'h' && head[3] == 'd') {
    return {FileFormat::kMidiFile, std::nullopt};
  }
  if (!head.empty() && head[0] == 0xF0) return {FileFormat::kExclusive, std::nullopt};
  // Any other first byte above 127 gives unknown, regardless of length.
  if (!head.empty() && head[0] > 127) return {FileFormat::kUnknown, std::nullopt};
  if (const auto kind = kindByLength(length)) return {FileFormat::kDataFile, kind};
  return {FileFormat::kUnknown, std::nullopt};
}

std::optional<DataKind> kindByExtension(std::string_view path) {
  for (const DataKindDef& def : dataKinds()) {
    if (hasExtension(path, def.extension)) return def.kind;
  }
  return std::nullopt;
}

bool hasExtension(std::string_view path, std::string_view extension) {
  // The path needs at least one character before the dot, so ".xbt" or "xbt" on its own does not
  // match.
  if (path.size() <= extension.size() + 1) return false;
  const std::string_view tail = path.substr(path.size() - extension.size());
  if (path[path.size() - extension.size() - 1] != '.') return false;
  for (std::size_t i = 0; i < tail.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(tail[i])) !=
        std::tolower(static_cast<unsigned char>(extension[i]))) {
      return false;
    }
  }
  return true;
}

std::vector<NamedItem> namesIn(DataKind kind, std::span<const Byte> bytes) {
  std::vector<NamedItem> out;
  // A span of the wrong length gives an empty list.
  if (bytes.size() != dataKindDef(kind).length) return out;
  const ItemDef& userPerf = itemDef(ItemKind::kUserPerformance);
  const ItemDef& userPatch = itemDef(ItemKind::kUserPatch);
  const ItemDef& userRhythm = itemDef(ItemKind::kUserRhythm);
  switch (kind) {
    case DataKind::kUserData:
      addBank(out, bytes.subspan(userPerf.base), kPerformanceSize, 64, "Performance U:");
      addBank(out, bytes.subspan(userPatch.base), kPatchSize, 128, "Patch U:");
      addBank(out, bytes.subspan(userRhythm.base), kRhythmSize, 4, "Rhythm U:");
      break;
    case DataKind::kBuffer: {
      out.push_back(
          {"Temporary Performance", itemName(bytes.subspan(itemDef(ItemKind::kPerformance).base))});
      // Runs over parts 0 to kTemporaryIndex; the last index is labelled Temporary and the others
      // Part 1, Part 2 and so on.
      for (int p = 0; p <= kTemporaryIndex; ++p) {
        const std::string who =
            p == kTemporaryIndex ? "Temporary" : "Part " + std::to_string(p + 1);
        out.push_back({who + " Patch", itemName(bytes.subspan(*itemBase(ItemKind::kPatch, p)))});
        out.push_back({who + " Rhythm", itemName(bytes.subspan(*itemBase(ItemKind::kRhythm, p)))});
      }
      break;
    }
    case DataKind::kPerformanceBank:
      addBank(out, bytes, kPerformanceSize, 64, "Performance U:");
      break;
    case DataKind::kPatchBank:
      addBank(out, bytes, kPatchSize, 128, "Patch U:");
      break;
    case DataKind::kRhythmBank:
      addBank(out, bytes, kRhythmSize, 4, "Rhythm U:");
      break;
    case DataKind::kSinglePerformance:
      out.push_back({"Performance", itemName(bytes)});
      break;
    case DataKind::kSinglePatch:
      out.push_back({"Patch", itemName(bytes)});
      break;
    case DataKind::kSingleRhythm:
      out.push_back({"Rhythm", itemName(bytes)});
      break;
    // System data has no named items, so its list stays empty.
    case DataKind::kSystem:
      break;
  }
  return out;
}

}  // namespace quillon
