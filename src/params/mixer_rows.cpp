/*
 * Holds the fixed row lists: 121 tone offsets and 29 part offsets expanded from runs, plus 16
 * named rhythm-wave rows. It turns offsets into rows through a lookup, works out each slider's
 * tick marks, reads row values from block bytes (some rows join two bytes), and does the group
 * slider's offset-and-clamp arithmetic.
 */
#include "params/mixer_rows.h"

#include <algorithm>

namespace quillon {
namespace {

// Runs of offsets [first, last] that have a row.
struct Run {
  int first;
  int last;
};

// N must equal the runs' total length: tone runs give 11+27+59+13+11 = 121 and part runs 4+9+16 =
// 29.
template <std::size_t N, std::size_t R>
constexpr std::array<int, N> offsetsOf(const std::array<Run, R>& runs) {
  std::array<int, N> offsets{};
  std::size_t i = 0;
  for (const Run& run : runs) {
    for (int o = run.first; o <= run.last; ++o) offsets[i++] = o;
  }
  return offsets;
}

// Offsets 11, 111 and 125 are left out because toneRowValue reads them as the low halves of 10,
// 110 and 124.
constexpr std::array<Run, 5> kToneRuns{{{0, 10}, {12, 38}, {52, 110}, {112, 124}, {126, 136}}};
constexpr auto kToneOffsets = offsetsOf<121>(kToneRuns);
// Offset 16 is left out because it is the low half of offset 15.
constexpr std::array<Run, 3> kPartRuns{{{0, 3}, {7, 15}, {17, 32}}};
constexpr auto kPartOffsets = offsetsOf<29>(kPartRuns);

// Offsets are those of wave 0. Marks come from the ranges: Level 0-127 gives 11, Gain 0-3 gives 4.
const std::array<MixRow, 16> kRhythmRows = [] {
  std::array<MixRow, 16> rows{{
      {"Wave Switch", 33, 0, 1, 0},
      {"Level", 57, 0, 127, 0},
      {"Gain", 47, 0, 3, 0},
      {"Pan", 54, 0, 127, 0},
      {"Coarse Tune", 52, 16, 112, 0},
      {"Fine Tune", 53, 14, 114, 0},
      {"FXM Switch", 48, 0, 1, 0},
      {"FXM Color", 49, 0, 3, 0},
      {"FXM Depth", 50, 0, 16, 0},
      {"Tempo Sync", 51, 0, 1, 0},
      {"Random Pan Sw.", 55, 0, 1, 0},
      {"Alternate Pan Sw.", 56, 0, 2, 0},
      {"Vel Range Lower", 58, 1, 127, 0},
      {"Vel Range Upper", 59, 1, 127, 0},
      {"Vel Fade Wth Lower", 60, 0, 127, 0},
      {"Vel Fade Wth Upper", 61, 0, 127, 0},
  }};
  for (MixRow& row : rows) row.marks = toneMixMarks(row.lowest, row.highest);
  return rows;
}();

// An offset outside the block reads as 0 instead of failing.
int byteAt(std::span<const Byte> block, int offset) {
  return offset >= 0 && static_cast<std::size_t>(offset) < block.size()
             ? block[static_cast<std::size_t>(offset)]
             : 0;
}

std::vector<MixRow> build(std::span<const int> offsets, const MixRowLookup& table,
                          int (*marks)(const MixRow&)) {
  std::vector<MixRow> rows;
  rows.reserve(offsets.size());
  for (int offset : offsets) {
    // With no lookup, or no row at that offset, the row has no name and a 0-127 range.
    const auto info = table ? table(offset) : std::nullopt;
    MixRow row{info ? info->name : std::string_view(), offset, info ? info->lowest : 0,
               info ? info->highest : 127, 0};
    row.marks = marks(row);
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

std::span<const int> toneMixOffsets() {
  return kToneOffsets;
}

std::span<const int> partMixOffsets() {
  return kPartOffsets;
}

std::span<const MixRow> RhythmMixRows() {
  return kRhythmRows;
}

int rhythmWaveOffset(int rowOffset, int wave) {
  // Level (57) for wave 2 is at 57 + 58 = 115.
  return rowOffset + 29 * wave;
}

int toneMixMarks(int lowest, int highest) {
  // Ranges of up to 10 values get highest + 1 marks, so 0-3 gives 4 and 1-5 gives 6. Wider ranges
  // get 11, so Coarse Tune 16-112 gives 11.
  return highest - lowest + 1 <= 10 ? highest + 1 : 11;
}

int partMixMarks(int offset) {
  // Part marks depend only on the offset, never on the range; any unlisted offset gets 13.
  switch (offset) {
    case 0:
      return 16;
    case 1:
    case 2:
    case 3:
    case 27:
      return 2;
    case 10:
      return 11;
    case 11:
    case 12:
    case 14:
    case 32:
      return 3;
    case 21:
      return 7;
    case 31:
      return 14;
    default:
      return 13;
  }
}

std::vector<MixRow> buildToneMixRows(const MixRowLookup& toneTable) {
  return build(kToneOffsets, toneTable,
               [](const MixRow& r) { return toneMixMarks(r.lowest, r.highest); });
}

std::vector<MixRow> buildPartMixRows(const MixRowLookup& partTable) {
  return build(kPartOffsets, partTable, [](const MixRow& r) { return partMixMarks(r.offset); });
}

int toneRowValue(std::span<const Byte> toneBlock, int offset) {
  // These offsets hold one value across two bytes, high then low: bytes 3 and 5 read as 53.
  if (offset == 10 || offset == 110 || offset == 124)
    return 16 * byteAt(toneBlock, offset) + byteAt(toneBlock, offset + 1);
  return byteAt(toneBlock, offset);
}

int partRowValue(std::span<const Byte> partBlock, int offset) {
  if (offset == 15) return 16 * byteAt(partBlock, 15) + byteAt(partBlock, 16);
  return byteAt(partBlock, offset);
}

std::array<int, 4> GroupSlider::press(const std::array<int, 4>& strips, int groupValue,
                                      bool rightButton) {
  pressed_ = strips;
  // With the right button all four strips start at the slider's value, so later moves shift them
  // together.
  if (rightButton) pressed_.fill(groupValue);
  pressedValue_ = groupValue;
  return pressed_;
}

std::array<int, 4> GroupSlider::move(int groupValue) const {
  std::array<int, 4> strips{};
  for (std::size_t i = 0; i < strips.size(); ++i)
    strips[i] = std::clamp(pressed_[i] + groupValue - pressedValue_, lowest_, highest_);
  return strips;
}

}  // namespace quillon
