/*
 * These tests cover editing effects through the EffectEditor that a ParamEditor holds, against the
 * virtual module. Each test builds an Editing rig and opens windows with setWinState. It then
 * edits, chooses types or feeds received data sets, and reads three records: the data sets and
 * requests at the tap, the image, and the view's shown rows and actions. An edit becomes one data
 * set at the block it targets and is stored and shown. Received changes are stored always but
 * shown only while their window is open. Choosing an MFX type sends the type byte and then its
 * defaults, while a chorus or reverb choice sends and then asks the module for its block. Parts
 * beyond the module's part count are neither edited nor asked for.
 */
#include <gtest/gtest.h>

#include <functional>

#include "params/chorus_reverb_slots.h"
#include "tests/params/editing.h"

namespace quillon {
namespace {

using test::at;
using test::bytes;
using test::Editing;
using test::performance;
using test::tempPatch;
using test::tempRhythm;

template <typename What>
std::vector<What> actionsOf(const Editing& e) {
  std::vector<What> out;
  for (const WindowAction& a : e.rig.views.actions) {
    if (const auto* w = std::get_if<What>(&a)) out.push_back(*w);
  }
  return out;
}

// A patch as this module's MFX is given (by the catalogue's defaults, as shipped).
MfxDefaults shippedDefaults() {
  // The built-in catalogue's preset bytes are built and parsed back. setMfxDefaults needs these
  // before a type choice will send default values.
  return parsePresetMfx(buildPresetMfx(MfxCatalogue::builtIn()));
}

// Each case edits once and expects exactly one data set. In every four-byte value here the bytes
// are the nibbles of 0x8000 plus the value: for example 1015 = 0x3F7 gives 08 03 0F 07, and 3022 =
// 0xBCE gives 08 0B 0C 0E. An MFX parameter p lies at 17 + 4p, so parameter 1 sits at 21 (0x15).
TEST(EffectEditing, EachEditBecomesOneDataSetAtTheEditedBlock) {
  struct Case {
    const char* what;
    Mode mode;
    std::function<void(Editing&)> setUp;
    std::function<void(EffectEditor&)> edit;
    BlockRef block;
    std::size_t offset;
    std::string address;
    std::vector<Byte> data;
  };
  // In these cases part 3 plays a rhythm set and part 5 a patch. The edits must land in the block
  // of the item that part plays, not in the temporary patch.
  const BlockRef partRhythmMfx{ItemKind::kRhythm, 2, BlockId::kMfx, 0};
  const BlockRef partPatchChorus{ItemKind::kPatch, 4, BlockId::kChorus, 0};
  const Case cases[] = {
      {"chorus DELAY, Delay LEFT", Mode::kPatch,
       [](Editing& e) {
         e.poke(tempPatch(BlockId::kChorus), 0, {2});
         e.editor.effects().fillWindow(WindowId::H_Chorus);
       },
       [](EffectEditor& f) { f.SetChorusPar(2, 1, 1015); }, tempPatch(BlockId::kChorus), 4,
       "1F 00 04 04", bytes({0x08, 0x03, 0x0F, 0x07})},
      {"MFX value 15",
       Mode::kPatch,
       {},
       [](EffectEditor& f) { f.SetMfxPar(1, 1, 15); },
       tempPatch(BlockId::kMfx),
       21,
       "1F 00 02 15",
       bytes({0x08, 0x00, 0x00, 0x0F})},
      {"MFX value 3022",
       Mode::kRhythm,
       {},
       [](EffectEditor& f) { f.SetMfxPar(45, 0, 3022); },
       tempRhythm(BlockId::kMfx),
       17,
       "1F 10 02 11",
       bytes({0x08, 0x0B, 0x0C, 0x0E})},
      {"MFX B from part 3 playing a rhythm set", Mode::kPerformance,
       [](Editing& e) {
         // Bytes 4 to 6 of part 3 make it play a rhythm set. Performance parameter 49 is set to 3,
         // and CurMfxSlot 1 picks that source for MFX B.
         e.poke(performance(BlockId::kPart, 2), 4, {86, 64, 0});
         e.editor.SetPerfPar(49, 3);
         e.session().edit.CurMfxSlot = 1;
       },
       [](EffectEditor& f) { f.SetMfxPar(1, 0, 1); }, partRhythmMfx, 17, "11 50 02 11",
       bytes({0x08, 0x00, 0x00, 0x01})},
      {"chorus level from part 5 playing a patch", Mode::kPerformance,
       [](Editing& e) {
         e.poke(performance(BlockId::kPart, 4), 4, {87, 64, 0});
         e.editor.SetPerfPar(51, 5);
       },
       [](EffectEditor& f) { f.SetChorusLevel(100); }, partPatchChorus, 1, "12 00 04 01",
       bytes({100})},
      {"reverb output C",
       Mode::kPatch,
       {},
       [](EffectEditor& f) { f.SetReverbOut(2); },
       tempPatch(BlockId::kReverb),
       2,
       "1F 00 06 02",
       bytes({2})},
      {"SRV HF damp gain", Mode::kPatch, [](Editing& e) { e.editor.effects().SetReverbType(3); },
       [](EffectEditor& f) { f.SetReverbPar(3, 9, 36); }, tempPatch(BlockId::kReverb), 39,
       "1F 00 06 27", bytes({0x08, 0x00, 0x02, 0x04})},
      {"control source 2 to Bend",
       Mode::kPatch,
       {},
       [](EffectEditor& f) { f.SetMfxCommon(1, 9, 96); },
       tempPatch(BlockId::kMfx),
       9,
       "1F 00 02 09",
       bytes({96})},
      {"performance MFX send level",
       Mode::kPerformance,
       {},
       [](EffectEditor& f) { f.SetMfxCommon(24, 2, 127); },
       performance(BlockId::kMfx),
       2,
       "10 00 02 02",
       bytes({127})},
  };
  for (const Case& c : cases) {
    Editing e(c.mode);
    // Every effect window is opened, because effect edits do nothing while their window is closed.
    for (const char* w : {"H_MFX", "H_Chorus", "H_Revb", "F_Patch", "RR_Rhythm", "D_Perform"})
      e.openWindow(w);
    if (c.setUp) c.setUp(e);
    // Clearing the tap here means anything the setUp step sent is not counted.
    e.rig.tap.sent.clear();
    c.edit(e.editor.effects());
    const auto sent = e.sent();
    ASSERT_EQ(sent.size(), 1u) << c.what;
    EXPECT_EQ(sent[0].address, c.address) << c.what;
    EXPECT_EQ(sent[0].data, c.data) << c.what;
    // The image must hold exactly the bytes sent, so the store and the send agree.
    EXPECT_EQ(e.image(c.block, c.offset, c.data.size()), c.data) << c.what;
    EXPECT_FALSE(e.shownAt(c.block, c.offset).empty()) << c.what;
  }
}

TEST(EffectEditing, ParametersNeedTheirWindowAndPopulatingSendsNothing) {
  Editing e(Mode::kPatch);
  EffectEditor& f = e.editor.effects();
  // All three windows are closed, so none of these calls sends, stores or shows anything.
  f.SetMfxPar(1, 1, 15);
  f.SetChorusPar(1, 0, 10);
  f.SetReverbPar(1, 1, 10);
  EXPECT_TRUE(e.rig.tap.sent.empty());
  EXPECT_EQ(e.image(tempPatch(BlockId::kMfx), 21, 4), bytes({0, 0, 0, 0}));
  EXPECT_TRUE(e.rig.views.shown.empty());

  e.openWindow("H_MFX");
  e.openWindow("F_Patch");
  // While Populating is set, edits are stored and shown but nothing is sent to the module.
  e.session().edit.Populating = true;
  f.SetMfxPar(1, 1, 15);
  f.SetMfxCommon(1, 4, 3);
  EXPECT_TRUE(e.rig.tap.sent.empty());
  // 15 is stored as 08 00 00 0F, the same form an edit would send.
  EXPECT_EQ(e.image(tempPatch(BlockId::kMfx), 21, 4), bytes({8, 0, 0, 15}));
  EXPECT_EQ(e.shownAt(tempPatch(BlockId::kMfx), 21).at(0).text, "0 dB");
  EXPECT_TRUE(e.shownAt(tempPatch(BlockId::kMfx), 21).at(0).moveControl);
  EXPECT_EQ(e.shownAt(tempPatch(BlockId::kMfx), 4).at(0).text, "D");
}

TEST(EffectEditing, ReceivedMfxChangesShowThroughTheMfxDisplay) {
  Editing e(Mode::kPatch);
  EffectEditor& f = e.editor.effects();
  // With the window closed the change is stored as it came and nothing is shown.
  e.receive(at(0x1F, 0, 0x02, 0x15), {0x08, 0x00, 0x07, 0x0F});
  EXPECT_EQ(e.image(tempPatch(BlockId::kMfx), 21, 4), bytes({0x08, 0x00, 0x07, 0x0F}));
  EXPECT_TRUE(e.rig.views.shown.empty());

  e.openWindow("H_MFX");
  e.openWindow("F_Patch");
  // A received type byte updates the current type, shows its name and asks the view for that
  // type's layout.
  e.receive(at(0x1F, 0, 0x02, 0x00), {17});  // the type, from the module's panel
  EXPECT_EQ(f.CurMfxType(), 17);
  EXPECT_EQ(e.shownAt(tempPatch(BlockId::kMfx), 0).back().text, "17 STEREO DELAY");
  const auto layouts = actionsOf<action::EffectLayout>(e);
  ASSERT_EQ(layouts.size(), 1u);
  EXPECT_EQ(layouts[0].window, transfer::kEffectMfx);
  EXPECT_EQ(layouts[0].type, 17);

  // 0x7F in the low nibbles is 127, parameter 1's value, shown through the delay text.
  e.receive(at(0x1F, 0, 0x02, 0x15), {0x08, 0x00, 0x07, 0x0F});
  const auto shown = e.shownAt(tempPatch(BlockId::kMfx), 21);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].value, 127);  // parameter 1, "Left"
  EXPECT_EQ(shown[0].text, delayText(127));
  // A run of send levels and parameters, and a parameter the type has no row for.
  e.receive(at(0x1F, 0, 0x02, 0x02), {90});
  EXPECT_EQ(e.shownAt(tempPatch(BlockId::kMfx), 2).back().text, "90");
  e.receive(at(0x1F, 0, 0x03, 0x0D), {0x08, 0x01, 0x02, 0x03});  // parameter 31
  // 03 0D lies 128 + 13 = 141 bytes after the block start 02 00, which is 17 + 4 × 31, parameter
  // 31. That parameter has no row, so it is stored but not shown.
  EXPECT_EQ(e.image(tempPatch(BlockId::kMfx), 141, 4), bytes({8, 1, 2, 3}));
  EXPECT_TRUE(e.shownAt(tempPatch(BlockId::kMfx), 141).empty());
  EXPECT_TRUE(e.rig.tap.sent.empty());
  // The receive path leaves Populating as it found it, so later edits are sent again.
  EXPECT_FALSE(e.session().edit.Populating);

