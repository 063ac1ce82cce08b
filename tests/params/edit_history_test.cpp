// Undo and redo of edits made through the door, against the virtual module.
#include <gtest/gtest.h>

#include <functional>

#include "params/edit_history.h"
#include "params/mfx_catalogue.h"
#include "tests/params/editing.h"

namespace quillon {
namespace {

using test::bytes;
using test::Editing;
using test::tempPatch;

// Ten milliseconds between edits. The tests expect changes of one parameter this close together to
// merge into one step, while changes two seconds apart stay separate.
constexpr auto kStep = std::chrono::milliseconds(10);

// The editor and the module start out holding the same item.
void sameItem(Editing& e, ItemKind kind, int index) {
  // The test image is overwritten with the module's copy of the item, so the "before" values of
  // every later step agree on both sides.
  writeItem(e.rig.session.images, kind, index, readItem(e.rig.module.memory(), kind, index));
}

std::vector<Byte> moduleHas(Editing& e, const BlockRef& ref, std::size_t offset, std::size_t n) {
  // Running the rig first delivers whatever data sets are still queued. Without it the read would
  // show the module as it was before the undo or redo reached it.
  e.rig.run();
  return readBlock(e.rig.module.memory(), ref, offset, n);
}

template <typename What>
const What* lastAction(Editing& e) {
  const auto& all = e.rig.views.actions;
  // The search runs from the newest recorded action backwards, so the result is the latest action
  // of that kind. It returns null when the view never received one.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if (const auto* a = std::get_if<What>(&*it)) return a;
  }
  return nullptr;
}

// Two runs of the same drag: one wrapped in beginGesture/endGesture, one without. In both, 200
// edits spaced kStep apart must merge into a single step. The last value is 65 + 199 % 60 = 65 +
// 19 = 84, so the step reads "64 → 84". Tone index 1 is shown as "Tone 2", and offset 73 is 0x49,
// which gives the address 1F 00 22 49.
TEST(EditHistory, ADragIsOneStepUndoneToTheValueBeforeIt) {
  struct Case {
    const char* what;
    bool gesture;
  };
  for (const Case c :
       {Case{"pressed and released", true}, Case{"events without a gesture", false}}) {
    Editing e(Mode::kPatch);
    e.openWindow("E_TVF");
    sameItem(e, ItemKind::kPatch, kTemporaryIndex);
    EditHistory& h = e.editor.history();
    const BlockRef tone2 = tempPatch(BlockId::kTone, 1);
    e.rig.session.edit.CurTone = 1;
    // The value 64 is set in both the image and the module memory, so 64 is the value the step
    // restores on undo.
    e.poke(tone2, 73, {64});
    writeBlock(e.rig.module.memory(), tone2, 73, bytes({64}));
    if (c.gesture) h.beginGesture();
    for (int i = 0; i < 200; ++i) {
      // The values cycle through 65 to 124 and never return to 64, so the merged step always has a
      // real change to undo.
      e.editor.SetTonePar(1, 73, 65 + i % 60);
      e.rig.clock.advance(kStep);  // one window event each
    }
    if (c.gesture) h.endGesture();
    // Commit closes the open step, so the counts below see it as finished.
    h.commit();
    const int last = 65 + 199 % 60;
    ASSERT_EQ(h.steps(EditArea::kPatch), 1u) << c.what;
    EXPECT_EQ(h.step(EditArea::kPatch, 0).text,
              "Tone 2 TVF Cutoff Freq 64 \u2192 " + std::to_string(last))
        << c.what;
    // The view is told how many steps can be undone, so its undo control follows the history.
    EXPECT_EQ(lastAction<action::EditHistory>(e)->undoSteps, 1) << c.what;

    // Clearing the tap means sent() below holds only what the undo sent.
    e.rig.tap.sent.clear();
    ASSERT_TRUE(h.undo(EditArea::kPatch)) << c.what;
    // One data set with the value before the drag; the image, the module and the slider follow.
    const auto sent = e.sent();
    ASSERT_EQ(sent.size(), 1u) << c.what;
    EXPECT_EQ(sent[0].address, "1F 00 22 49");
    EXPECT_EQ(sent[0].data, bytes({64}));
    EXPECT_EQ(e.image(tone2, 73, 1), bytes({64})) << c.what;
    EXPECT_EQ(moduleHas(e, tone2, 73, 1), bytes({64})) << c.what;
    ASSERT_FALSE(e.shownAt(tone2, 73).empty());
    EXPECT_EQ(e.shownAt(tone2, 73).back().value, 64);
    // moveControl is set, so the slider itself is moved to the restored value, not only its text.
    EXPECT_TRUE(e.shownAt(tone2, 73).back().moveControl);
    EXPECT_EQ(e.rig.views.last(StatusTarget::kStatus).rfind("Undo: Tone 2 TVF Cutoff", 0), 0u);
    // A second undo has nothing left to undo. It returns false and says so on the status line.
    EXPECT_FALSE(h.undo(EditArea::kPatch));
    EXPECT_EQ(e.rig.views.last(StatusTarget::kStatus), "Nothing to undo");

    ASSERT_TRUE(h.redo(EditArea::kPatch));
    EXPECT_EQ(moduleHas(e, tone2, 73, 1), bytes({last})) << c.what;
    // Undo and redo are no steps of their own.
    EXPECT_EQ(h.steps(EditArea::kPatch), 1u);
    EXPECT_EQ(h.position(EditArea::kPatch), 1u);
  }
}

// Parameter 14 of the common block is the patch level, as named in the step texts below. Two
// changes two seconds apart give two steps, while changes kStep apart would merge.
TEST(EditHistory, ChangesOfOneParameterFarApartAreStepsOfTheirOwn) {
  Editing e(Mode::kPatch);
  EditHistory& h = e.editor.history();
  e.editor.SetPatchPar(14, 100);
  e.rig.clock.advance(std::chrono::seconds(2));
  e.editor.SetPatchPar(14, 90);
  e.rig.clock.advance(kStep);
  EXPECT_EQ(h.steps(EditArea::kPatch), 2u);
  // Setting a value it already has is no step.
  e.editor.SetPatchPar(14, 90);
  h.commit();
  EXPECT_EQ(h.steps(EditArea::kPatch), 2u);
  // A drag that ends where it started leaves nothing to undo.
  e.rig.clock.advance(std::chrono::seconds(2));
  // This run starts after a two-second pause, so it opens a new merge. It goes 90 → 91 → 95 → 90
  // and ends where it began, so no step is left.
  for (int v : {91, 95, 90}) {
    e.editor.SetPatchPar(14, v);
    e.rig.clock.advance(kStep);
  }
  EXPECT_EQ(h.steps(EditArea::kPatch), 2u);
}

TEST(EditHistory, UndoAcrossATypeChoiceRestoresTheOldTypeAndItsValues) {
  struct Case {
    const char* what;
    BlockId block;
    std::function<void(EffectEditor&)> choose;
  };
  const Case cases[] = {
      {"MFX type with its defaults", BlockId::kMfx, [](EffectEditor& f) { f.chooseMfxType(24); }},
      {"chorus type, values from the module", BlockId::kChorus,
       [](EffectEditor& f) { f.chooseChorusType(2); }},
      {"reverb type, values from the module", BlockId::kReverb,
       [](EffectEditor& f) { f.chooseReverbType(3); }},
  };
  for (const Case& c : cases) {
    Editing e(Mode::kPatch);
    for (const char* w : {"H_MFX", "H_Chorus", "H_Revb", "F_Patch"}) e.openWindow(w);
    EffectEditor& f = e.editor.effects();
    f.setMfxDefaults(parsePresetMfx(buildPresetMfx(MfxCatalogue::builtIn())));
    const BlockRef ref = tempPatch(c.block);
    // locate gives the block's size, so the whole block is compared, not just the type byte.
    const std::size_t size = locate(ref)->size;
    // The module's block: type 1 and values no type's defaults have.
    std::vector<Byte> old(size, 0);
    old[0] = 1;
    // Bytes 1 to 15 become 1 to 15, byte 16 wraps to 0, and so on.
    for (std::size_t i = 1; i < size; ++i) old[i] = static_cast<Byte>(i % 16);
    writeBlock(e.rig.module.memory(), ref, 0, old);
    sameItem(e, ItemKind::kPatch, kTemporaryIndex);
    c.choose(f);
    // Chorus and reverb choices ask the module for their block. Running the rig lets that answer
    // reach the image before the step is committed, so the step records the full new block.
    ASSERT_TRUE(e.rig.run());
    EditHistory& h = e.editor.history();
    h.commit();
    ASSERT_EQ(h.steps(EditArea::kPatch), 1u) << c.what;
    // If the choice left the block unchanged, the undo and redo checks below would pass without
    // testing anything.
    ASSERT_NE(e.image(ref, 0, size), old) << c.what << ": the choice changed nothing";
    const auto chosen = e.image(ref, 0, size);

    ASSERT_TRUE(h.undo(EditArea::kPatch)) << c.what;
    // Undo restores every byte of the old block in both the image and the module, including the
    // type byte.
    EXPECT_EQ(e.image(ref, 0, size), old) << c.what;
    EXPECT_EQ(moduleHas(e, ref, 0, size), old) << c.what;
    ASSERT_TRUE(h.redo(EditArea::kPatch)) << c.what;
    EXPECT_EQ(e.image(ref, 0, size), chosen) << c.what;
    EXPECT_EQ(moduleHas(e, ref, 0, size), chosen) << c.what;
  }
}

// The sequence is a step at offset 73 (64 → 80), then a change received from the module at 77,
// then a step at offset 0 (100 → 90). Each undo may restore only its own bytes.
TEST(EditHistory, AReceivedChangeBetweenTwoStepsSurvivesAnUndoOfTheLaterOne) {
  Editing e(Mode::kPatch);
  sameItem(e, ItemKind::kPatch, kTemporaryIndex);
  EditHistory& h = e.editor.history();
  const BlockRef tone1 = tempPatch(BlockId::kTone, 0);
  e.poke(tone1, 0, {100});
  e.poke(tone1, 73, {64});
  e.poke(tone1, 77, {10});
  e.editor.SetTonePar(0, 73, 80);
  e.rig.clock.advance(kStep);
  // The module reports a resonance turned at its panel: no step.
  writeBlock(e.rig.module.memory(), tone1, 77, bytes({20}));
  // Offset 77 is 0x4D, so 1F 00 20 4D is tone 1's resonance. A received change must not become a
  // step.
  e.receive(test::at(0x1F, 0x00, 0x20, 0x4D), bytes({20}));
  e.rig.clock.advance(kStep);
  e.editor.SetTonePar(0, 0, 90);
  e.rig.clock.advance(kStep);
  ASSERT_EQ(h.steps(EditArea::kPatch), 2u);

  ASSERT_TRUE(h.undo(EditArea::kPatch));
  EXPECT_EQ(e.image(tone1, 0, 1), bytes({100}));
  EXPECT_EQ(e.image(tone1, 73, 1), bytes({80}));
  // Undoing the later step touches offset 0 only. The received value 20 at offset 77 stays.
  EXPECT_EQ(e.image(tone1, 77, 1), bytes({20}));
  ASSERT_TRUE(h.undo(EditArea::kPatch));
  EXPECT_EQ(e.image(tone1, 73, 1), bytes({64}));
  EXPECT_EQ(e.image(tone1, 77, 1), bytes({20}));
  // Neither undo sent anything to offset 77, so the module also keeps 20.
  EXPECT_EQ(moduleHas(e, tone1, 77, 1), bytes({20}));
}

// Eight changes two seconds apart give the steps 0→1, 1→2 … 7→8. With a limit of five, only 3→4
// through 7→8 remain.
TEST(EditHistory, TheBoundDropsTheOldestSteps) {
  Editing e(Mode::kPatch);
  EditHistory& h = e.editor.history();
  h.setLimit(5);
  for (int v = 1; v <= 8; ++v) {
    e.editor.SetPatchPar(14, v);
    e.rig.clock.advance(std::chrono::seconds(2));
  }
  ASSERT_EQ(h.steps(EditArea::kPatch), 5u);
  EXPECT_EQ(h.step(EditArea::kPatch, 0).text, "Patch Level 3 \u2192 4");
  // Undoing everything that is left lands on level 3, the "before" value of the oldest step kept.
  while (h.undo(EditArea::kPatch)) {
  }
  EXPECT_EQ(e.image(tempPatch(BlockId::kCommon), 14, 1), bytes({3}));
  EXPECT_EQ(h.position(EditArea::kPatch), 0u);
  // A smaller bound drops more of the oldest at once.
  h.jumpTo(EditArea::kPatch, 5);
  h.setLimit(2);
  EXPECT_EQ(h.steps(EditArea::kPatch), 2u);
  EXPECT_EQ(h.undoText(EditArea::kPatch), "Patch Level 7 \u2192 8");
  // So does the memory budget, the kept histories of earlier choices first; the last step
  // always stays.
  e.rig.engine.system.selectPatch(87, 64, 1);
  e.editor.SetPatchPar(14, 20);
  e.rig.engine.system.selectPatch(87, 64, 2);
  e.editor.SetPatchPar(14, 30);
  e.rig.clock.advance(std::chrono::seconds(2));
  e.editor.SetPatchPar(14, 40);
  // A one-byte budget drops the first patch's kept history and every step but the newest of the
  // current patch.
  h.setMemoryBudget(1);
  EXPECT_EQ(h.steps(EditArea::kPatch), 1u);
  EXPECT_EQ(h.undoText(EditArea::kPatch), "Patch Level 30 \u2192 40");
  // The first patch's history was dropped under the budget, so choosing it again finds no steps.
  e.rig.engine.system.selectPatch(87, 64, 1);
  EXPECT_EQ(h.steps(EditArea::kPatch), 0u);
}

TEST(EditHistory, UndoSendsAsFewDataSetsAsCoverTheStep) {
  Editing e(Mode::kPatch);
  EditHistory& h = e.editor.history();
  {
    // The Gesture object groups every edit made in this scope into one step with the given name.
    EditHistory::Gesture g(h, "Three tones");
    e.editor.SetTonePar(0, 73, 10);   // 1F 00 20 49
    e.editor.SetTonePar(0, 77, 11);   // four bytes on: the same data set
    e.editor.SetTonePar(0, 110, 77);  // two nibbles far on: a data set of its own
    e.editor.SetTonePar(2, 0, 12);    // another block
  }
  ASSERT_EQ(h.steps(EditArea::kPatch), 1u);
  EXPECT_EQ(h.undoText(EditArea::kPatch), "Three tones");
  e.rig.tap.sent.clear();
  ASSERT_TRUE(h.undo(EditArea::kPatch));
  const auto sent = e.sent();
  // Three data sets come out. Offsets 73 and 77 (0x49 to 0x4D) share one five-byte set that also
  // carries the unchanged bytes between them. Offset 110 (0x6E) gets a two-byte set. Tone index 2
  // lies in another block at 1F 00 24 00.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].address, "1F 00 20 49");
  // The image held zeros before the gesture, so undo sends zeros.
  EXPECT_EQ(sent[0].data, bytes({0, 0, 0, 0, 0}));
  EXPECT_EQ(sent[1].address, "1F 00 20 6E");
  EXPECT_EQ(sent[1].data, bytes({0, 0}));
  EXPECT_EQ(sent[2].address, "1F 00 24 00");
  EXPECT_EQ(sent[2].data, bytes({0}));
}

TEST(EditHistory, AJumpShowsEveryStepAndSendsEachByteOnce) {
  Editing e(Mode::kPatch);
  EditHistory& h = e.editor.history();
  // Steps one to three are 0→10, 10→20 and 20→30 on level. Step four is 0→40 on offset 15.
  for (int v : {10, 20, 30}) {
    e.editor.SetPatchPar(14, v);
    e.rig.clock.advance(std::chrono::seconds(2));
  }
  e.editor.SetPatchPar(15, 40);
  e.rig.clock.advance(kStep);
  ASSERT_EQ(h.steps(EditArea::kPatch), 4u);
  e.rig.tap.sent.clear();
  // Jumping back to position 1 undoes three steps, two of them on offset 14. Offsets 14 and 15
  // still go out once each, as one two-byte set {10, 0}.
  ASSERT_TRUE(h.jumpTo(EditArea::kPatch, 1));
  EXPECT_EQ(e.image(tempPatch(BlockId::kCommon), 14, 2), bytes({10, 0}));
  const auto sent = e.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].data, bytes({10, 0}));
  EXPECT_EQ(h.position(EditArea::kPatch), 1u);
  EXPECT_EQ(h.redoText(EditArea::kPatch), "Patch Level 10 \u2192 20");
  // A new step drops what could have been redone.
  e.editor.SetPatchPar(16, 1);
  h.commit();
  EXPECT_EQ(h.steps(EditArea::kPatch), 2u);
  EXPECT_FALSE(h.canRedo(EditArea::kPatch));
}

