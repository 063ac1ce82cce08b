/*
 * Tests the mixer window, which shows one strip per tone, part or rhythm wave for the selected
 * parameter row. Rows must be built before a row can be selected. Selecting a row loads the strips
 * from the memory image without sending or writing anything. A strip change is sent only while the
 * session's MixerDrag flag is set, and the group slider moves four strips at once through the
 * editor's set operations. The Editing fixture records what is sent, what is shown and which
 * window actions are asked for.
 */
#include <gtest/gtest.h>

#include "tests/params/editing.h"

namespace quillon {
namespace {

using test::bytes;
using test::Editing;
using test::performance;
using test::tempPatch;
using test::tempRhythm;

// Finds a row by its text, so the tests do not depend on row positions. It returns -1 when no row
// matches.
int rowOf(const Mixer& m, MixerFace face, std::string_view text) {
  const auto& rows = m.rows(face);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].text == text) return static_cast<int>(i);
  }
  return -1;
}

TEST(Mixer, ChoosingARowLoadsTheStripsFromTheImageAndSendsNothing) {
  Editing e(Mode::kPatch);
  e.openWindow("MixerT");
  Mixer& m = e.editor.mixer();
  m.buildToneRows();
  // There are 121 tone rows. Row 38, "Wave Gain", reads offset 52 of the tone block.
  ASSERT_EQ(m.rows(MixerFace::kTone).size(), 121u);
  EXPECT_EQ(m.rows(MixerFace::kTone)[38].text, "Wave Gain");
  EXPECT_EQ(m.rows(MixerFace::kTone)[38].offset, 52);

  // The values are two nibbles. Tone 3 holds 9*16 + 5 = 149, the strip's highest value. Tone 4
  // holds 15*16 + 15 = 255, which is shown as 149 while the image keeps its bytes.
  e.poke(tempPatch(BlockId::kTone, 2), 10, {0x09, 0x05});
  e.poke(tempPatch(BlockId::kTone, 3), 10, {0x0F, 0x0F});  // beyond the range
  m.SelectToneRow(10);                                     // "Delay Time"
  EXPECT_EQ(m.selectedRow(MixerFace::kTone), 10);
  EXPECT_EQ(m.strips(MixerFace::kTone)[0].highest, 149);
  const auto shown = e.shownAt(tempPatch(BlockId::kTone, 2), 10);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].value, 149);
  EXPECT_TRUE(shown[0].moveControl);
  EXPECT_EQ(e.shownAt(tempPatch(BlockId::kTone, 3), 10).at(0).value, 149);
  EXPECT_EQ(e.image(tempPatch(BlockId::kTone, 3), 10, 2), bytes({0x0F, 0x0F})) << "not written";
  EXPECT_TRUE(e.rig.tap.sent.empty());
  // Loading the strips leaves Populating clear.
  EXPECT_FALSE(e.session().edit.Populating);
  // 121 is one past the last row, so the selection is cleared.
  m.SelectToneRow(121);
  EXPECT_FALSE(m.selectedRow(MixerFace::kTone).has_value());

  // The performance rows: the portamento time joins its two nibbles.
  Editing p(Mode::kPerformance);
  p.openWindow("MixerP");
  Mixer& mp = p.editor.mixer();
  // Selecting before buildPartRows has no effect.
  mp.SelectPartRow(0);
  EXPECT_FALSE(mp.selectedRow(MixerFace::kPart).has_value()) << "rows not built yet";
  mp.buildPartRows();
  ASSERT_TRUE(mp.PartMixReady());
  // The nibbles 6 and 4 join to 6*16 + 4 = 100.
  p.poke(performance(BlockId::kPart, 6), 15, {0x06, 0x04});
  mp.SelectPartRow(rowOf(mp, MixerFace::kPart, "Portamento Time"));
  EXPECT_EQ(p.shownAt(performance(BlockId::kPart, 6), 15).at(0).value, 100);
  EXPECT_EQ(p.image(performance(BlockId::kPart, 6), 15, 2), bytes({0x06, 0x04}));
  EXPECT_TRUE(p.rig.tap.sent.empty());
}

