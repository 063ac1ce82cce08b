/*
 * Checks the text a parameter shows for a stored value. For each case, the parameter table of a
 * layout and block gives the row at a byte offset, and valueText renders the value by that row's
 * rule. The cases cover stepped scales, values centred on 64, zero-based note names, pan, number
 * ranges that end in a named value, lists that show nothing past their end, and MIDI channels
 * shown from 1.
 */
#include <gtest/gtest.h>

#include "params/param_tables.h"

namespace quillon {
namespace {

// The text a parameter shows for a stored value, by its row's rule.
std::string textOf(Layout layout, BlockId block, std::size_t offset, int value) {
  // paramTable is dereferenced without a check, so each case must name a layout and block that
  // have a table. Only the row lookup may come back empty; it then yields the text "no row", so
  // the case fails with a readable value.
  const ParamRow* row = paramTable(layout, block)->rowAt(offset);
  return row == nullptr ? "no row" : valueText(row->rule, value);
}

TEST(ValueText, ParametersReadAsTheModuleShowsThem) {
  // The three layouts get one-letter names so that each case fits on one line.
  constexpr Layout P = Layout::kPatch, R = Layout::kRhythm, F = Layout::kPerformance;
  struct Case {
    Layout layout;
    BlockId block;
    std::size_t offset;
    int value;
    std::string_view text;
  };
  // Some rules are not linear: the random pitch depth at tone offset 3 reads 10 for value 10, 100
  // for 19 and 1200 for 30. Keyfollow is centred on 64 in steps of 10, so 54 reads -100 and 44
  // reads -200. Note values are zero-based here, unlike the one-based NoteNames, so 60 reads C4.
  // Some ranges end in a word: the MIDI channel reads 1 to 16 and then OFF for 16, and part offset
  // 13 reads 24 and then PTCH for 25. The downward bend range is shown negated.
  const Case cases[] = {
      // Random pitch depth: single steps, then tens, then hundreds.
      {P, BlockId::kTone, 3, 9, "9"},
      {P, BlockId::kTone, 3, 10, "10"},
      {P, BlockId::kTone, 3, 19, "100"},
      {P, BlockId::kTone, 3, 20, "200"},
      {P, BlockId::kTone, 3, 30, "1200"},
      // Keyfollow.
      {P, BlockId::kTone, 5, 54, "-100"},
      {P, BlockId::kTone, 5, 74, "100"},
      {P, BlockId::kTone, 57, 44, "-200"},
      // Delay time and LFO rate: numbers, then note values.
      {P, BlockId::kTone, 10, 127, "127"},
      {P, BlockId::kTone, 10, 128, "64th Tr"},
      {P, BlockId::kTone, 10, 149, "Dbl N"},
      {P, BlockId::kTone, 124, 130, "32nd Tr "},
      {P, BlockId::kTone, 112, 2, "0"},
      {P, BlockId::kTone, 112, 0, "-100"},
      {P, BlockId::kTone, 112, 5, ""},
      {P, BlockId::kTone, 75, 0, "FIX"},
      {P, BlockId::kTone, 75, 3, "3"},
      {P, BlockId::kTone, 67, 1, "-63"},
      {P, BlockId::kTone, 67, 127, "63"},
      {P, BlockId::kTone, 54, 0, "1"},
      // Pan and note.
      {P, BlockId::kTone, 4, 0, "L64"},
      {P, BlockId::kTone, 4, 63, "L1"},
      {P, BlockId::kTone, 4, 64, "CNT"},
      {P, BlockId::kTone, 4, 65, "R1"},
      {P, BlockId::kTone, 4, 127, "R63"},
      {P, BlockId::kTone, 95, 0, "C-1"},
      {P, BlockId::kTone, 95, 59, "B3"},
      {P, BlockId::kTone, 95, 60, "C4"},
      {P, BlockId::kTone, 95, 127, "G9"},
      // A value outside its list shows nothing.
      {P, BlockId::kTone, 96, 3, "ALL"},
      {P, BlockId::kTone, 96, 7, ""},
      // Patch common.
      {P, BlockId::kCommon, 22, 0, "MONO"},
      {P, BlockId::kCommon, 22, 1, "POLY"},
      {P, BlockId::kCommon, 22, 9, "POLY"},
      // The upward bend range reads as it is, the downward one negative.
      {P, BlockId::kCommon, 41, 2, "2"},
      {P, BlockId::kCommon, 42, 2, "-2"},
      {P, BlockId::kCommon, 42, 12, "-12"},
      {P, BlockId::kCommon, 12, 1, "Acoustic Piano"},
      {P, BlockId::kCommon, 52, 96, "Bend"},
      {P, BlockId::kCommon, 53, 33, "MFX4"},
      {P, BlockId::kCommon, 54, 1, "1"},
      // Tone mix table and split key.
      {P, BlockId::kTmt, 0, 0, "1"},
      {P, BlockId::kTmt, 1, 0, "0 dB"},
      {P, BlockId::kTmt, 3, 3, "+18 dB"},
      {P, BlockId::kTmt, 6, 60, "C4"},
      {P, BlockId::kTmt, 8, 10, "10"},
      {P, BlockId::kSplitKey, 5, 0, "OFF"},
      {P, BlockId::kSplitKey, 5, 3, "3"},
      {P, BlockId::kSplitKey, 11, 13, "TONE"},
      // Rhythm set.
      {R, BlockId::kCommon, 13, 0, "RHYTHM"},
      {R, BlockId::kRhythmTone, 15, 60, "C4"},
      {R, BlockId::kRhythmTone, 32, 2, "RND"},
      {R, BlockId::kRhythmTone, 32, 1, "ON"},
      {R, BlockId::kRhythmTone, 33, 1, "ON"},
      {R, BlockId::kRhythmTone, 33, 0, "OFF"},
      {R, BlockId::kRhythmTone, 58, 127, "UPR"},
      {R, BlockId::kRhythmTone, 58, 100, "100"},
      {R, BlockId::kRhythmTone, 59, 1, "LWR"},
      {R, BlockId::kRhythmTone, 59, 2, "2"},
      {R, BlockId::kRhythmTone, 91 + 26, 1, "LWR"},
      {R, BlockId::kRhythmTone, 164, 0, "FIX"},
      // Performance.
      {F, BlockId::kCommon, 12, 0, "OFF"},
      {F, BlockId::kCommon, 13, 0, "1"},
      {F, BlockId::kCommon, 13, 15, "16"},
      {F, BlockId::kCommon, 13, 16, "OFF"},
      {F, BlockId::kCommon, 30, 64, "FULL"},
      {F, BlockId::kCommon, 30, 8, "8"},
      {F, BlockId::kCommon, 48, 0, " PERFORM"},
      {F, BlockId::kCommon, 50, 5, " PART 5"},
      {F, BlockId::kMidiChannel, 11, 0, "_"},
      {F, BlockId::kMidiChannel, 11, 3, "3"},
      {F, BlockId::kPart, 0, 0, "1"},
      {F, BlockId::kPart, 11, 0, "POLY"},
      {F, BlockId::kPart, 11, 1, "MON"},
      {F, BlockId::kPart, 11, 2, "PTCH"},
      {F, BlockId::kPart, 12, 1, "ON"},
      {F, BlockId::kPart, 12, 2, "PTCH"},
      {F, BlockId::kPart, 13, 24, "24"},
      {F, BlockId::kPart, 13, 25, "PTCH"},
      {F, BlockId::kPart, 15, 128, "PTCH"},
      {F, BlockId::kPart, 15, 127, "127"},
      {F, BlockId::kPart, 27, 1, "MUTE"},
      {F, BlockId::kPart, 31, 13, "PTCH"},
      {F, BlockId::kPart, 31, 5, "OUT 1"},
      {F, BlockId::kPart, 32, 0, "MFX1"},
      {F, BlockId::kPart, 23, 60, "C4"},
  };
  // Each case is checked on its own, so one failure does not hide the rest.
  for (const Case& c : cases) {
    // The message prints the block as an integer with its offset and value, because the expected
    // text alone may be empty.
    EXPECT_EQ(textOf(c.layout, c.block, c.offset, c.value), c.text)
        << "block " << static_cast<int>(c.block) << " offset " << c.offset << " value " << c.value;
  }
}

}  // namespace
}  // namespace quillon
