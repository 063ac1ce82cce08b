// The mixer's parameter rows: one parameter shown across the four tones of a patch, the four
// waves of a rhythm tone or the sixteen parts of a performance. A row is a block offset with
// its range, its text and its number of slider scale marks.
//
// The tone and part rows take their names and ranges from the parameter tables of the tone
// and part blocks (given as a lookup), so the two lists can never disagree; the rhythm rows
// are the mixer's own.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "device/layout.h"

namespace quillon {

struct MixRow {
  std::string_view text;
  int offset = 0;  // in the tone, rhythm tone (wave 1) or part block
  int lowest = 0;
  int highest = 0;
  int marks = 0;  // scale marks of the strip sliders
};

// A parameter's name and range in its block's table.
struct MixRowInfo {
  std::string_view name;
  int lowest = 0;
  int highest = 127;
};
using MixRowLookup = std::function<std::optional<MixRowInfo>(int offset)>;

// The 121 tone offsets with a row: 0-10, 12-38, 52-110, 112-124, 126-136 (the second nibbles
// at 11, 111 and 125 and the wave fields 39-51 have none).
std::span<const int> toneMixOffsets();
// ToneMixRows: a row per offset, named and ranged by the tone table. An offset the lookup does
// not know keeps its place with an empty text and the range 0-127.
std::vector<MixRow> buildToneMixRows(const MixRowLookup& toneTable);
// RhythmMixRows: the 16 rows for wave 1 of a rhythm tone; wave w (0-3) adds 29 x w.
std::span<const MixRow> RhythmMixRows();
int rhythmWaveOffset(int rowOffset, int wave);
// The 29 part offsets with a row: 0-3, 7-15, 17-32.
std::span<const int> partMixOffsets();
// PartMixRows: a row per offset, named and ranged by the part table (PartParName,
// PartParMin, PartParMax).
std::vector<MixRow> buildPartMixRows(const MixRowLookup& partTable);

// Scale marks of the tone and rhythm strips: one per value (highest + 1) when the range spans
// at most ten values, else 11.
int toneMixMarks(int lowest, int highest);
// Scale marks of the part strips, by offset.
int partMixMarks(int offset);

// The value a tone row shows for a tone block: two nibbles (16 x first + second) for the
// delay time and the LFO rates at 10, 110 and 124, else the byte. 0 past the block's end.
int toneRowValue(std::span<const Byte> toneBlock, int offset);
// The value a part row shows: the portamento time at 15 is 16 x byte 15 + byte 16.
int partRowValue(std::span<const Byte> partBlock, int offset);

// The group slider that moves the four tone or wave strips together.
class GroupSlider {
 public:
  GroupSlider(int lowest, int highest) : lowest_(lowest), highest_(highest) {}
  // Press: remembers the strips and the slider's value. A press with the right mouse button
  // also puts all four strips at the slider's value. Returns the strips after the press.
  std::array<int, 4> press(const std::array<int, 4>& strips, int groupValue, bool rightButton);
  // Change: each strip moves by as much as the group slider moved since the press, limited to
  // the slider's range.
  std::array<int, 4> move(int groupValue) const;

 private:
  int lowest_;
  int highest_;
  std::array<int, 4> pressed_{};
  int pressedValue_ = 0;
};

}  // namespace quillon
