/*
 * Checks envelope drawing, the envelope store and the mixer rows. Envelopes of four times and five
 * levels become joined segments, drawn either on the large graph or on a thumbnail whose time
 * scale depends on the envelope kind. EnvelopeStore fills its envelopes from patch and rhythm tone
 * blocks and reports which one a single byte edit changed. The mixer tests cover which block
 * offsets become rows, how rows take names and ranges from a lookup, how stored one- or two-byte
 * values read back, and how GroupSlider moves four strips by one pointer offset.
 */
#include <gtest/gtest.h>

#include "params/envelope_geometry.h"
#include "params/mixer_rows.h"

namespace quillon {
namespace {

using Points = std::vector<EnvelopePoint>;

// The segments' corners: the start, then the end of each segment.
Points corners(const EnvelopeSegments& s) {
  Points p{s[0].from};
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A gap between segments fails the calling test without stopping it.
    if (i > 0) {
      EXPECT_EQ(s[i].from, s[i - 1].to) << "segment " << i << " is not joined";
    }
    p.push_back(s[i].to);
  }
  return p;
}

TEST(EnvelopeGeometry, LargeGraph) {
  // On the large graph y is 127 minus the level, so 64 draws at 63; x adds each time in turn (10,
  // 30, 60), then the sustain holds for 100 before T4 adds 40, and the line runs flat to 621.
  const EnvelopePoints pitch{{10, 20, 30, 40}, {64, 127, 0, 64, 64}};
  EXPECT_EQ(corners(largeEnvelope(pitch)),
            (Points{{0, 63}, {10, 0}, {30, 127}, {60, 63}, {160, 63}, {200, 63}, {621, 63}}));
  // A TVA envelope (L0 and L4 are 0) with all times 0 rises at x = 0 to the top, holds to 100
  // and drops to the bottom.
  const EnvelopePoints tva{{0, 0, 0, 0}, {0, 127, 127, 127, 0}};
  EXPECT_EQ(corners(largeEnvelope(tva)),
            (Points{{0, 127}, {0, 0}, {0, 0}, {0, 0}, {100, 0}, {100, 127}, {621, 127}}));
  // With every time at 127 the release ends at 3 × 127 + 100 + 127 = 608, which must fit the
  // graph, while the final flat run goes past its width.
  const EnvelopePoints widest{{127, 127, 127, 127}, {0, 0, 0, 0, 0}};
  const auto w = largeEnvelope(widest);
  EXPECT_EQ(w[4].to.x, 608);
  EXPECT_LT(w[4].to.x, kEnvelopeGraphWidth);
  EXPECT_GT(w[5].to.x, kEnvelopeGraphWidth);
}

TEST(EnvelopeGeometry, Thumbnails) {
  const EnvelopePoints p{{10, 20, 30, 40}, {64, 127, 0, 64, 64}};
  // Patch pitch scales time by 4 after a first 60: 60 + 4 × (10 + 20 + 30) = 300, and adding the
  // 470-wide sustain and 4 × 40 gives 930.
  const auto pitch = thumbnailEnvelope(p, thumbnailTimeScale(EnvelopeKind::kPatchPitch));
  EXPECT_EQ(pitch[4].to.x, 60 + 4 * 60 + 470 + 4 * 40);  // 930
  // Thumbnail y is 790 minus six per level step, so 127 lands at 28 and 0 at 790; the last corner
  // sits at x 2955.
  EXPECT_EQ(pitch[5].to, (EnvelopePoint{2955, 790 - 6 * 64}));
  EXPECT_EQ(pitch[0].to.y, 28);   // level 127
  EXPECT_EQ(pitch[1].to.y, 790);  // level 0
  // TVF uses a scale of 5: 60 + 5 × 60 + 470 + 5 × 40 = 1030.
  const auto tvf = thumbnailEnvelope(p, thumbnailTimeScale(EnvelopeKind::kPatchTvf));
  EXPECT_EQ(tvf[4].to.x, 1030);
  EXPECT_EQ(thumbnailTimeScale(EnvelopeKind::kRhythmPitch), 5);
}

TEST(EnvelopeGeometry, StoreFillsFromToneBlocksAndFollowsEdits) {
  std::vector<Byte> tone(137, 0);
  // Each byte holds its own offset, so each expected point names the offset it was read from.
  for (int o = 63; o <= 108; ++o) tone[static_cast<std::size_t>(o)] = static_cast<Byte>(o);
  EnvelopeStore store;
  store.fillPatchTone(tone);
  EXPECT_EQ(store[EnvelopeKind::kPatchPitch],
            (EnvelopePoints{{63, 64, 65, 66}, {67, 68, 69, 70, 71}}));
  EXPECT_EQ(store[EnvelopeKind::kPatchTvf],
            (EnvelopePoints{{85, 86, 87, 88}, {89, 90, 91, 92, 93}}));
  // The TVA levels L0 and L4 come out as 0; only L1 to L3 are read, from offsets 106 to 108.
  EXPECT_EQ(store[EnvelopeKind::kPatchTva],
            (EnvelopePoints{{102, 103, 104, 105}, {0, 106, 107, 108, 0}}));

  std::vector<Byte> rhythmTone(193, 0);
  // Rhythm bytes hold their offset minus 100, so pitch reads from 153 to 161, TVF from 173 to 181
  // and TVA from 186 to 192.
  for (int o = 153; o <= 192; ++o)
    rhythmTone[static_cast<std::size_t>(o)] = static_cast<Byte>(o - 100);
  store.fillRhythmTone(rhythmTone);
  EXPECT_EQ(store[EnvelopeKind::kRhythmPitch],
            (EnvelopePoints{{53, 54, 55, 56}, {57, 58, 59, 60, 61}}));
  EXPECT_EQ(store[EnvelopeKind::kRhythmTvf],
            (EnvelopePoints{{73, 74, 75, 76}, {77, 78, 79, 80, 81}}));
  EXPECT_EQ(store[EnvelopeKind::kRhythmTva],
            (EnvelopePoints{{86, 87, 88, 89}, {0, 90, 91, 92, 0}}));
  store.fillRhythmTone({});  // a block that is not there reads as zeros
  EXPECT_EQ(store[EnvelopeKind::kRhythmTvf], EnvelopePoints{});

  // The mixer's and the sliders' single changes.
  struct Case {
    bool rhythm;
    int offset;
    std::optional<EnvelopeKind> kind;
  };
  // set returns the envelope that an offset belongs to; 62 and 109 lie just outside the patch
  // ranges and 193 is past the rhythm block.
  const Case cases[] = {
      {false, 63, EnvelopeKind::kPatchPitch},
      {false, 71, EnvelopeKind::kPatchPitch},
      {false, 88, EnvelopeKind::kPatchTvf},
      {false, 106, EnvelopeKind::kPatchTva},
      {false, 108, EnvelopeKind::kPatchTva},
      {false, 109, std::nullopt},
      {false, 62, std::nullopt},
      {true, 161, EnvelopeKind::kRhythmPitch},
      {true, 190, EnvelopeKind::kRhythmTva},
      {true, 193, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(store.set(c.rhythm, c.offset, 5), c.kind) << c.offset;
  EXPECT_EQ(store[EnvelopeKind::kPatchTva].L[1], 5);  // offset 106 is L1
  EXPECT_EQ(store[EnvelopeKind::kPatchTva].L[3], 5);  // offset 108 is L3
  EXPECT_EQ(store[EnvelopeKind::kPatchTvf].T[3], 5);  // offset 88 is T4
  EXPECT_EQ(store[EnvelopeKind::kPatchTva].L[0], 0);
}

TEST(MixerRows, OffsetsAndRanges) {
  // Rows skip the second byte of two-byte values, such as 11 after 10 and 111 after 110, and the
  // gap from 39 to 51, so row indexes and offsets drift apart.
  const auto tone = toneMixOffsets();
  ASSERT_EQ(tone.size(), 121u);
  EXPECT_EQ(tone[10], 10);
  EXPECT_EQ(tone[11], 12);
  EXPECT_EQ(tone[37], 38);
  EXPECT_EQ(tone[38], 52);  // "Wave Gain"
  EXPECT_EQ(tone[96], 110);
  EXPECT_EQ(tone[97], 112);
  EXPECT_EQ(tone[109], 124);
  EXPECT_EQ(tone[110], 126);
  EXPECT_EQ(tone[120], 136);
  // Part rows skip offsets 4 to 6 and one more offset between 7 and 17, ending at 32.
  const auto part = partMixOffsets();
  ASSERT_EQ(part.size(), 29u);
  EXPECT_EQ(part[3], 3);
  EXPECT_EQ(part[4], 7);
  EXPECT_EQ(part[13], 17);
  EXPECT_EQ(part[28], 32);

  // Names and ranges come from the block's table.
  const MixRowLookup toneTable = [](int offset) -> std::optional<MixRowInfo> {
    if (offset == 1) return MixRowInfo{"Coarse Tune", 16, 112};
    if (offset == 52) return MixRowInfo{"Wave Gain", 0, 3};
    if (offset == 10) return MixRowInfo{"Delay Time", 0, 149};
    return std::nullopt;
  };
  const auto rows = buildToneMixRows(toneTable);
  ASSERT_EQ(rows.size(), 121u);
  EXPECT_EQ(rows[38].text, "Wave Gain");
  EXPECT_EQ(rows[38].marks, 4);
  EXPECT_EQ(rows[1].lowest, 16);
  EXPECT_EQ(rows[1].marks, 11);
  EXPECT_EQ(rows[10].highest, 149);
  EXPECT_EQ(rows[2].text, "");  // unknown to the table: kept in place
  // Every part row gets the range 0 to its own offset; the pairs below give the marks expected for
  // each offset.
  const auto partRows = buildPartMixRows([](int o) { return MixRowInfo{"", 0, o}; });
  const std::pair<int, int> marks[] = {{0, 16}, {1, 2},  {27, 2},  {10, 11}, {11, 3},
                                       {32, 3}, {21, 7}, {31, 14}, {15, 13}};
  for (const auto& [offset, n] : marks) {
    const auto row = std::find_if(partRows.begin(), partRows.end(),
                                  [&](const MixRow& r) { return r.offset == offset; });
    ASSERT_NE(row, partRows.end());
    EXPECT_EQ(row->marks, n) << offset;
  }

  // Rhythm rows take no lookup and always number 16.
  const auto rhythm = RhythmMixRows();
  ASSERT_EQ(rhythm.size(), 16u);
  EXPECT_EQ(rhythm[0].text, "Wave Switch");
  EXPECT_EQ(rhythm[0].marks, 2);
  EXPECT_EQ(rhythm[4].lowest, 16);
  EXPECT_EQ(rhythm[4].marks, 11);
  EXPECT_EQ(rhythm[11].marks, 3);
  EXPECT_EQ(rhythm[15].offset, 61);
  // Wave 3 of the row at offset 57 sits 87 bytes further on.
  EXPECT_EQ(rhythmWaveOffset(57, 3), 57 + 87);
}

TEST(MixerRows, StoredValues) {
  std::vector<Byte> tone(137, 0);
  // Two-byte rows read the high nibble and then the low one: 0x09, 0x05 give 0x95 = 149 and 0x08,
  // 0x0C give 0x8C = 140. A one-byte row reads as it is, and an offset past the block reads 0.
  tone[10] = 0x09;
  tone[11] = 0x05;
  tone[110] = 0x08;
  tone[111] = 0x0C;
  tone[0] = 100;
  EXPECT_EQ(toneRowValue(tone, 10), 149);
  EXPECT_EQ(toneRowValue(tone, 110), 140);
  EXPECT_EQ(toneRowValue(tone, 0), 100);
  EXPECT_EQ(toneRowValue(tone, 200), 0);
  std::vector<Byte> part(33, 0);
  // Part offset 15 is two-byte, 6 × 16 + 4 = 100, while offset 16 read alone gives its own byte.
  part[15] = 6;
  part[16] = 4;
  EXPECT_EQ(partRowValue(part, 15), 100);
  EXPECT_EQ(partRowValue(part, 16), 4);
}

TEST(MixerRows, GroupSliderMovesTheStripsTogether) {
  // press stores the strips' values and the pointer position and returns them. Each move shifts
  // every stored value by its distance from that position, clamped to the range: 74 is +10, so 127
  // stays put, and 0 is -64, taking 100 to 36 and 10 to 0. Moving back to 64 restores the
  // originals.
  GroupSlider group(0, 127);
  EXPECT_EQ(group.press({10, 50, 100, 127}, 64, false), (std::array<int, 4>{10, 50, 100, 127}));
  EXPECT_EQ(group.move(74), (std::array<int, 4>{20, 60, 110, 127}));
  EXPECT_EQ(group.move(0), (std::array<int, 4>{0, 0, 36, 63}));
  EXPECT_EQ(group.move(64), (std::array<int, 4>{10, 50, 100, 127}));
  // With the last argument true, press first sets every strip to the pointer position, and later
  // moves keep the strips equal.
  EXPECT_EQ(group.press({10, 50, 100, 127}, 30, true), (std::array<int, 4>{30, 30, 30, 30}));
  EXPECT_EQ(group.move(35), (std::array<int, 4>{35, 35, 35, 35}));
  GroupSlider coarse(16, 112);
  // With the range 16 to 112, a move of -10 takes 64 to 54 and 112 to 102, while 16 and 20 stop at
  // 16.
  coarse.press({16, 64, 112, 20}, 64, false);
  EXPECT_EQ(coarse.move(54), (std::array<int, 4>{16, 54, 102, 16}));
}

}  // namespace
}  // namespace quillon