TEST(Mixer, StripsApplyOnlyWhileHeldAndEnvelopesOfTheCurrentToneFollow) {
  Editing e(Mode::kPatch);
  e.openWindow("MixerT");
  Mixer& m = e.editor.mixer();
  m.buildToneRows();
  m.SelectToneRow(rowOf(m, MixerFace::kTone, "TVF Env Time 1"));
  // Without MixerDrag set, the change is taken as the program setting the strip, and nothing is
  // sent.
  m.stripChanged(MixerFace::kTone, 1, 50);
  EXPECT_TRUE(e.rig.tap.sent.empty()) << "a value put on a strip by the program";

  e.session().edit.MixerDrag = true;
  // Strip 1 is tone 2, so the change goes to tone 2's block at 0x22 and offset 0x55. The current
  // tone's envelope stays as it was, and no redraw is asked.
  m.stripChanged(MixerFace::kTone, 1, 50);  // not the current tone
  ASSERT_EQ(e.sent().size(), 1u);
  EXPECT_EQ(e.sent()[0].address, "1F 00 22 55");
  EXPECT_EQ(e.sent()[0].data, bytes({50}));
  EXPECT_EQ(e.editor.envelopes()[EnvelopeKind::kPatchTvf].T[0], 0);
  EXPECT_TRUE(e.rig.views.actions.empty());

  // Strip 0 is the current tone. T1 of its TVF envelope becomes 60, and one Envelope action asks
  // for a redraw.
  m.stripChanged(MixerFace::kTone, 0, 60);
  EXPECT_EQ(e.editor.envelopes()[EnvelopeKind::kPatchTvf].T[0], 60);
  ASSERT_EQ(e.rig.views.actions.size(), 1u);
  EXPECT_EQ(std::get<action::Envelope>(e.rig.views.actions[0]).kind,
            static_cast<int>(EnvelopeKind::kPatchTvf));

  // A wave strip is the wave's parameter of the rhythm key being edited.
  Editing r(Mode::kRhythm);
  Mixer& mr = r.editor.mixer();
  mr.buildRhythmRows();
  // The strip number picks the wave. Strip 3 of the "Level" row writes key 1's byte at 57 + 3*29 =
  // 144.
  r.session().edit.CurRhythmKey = 1;
  mr.SelectRhythmRow(1);  // "Level"
  r.session().edit.MixerDrag = true;
  mr.stripChanged(MixerFace::kRhythm, 3, 90);
  ASSERT_EQ(r.sent().size(), 1u);
  EXPECT_EQ(r.image(tempRhythm(BlockId::kRhythmTone, 1), 57 + 3 * 29, 1)[0], 90);
}

TEST(Mixer, ReceivedEnvelopeValuesOfTheCurrentToneRedrawTheEnvelope) {
  Editing e(Mode::kPatch);
  e.session().edit.CurTone = 1;
  // Tone blocks sit at 0x20 plus twice the tone index. CurTone 1 is tone 2 at 0x22, so tone 1's
  // data changes nothing. Tone 2's two bytes update T1 and T2 with a single redraw.
  e.receive(test::at(0x1F, 0, 0x20, 0x55), {33});  // tone 1's "TVF Env Time 1"
  EXPECT_TRUE(e.rig.views.actions.empty());
  e.receive(test::at(0x1F, 0, 0x22, 0x55), {33, 34});  // tone 2's, and "TVF Env Time 2"
  EXPECT_EQ(e.editor.envelopes()[EnvelopeKind::kPatchTvf].T[0], 33);
  EXPECT_EQ(e.editor.envelopes()[EnvelopeKind::kPatchTvf].T[1], 34);
  ASSERT_EQ(e.rig.views.actions.size(), 1u);
  EXPECT_EQ(std::get<action::Envelope>(e.rig.views.actions[0]).kind,
            static_cast<int>(EnvelopeKind::kPatchTvf));
}