  // A change of an MFX block nobody edits is only stored.
  e.rig.views.shown.clear();
  // 11 00 02 01 is the MFX of patch item 0, a block no window edits here.
  e.receive(at(0x11, 0, 0x02, 0x01), {55});
  EXPECT_EQ(e.image({ItemKind::kPatch, 0, BlockId::kMfx, 0}, 1, 1)[0], 55);
  EXPECT_TRUE(e.rig.views.shown.empty());
}

TEST(EffectEditing, ChoosingAnMfxTypeSendsItsByteThenItsDefaultsAsOneMessage) {
  Editing e(Mode::kPatch);
  EffectEditor& f = e.editor.effects();
  e.openWindow("H_MFX");
  f.setMfxDefaults(shippedDefaults());
  // 24 is 0x18 and goes first on its own. The defaults follow at offset 17 (0x11) as one 128-byte
  // set, four bytes for each of 32 parameters.
  f.chooseMfxType(24);  // "24 REVERB"
  const auto sent = e.sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].address, "1F 00 02 00");
  EXPECT_EQ(sent[0].data, bytes({0x18}));
  EXPECT_EQ(sent[1].address, "1F 00 02 11");
  ASSERT_EQ(sent[1].data.size(), 128u);
  const auto defaults = MfxCatalogue::builtIn().defaults(24);
  EXPECT_TRUE(std::equal(defaults.begin(), defaults.end(), sent[1].data.begin()));
  EXPECT_EQ(e.image(tempPatch(BlockId::kMfx), 17, 128), sent[1].data);
  EXPECT_EQ(f.CurMfxType(), 24);
  EXPECT_EQ(actionsOf<action::EffectLayout>(e).at(0).type, 24);
  // The rows show the new type's values.
  const MfxParam* time = MfxCatalogue::builtIn().param(24, 2);
  ASSERT_NE(time, nullptr);
  // Parameter 2 lies at 17 + 8 = 25 and shows the new type's default.
  EXPECT_EQ(e.shownAt(tempPatch(BlockId::kMfx), 25).back().value, time->defaultValue);

  // Without defaults for the type only its byte goes; nothing while populating; nothing
  // chosen, nothing at all.
  e.rig.tap.sent.clear();
  f.setMfxDefaults({});
  // With the defaults cleared, choosing a type sends only its byte.
  f.chooseMfxType(17);
  ASSERT_EQ(e.sent().size(), 1u);
  EXPECT_EQ(e.sent()[0].data, bytes({17}));
  e.session().edit.Populating = true;
  // While populating, the choice sends nothing but still becomes the current type, 3 in the check
  // below.
  f.chooseMfxType(3);
  e.session().edit.Populating = false;
  // Out-of-range types (-1 and 91) send nothing and leave the current type unchanged.
  f.chooseMfxType(-1);
  f.chooseMfxType(91);
  EXPECT_EQ(e.sent().size(), 1u);
  EXPECT_EQ(f.CurMfxType(), 3);
}

