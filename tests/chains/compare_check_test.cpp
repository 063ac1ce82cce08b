// A/B compare and the check of the edited item against the module, over the virtual module.
#include <gtest/gtest.h>

#include <numeric>

#include "device/names.h"
#include "tests/params/editing.h"

namespace quillon {
namespace {

using test::at;
using test::bytes;
using test::Editing;
using test::tempPatch;

// The pause the tests advance the rig's clock by after edits or answers, before checking what was
// sent or recorded.
constexpr auto kStep = std::chrono::milliseconds(10);

// The editor and the module hold the same four-tone temporary patch.
void samePatch(Editing& e) {
  // A zero at common offset 13 sets the patch type of a four-tone patch. The editor's image is
  // then copied from the module's whole temporary patch, so both start byte for byte equal, and
  // the compare and check results below depend on that.
  const Byte fourTones[] = {0};
  writeBlock(e.rig.module.memory(), tempPatch(BlockId::kCommon), 13, fourTones);
  writeItem(e.rig.session.images, ItemKind::kPatch, kTemporaryIndex,
            readItem(e.rig.module.memory(), ItemKind::kPatch, kTemporaryIndex));
}

// Reads the temporary patch from either the editor's images or the module's memory, so both sides
// are compared through the same call.
std::vector<Byte> patchIn(const Images& images) {
  return readItem(images, ItemKind::kPatch, kTemporaryIndex);
}

// Sums the payload bytes over all data sets, leaving out addresses; a 12-byte name plus two
// one-byte tone values gives 14.
std::size_t dataBytes(const std::vector<test::SentDataSet>& sent) {
  return std::accumulate(
      sent.begin(), sent.end(), std::size_t{0},
      [](std::size_t n, const test::SentDataSet& s) { return n + s.data.size(); });
}

TEST(AbCompare, EachSwitchSendsOnlyTheParametersThatDiffer) {
  Editing e(Mode::kPatch);
  samePatch(e);
  AbCompare& compare = e.editor.compare();
  EditHistory& history = e.editor.history();
  // The first press only marks the current patch as A. Nothing is sent, because A and the module
  // still agree.
  compare.press(EditArea::kPatch);
  EXPECT_EQ(compare.state(EditArea::kPatch), CompareState::kMarked);
  EXPECT_TRUE(e.sent().empty());
  const auto a = patchIn(e.rig.session.images);
  compare.press(EditArea::kPatch);  // nothing to compare yet
  EXPECT_EQ(compare.state(EditArea::kPatch), CompareState::kMarked);

  // Adding 9 here, and 5 on the next line, modulo 128 keeps each value within 7 bits and always
  // differs from the old value, so each edit is a real change.
  e.editor.SetTonePar(0, 73, (a[*blockOffset(Layout::kPatch, BlockId::kTone, 0) + 73] + 9) % 128);
  e.editor.SetTonePar(3, 0, (a[*blockOffset(Layout::kPatch, BlockId::kTone, 3)] + 5) % 128);
  e.editor.SetName(e.editor.patchBlock(BlockId::kCommon), "B SIDE");
  e.rig.clock.advance(kStep);
  const auto b = patchIn(e.rig.session.images);
  // Runs the rig until the edits reach the module, so the module holds B before the switch.
  ASSERT_TRUE(e.rig.run());

  // To A: the name, one tone 1 byte and one tone 4 byte, the common block first.
  e.rig.tap.sent.clear();
  // Switching to A sends only the three differing parameters. The 14 data bytes are the 12-byte
  // name, tone 1 at offset 73 (0x49 in the address) and tone 4 at offset 0.
  compare.press(EditArea::kPatch);
  EXPECT_EQ(compare.state(EditArea::kPatch), CompareState::kPlayingA);
  auto sent = e.sent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].address, "1F 00 00 00");
  EXPECT_EQ(sent[1].address, "1F 00 20 49");
  EXPECT_EQ(sent[2].address, "1F 00 26 00");
  EXPECT_EQ(dataBytes(sent), 14u);
  ASSERT_TRUE(e.rig.run());
  EXPECT_EQ(patchIn(e.rig.module.memory()), a);
  EXPECT_EQ(patchIn(e.rig.session.images), a);

  // While A plays, edits and undo are refused and nothing is sent.
  e.rig.tap.sent.clear();
  // This edit is refused: the status shows the lock text, and the image stays at A.
  e.editor.SetTonePar(0, 73, 1);
  EXPECT_EQ(e.rig.views.last(StatusTarget::kStatus), AbCompare::kLockedText);
  EXPECT_FALSE(history.undo(EditArea::kPatch));
  e.rig.clock.advance(kStep);
  EXPECT_TRUE(e.sent().empty());
  EXPECT_EQ(patchIn(e.rig.session.images), a);
  // The three edits made before the switch still count as a single history step.
  EXPECT_EQ(history.steps(EditArea::kPatch), 1u);

  // Back to B: the same parameters with the edits.
  compare.press(EditArea::kPatch);
  // Going back to B returns to Marked, not Off, so A is kept for the next press.
  EXPECT_EQ(compare.state(EditArea::kPatch), CompareState::kMarked);
  sent = e.sent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(dataBytes(sent), 14u);
  EXPECT_EQ(sent[0].data, nameBytes("B SIDE", 12));
  ASSERT_TRUE(e.rig.run());
  EXPECT_EQ(patchIn(e.rig.module.memory()), b);
  EXPECT_EQ(patchIn(e.rig.session.images), b);
  // The undo that was refused while A played works again once B is back.
  EXPECT_TRUE(history.undo(EditArea::kPatch));