TEST(EditHistory, EachChosenItemKeepsItsOwnHistory) {
  Editing e(Mode::kPatch);
  EditHistory& h = e.editor.history();
  // The first value 87 chooses a patch, as opposed to 86 below, which the test expects to land in
  // the rhythm area.
  e.rig.engine.system.selectPatch(87, 64, 5);
  e.editor.SetPatchPar(14, 33);
  e.rig.clock.advance(std::chrono::seconds(2));
  e.editor.SetPatchPar(14, 44);
  h.commit();
  ASSERT_EQ(h.steps(EditArea::kPatch), 2u);
  // Another patch: a fresh history.
  e.rig.engine.system.selectPatch(87, 64, 6);
  EXPECT_EQ(h.steps(EditArea::kPatch), 0u);
  EXPECT_FALSE(h.canUndo(EditArea::kPatch));
  EXPECT_EQ(lastAction<action::EditHistory>(e)->undoSteps, 0);
  // Back to the first: its steps come back, ready to be redone on the patch as stored.
  e.rig.engine.system.selectPatch(87, 64, 5);
  EXPECT_EQ(h.steps(EditArea::kPatch), 2u);
  EXPECT_EQ(h.position(EditArea::kPatch), 0u);
  EXPECT_EQ(h.redoText(EditArea::kPatch), "Patch Level 0 \u2192 33");
  // A rhythm set chosen leaves the patch's history alone.
  e.rig.engine.system.selectPatch(86, 64, 1);
  EXPECT_EQ(h.steps(EditArea::kPatch), 2u);
  EXPECT_EQ(h.choice(EditArea::kRhythm), (ItemChoice{86, 64, 1}));
}