// Every type of the catalogue: chosen, shown from the image, and every parameter edited at
// its highest value reaches its four bytes at 17 + 4p and reads back.
TEST(EffectEditing, EveryMfxTypeCanBeChosenShownAndEdited) {
  const MfxCatalogue& catalogue = MfxCatalogue::builtIn();
  // Each type gets a fresh rig, so no earlier choice or edit carries over.
  for (int t = 0; t < kMfxTypeCount; ++t) {
    Editing e(Mode::kPatch);
    EffectEditor& f = e.editor.effects();
    e.openWindow("H_MFX");
    f.setMfxDefaults(shippedDefaults());
    f.chooseMfxType(t);
    // Two data sets, the type byte and the defaults, show that every type has shipped defaults.
    ASSERT_EQ(e.sent().size(), 2u) << t;

    // The shown list is cleared so that fillWindow must show each parameter row exactly once.
    e.rig.views.shown.clear();
    f.fillWindow(WindowId::H_MFX);
    for (const MfxParam& q : catalogue.type(t).params) {
      const std::size_t offset = mfxParamOffset(q.p);
      const auto shown = e.shownAt(tempPatch(BlockId::kMfx), offset);
      ASSERT_EQ(shown.size(), 1u) << t << "/" << q.p;
      // The shown value is the default after the parameter's adjust rule, the form the row
      // displays.
      EXPECT_EQ(shown[0].value, q.rule.adjust(q.defaultValue)) << t << "/" << q.p;
      EXPECT_EQ(shown[0].text, mfxParamText(catalogue, t, q.p, shown[0].value)) << t << "/" << q.p;
      EXPECT_FALSE(shown[0].text.empty()) << t << "/" << q.p;
    }
    for (const MfxParam& q : catalogue.type(t).params) {
      e.rig.tap.sent.clear();
      // An edit at the highest value checks the top of each range.
      f.SetMfxPar(t, q.p, q.max);
      const auto sets = e.rig.tap.dataSets();
      ASSERT_EQ(sets.size(), 1u) << t << "/" << q.p;
      const auto message = parseExclusive(sets[0]).message;
      ASSERT_TRUE(message);
      // The sent address must decode back to the temporary patch's MFX block at offset 17 + 4p.
      const auto where = decodeAddress(message->address);
      ASSERT_TRUE(where);
      EXPECT_EQ(where->ref, tempPatch(BlockId::kMfx));
      EXPECT_EQ(where->offset, mfxParamOffset(q.p)) << t << "/" << q.p;
      const auto four = encodeEffectValue(q.max);
      EXPECT_TRUE(std::equal(four.begin(), four.end(), message->body.begin(), message->body.end()));
      // Encoding and decoding the highest value round-trips, so no parameter's range is lost in
      // the four bytes.
      EXPECT_EQ(decodeEffectValue(four), q.max);
    }
  }
}