  // Another patch chosen forgets A.
  e.rig.engine.system.selectPatch(87, 64, 3);
  // Selecting another patch drops the compare state of the patch area to Off.
  EXPECT_EQ(compare.state(EditArea::kPatch), CompareState::kOff);
}

TEST(ModuleCheck, FindsAParameterChangedBehindTheEditorsBack) {
  struct Case {
    const char* what;
    bool sendEditors;
  };
  // Runs once for each way of resolving the difference, each time on a fresh rig.
  for (const Case c :
       {Case{"send the editor's values", true}, Case{"take the module's values", false}}) {
    Editing e(Mode::kPatch);
    e.openWindow("E_TVF");
    // The index is zero-based: tone 1 here is the tone 2 named in the expected difference.
    e.rig.session.edit.CurTone = 1;
    samePatch(e);
    const BlockRef tone2 = tempPatch(BlockId::kTone, 1);
    const Byte editors = e.image(tone2, 73, 1)[0];
    // Adding 30 modulo 128 gives the module a different 7-bit value.
    const Byte modules = static_cast<Byte>((editors + 30) % 128);
    // Straight to the module, as another program would.
    e.rig.module.receive(
        frameDT1(makeSyxHeader(0x10), at(0x1F, 0x00, 0x22, 0x49), bytes({modules})));

    // The data set above wrote tone 2 offset 73 (0x49) straight into module memory, so only the
    // module differs from the images.
    ModuleCheck& check = e.editor.moduleCheck();
    ASSERT_TRUE(check.start(EditArea::kPatch));
    EXPECT_EQ(check.state(), CheckState::kReading);
    EXPECT_FALSE(check.start(EditArea::kPatch));  // one at a time
    ASSERT_TRUE(e.rig.run());
    // After the run the whole patch has been read back and compared, and only the byte changed
    // behind the editor differs.
    EXPECT_EQ(check.state(), CheckState::kDone);
    ASSERT_EQ(check.differences().size(), 1u) << c.what;
    const CheckDifference& d = check.differences().front();
    EXPECT_EQ(d.name, "Tone 2 TVF Cutoff Freq");
    EXPECT_EQ(d.editor, std::to_string(editors));
    EXPECT_EQ(d.module, std::to_string(modules));
    EXPECT_TRUE(check.unanswered().empty());
    EXPECT_EQ(e.rig.views.last(StatusTarget::kStatus), "Check: 1 parameter differs");
    // The read-back was only compared: the editor keeps its values.
    EXPECT_EQ(e.image(tone2, 73, 1), bytes({editors}));

    e.rig.tap.sent.clear();
    if (c.sendEditors) {
      // Returns the count sent: one data set to the parameter's address, which puts the editor's
      // value back in the module.
      EXPECT_EQ(check.sendEditorValues(), 1u);
      const auto sent = e.sent();
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].address, "1F 00 22 49");
      EXPECT_EQ(sent[0].data, bytes({editors}));
      ASSERT_TRUE(e.rig.run());
      EXPECT_EQ(readBlock(e.rig.module.memory(), tone2, 73, 1), bytes({editors}));
    } else {
      // Takes the module's value into the image and the view without sending anything, and adds no
      // undo step even after the clock step.
      EXPECT_EQ(check.takeModuleValues(), 1u);
      EXPECT_TRUE(e.sent().empty());
      EXPECT_EQ(e.image(tone2, 73, 1), bytes({modules}));
      EXPECT_EQ(e.shownAt(tone2, 73).back().value, modules);
      e.rig.clock.advance(kStep);
      EXPECT_EQ(e.editor.history().steps(EditArea::kPatch), 0u);
    }
    // Either answer clears the difference list.
    EXPECT_TRUE(check.differences().empty());
    // Checked again, they agree.
    ASSERT_TRUE(check.start(EditArea::kPatch));
    ASSERT_TRUE(e.rig.run());
    EXPECT_TRUE(check.differences().empty()) << c.what;
    EXPECT_EQ(e.rig.views.last(StatusTarget::kStatus),
              "Check: the module holds what the editor shows");
  }
}

TEST(ModuleCheck, ASilentModuleIsSaidAndTheEditorKeepsItsValues) {
  Editing e(Mode::kPatch);
  samePatch(e);
  const auto before = patchIn(e.rig.session.images);
  // An unpowered link leaves every read request unanswered.
  e.rig.link.setPowered(false);
  ModuleCheck& check = e.editor.moduleCheck();
  ASSERT_TRUE(check.start(EditArea::kPatch));
  ASSERT_TRUE(e.rig.run());
  EXPECT_EQ(check.state(), CheckState::kDone);
  // With no answers there are no differences. The unread parts are listed as unanswered, and the
  // status says so.
  EXPECT_TRUE(check.differences().empty());
  EXPECT_FALSE(check.unanswered().empty());
  EXPECT_NE(e.rig.views.last(StatusTarget::kStatus).find("got no answer"), std::string::npos);
  // The editor's image is untouched, and the transfer state is back to none.
  EXPECT_EQ(patchIn(e.rig.session.images), before);
  EXPECT_EQ(e.rig.session.TransferState, transfer::kNone);
}

}  // namespace
}  // namespace quillon