TEST(EditHistory, TheSoundModeAndTheChoicesOfTheSetupAreNoSteps) {
  Editing e(Mode::kPatch);
  EditHistory& h = e.editor.history();
  // A view switch sets the sound mode, a choice the bank and program: where the module is.
  e.rig.engine.system.setupSet(0, 2);
  e.rig.engine.system.selectPatch(87, 64, 5);
  h.commit();
  EXPECT_EQ(h.steps(EditArea::kSystem), 0u);
  // A master switch is the user's own edit.
  const BlockRef setup{ItemKind::kSystem, 0, BlockId::kSetup, 0};
  // Byte 10 of the setup is read first so that 1 - mfx always flips it between 0 and 1, which
  // guarantees a real change.
  const int mfx = readBlock(e.rig.session.images, setup, 10, 1).front();
  e.rig.engine.system.effectMasterSwitch(10, 1 - mfx);
  h.commit();
  EXPECT_EQ(h.steps(EditArea::kSystem), 1u);
}

TEST(EditHistory, UndoingAPartsSoundChoiceBringsBackTheSoundAsEdited) {
  Editing e(Mode::kPerformance);
  EditHistory& h = e.editor.history();
  const BlockRef part1 = test::performance(BlockId::kPart, 0);
  // Patch item 0 is the sound part 1 plays, so tone 1 of it is what SetTonePar(0, …) edits in
  // performance mode.
  const BlockRef tone1 = {ItemKind::kPatch, 0, BlockId::kTone, 0};
  // Part 1 starts on sound 87 64 5, bytes 4 to 6 of its block.
  e.poke(part1, 4, {87, 64, 5});
  e.editor.SetTonePar(0, 0, 33);
  e.rig.clock.advance(kStep);
  e.editor.SetPartPatch(0, 87, 64, 6);
  e.rig.clock.advance(kStep);
  ASSERT_EQ(h.steps(EditArea::kPerformance), 2u);
  EXPECT_EQ(h.undoText(EditArea::kPerformance), "Part 1 Sound 87 64 5 \u2192 87 64 6");
  // The bytes of the newly chosen sound are put into the image as if the module had answered. Redo
  // must bring these back.
  e.poke(tone1, 0, {99});  // the new sound, as the module sent it

  e.rig.tap.sent.clear();
  ASSERT_TRUE(h.undo(EditArea::kPerformance));
  // Undo restores both steps' worth of state: the part's sound bytes and the tone value 33 edited
  // on the old sound.
  EXPECT_EQ(e.image(part1, 4, 3), bytes({87, 64, 5}));
  EXPECT_EQ(e.image(tone1, 0, 1), bytes({33}));
  // The part's bank select first, then the sound's blocks as the editor had them.
  const auto sent = e.sent();
  // There must be at least three data sets: the part's bank select and more than one block of the
  // restored sound.
  ASSERT_GT(sent.size(), 2u);
  EXPECT_EQ(sent[0].data, bytes({87, 64, 5}));
  EXPECT_EQ(moduleHas(e, tone1, 0, 1), bytes({33}));
  // Redo brings the new sound back as it arrived.
  ASSERT_TRUE(h.redo(EditArea::kPerformance));
  EXPECT_EQ(e.image(tone1, 0, 1), bytes({99}));
  // Redo sends the part's new sound choice to the module again.
  EXPECT_EQ(moduleHas(e, part1, 4, 3), bytes({87, 64, 6}));
}

