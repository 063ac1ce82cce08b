/*
 * Tests how a tone's or split key's wave is read from the edit image and written back with setWave
 * or setSplitKeySample, and how wave lists and display texts are built for each wave group. Each
 * test drives an Editing harness, then checks the image bytes, the messages sent and the window
 * refreshes. Wave numbers travel as four nibbles, so 300 is 0,1,2,12 and 1082 is 0,4,3,10.
 */
#include "banks/wave_select.h"

#include <gtest/gtest.h>

#include "banks/bank_catalogue.h"
#include "tests/params/editing.h"
#include "tests/support/temp_dir.h"

namespace quillon {
namespace {

using test::bytes;
using test::Editing;
using test::tempPatch;

TEST(WaveSelect, AToneWaveIsNineBytesWithTheLeftAndThirteenWithTheRight) {
  Editing e(Mode::kPatch);
  // The right wave of tone 2 is 300 before the choice.
  e.poke(tempPatch(BlockId::kTone, 1), 48, bytes({0, 1, 2, 12}));
  WaveFields w = currentWave(e.editor, WaveTarget::kTone, 1);
  EXPECT_EQ(w.right, 300);
  w.group = wave_group::kInternal;
  w.groupId = 1;
  w.left = 5;
  // Without the right wave, only the 9 bytes from offset 39 are sent. Left 5 lands as the nibbles
  // 0,0,0,5 and leaves offsets 48 to 51 as they were.
  setWave(e.editor, WaveTarget::kTone, 1, waveFieldBytes(w, false));
  EXPECT_EQ(e.image(tempPatch(BlockId::kTone, 1), 39, 13),
            bytes({0, 0, 0, 0, 1, 0, 0, 0, 5, 0, 1, 2, 12}));
  ASSERT_EQ(e.sent().size(), 1u);
  EXPECT_EQ(e.sent()[0].address, "1F 00 22 27");
  EXPECT_EQ(e.sent()[0].data, bytes({0, 0, 0, 0, 1, 0, 0, 0, 5}));

  w.right = 1082;
  setWave(e.editor, WaveTarget::kTone, 1, waveFieldBytes(w, true));
  ASSERT_EQ(e.sent().size(), 2u);
  EXPECT_EQ(e.sent()[1].data, bytes({0, 0, 0, 0, 1, 0, 0, 0, 5, 0, 4, 3, 10}));
  EXPECT_EQ(currentWave(e.editor, WaveTarget::kTone, 1), w);
  // The tone windows hear that the wave changed.
  ASSERT_FALSE(e.rig.views.arrived.empty());
  EXPECT_EQ(e.rig.views.arrived.back().first, tempPatch(BlockId::kTone, 1));
  EXPECT_EQ(e.rig.views.arrived.back().second, Refresh::kWave);

  // Filling the window sends nothing.
  {
    // While this Populate scope lives, setWave changes no sent count.
    ParamEditor::Populate populating(e.session());
    setWave(e.editor, WaveTarget::kTone, 1, waveFieldBytes(w, true));
  }
  EXPECT_EQ(e.sent().size(), 2u);
}

TEST(WaveSelect, ThePartsPatchInPerformanceModeAndNoRhythmWaveInPatchMode) {
  Editing e(Mode::kPerformance);
  // In performance mode the address follows the current part rather than the patch-mode 1F 00
  // address.
  e.session().edit.CurPart = 5;
  setWave(e.editor, WaveTarget::kTone, 2, waveFieldBytes({0, 1, 7, 0}, false));
  ASSERT_EQ(e.sent().size(), 1u);
  EXPECT_EQ(e.sent()[0].address, "12 20 24 27");

  Editing p(Mode::kPatch);
  // A rhythm wave has no target in patch mode, so nothing is sent.
  setWave(p.editor, WaveTarget::kRhythm, 0, waveFieldBytes({0, 1, 7, 0}, false));
  EXPECT_TRUE(p.sent().empty());
}

TEST(WaveSelect, ASplitKeySampleGoesThroughItsSetOperation) {
  Editing e(Mode::kPatch);
  e.session().edit.CurSplitKey = 6;
  // The split-key window is open, so the sample goes through its own set operation.
  e.openWindow("G_Split");
  setSplitKeySample(e.editor, 300);
  ASSERT_EQ(e.sent().size(), 1u);
  EXPECT_EQ(e.sent()[0].address, "1F 00 31 40");
  EXPECT_EQ(e.sent()[0].data, bytes({0, 1, 2, 12}));
  EXPECT_EQ(currentWave(e.editor, WaveTarget::kSplitKey, 0).left, 300);
}

TEST(WaveSelect, ListsAndTexts) {
  test::TempDir dir;
  UserNames user;
  BankCatalogue catalogue(user, dir.path());
  catalogue.waveLists[2].names = {"Saw A", "Saw B", "Noise"};
  // With highest set to 1, only entries 0000 and 0001 are listed.
  catalogue.waveLists[2].highest = 1;  // the slot's list ends before its last line

  const auto internal = waveList(wave_group::kInternal, 1, &catalogue);
  ASSERT_EQ(internal.size(), 1083u);
  // Internal waves are shown counting from 0001, while SRX and sample lists count from 0000.
  EXPECT_EQ(internal[0], "0001 StGrand pA L");
  EXPECT_EQ(waveList(wave_group::kSrx, 2, &catalogue),
            (std::vector<std::string>{"0000 Saw A", "0001 Saw B"}));
  // Slot 8 is out of range and slot 3 has no names, so both lists come back empty.
  EXPECT_TRUE(waveList(wave_group::kSrx, 8, &catalogue).empty());
  EXPECT_TRUE(waveList(wave_group::kSrx, 3, &catalogue).empty());
  EXPECT_EQ(waveList(wave_group::kSample, 0, &catalogue)[1], "0001 StGrand pA R");

  const WaveTexts off = waveTexts({wave_group::kSrx, 0, 0, 0}, &catalogue);
  EXPECT_EQ(off.group, "SRX-EXP");
  // A group id of 0 is shown as " OFF".
  EXPECT_EQ(off.groupId, " OFF");
  const WaveTexts t = waveTexts({wave_group::kSrx, 2, 1, 2}, &catalogue);
  EXPECT_EQ(t.groupId, "2");
  EXPECT_EQ(t.left, "0001 Saw B");
  EXPECT_EQ(t.right, "");  // beyond the list
  // With no catalogue, internal wave 1082 is still named and shown as 1083.
  EXPECT_EQ(waveTexts({0, 1, 1082, 0}, nullptr).left, "1083 REV Metro");
}

}  // namespace
}  // namespace quillon