TEST(EffectEditing, ChoosingAChorusTypeSendsItsDefaultsThenAsksForTheBlock) {
  Editing e(Mode::kPatch);
  EffectEditor& f = e.editor.effects();
  e.openWindow("H_Chorus");
  // The module holds a chorus of its own after the type change.
  writeBlock(e.rig.module.memory(), tempPatch(BlockId::kChorus), 1, bytes({77, 1, 2}));
  f.chooseChorusType(1);  // "CHORUS"
  auto sent = e.sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].address, "1F 00 04 00");
  EXPECT_EQ(sent[0].data, bytes({1}));
  EXPECT_EQ(sent[1].address, "1F 00 04 04");
  const auto defaults = chorusTypeDefaults(1);
  EXPECT_EQ(sent[1].data, std::vector<Byte>(defaults.begin(), defaults.end()));
  // The defaults are sent but not written to the image. The block only arrives with the module's
  // answer.
  EXPECT_EQ(e.image(tempPatch(BlockId::kChorus), 4, 4), bytes({0, 0, 0, 0})) << "not stored";
  ASSERT_EQ(e.rig.tap.requested().size(), 1u);
  EXPECT_EQ(e.rig.tap.requested()[0], tempPatch(BlockId::kChorus));
  // Asking for the block sets a transfer state, which the run below clears.
  EXPECT_EQ(codeNumber(e.session().TransferState), 51);

  e.rig.run();
  EXPECT_EQ(e.session().TransferState, transfer::kNone);
  // The image now holds the module's block: type 1, the 77, 1, 2 written earlier, and the defaults
  // the module applied at offset 4.
  EXPECT_EQ(e.image(tempPatch(BlockId::kChorus), 0, 8), bytes({1, 77, 1, 2, 8, 0, 4, 8}));
  EXPECT_EQ(e.shownAt(tempPatch(BlockId::kChorus), 1).back().value, 77);
  // 08 00 04 08 decodes to 0x48 = 72, the rate shown for the first chorus parameter.
  EXPECT_EQ(e.shownAt(tempPatch(BlockId::kChorus), 4).back().text, rateText(72));
  EXPECT_EQ(actionsOf<action::EffectData>(e).size(), 1u);

  // A reverb type sends its byte and asks; the module's answer brings the values.
  e.openWindow("H_Revb");
  e.rig.tap.sent.clear();
  f.chooseReverbType(2);
  // A reverb choice sends only its type byte. It asks for the block like the chorus choice does.
  ASSERT_EQ(e.sent().size(), 1u);
  EXPECT_EQ(e.sent()[0].address, "1F 00 06 00");
  ASSERT_EQ(e.rig.tap.requested().size(), 1u);
  EXPECT_EQ(e.rig.tap.requested()[0], tempPatch(BlockId::kReverb));
  EXPECT_EQ(codeNumber(e.session().TransferState), 52);
  e.rig.run();
  EXPECT_EQ(f.CurReverbType(), 2);
}