TEST(EditHistory, StepsAreNamedByParameterAndValues) {
  struct Case {
    const char* what;
    Mode mode;
    // Each case edits through the ParamEditor and expects one step whose text names the parameter
    // with its old and new values.
    std::function<void(ParamEditor&)> edit;
    std::string text;
  };
  const Case cases[] = {
      {"a tone value", Mode::kPatch, [](ParamEditor& p) { p.SetTonePar(1, 4, 127); },
       "Tone 2 Pan L64 \u2192 R63"},
      {"a name", Mode::kPatch,
       [](ParamEditor& p) { p.SetName(p.patchBlock(BlockId::kCommon), "Warm Pad"); },
       "Patch Name  \u2192 Warm Pad"},
      {"a part's value", Mode::kPerformance, [](ParamEditor& p) { p.SetPartPar(2, 7, 90); },
       "Part 3 Level 0 \u2192 90"},
      {"a rhythm key", Mode::kRhythm, [](ParamEditor& p) { p.SetRhyTonePar(15, 14, 5); },
       "Key C2 Level 0 \u2192 5"},
      {"an MFX type and its defaults", Mode::kPatch,
       [](ParamEditor& p) {
         // The MFX window is opened because effect edits act only while their window is open. The
         // shipped defaults are set so the choice also writes the type's values.
         p.session().windows.setWinState(WindowId::H_MFX, 2);
         p.effects().setMfxDefaults(parsePresetMfx(buildPresetMfx(MfxCatalogue::builtIn())));
         p.effects().chooseMfxType(24);
       },
       "MFX Type THROUGH \u2192 24 REVERB (+32 more)"},
  };
  for (const Case& c : cases) {
    Editing e(c.mode);
    // The first twelve bytes of the common block are set to spaces so the patch name reads blank
    // before the edit. The name text then shows nothing before the arrow.
    for (int b = 0; b < 12; ++b)
      e.poke(tempPatch(BlockId::kCommon), static_cast<std::size_t>(b), {' '});
    c.edit(e.editor);
    EditHistory& h = e.editor.history();
    h.commit();
    // The area is derived from the mode, so each case counts steps where its own edits land.
    const EditArea area = editAreaOf(c.mode);
    ASSERT_EQ(h.steps(area), 1u) << c.what;
    EXPECT_EQ(h.undoText(area), c.text) << c.what;
  }
}

