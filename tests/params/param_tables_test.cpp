/*
 * Checks the static parameter tables against the block layouts and the value codecs. allTables
 * joins the nine patch, rhythm and performance tables with the three system tables, and each test
 * walks them row by row. Every byte of a block must belong to exactly one row. Only a known set of
 * rows may use a multi-byte or special encoding, and each row's range, window, label and control
 * data must agree with one another. Spot checks then look rows up by byte offset through rowAt, as
 * the editor does, and round-trip values through encodeValue and decodeValue.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "device/layout.h"
#include "params/param_tables.h"

namespace quillon {
namespace {

// Builds the failure label from the table's layout and block, printed as numbers, followed by the
// row's offset and name.
std::string where(const ParamTable& t, const ParamRow& r) {
  return std::to_string(static_cast<int>(t.layout)) + "/" +
         std::to_string(static_cast<int>(t.block)) + " offset " + std::to_string(r.offset) + " " +
         std::string(r.name);
}

// Largest value a row may declare for each encoding: kTwoNibbles reaches 127*16+15 = 2047, while
// the three single-byte encodings stop at 127.
int largest(Encoding e) {
  switch (e) {
    case Encoding::kByte:
    case Encoding::kProgramSelect:
    case Encoding::kName:
      return 127;
    case Encoding::kTwoNibbles:
      return 127 * 16 + 15;
    case Encoding::kFourNibbles:
      return 0xFFFF;
    case Encoding::kOffsetFourNibbles:
      return 0x7FFF;
  }
  // Reached only for an encoding outside the switch, so such a row can pass the range check only
  // with max 0.
  return 0;
}

// The tables of the door and those of the system area.
std::vector<ParamTable> allTables() {
  std::vector<ParamTable> all(paramTables().begin(), paramTables().end());
  all.insert(all.end(), systemTables().begin(), systemTables().end());
  return all;
}

TEST(ParamTables, EveryByteOfEveryBlockBelongsToExactlyOneRow) {
  // Pins both table counts, so a table that is added or dropped fails here instead of going
  // unchecked.
  ASSERT_EQ(paramTables().size(), 9u);
  ASSERT_EQ(systemTables().size(), 3u);
  for (const ParamTable& t : allTables()) {
    const BlockDef* block = findBlock(t.layout, t.block);
    ASSERT_NE(block, nullptr);
    // The table size must equal the layout's block size, or the ownership count below would check
    // the wrong span.
    EXPECT_EQ(t.size, block->size) << block->name;
    // owners[i] counts the rows covering byte i: a gap leaves 0 and an overlap leaves 2 or more.
    std::vector<int> owners(t.size, 0);
    int previous = -1;
    for (const ParamRow& r : t.rows) {
      // Strictly increasing offsets also reject two rows that start at the same offset.
      EXPECT_GT(static_cast<int>(r.offset), previous) << where(t, r) << ": rows in offset order";
      previous = r.offset;
      EXPECT_LE(r.offset + static_cast<std::size_t>(r.size()), t.size) << where(t, r);
      // The bound keeps a row that runs past the end from indexing beyond owners; the EXPECT_LE
      // above already reports that row.
      for (int b = 0; b < r.size() && r.offset + static_cast<std::size_t>(b) < t.size; ++b) {
        ++owners[r.offset + static_cast<std::size_t>(b)];
      }
    }
    for (std::size_t i = 0; i < owners.size(); ++i) {
      EXPECT_EQ(owners[i], 1) << block->name << " byte " << i;
      // rowAt must return the covering row for any byte of that row, not only its first byte; for
      // example, tone offset 11 finds the two-nibble row at 10.
      const ParamRow* r = t.rowAt(i);
      ASSERT_NE(r, nullptr);
      EXPECT_TRUE(i >= r->offset && i < r->offset + static_cast<std::size_t>(r->size()));
    }
    // The offset one past the last byte has no row.
    EXPECT_EQ(t.rowAt(t.size), nullptr);
  }
}

// Works in both directions: every non-kByte row must be listed and every listed entry must exist,
// so a new multi-byte row must be added here.
TEST(ParamTables, MultiByteValuesAreExactlyTheKnownOnes) {
  using K = std::tuple<Layout, BlockId, int, Encoding>;
  std::set<K> expected{
      {Layout::kPatch, BlockId::kCommon, 0, Encoding::kName},
      {Layout::kPatch, BlockId::kCommon, 31, Encoding::kTwoNibbles},
      {Layout::kPatch, BlockId::kTone, 10, Encoding::kTwoNibbles},
      {Layout::kPatch, BlockId::kTone, 110, Encoding::kTwoNibbles},
      {Layout::kPatch, BlockId::kTone, 124, Encoding::kTwoNibbles},
      {Layout::kPatch, BlockId::kTone, 40, Encoding::kFourNibbles},
      {Layout::kPatch, BlockId::kTone, 44, Encoding::kFourNibbles},
      {Layout::kPatch, BlockId::kTone, 48, Encoding::kFourNibbles},
      {Layout::kPatch, BlockId::kSplitKey, 0, Encoding::kFourNibbles},
      {Layout::kRhythm, BlockId::kCommon, 0, Encoding::kName},
      {Layout::kRhythm, BlockId::kCommon, 14, Encoding::kTwoNibbles},
      {Layout::kRhythm, BlockId::kRhythmTone, 0, Encoding::kName},
      {Layout::kPerformance, BlockId::kCommon, 0, Encoding::kName},
      {Layout::kPerformance, BlockId::kPart, 4, Encoding::kProgramSelect},
      {Layout::kPerformance, BlockId::kPart, 15, Encoding::kTwoNibbles},
      {Layout::kSystem, BlockId::kSetup, 4, Encoding::kProgramSelect},
      {Layout::kSystem, BlockId::kSetup, 7, Encoding::kProgramSelect},
      {Layout::kSystem, BlockId::kSystemCommon, 0, Encoding::kFourNibbles},
      {Layout::kSystem, BlockId::kSystemCommon, 31, Encoding::kTwoNibbles},
  };
  // The rhythm tone block has four groups of 29 bytes starting at offset 33, each with four-nibble
  // fields at 2, 6 and 10; group 1 gives 64, 68 and 72.
  for (int w = 0; w < 4; ++w) {
    for (int field : {2, 6, 10}) {
      expected.insert(
          {Layout::kRhythm, BlockId::kRhythmTone, 33 + 29 * w + field, Encoding::kFourNibbles});
    }
  }
  std::set<K> found;
  for (const ParamTable& t : allTables()) {
    for (const ParamRow& r : t.rows) {
      if (r.encoding != Encoding::kByte) found.insert({t.layout, t.block, r.offset, r.encoding});
    }
  }
  EXPECT_EQ(found, expected);
}

TEST(ParamTables, RangesFitTheirEncodingAndRowsCarryWhatAWindowNeeds) {
  for (const ParamTable& t : allTables()) {
    for (const ParamRow& r : t.rows) {
      EXPECT_GE(r.min, 0) << where(t, r);
      EXPECT_LE(r.min, r.max) << where(t, r);
      // Checking max against largest(encoding) keeps every declared range encodable in the row's
      // bytes.
      EXPECT_LE(r.max, largest(r.encoding)) << where(t, r);
      EXPECT_NE(r.window, WindowId::kNone) << where(t, r);
      EXPECT_FALSE(r.label().empty()) << where(t, r);
      const bool listed =
          r.rule.display == Display::kList || r.rule.display == Display::kListPlusOne;
      // A list display needs a text list, and a text list is allowed only with a list display.
      EXPECT_EQ(listed, r.rule.list != TextList::kNone) << where(t, r);
      // Picture controls, and only they, carry pictures; the next line holds menu controls and
      // menus to the same rule.
      EXPECT_EQ(r.control == Control::kPicture, r.pictures != Pictures::kNone) << where(t, r);
      EXPECT_EQ(r.control == Control::kMenu, !r.menu.empty()) << where(t, r);
      if (r.control == Control::kSlider || r.control == Control::kVSlider ||
          r.control == Control::kPicture) {
        // Sliders and pictures need a family name.
        EXPECT_FALSE(r.family.empty()) << where(t, r);
      }
    }
  }
}

// Offsets in the middle of a multi-byte row resolve to that row: tone offset 125 gives LFO2 Rate
// at 124, system common offset 3 gives Master Tune from its four-nibble row at 0, and part offset
// 16 gives Portamento Time at 15.
TEST(ParamTables, RowsWhereTheEditorLooksThemUp) {
  struct Case {
    Layout layout;
    BlockId block;
    std::size_t offset;
    std::string_view name;
    std::string_view window;
    int index;
    int min, max;
  };
  const Case cases[] = {
      {Layout::kPatch, BlockId::kTone, 0, "Level", "E_TonePar", 0, 0, 127},
      {Layout::kPatch, BlockId::kTone, 11, "Delay Time", "E_TonePar", 10, 0, 149},
      {Layout::kPatch, BlockId::kTone, 125, "LFO2 Rate", "E_LFO", 124, 0, 149},
      {Layout::kPatch, BlockId::kTone, 136, "LFO2 Pan Depth", "E_LFO", 136, 1, 127},
      {Layout::kPatch, BlockId::kCommon, 70, "Matrix 4 Source", "F_PchMatrix", 70, 0, 109},
      {Layout::kPatch, BlockId::kCommon, 78, "Matrix 4 Sense 4", "F_PchMatrix", 78, 1, 127},
      {Layout::kPatch, BlockId::kTmt, 33, "Tone 4 Key Lower", "F_TMT", 6, 0, 127},
      {Layout::kPatch, BlockId::kTmt, 38, "Tone 4 Velocity Upper", "F_TMT", 7, 0, 127},
      {Layout::kRhythm, BlockId::kRhythmTone, 91, "Wave Switch", "R_WMT", 91, 0, 1},
      {Layout::kRhythm, BlockId::kRhythmTone, 115, "Level", "R_WMT", 115, 0, 127},
      {Layout::kRhythm, BlockId::kRhythmTone, 148, "Vel Fade Wth Upper", "R_WMT", 148, 0, 127},
      {Layout::kPerformance, BlockId::kCommon, 47, "Voice Reserve", "D_Reserv", 31, 0, 64},
      {Layout::kPerformance, BlockId::kPart, 7, "Level", "D_Part", 8, 0, 127},
      {Layout::kPerformance, BlockId::kPart, 16, "Portamento Time", "D_Part", 29, 0, 128},
      {Layout::kSystem, BlockId::kSetup, 13, "Transpose Value", "A_SYS", 13, 59, 70},
      {Layout::kSystem, BlockId::kSetup, 14, "Octave Shift", "A_SYS", 14, 61, 67},
      {Layout::kSystem, BlockId::kSystemCommon, 3, "Master Tune", "A_SYS", 0, 24, 2024},
      {Layout::kSystem, BlockId::kSystemCommon, 4, "Master Key Shift", "A_SYS", 4, 40, 88},
      {Layout::kSystem, BlockId::kSystemCommon, 9, "Perform Control Channel", "A_SYS", 9, 0, 16},
      {Layout::kSystem, BlockId::kSystemCommon, 23, "Scale Tune B", "A_Tune", 23, 0, 127},
      {Layout::kSystem, BlockId::kSystemCommon, 27, "System Control Source 4", "A_SYS", 27, 0, 97},
      {Layout::kSystem, BlockId::kSystemCommon, 32, "Tempo", "A_SYS", 31, 20, 250},
      {Layout::kSystem, BlockId::kSystemEq, 14, "EQ4 Low Gain", "A_SYS", 14, 0, 30},
      {Layout::kSystem, BlockId::kSystemEq, 15, "EQ4 High Freq", "A_SYS", 15, 0, 2},
  };
  for (const Case& c : cases) {
    const ParamRow* r = paramTable(c.layout, c.block)->rowAt(c.offset);
    ASSERT_NE(r, nullptr) << c.name;
    EXPECT_EQ(r->name, c.name);
    EXPECT_EQ(windowName(r->window), c.window) << c.name;
    EXPECT_EQ(r->index, c.index) << c.name;
    EXPECT_EQ(r->min, c.min) << c.name;
    EXPECT_EQ(r->max, c.max) << c.name;
  }
}

// Two nibbles split into a high and a low nibble, so 149 = 9*16+5 gives 09 05. Four nibbles go
// high first, so 1082 = 0x043A gives 00 04 03 0A. The offset form adds 0x8000 before splitting, so
// 0 gives 08 00 00 00 and -1 gives 07 0F 0F 0F.
TEST(ParamTables, ValueEncodings) {
  struct Case {
    Encoding encoding;
    int value;
    std::vector<Byte> bytes;
  };
  const Case cases[] = {
      {Encoding::kByte, 100, {100}},
      {Encoding::kTwoNibbles, 149, {0x09, 0x05}},
      {Encoding::kTwoNibbles, 140, {0x08, 0x0C}},
      {Encoding::kTwoNibbles, 128, {0x08, 0x00}},
      {Encoding::kTwoNibbles, 250, {0x0F, 0x0A}},
      {Encoding::kFourNibbles, 4096, {0x01, 0x00, 0x00, 0x00}},
      {Encoding::kFourNibbles, 1082, {0x00, 0x04, 0x03, 0x0A}},
      {Encoding::kOffsetFourNibbles, 0, {0x08, 0x00, 0x00, 0x00}},
      {Encoding::kOffsetFourNibbles, -1, {0x07, 0x0F, 0x0F, 0x0F}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encodeValue(c.encoding, c.value), c.bytes) << c.value;
    EXPECT_EQ(decodeValue(c.encoding, c.bytes), c.value) << c.value;
  }
  // Whatever a caller asks, every byte stays a 7-bit data byte.
  for (int v : {-5, 128, 5000, 100000}) {
    for (Encoding e : {Encoding::kByte, Encoding::kTwoNibbles, Encoding::kFourNibbles}) {
      for (Byte b : encodeValue(e, v)) EXPECT_LT(b, 128) << v;
    }
  }
}

// The PartPar functions take an offset into the part block. Offsets 4 and 6 have no name but a
// 0-127 range, and offsets outside 0..32 give an empty name.
TEST(ParamTables, PartTableOperations) {
  struct Case {
    int offset;
    std::string_view name;
    int min, max;
  };
  const Case cases[] = {
      {0, "Receive Channel", 0, 15},
      {1, "Receive Switch", 0, 1},
      {4, "", 0, 127},
      {6, "", 0, 127},
      {9, "Coarse Tune", 16, 112},
      {13, "Pitch Bend Range", 0, 25},
      {15, "Portamento Time", 0, 128},
      {21, "Octave Shift", 61, 67},
      {22, "Velocity Sens Offset", 1, 127},
      {32, "MFX Select", 0, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PartParName(c.offset), c.name) << c.offset;
    EXPECT_EQ(PartParMin(c.offset), c.min) << c.offset;
    EXPECT_EQ(PartParMax(c.offset), c.max) << c.offset;
  }
  EXPECT_EQ(PartParName(33), "");
  EXPECT_EQ(PartParName(-1), "");
}

}  // namespace
}  // namespace quillon