TEST(EffectEditing, ReceivedChorusAndReverbBlocksAndTheirWindows) {
  Editing e(Mode::kPatch);
  EffectEditor& f = e.editor.effects();
  e.openWindow("F_Patch");
  // A received chorus parameter with the chorus window closed is stored and shown nowhere; a
  // received reverb type still reaches the patch window.
  e.receive(at(0x1F, 0, 0x04, 0x04), {8, 0, 4, 8});
  EXPECT_EQ(e.image(tempPatch(BlockId::kChorus), 4, 4), bytes({8, 0, 4, 8}));
  EXPECT_TRUE(e.rig.views.shown.empty());
  // A reverb type is still shown in the patch window even with the reverb window closed.
  e.receive(at(0x1F, 0, 0x06, 0x00), {3});
  EXPECT_EQ(e.shownAt(tempPatch(BlockId::kReverb), 0).back().text, "SRV HALL");
  EXPECT_TRUE(e.rig.tap.sent.empty());

  // The chorus window shows a "DELAY" block row by row; parameters no row shows are kept.
  std::vector<Byte> chorus(kChorusBlockSize, 0);
  chorus[0] = 2;
  chorus[1] = 90;
  for (int p = 0; p < kChorusParamCount; ++p) {
    // Parameter p is given the value 1000 + p, so each shown row can be matched to its parameter.
    const auto four = encodeEffectValue(1000 + p);
    std::copy(four.begin(), four.end(),
              chorus.begin() + static_cast<std::ptrdiff_t>(chorusParamOffset(p)));
  }
  e.openWindow("H_Chorus");
  e.rig.views.shown.clear();
  e.receive(at(0x1F, 0, 0x04, 0x00), chorus);  // 52 bytes: a block, stored and announced
  EXPECT_EQ(e.image(tempPatch(BlockId::kChorus), 0, kChorusBlockSize), chorus);
  EXPECT_EQ(f.CurChorusType(), 2);
  // "Delay CENTER" (slot 0) is parameter 2.
  EXPECT_EQ(e.shownAt(tempPatch(BlockId::kChorus), chorusParamOffset(2)).back().text, "n2");
  // Parameter 8 has no row for this type, so nothing is shown at its offset.
  EXPECT_TRUE(e.shownAt(tempPatch(BlockId::kChorus), chorusParamOffset(8)).empty());
  EXPECT_EQ(e.shownAt(tempPatch(BlockId::kChorus), 1).back().text, "90");

  // A run of all twelve chorus parameters received at offset 4 keeps the four no row shows.
  std::vector<Byte> run(chorus.begin() + 4, chorus.end());
  // run begins at offset 4, so parameter 9 at offset 40 starts at index 36, and index 39 is its
  // last byte. 1009 = 0x3F1 gives 08 03 0F 01, which the change turns into 08 03 0F 05.
  run[4 * 9 + 3] = 5;
  e.receive(at(0x1F, 0, 0x04, 0x04), run);
  EXPECT_EQ(e.image(tempPatch(BlockId::kChorus), chorusParamOffset(9), 4), bytes({8, 3, 15, 5}));
  EXPECT_TRUE(e.rig.tap.sent.empty());
}

