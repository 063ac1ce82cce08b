#include "files/data_file.h"

#include <array>
#include <cstdio>

namespace quillon {
namespace {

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

std::string numbered(const char* prefix, int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%03d", prefix, n);
  return text;
}

void addBank(std::vector<NamedItem>& out, std::span<const Byte> bytes, std::size_t size, int count,
             const char* prefix) {
  for (int i = 0; i < count; ++i) {
    const std::size_t at = size * static_cast<std::size_t>(i);
    if (at + 12 > bytes.size()) return;
    out.push_back({numbered(prefix, i + 1), itemName(bytes.subspan(at, 12))});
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
    if (dataKindDef(k).length == length) return k;
  }
  return std::nullopt;
}

std::vector<NamedItem> namesIn(DataKind kind, std::span<const Byte> bytes) {
  std::vector<NamedItem> out;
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
    case DataKind::kSystem:
      break;
  }
  return out;
}

}  // namespace quillon
