/*
 * Checks the shared text and number tables that parameter displays draw from. It checks chosen
 * entries at their indexes, the empty text or zero given for indexes outside a list, the sizes of
 * several lists, and that lookup by list id yields the very objects held as named members. Every
 * test reads the one object that stringTables() returns.
 */
#include <gtest/gtest.h>

#include "params/string_tables.h"

namespace quillon {
namespace {

TEST(StringTables, EntriesAtTheirIndex) {
  const StringTables& s = stringTables();
  struct Case {
    const TextTable& list;
    int index;
    std::string_view text;
  };
  // Each list is probed at its ends and one index past them, and at() answers an out-of-range
  // index with an empty text rather than failing: PanTexts covers 0 to 127, so 128 gives an empty
  // text. A list need not start at 0 or be gapless: SyncTexts starts at 128, CcTexts and
  // MatrixSourceTexts are empty at 32, and IntWaveNames answers -1 with a dash line but -2 with
  // nothing, so its 1084 entries run from -1 to 1082.
  const Case cases[] = {
      // NoteNames is one-based: note v is item v + 1.
      {s.NoteNames, 1, "C-1"},
      {s.NoteNames, 2, "C#-1"},
      {s.NoteNames, 61, "C4"},
      {s.NoteNames, 128, "G9"},
      {s.NoteNames, 132, "B9"},
      {s.NoteNames, 0, ""},
      {s.NoteNames, 133, ""},
      {s.PanTexts, 0, "L64"},
      {s.PanTexts, 63, "L1"},
      {s.PanTexts, 64, "CNT"},
      {s.PanTexts, 65, "R1"},
      {s.PanTexts, 127, "R63"},
      {s.PanTexts, 128, ""},
      {s.CcTexts, 0, "OFF"},
      {s.CcTexts, 9, "CC 09"},
      {s.CcTexts, 10, "CC 10"},
      {s.CcTexts, 32, ""},
      {s.CcTexts, 95, "CC 95"},
      {s.CcTexts, 96, ""},
      {s.NumberLabels, 0, "001"},
      {s.NumberLabels, 9, "010"},
      {s.NumberLabels, 99, "100"},
      {s.NumberLabels, 127, "128"},
      {s.OutputTexts, 0, "MFX"},
      {s.OutputTexts, 4, "D"},
      {s.OutputTexts, 5, "OUT 1"},
      {s.OutputTexts, 12, "OUT 8"},
      {s.OutputTexts, 13, "TONE"},
      {s.SyncTexts, 127, ""},
      {s.SyncTexts, 128, "64th Tr"},
      {s.SyncTexts, 130, "32nd Tr "},  // with its trailing blank
      {s.SyncTexts, 149, "Dbl N"},
      {s.SyncTexts, 150, ""},
      {s.DelayNoteTexts, 0, "n1"},
      {s.DelayNoteTexts, 22, "n23"},
      {s.FadeModeTexts, 1, "OM-OUT"},
      {s.LfoWaveTexts, 10, "CHS"},
      {s.GainTexts, 0, "-6 dB"},
      {s.CategoryNames, 0, "--No Assign--"},
      {s.CategoryNames, 38, "Combination"},
      {s.BankNames, 11, "CD-B"},
      {s.BankNames, 33, "SR-H"},
      {s.MatrixSourceTexts, 0, "OFF"},
      {s.MatrixSourceTexts, 1, "CC 01"},
      {s.MatrixSourceTexts, 32, ""},
      {s.MatrixSourceTexts, 96, "Bend"},
      {s.MatrixSourceTexts, 109, "TVA Env"},
      {s.MatrixSourceTexts, 110, ""},
      {s.MatrixDestTexts, 33, "MFX4"},
      {s.IntWaveNames, -2, ""},
      {s.IntWaveNames, -1, "--------------"},
      {s.IntWaveNames, 0, "0001 StGrand pA L"},
      {s.IntWaveNames, 1, "0002 StGrand pA R"},
      {s.IntWaveNames, 100, "0101 RockOrg1 A R"},
      {s.IntWaveNames, 300, "0301 Oboe mf A"},
      {s.IntWaveNames, 500, "0501 DIGI Bell 1+"},
      {s.IntWaveNames, 600, "0601 TVF_Trig"},
      {s.IntWaveNames, 900, "0901 REV Wet SNfR"},
      {s.IntWaveNames, 1082, "1083 REV Metro"},
      {s.IntWaveNames, 1083, ""},
  };
  // The expected text and index are streamed so that a failure names the entry, since the expected
  // text may be empty.
  for (const Case& c : cases) EXPECT_EQ(c.list.at(c.index), c.text) << c.text << " at " << c.index;

  // count() is the number of entries, not the highest index: NoteNames holds items 1 to 132, so
  // its count is 132. For SyncTexts, which starts at 128, last() gives the highest index, 149.
  EXPECT_EQ(s.NoteNames.count(), 132);
  EXPECT_EQ(s.IntWaveNames.count(), 1084);
  EXPECT_EQ(s.CategoryNames.count(), 39);
  EXPECT_EQ(s.BankNames.count(), 34);
  EXPECT_EQ(s.MatrixDestTexts.count(), 34);
  EXPECT_EQ(s.SyncTexts.last(), 149);
}

// A number list answers 0 for any index outside it, on either side: HfCutFreqs ends at index 19,
// and both 20 and -1 give 0. EqFreqBypass has 18 entries to the 17 of EqFreqTexts, yet its entry
// 17 reads 0, so a stored 0 and an out-of-range 0 look alike.
TEST(StringTables, NumberListsGiveZeroOutsideTheList) {
  const StringTables& s = stringTables();
  EXPECT_EQ(s.EqFreqTexts.count(), 17);
  EXPECT_EQ(s.EqFreqTexts.at(16), 8000);
  EXPECT_EQ(s.EqFreqTexts.at(17), 0);
  EXPECT_EQ(s.EqFreqBypass.at(17), 0);
  EXPECT_EQ(s.EqFreqBypass.count(), 18);
  EXPECT_EQ(s.HfCutFreqs.at(19), 12500);
  EXPECT_EQ(s.HfCutFreqs.at(20), 0);
  EXPECT_EQ(s.HfCutFreqs.at(-1), 0);
  EXPECT_EQ(s.LfDampFreqs.at(19), 4000);
  EXPECT_EQ(s.HfDampFreqs.at(5), 12500);
  EXPECT_EQ(s.SystemEqLowFreqs.at(2), 800);
}

TEST(StringTables, ListsByIdAreTheNamedLists) {
  const StringTables& s = stringTables();
  // The same address on a second call shows the tables are built once and then shared.
  EXPECT_EQ(&stringTables(), &s);  // built once
  EXPECT_EQ(&s.list(TextList::kPanTexts), &s.PanTexts);
  EXPECT_EQ(&s.list(TextList::kIntWaveNames), &s.IntWaveNames);
  // kNone names no list, and listText answers it with the empty text for any index.
  EXPECT_EQ(listText(TextList::kNone, 0), "");
  EXPECT_EQ(listText(TextList::kSwitchTexts, 2), "REV");
}

}  // namespace
}  // namespace quillon