TEST(Mixer, TheGroupSliderMovesTheFourStripsThroughTheSetOperations) {
  Editing e(Mode::kPatch);
  e.openWindow("MixerT");
  Mixer& m = e.editor.mixer();
  m.buildToneRows();
  m.SelectToneRow(0);  // "Level", 0-127
  // Pressing at 64 sets MixerDrag without sending anything. Moving to 74 adds 10 to each strip and
  // stops at 127, so 10 becomes 20, 50 becomes 60, 100 becomes 110 and 127 stays 127.
  const auto pressed = m.pressGroup(MixerFace::kTone, {10, 50, 100, 127}, 64, false);
  ASSERT_TRUE(pressed);
  EXPECT_TRUE(e.session().edit.MixerDrag);
  EXPECT_TRUE(e.rig.tap.sent.empty());
  const auto moved = m.MoveGroup(MixerFace::kTone, 74);
  ASSERT_TRUE(moved);
  EXPECT_EQ(*moved, (std::array<int, 4>{20, 60, 110, 127}));
  const auto sent = e.sent();
  ASSERT_EQ(sent.size(), 4u);
  // One data set goes to offset 0, the "Level" row, of each tone block at 0x20, 0x22, 0x24 and
  // 0x26. The image holds the same values.
  const char* kLevels[] = {"1F 00 20 00", "1F 00 22 00", "1F 00 24 00", "1F 00 26 00"};
  for (std::size_t t = 0; t < 4; ++t) {
    EXPECT_EQ(sent[t].address, kLevels[t]);
    EXPECT_EQ(e.image(tempPatch(BlockId::kTone, static_cast<int>(t)), 0, 1)[0], (*moved)[t]);
  }
  m.releaseGroup();
  EXPECT_FALSE(e.session().edit.MixerDrag);
  // After the release, MoveGroup gives nothing.
  EXPECT_FALSE(m.MoveGroup(MixerFace::kTone, 80)) << "no press";

  // A right-button press aligns the four strips with the group slider at once.
  e.rig.tap.sent.clear();
  // With the right-button flag set, the strips take the slider's 30 at once, and four data sets
  // are sent.
  const auto aligned = m.pressGroup(MixerFace::kTone, {1, 2, 3, 4}, 30, true);
  EXPECT_EQ(*aligned, (std::array<int, 4>{30, 30, 30, 30}));
  EXPECT_EQ(e.sent().size(), 4u);
  m.releaseGroup();
}

TEST(Mixer, PartsTheModuleLacksAreShownDisabledAndNeverSent) {
  // With 16 parts, strips 16 to 31 are disabled. Part 21 (index 20) is then neither sent nor
  // stored, so its image keeps the 33 that was poked, while part 4 is still sent.
  for (const int parts : {16, 32}) {
    Editing e(Mode::kPerformance);
    e.rig.setPartCount(parts);
    e.openWindow("MixerP");
    Mixer& m = e.editor.mixer();
    m.buildPartRows();
    e.poke(performance(BlockId::kPart, 20), 7, {33});
    m.SelectPartRow(rowOf(m, MixerFace::kPart, "Level"));
    const auto& strips = m.strips(MixerFace::kPart);
    ASSERT_EQ(strips.size(), 32u);
    EXPECT_TRUE(strips[15].enabled);
    EXPECT_EQ(strips[16].enabled, parts == 32);
    EXPECT_EQ(e.shownAt(performance(BlockId::kPart, 20), 7).at(0).value, 33);
    e.session().edit.MixerDrag = true;
    m.stripChanged(MixerFace::kPart, 20, 100);
    m.stripChanged(MixerFace::kPart, 3, 100);
    EXPECT_EQ(e.sent().size(), parts == 32 ? 2u : 1u) << parts;
    EXPECT_EQ(e.image(performance(BlockId::kPart, 20), 7, 1)[0], parts == 32 ? 100 : 33);
  }
}

}  // namespace
}  // namespace quillon