TEST(EditHistory, MemoryIsCountedAndSystemEditsAreStepsToo) {
  Editing e(Mode::kPatch);
  EditHistory& h = e.editor.history();
  // The baseline is taken before any step, so the check below sees the step's own cost.
  const std::size_t empty = h.memoryBytes();
  e.rig.engine.system.setupSet(10, 1);  // the MFX master switch
  e.rig.clock.advance(kStep);
  ASSERT_EQ(h.steps(EditArea::kSystem), 1u);
  EXPECT_GT(h.memoryBytes(), empty);
  ASSERT_TRUE(h.undo(EditArea::kSystem));
  EXPECT_EQ(readBlock(e.rig.session.images, {ItemKind::kSystem, 0, BlockId::kSetup, 0}, 10, 1),
            bytes({0}));
  // Undoing the system step informs the view through a MasterSwitches action.
  EXPECT_NE(lastAction<action::MasterSwitches>(e), nullptr);
}

// The system rows pass the door to the system's set operations: the sound mode and the chosen
// sounds are the module's state and never a step; the rest of the system is the user's edit.
TEST(EditHistory, SystemRowsThroughTheDoorAreStepsExceptTheSoundModeAndTheChoices) {
  // Three system blocks are used: the setup, the system common block and the EQ block.
  Editing e(Mode::kPatch);
  EditHistory& h = e.editor.history();
  const BlockRef setup{ItemKind::kSystem, 0, BlockId::kSetup, 0};
  const BlockRef common{ItemKind::kSystem, 0, BlockId::kSystemCommon, 0};
  const BlockRef eq{ItemKind::kSystem, 0, BlockId::kSystemEq, 0};
  // Setup offset 0 is the sound mode. It reaches the module but is never recorded as a step.
  e.editor.change(setup, 0, 3);
  e.rig.clock.advance(kStep);
  EXPECT_EQ(h.steps(EditArea::kSystem), 0u);
  EXPECT_EQ(moduleHas(e, setup, 0, 1), bytes({3}));

  // 1024 is 0x400, so its four nibbles go out as 0, 4, 0, 0. The text shown for it is 440.0 Hz.
  e.editor.change(common, 0, 1024);  // master tune as four nibbles
  e.rig.clock.advance(kStep);
  e.editor.change(eq, 6, 20);
  e.rig.clock.advance(kStep);
  EXPECT_EQ(h.steps(EditArea::kSystem), 2u);
  const auto sent = e.sent();
  ASSERT_GE(sent.size(), 2u);
  // The two newest data sets are the master tune at 02 00 00 00 and EQ offset 6 at 02 00 02 06.
  EXPECT_EQ(sent[sent.size() - 2].address, "02 00 00 00");
  EXPECT_EQ(sent[sent.size() - 2].data, bytes({0, 4, 0, 0}));
  EXPECT_EQ(sent.back().address, "02 00 02 06");
  EXPECT_EQ(sent.back().data, bytes({20}));
  EXPECT_EQ(e.editor.textOf(common, 0, 1024), "440.0 Hz");

  // Undo reverts only the newest step, the EQ value. The module matches the image again, and the
  // sound mode stays at 3.
  ASSERT_TRUE(h.undo(EditArea::kSystem));
  EXPECT_EQ(moduleHas(e, eq, 6, 1), e.image(eq, 6, 1));
  EXPECT_NE(e.image(eq, 6, 1), bytes({20}));
  EXPECT_EQ(e.image(setup, 0, 1), bytes({3}));
}

}  // namespace
}  // namespace quillon