TEST(EffectEditing, WindowsFillFromTheBlockTheyEditAndAskForIt) {
  Editing e(Mode::kPatch);
  EffectEditor& f = e.editor.effects();
  e.openWindow("H_Chorus");
  e.poke(tempPatch(BlockId::kChorus), 0, {1, 40, 3, 2});
  // Filling the window shows rows from the image alone and sends nothing.
  f.fillWindow(WindowId::H_Chorus);
  EXPECT_EQ(f.caption(WindowId::H_Chorus), "Chorus-Patch");
  EXPECT_EQ(e.shownAt(tempPatch(BlockId::kChorus), 2).back().text, "D");
  EXPECT_EQ(e.shownAt(tempPatch(BlockId::kChorus), 3).back().text, "MAIN+RB");
  EXPECT_TRUE(e.rig.tap.sent.empty());
  f.receive(BlockId::kChorus);
  ASSERT_EQ(e.rig.tap.sent.size(), 1u);
  // Receiving sends one RQ1 request for the whole chorus block: address 1F 00 04 00, size 0x34,
  // which is 52 bytes.
  EXPECT_EQ(e.rig.tap.sent[0],
            frameRQ1(makeSyxHeader(0x10), at(0x1F, 0, 4, 0), *Address::of(0, 0, 0, 0x34)));

  Editing p(Mode::kPerformance);
  // Performance parameter 49 set to 3, with CurMfxSlot 1, makes the MFX window edit part 3's
  // sound. Parameter 51 set to 12 does the same for the chorus window and part 12.
  p.editor.SetPerfPar(49, 3);
  p.session().edit.CurMfxSlot = 1;
  EXPECT_EQ(p.editor.effects().caption(WindowId::H_MFX), "MFX-Part 3 Source");
  EXPECT_EQ(p.editor.effects().caption(WindowId::H_Revb), "Reverb-Performance");
  p.editor.SetPerfPar(51, 12);
  EXPECT_EQ(p.editor.effects().caption(WindowId::H_Chorus), "Chorus-Part 12");

  // The MFX window's receive: the module's block comes back through the MFX display.
  p.openWindow("H_MFX");
  // Part 3 plays a patch, so the MFX window's block is patch item 2's MFX, the block this request
  // fetches.
  p.poke(performance(BlockId::kPart, 2), 4, {87, 64, 0});
  std::vector<Byte> mfx(kMfxBlockSize, 0);
  mfx[0] = 1;
  mfx[4] = 2;
  const auto gain = encodeEffectValue(20);
  std::copy(gain.begin(), gain.end(), mfx.begin() + static_cast<std::ptrdiff_t>(mfxParamOffset(1)));
  writeBlock(p.rig.module.memory(), {ItemKind::kPatch, 2, BlockId::kMfx, 0}, 0, mfx);
  p.editor.effects().receive(BlockId::kMfx);
  // The MFX request sets a transfer state, which the module's answer clears.
  EXPECT_EQ(codeNumber(p.session().TransferState), 60);
  p.rig.run();
  EXPECT_EQ(p.editor.effects().CurMfxType(), 1);
  const BlockRef partMfx{ItemKind::kPatch, 2, BlockId::kMfx, 0};
  // The answer is shown through the MFX display: type 1 with parameter 1 holding the encoded 20.
  EXPECT_EQ(p.shownAt(partMfx, mfxParamOffset(1)).back().text, "5 dB");
  EXPECT_EQ(p.shownAt(partMfx, 4).back().text, "C");
  EXPECT_EQ(actionsOf<action::EffectData>(p).size(), 1u);
  EXPECT_EQ(p.session().TransferState, transfer::kNone);
}

