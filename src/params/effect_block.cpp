/*
 * Splits runs of multi-effect, chorus and reverb bytes into the fields a display applies, converts
 * type-parameter values to and from their four-byte form, and picks the block an edit targets.
 * Each split function chooses by where the run starts. A whole block goes through walkBlock, a
 * start among the one-byte fields through firstByte, and a parameter start through walkParams;
 * every other start yields nothing.
 */
#include "params/effect_block.h"

namespace quillon {
namespace {

// The walk of a whole block from offset 0: the one-byte fields up to `firstParam`, then
// `params` parameters of four bytes.
std::vector<EffectField> walkBlock(std::span<const Byte> bytes, std::size_t firstParam,
                                   int params) {
  // Offset 0 becomes the type and each later byte before firstParam a common field; a run shorter
  // than firstParam yields only the bytes it has.
  std::vector<EffectField> fields;
  for (std::size_t o = 0; o < firstParam && o < bytes.size(); ++o) {
    fields.push_back(
        {o == 0 ? EffectField::Kind::kType : EffectField::Kind::kCommon, o, -1, bytes[o]});
  }
  for (int p = 0; p < params; ++p) {
    const std::size_t at = firstParam + 4 * static_cast<std::size_t>(p);
    // A parameter cut short by the end of the run ends the walk, so 18 MFX bytes give fields 0-16
    // and no parameter.
    if (at + 4 > bytes.size()) break;
    fields.push_back(
        {EffectField::Kind::kParameter, at, p, decodeEffectValue(bytes.subspan(at).first<4>())});
  }
  return fields;
}

// Parameters from `first` on, four bytes each, from the start of the run.
std::vector<EffectField> walkParams(std::span<const Byte> bytes, std::size_t base, int first,
                                    int count) {
  std::vector<EffectField> fields;
  for (int p = first; p < count; ++p) {
    // bytes[0] holds parameter `first`, so parameter p lies 4(p - first) into the run but at base
    // + 4p in the block: for MFX from p = 2, run byte 4 is parameter 3 at block offset 29.
    const std::size_t at = 4 * static_cast<std::size_t>(p - first);
    if (at + 4 > bytes.size()) break;
    fields.push_back({EffectField::Kind::kParameter, base + 4 * static_cast<std::size_t>(p), p,
                      decodeEffectValue(bytes.subspan(at).first<4>())});
  }
  return fields;
}

std::vector<EffectField> firstByte(std::size_t start, std::span<const Byte> bytes) {
  if (bytes.empty()) return {};
  return {{EffectField::Kind::kCommon, start, -1, bytes[0]}};
}

}  // namespace

std::array<Byte, 4> encodeEffectValue(int v) {
  // The value is clamped to 0-32767, then w >> 12 (0-7) plus 8 gives a first byte of 8-15: 3022
  // becomes 8, 11, 12, 14.
  const auto w = static_cast<unsigned>(v < 0 ? 0 : v > kMaxEffectValue ? kMaxEffectValue : v);
  return {static_cast<Byte>(8 + (w >> 12)), static_cast<Byte>((w >> 8) & 15),
          static_cast<Byte>((w >> 4) & 15), static_cast<Byte>(w & 15)};
}

int decodeEffectValue(std::span<const Byte, 4> bytes) {
  // bytes[0] is never read, so the result lies in 0-4095: 08 0B 0C 0E gives 2816 + 192 + 14 =
  // 3022.
  return 256 * (bytes[1] & 15) + 16 * (bytes[2] & 15) + (bytes[3] & 15);
}

std::optional<BlockRef> effectBlockBeingEdited(Mode mode, BlockId block, int source,
                                               PartSound sourcePart) {
  switch (mode) {
    case Mode::kPatch:
      return BlockRef{ItemKind::kPatch, kTemporaryIndex, block, 0};
    case Mode::kRhythm:
      return BlockRef{ItemKind::kRhythm, kTemporaryIndex, block, 0};
    case Mode::kPerformance:
      break;
  }
  // Only performance mode gets here. Source 0 is the performance's block, and 1-32 name part
  // source - 1, so source 5 edits part 4's patch or rhythm set.
  if (source == 0) return BlockRef{ItemKind::kPerformance, 0, block, 0};
  if (source < 1 || source > 32) return std::nullopt;
  const ItemKind kind = sourcePart == PartSound::kRhythm ? ItemKind::kRhythm : ItemKind::kPatch;
  return BlockRef{kind, source - 1, block, 0};
}

std::vector<EffectField> splitMfxData(std::size_t start, std::span<const Byte> bytes) {
  if (start == 0) return walkBlock(bytes, kMfxParamBase, kMfxParamCount);
  if (start < kMfxParamBase) return firstByte(start, bytes);
  // A start inside a parameter, such as 19, gives nothing; 25 gives parameters 2-31 as far as the
  // run reaches.
  if ((start - kMfxParamBase) % 4 != 0) return {};
  const auto p = static_cast<int>((start - kMfxParamBase) / 4);
  return walkParams(bytes, kMfxParamBase, p, kMfxParamCount);
}

std::vector<EffectField> splitChorusData(std::size_t start, std::span<const Byte> bytes) {
  if (start == 0) return walkBlock(bytes, kChorusParamBase, 8);
  if (start < kChorusParamBase) return firstByte(start, bytes);
  // Only a start of exactly 4 yields parameters, so a lone parameter at 8 gives nothing.
  if (start == kChorusParamBase) return walkParams(bytes, kChorusParamBase, 0, kChorusParamCount);
  return {};
}

std::vector<EffectField> splitReverbData(std::size_t start, std::span<const Byte> bytes) {
  if (start == 0) return walkBlock(bytes, kReverbParamBase, 13);
  if (start < kReverbParamBase) return firstByte(start, bytes);
  if (start == kReverbParamBase) return walkParams(bytes, kReverbParamBase, 0, kReverbParamCount);
  return {};
}

}  // namespace quillon
