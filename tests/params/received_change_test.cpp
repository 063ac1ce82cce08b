/*
 * Feeds the editor data-set messages from the module and checks where their bytes land. Each test
 * builds an Editing harness in a mode and opens windows by name. It then passes a DT1 either to
 * the dispatcher followed by a clock tick, or through receive. It reads back the session image,
 * the values views were given and the outgoing tap. Incoming changes must update the image, reach
 * only the windows showing that item, never be sent back to the module, and leave Populating
 * cleared.
 */
#include <gtest/gtest.h>

#include "tests/params/editing.h"

namespace quillon {
namespace {

using test::at;
using test::Editing;
using test::performance;
using test::tempPatch;

TEST(ReceivedChange, OneByteOfThePatchReachesThePatchWindowAndIsNotSentBack) {
  Editing e(Mode::kPatch);
  e.openWindow("F_Patch");
  const Message dt1 = frameDT1(makeSyxHeader(0x10), at(0x1F, 0, 0, 0x0E), std::vector<Byte>{100});
  e.rig.engine.dispatcher.onModuleInput(dt1);
  // The dispatcher queues the message, so the image changes only after the clock advances.
  EXPECT_EQ(e.image(tempPatch(BlockId::kCommon), 14, 1)[0], 0) << "applied on the next tick";
  e.rig.clock.advance(std::chrono::milliseconds(1));
  EXPECT_EQ(e.image(tempPatch(BlockId::kCommon), 14, 1)[0], 100);
  const auto shown = e.shownAt(tempPatch(BlockId::kCommon), 14);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "100");
  // moveControl means the control itself is moved, not only its text.
  EXPECT_TRUE(shown[0].moveControl);
  // A change that came from the module is not echoed back to it.
  EXPECT_TRUE(e.rig.tap.sent.empty());
  EXPECT_FALSE(e.session().edit.Populating);
}

TEST(ReceivedChange, AToneThatIsNotCurrentReachesOnlyTheToneMixer) {
  Editing e(Mode::kPatch);
  e.openWindow("E_TVF");
  e.openWindow("E_Tone");
  e.receive(at(0x1F, 0, 0x22, 73), {90});  // tone 2
  EXPECT_EQ(e.image(tempPatch(BlockId::kTone, 1), 73, 1)[0], 90);
  // Neither open tone window shows tone 2, so nothing is displayed even though the image changed.
  EXPECT_TRUE(e.rig.views.shown.empty());
  e.openWindow("MixerT");
  e.receive(at(0x1F, 0, 0x22, 73), {91});
  ASSERT_EQ(e.rig.views.shown.size(), 1u);
  EXPECT_EQ(e.rig.views.shown[0].ref, tempPatch(BlockId::kTone, 1));
  EXPECT_EQ(e.rig.views.shown[0].value, 91);
  EXPECT_TRUE(e.rig.tap.sent.empty());
}

TEST(ReceivedChange, NibblesAreJoinedAndAHalfValueIsStoredAsSent) {
  Editing e(Mode::kPatch);
  e.openWindow("E_LFO");
  e.receive(at(0x1F, 0, 0x20, 0x6E), {0x08, 0x0C});
  // The nibbles 08 0C join to 8*16+12 = 140, which is shown as the text "1/4".
  EXPECT_EQ(e.shownAt(tempPatch(BlockId::kTone), 110).back().value, 140);
  EXPECT_EQ(e.shownAt(tempPatch(BlockId::kTone), 110).back().text, "1/4");
  e.receive(at(0x1F, 0, 0x20, 0x6F), {0x0D});  // the second byte alone
  // A lone second byte replaces only the low nibble; the stored high nibble 08 completes the value
  // as 141.
  EXPECT_EQ(e.image(tempPatch(BlockId::kTone), 110, 2), (std::vector<Byte>{0x08, 0x0D}));
  EXPECT_EQ(e.shownAt(tempPatch(BlockId::kTone), 110).back().value, 141);
  // Several parameters in one message, running over the end of the block.
  e.receive(at(0x1F, 0, 0x21, 0x06), {1, 2, 3, 4});  // tone 1 offsets 134-137
  // The tone block ends at offset 136, so only three of the four bytes for offsets 134-137 are
  // stored.
  EXPECT_EQ(e.image(tempPatch(BlockId::kTone), 134, 3), (std::vector<Byte>{1, 2, 3}));
  EXPECT_EQ(e.image(tempPatch(BlockId::kTone, 1), 0, 1)[0], 0) << "clipped at the block's end";
  EXPECT_TRUE(e.rig.tap.sent.empty());
}

TEST(ReceivedChange, AnItemNotShownOnlyChangesTheImage) {
  Editing e(Mode::kPerformance);
  e.openWindow("F_ComOut");
  e.openWindow("N_Patch");
  e.receive(at(0x11, 0x40, 0, 0x0E), {77});  // part 3's patch; part 1 is current
  EXPECT_EQ(e.image({ItemKind::kPatch, 2, BlockId::kCommon, 0}, 14, 1)[0], 77);
  // The open windows do not show part 3's patch, so only the image changes; part 1's patch, below,
  // is displayed.
  EXPECT_TRUE(e.rig.views.shown.empty());
  e.receive(at(0x11, 0x00, 0, 0x0E), {78});  // part 1's patch
  EXPECT_EQ(e.shownAt({ItemKind::kPatch, 0, BlockId::kCommon, 0}, 14).size(), 1u);
}

TEST(ReceivedChange, WaveSettingsGoToTheWaveDisplay) {
  Editing e(Mode::kPatch);
  e.openWindow("E_Tone");
  const std::vector<Byte> wave{2, 0, 0, 0, 1, 0, 1, 2, 3, 0, 1, 2, 4};
  // Thirteen bytes from offset 39 are stored as sent, and the view receives a kWave refresh for
  // the tone instead of one value per row.
  e.receive(at(0x1F, 0, 0x20, 39), wave);
  EXPECT_EQ(e.image(tempPatch(BlockId::kTone), 39, 13), wave);
  ASSERT_FALSE(e.rig.views.arrived.empty());
  EXPECT_EQ(e.rig.views.arrived.back().first, tempPatch(BlockId::kTone));
  EXPECT_EQ(e.rig.views.arrived.back().second, Refresh::kWave);
  EXPECT_TRUE(e.rig.tap.sent.empty());
}

TEST(ReceivedChange, PerformanceChangesKeepWhatTheModuleHolds) {
  Editing e(Mode::kPerformance);
  e.openWindow("D_Part");
  // A keyboard range that crosses is taken as the module holds it.
  e.receive(at(0x10, 0, 0x21, 23), {90, 40});
  EXPECT_EQ(e.image(performance(BlockId::kPart, 1), 23, 2), (std::vector<Byte>{90, 40}));
  // The lower key of 90, above the upper key of 40, is kept unchanged in both the image and
  // partFlags.
  EXPECT_EQ(e.editor.partFlags(1).keyLower, 90);
  // A part's sound in one message.
  e.receive(at(0x10, 0, 0x21, 4), {87, 33, 0});
  EXPECT_EQ(e.editor.partFlags(1).bankText, "CD-B");
  // One byte of it: the image's other two bytes complete it.
  e.receive(at(0x10, 0, 0x21, 5), {64});
  // Only offset 5 changes; the bank text is recomputed from 87, 64, 0, taking offsets 4 and 6 from
  // the image.
  EXPECT_EQ(e.editor.partFlags(1).bankText, "PR-A");
  // A name character.
  e.openWindow("D_Perform");
  e.receive(at(0x10, 0, 0, 0), {'P', 'a', 'd'});
  EXPECT_EQ(e.shownAt(performance(BlockId::kCommon), 0).back().text.substr(0, 3), "Pad");
  EXPECT_TRUE(e.rig.tap.sent.empty());
}

TEST(ReceivedChange, TheCatalogueHandsBackTheSinkWhenItGoes) {
  test::Rig rig;
  {
    // The editor lives only inside this scope, and the window state is set while it exists.
    ParamEditor editor(rig.engine);
    rig.session.windows.setWinState(WindowId::F_Patch, 2);
  }
  rig.engine.dispatcher.onModuleInput(
      frameDT1(makeSyxHeader(0x10), at(0x1F, 0, 0, 0x0E), std::vector<Byte>{9}));
  rig.clock.advance(std::chrono::milliseconds(1));
  // Once the editor is gone, input still reaches the image but nothing is shown.
  EXPECT_EQ(readBlock(rig.session.images, tempPatch(BlockId::kCommon), 14, 1)[0], 9);
  EXPECT_TRUE(rig.views.shown.empty());
}

// Whole blocks from the module redisplay the open windows that show them.
TEST(BlockArrival, OpenWindowsAreRefilledFromTheArrivingBlock) {
  Editing e(Mode::kPatch);
  e.openWindow("F_Patch");
  e.openWindow("F_ComOut", 1);
  e.openWindow("E_Tone");
  // A full 79-byte common block of 64s, sent in one message from offset 0.
  std::vector<Byte> common(79, 64);
  common[13] = 0;
  e.rig.engine.dispatcher.onModuleInput(frameDT1(makeSyxHeader(0x10), at(0x1F, 0, 0, 0), common));
  const auto level = e.shownAt(tempPatch(BlockId::kCommon), 14);
  ASSERT_FALSE(level.empty());
  EXPECT_EQ(level.back().value, 64);
  EXPECT_TRUE(level.back().moveControl);
  // A tone arrives: the tone panel shows that tone.
  e.rig.engine.dispatcher.onModuleInput(
      frameDT1(makeSyxHeader(0x10), at(0x1F, 0, 0x24, 0), std::vector<Byte>(137, 1)));
  // A tone block arriving at 0x24 makes tone index 2 current, so the tone panel shows it.
  EXPECT_EQ(e.session().edit.CurTone, 2);
  EXPECT_FALSE(e.shownAt(tempPatch(BlockId::kTone, 2), 0).empty());
  EXPECT_TRUE(e.rig.tap.sent.empty());
  EXPECT_FALSE(e.session().edit.Populating);
}

TEST(BlockArrival, PerformanceBlocksFillThePerformanceWindows) {
  Editing e(Mode::kPerformance);
  e.openWindow("D_Part");
  e.openWindow("D_Reserv");
  e.openWindow("D_Perform");
  std::vector<Byte> part(33, 0);
  // Bank select 86/64 marks the part as a rhythm set, shown as "RM" in the grid's last cell.
  part[4] = 86;
  part[5] = 64;
  part[7] = 100;
  e.rig.engine.dispatcher.onModuleInput(frameDT1(makeSyxHeader(0x10), at(0x10, 0, 0x21, 0), part));
  EXPECT_EQ(e.shownAt(performance(BlockId::kPart, 1), 7).at(0).text, "100");
  EXPECT_EQ(e.editor.partFlags(1).cells[4], "RM");
  std::vector<Byte> common(53, 0);
  // The eight reserve bytes at offsets 16..23 are 8 each, and the caption must then report a rest
  // of 0.
  for (int p = 0; p < 8; ++p) common[static_cast<std::size_t>(16 + p)] = 8;
  // The value 3 at offset 48 is shown as " PART 3" and also becomes effect source 0.
  common[48] = 3;
  e.rig.engine.dispatcher.onModuleInput(frameDT1(makeSyxHeader(0x10), at(0x10, 0, 0, 0), common));
  bool caption = false;
  for (const auto& a : e.rig.views.actions) {
    const auto* c = std::get_if<action::ReserveCaption>(&a);
    caption = caption || (c != nullptr && c->text == "Voice Reserve  - rest: 0");
  }
  EXPECT_TRUE(caption);
  EXPECT_EQ(e.shownAt(performance(BlockId::kCommon), 48).at(0).text, " PART 3");
  EXPECT_EQ(e.editor.effectSource(0), 3);
  EXPECT_TRUE(e.rig.tap.sent.empty());
}

}  // namespace
}  // namespace quillon