TEST(EffectEditing, PartsTheModuleLacksAreNeverEditedOrAskedFor) {
  // The same edits run with 16 and with 32 parts. Part 20 exists only with 32.
  for (const int parts : {16, 32}) {
    Editing e(Mode::kPerformance);
    e.rig.setPartCount(parts);
    e.openWindow("H_MFX");
    e.openWindow("H_Chorus");
    // Performance parameter 48 set to 20 is MFX A's source part. Parameter 51 set to 20 points the
    // chorus window at part 20 too.
    e.editor.SetPerfPar(48, 20);  // MFX A from part 20
    e.editor.SetPerfPar(51, 20);
    e.rig.tap.sent.clear();
    EffectEditor& f = e.editor.effects();
    f.SetMfxPar(1, 10, 100);
    f.chooseChorusType(2);
    const BlockRef mfx{ItemKind::kPatch, 19, BlockId::kMfx, 0};
    const bool has = parts == 32;
    // With 32 parts, three data sets go out: the MFX parameter, the chorus type byte and its
    // defaults, plus one request for the chorus block. With 16 parts nothing goes out.
    EXPECT_EQ(e.sent().size(), has ? 3u : 0u) << parts;
    EXPECT_EQ(e.rig.tap.requested().size(), has ? 1u : 0u) << parts;
    // The first byte of an encoded value is 08, so 8 shows the edit was stored. With 16 parts it
    // stays 0.
    EXPECT_EQ(e.image(mfx, mfxParamOffset(10), 1)[0], has ? 8 : 0) << parts;
    e.rig.run();

    // The source window asks for the sound of each part the module has.
    e.rig.tap.sent.clear();
    // One request is sent per part the module has, ending with the last one.
    f.askPartSounds();
    const auto asked = e.rig.tap.requested();
    ASSERT_EQ(asked.size(), static_cast<std::size_t>(parts));
    EXPECT_EQ(asked.back(), performance(BlockId::kPart, parts - 1));
    e.rig.run();
  }
}

}  // namespace
}  // namespace quillon
