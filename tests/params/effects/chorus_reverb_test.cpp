/*
 * Checks the chorus and reverb tables: the four-byte values a chorus type change sends, the
 * two-way map between a received parameter number and the window slot that edits it, the window
 * layout of each type (visibility, labels, tick marks, ranges), and that every row of every type
 * stays inside its block and has a text for each value. Chorus types run from 0 to 2 and reverb
 * types from 0 to 4, and type 0 shows nothing.
 */
#include <gtest/gtest.h>

#include "params/chorus_reverb_slots.h"
#include "params/effect_block.h"

namespace quillon {
namespace {

// Walks whole four-byte groups only, so a trailing group shorter than four bytes is dropped rather
// than read past the end.
std::vector<int> decodeAll(std::span<const Byte> bytes) {
  std::vector<int> values;
  for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4)
    values.push_back(decodeEffectValue(bytes.subspan(at).first<4>()));
  return values;
}

TEST(ChorusReverb, ATypeChangeSendsTheTypesDefaults) {
  const auto chorus = chorusTypeDefaults(1);
  // Twelve values, so 48 bytes; type 0 decodes to twelve zeros.
  EXPECT_EQ(decodeAll(chorus), (std::vector<int>{72, 20, 65, 0, 0, 7, 90, 0, 0, 0, 0, 0}));
  EXPECT_EQ(decodeAll(chorusTypeDefaults(2)),
            (std::vector<int>{1015, 1012, 1012, 39, 17, 127, 127, 104, 0, 0, 0, 0}));
  EXPECT_EQ(decodeAll(chorusTypeDefaults(0)), std::vector<int>(12, 0));
  // The first byte of each group carries the top nibble of value + 32768, which is 8 for every
  // small value.
  EXPECT_EQ(chorus[0], 0x08);
}

TEST(ChorusReverb, ReceivedParametersFindTheirSlots) {
  // The index is the received parameter and the entry is its slot: chorus parameter 4 sits in slot
  // 6 and 5 in slot 4, while the delay type reorders its first three.
  const int chorus[] = {0, 1, 2, 3, 5, 6, 4, 7};  // p -> slot
  const int delay[] = {1, 2, 0, 3, 7, 5, 6, 4};
  for (int p = 0; p < 8; ++p) {
    EXPECT_EQ(chorusSlotOfParam(1, p), chorus[p]) << p;
    EXPECT_EQ(chorusSlotOfParam(2, p), delay[p]) << p;
    EXPECT_FALSE(chorusSlotOfParam(0, p).has_value());
    // And back: the slot edits the same parameter (slot 7 of "CHORUS" edits nothing).
    const EffectSlot* s = chorusSlot(2, delay[p]);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->param, p);
  }
  // Although parameter 7 of type 1 maps to slot 7, that slot holds no row.
  EXPECT_EQ(chorusSlot(1, 7), nullptr);
  EXPECT_FALSE(chorusSlotOfParam(1, 8).has_value());
  EXPECT_FALSE(chorusSlotOfParam(2, 11).has_value());
}

TEST(ChorusReverb, WindowLayouts) {
  const auto off = ChorusTypeSet(0);
  EXPECT_TRUE(std::none_of(off.begin(), off.end(), [](const SlotLayout& r) { return r.visible; }));
  const auto chorus = ChorusTypeSet(1);
  EXPECT_TRUE(chorus[6].visible);
  EXPECT_FALSE(chorus[7].visible);
  EXPECT_EQ(chorus[4].label, "Phase 0-180");
  EXPECT_EQ(chorus[4].marks, 10);
  EXPECT_EQ(chorus[5].marks, 3);
  EXPECT_EQ(chorus[6].marks, 17);
  const auto delay = ChorusTypeSet(2);
  EXPECT_EQ(delay[7].label, "HiFreq Dump");
  EXPECT_EQ(delay[7].marks, 18);
  EXPECT_EQ(delay[3].min, 0);
  EXPECT_EQ(delay[3].max, 98);

  // ReverbSet takes the type and the selected character; type 1 shows a character list and only
  // rows 1 to 3.
  const ReverbLayout reverb = ReverbSet(1, 3);
  EXPECT_TRUE(reverb.characterList);
  EXPECT_EQ(reverb.character, 3);
  EXPECT_FALSE(reverb.rows[0].visible);
  // Maxima and marks of rows 1 to 3, indexed by row minus one.
  const int maxima[] = {127, 17, 127};
  const int marks[] = {13, 17, 13};
  for (int s = 1; s <= 3; ++s) {
    EXPECT_TRUE(reverb.rows[static_cast<std::size_t>(s)].visible);
    EXPECT_EQ(reverb.rows[static_cast<std::size_t>(s)].max, maxima[s - 1]);
    EXPECT_EQ(reverb.rows[static_cast<std::size_t>(s)].marks, marks[s - 1]);
  }
  EXPECT_FALSE(reverb.rows[4].visible);
  // Type 4 has no character list and shows ten rows.
  const ReverbLayout srv = ReverbSet(4, 0);
  EXPECT_FALSE(srv.characterList);
  const int srvMax[] = {125, 127, 7, 20, 127, 127, 19, 36, 5, 36};
  for (std::size_t s = 0; s < 10; ++s) {
    EXPECT_TRUE(srv.rows[s].visible);
    EXPECT_EQ(srv.rows[s].max, srvMax[s]);
  }
  EXPECT_EQ(srv.rows[2].marks, 8);
  EXPECT_EQ(srv.rows[3].marks, 21);
  const ReverbLayout none = ReverbSet(0, 0);
  EXPECT_FALSE(none.characterList);
  EXPECT_FALSE(none.rows[0].visible);
}

// Every row of every type: its parameter lies in its block and every value of its range has
// a text.
TEST(ChorusReverb, EveryRowIsInsideItsBlockAndHasTexts) {
  // Chorus types stop at 2, so the chorus pass skips types 3 and 4.
  for (int type = 0; type <= 4; ++type) {
    for (bool isChorus : {true, false}) {
      if (isChorus && type > 2) continue;
      const auto rows = isChorus ? chorusSlots(type) : reverbSlots(type);
      std::vector<int> slots, params;
      for (const EffectSlot& s : rows) {
        const std::size_t offset =
            isChorus ? chorusParamOffset(s.param) : reverbParamOffset(s.param);
        // Each parameter takes four bytes from its offset, so its last byte must still fall inside
        // the block.
        EXPECT_LE(offset + 4, isChorus ? kChorusBlockSize : kReverbBlockSize);
        EXPECT_LE(s.max, s.rule.highest()) << s.label;
        EXPECT_LE(s.defaultValue, s.max) << s.label;
        // Every value from 0 to the row's max needs a text, not only the ends of the range.
        for (int v = 0; v <= s.max; ++v) {
          ASSERT_FALSE(ruleText(s.rule, v).empty()) << s.label << " " << v;
        }
        slots.push_back(s.slot);
        params.push_back(s.param);
      }
      // Sorting and then looking for equal neighbours shows that no two rows of a type share a
      // slot or a parameter.
      std::sort(slots.begin(), slots.end());
      std::sort(params.begin(), params.end());
      EXPECT_EQ(std::adjacent_find(slots.begin(), slots.end()), slots.end());
      EXPECT_EQ(std::adjacent_find(params.begin(), params.end()), params.end());
    }
  }
}

}  // namespace
}  // namespace quillon
