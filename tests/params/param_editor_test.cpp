/*
 * Tests ParamEditor's set operations. Each call stores its bytes in the session image and sends
 * one data set at the matching address. Open windows that display the parameter are told the new
 * value. The editor also keeps per-part state such as keyboard ranges and the decoded bank. The
 * session's edit state (CurPart, CurTone, CurRhythmKey, EditMode, Populating) picks the target and
 * decides whether anything goes out. The last test walks every row of every parameter table to
 * confirm that storing, sending and reading back agree for every block.
 */
#include <gtest/gtest.h>

#include <functional>

#include "midi/keyboard_player.h"
#include "tests/params/editing.h"

namespace quillon {
namespace {

using test::bytes;
using test::Editing;
using test::performance;
using test::tempPatch;
using test::tempRhythm;

TEST(SetOperations, EachEditBecomesOneDataSetAtItsAddressAndTheSameBytesInTheImage) {
  struct Case {
    const char* what;
    Mode mode;
    int part;
    std::function<void(ParamEditor&)> edit;
    std::string address;
    std::vector<Byte> data;
  };
  // Values above 127 are split into nibbles: 140 is 8*16 + 12 and is sent as 08 0C, and 149 is
  // sent as 09 05. 4096 in a four-nibble field is sent as 01 00 00 00. Each address byte takes 7
  // bits, so offset 150 = 128 + 22 gives 0x16 and carries one into the byte above it.
  const Case cases[] = {
      {"LFO1 rate 140 of tone 1", Mode::kPatch, 0,
       [](ParamEditor& e) { e.SetTonePar(0, 110, 140); }, "1F 00 20 6E", bytes({0x08, 0x0C})},
      {"delay time 149", Mode::kPatch, 0, [](ParamEditor& e) { e.SetTonePar(0, 10, 149); },
       "1F 00 20 0A", bytes({0x09, 0x05})},
      {"part 6, tone 3, offset 130", Mode::kPerformance, 5,
       [](ParamEditor& e) { e.SetTonePar(2, 130, 64); }, "12 20 25 02", bytes({64})},
      {"rhythm key 60, offset 150: the third byte carries into the second", Mode::kRhythm, 0,
       [](ParamEditor& e) { e.SetRhyTonePar(60, 150, 64); }, "1F 11 09 16", bytes({64})},
      {"part 2's rhythm key 87, offset 192", Mode::kPerformance, 1,
       [](ParamEditor& e) { e.SetRhyTonePar(87, 192, 5); }, "11 31 3F 40", bytes({5})},
      {"split key 6, offset 4", Mode::kPatch, 0, [](ParamEditor& e) { e.SetSplitKeyPar(6, 4, 1); },
       "1F 00 31 44", bytes({1})},
      {"split key 87's partial number", Mode::kPatch, 0,
       [](ParamEditor& e) { e.SetSplitKeyPar(87, 0, 4096); }, "1F 00 45 60", bytes({1, 0, 0, 0})},
      {"patch tempo", Mode::kPatch, 0, [](ParamEditor& e) { e.SetPatchPar(31, 120); },
       "1F 00 00 1F", bytes({0x07, 0x08})},
      {"upper key bound of tone 3", Mode::kPatch, 0,
       [](ParamEditor& e) { e.SetTmtKeyRange(5, 100); }, "1F 00 10 19", bytes({100})},
      {"lower velocity bound of tone 2", Mode::kPatch, 0,
       [](ParamEditor& e) { e.SetTmtVelRange(2, 30); }, "1F 00 10 13", bytes({30})},
      {"rhythm tempo", Mode::kRhythm, 0, [](ParamEditor& e) { e.SetRhythmPar(14, 250); },
       "1F 10 00 0E", bytes({0x0F, 0x0A})},
      {"level of wave 3 of key 0", Mode::kRhythm, 0,
       [](ParamEditor& e) { e.SetRhyWavePar(0, 91 + 24, 100); }, "1F 10 10 73", bytes({100})},
      {"portamento time of part 3", Mode::kPerformance, 0,
       [](ParamEditor& e) { e.SetPartPar(2, 15, 128); }, "10 00 22 0F", bytes({0x08, 0x00})},
      {"MIDI channel 4's modulation switch", Mode::kPerformance, 0,
       [](ParamEditor& e) { e.SetPerfMidiPar(12 * 3 + 5, 1); }, "10 00 13 05", bytes({1})},
      {"voice reserve of part 32", Mode::kPerformance, 0,
       [](ParamEditor& e) { e.SetVoiceReserve(31, 64); }, "10 00 00 2F", bytes({64})},
      {"a part's sound, as one message", Mode::kPerformance, 0,
       [](ParamEditor& e) { e.SetPartPatch(3, 87, 64, 10); }, "10 00 23 04", bytes({87, 64, 10})},
  };
  for (const Case& c : cases) {
    Editing e(c.mode);
    // With a 32-part module, parts above 16 are sent.
    e.rig.setPartCount(32);  // the addresses of a 32-part module
    e.session().edit.CurPart = c.part;
    c.edit(e.editor);
    const auto sent = e.sent();
    ASSERT_EQ(sent.size(), 1u) << c.what;
    EXPECT_EQ(sent[0].address, c.address) << c.what;
    EXPECT_EQ(sent[0].data, c.data) << c.what;
    // The image holds the same bytes where the address points.
    const auto address = parseExclusive(e.rig.tap.dataSets()[0]).message->address;
    const auto at = decodeAddress(address);
    ASSERT_TRUE(at) << c.what;
    EXPECT_EQ(e.image(at->ref, at->offset, c.data.size()), c.data) << c.what;
    EXPECT_EQ(e.rig.session.SentLog.size(), 1u) << c.what;
  }
  // The literal positions: temporary patch (66,156) + tone 1 (400) + 110.
  Editing e(Mode::kPatch);
  e.editor.SetTonePar(0, 110, 140);
  // 66,156 + 400 + 110 = 66,666. That byte and the next hold the nibbles of 140.
  EXPECT_EQ(e.rig.session.XV_Buffer.bytes()[66'156 + 400 + 110], 0x08);
  EXPECT_EQ(e.rig.session.XV_Buffer.bytes()[66'156 + 400 + 111], 0x0C);
}

TEST(SetOperations, ChangingThePatchTypeSwitchesBetweenToneAndSplitKeyPanels) {
  Editing e(Mode::kPatch);
  e.openWindow("F_Patch");
  e.openWindow("E_Tone", 1);
  e.session().edit.CurTone = 2;
  // Patch type 1 closes the tone window, opens the partial window and then announces the type, in
  // that order. The type is recorded for the temporary patch.
  e.editor.SetPatchPar(13, 1);
  const auto& actions = e.rig.views.actions;
  ASSERT_EQ(actions.size(), 3u);
  EXPECT_EQ(std::get<action::CloseWindow>(actions[0]).window, WindowId::E_Tone);
  EXPECT_EQ(std::get<action::OpenWindow>(actions[1]).window, WindowId::G_Partial);
  EXPECT_TRUE(std::get<action::PatchType>(actions[2]).splitKeys);
  const auto sent = e.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].address, "1F 00 00 0D");
  EXPECT_EQ(sent[0].data, bytes({1}));
  EXPECT_EQ(e.session().patchType[kTemporaryIndex], 1);
  EXPECT_EQ(e.shownAt(tempPatch(BlockId::kCommon), 13).at(0).text, "MULTI-PARTIAL");

  // Back to four tones: the split-key panel goes, tone 1 becomes current, the tone panel opens.
  e.openWindow("G_Partial", 1);
  e.rig.views.actions.clear();
  // Going back to 0 runs in a different order: close the partial window, announce the type, open
  // the tone window. CurTone is reset to 0.
  e.editor.SetPatchPar(13, 0);
  ASSERT_EQ(actions.size(), 3u);
  EXPECT_EQ(std::get<action::CloseWindow>(actions[0]).window, WindowId::G_Partial);
  EXPECT_FALSE(std::get<action::PatchType>(actions[1]).splitKeys);
  EXPECT_EQ(std::get<action::OpenWindow>(actions[2]).window, WindowId::E_Tone);
  EXPECT_EQ(e.session().edit.CurTone, 0);

  // The same value applied while populating opens nothing and sends nothing.
  Editing quiet(Mode::kPatch);
  quiet.openWindow("F_Patch");
  quiet.openWindow("E_Tone");
  // While Populating is set, the value only reaches the image.
  quiet.session().edit.Populating = true;
  quiet.editor.SetPatchPar(13, 1);
  for (const WindowAction& a : quiet.rig.views.actions) {
    EXPECT_FALSE(std::holds_alternative<action::OpenWindow>(a));
  }
  EXPECT_TRUE(quiet.sent().empty());
  EXPECT_EQ(quiet.image(tempPatch(BlockId::kCommon), 13, 1), bytes({1}));

  // In the performance view the patch panel is not there: no switch.
  Editing perf(Mode::kPerformance);
  perf.openWindow("F_Patch");
  // In performance mode the value is still sent, but no window switch is asked.
  perf.editor.SetPatchPar(13, 1);
  EXPECT_TRUE(perf.rig.views.actions.empty());
  EXPECT_EQ(perf.sent().size(), 1u);
}

TEST(SetOperations, OnlyOpenWindowsShowingTheParameterAreTold) {
  const BlockRef tone0 = tempPatch(BlockId::kTone, 0);
  const BlockRef tone1 = tempPatch(BlockId::kTone, 1);
  Editing e(Mode::kPatch);
  // With no window open, nothing is shown.
  e.editor.SetTonePar(0, 73, 50);
  EXPECT_TRUE(e.rig.views.shown.empty()) << "no window open";
  e.openWindow("E_TVF", 1);
  // E_TVF shows only the current tone, so tone 2's change is not shown there.
  e.editor.SetTonePar(1, 73, 51);
  EXPECT_TRUE(e.rig.views.shown.empty()) << "tone 2 is not the current tone";
  e.editor.SetTonePar(0, 73, 52);
  ASSERT_EQ(e.rig.views.shown.size(), 1u);
  const auto& s = e.rig.views.shown[0];
  EXPECT_EQ(s.ref, tone0);
  EXPECT_EQ(s.offset, 73u);
  EXPECT_EQ(s.value, 52);
  EXPECT_EQ(s.text, "52");
  // moveControl is false here, while a window fill sets it.
  EXPECT_FALSE(s.moveControl) << "the slider made the change; it is not moved";
  // The tone mixer shows all tones, so tone 2's change reaches it even though tone 2 is not
  // current.
  e.openWindow("MixerT", 1);
  e.editor.SetTonePar(1, 73, 53);
  EXPECT_EQ(e.shownAt(tone1, 73).size(), 1u) << "the tone mixer shows all four tones";
  EXPECT_EQ(e.sent().size(), 4u) << "every edit is sent whatever the windows";
  // Opening with 0 closes both windows again, so the next change shows nothing.
  e.openWindow("E_TVF", 0);
  e.openWindow("MixerT", 0);
  e.editor.SetTonePar(0, 73, 54);
  EXPECT_EQ(e.rig.views.shown.size(), 2u) << "closed again";
}

TEST(SetOperations, KeyboardRangeBoundsNeverCross) {
  Editing e(Mode::kPerformance);
  e.openWindow("D_Part");
  const BlockRef part3 = performance(BlockId::kPart, 2);
  // The lower bound is 0 and the upper 60. A lower bound of 70 would cross the upper, so it is
  // dropped: nothing is sent, shown or stored.
  e.poke(part3, 23, {0, 60});
  e.editor.SetPartPar(2, 23, 70);
  EXPECT_TRUE(e.sent().empty());
  EXPECT_TRUE(e.rig.views.shown.empty());
  EXPECT_EQ(e.image(part3, 23, 2), bytes({0, 60}));

  // Raising the upper bound to 80 first lets the lower bound of 70 through. Note 70 shows as
  // "A#4".
  e.editor.SetPartPar(2, 24, 80);
  e.editor.SetPartPar(2, 23, 70);
  const auto sent = e.sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].address, "10 00 22 18");
  EXPECT_EQ(sent[0].data, bytes({80}));
  EXPECT_EQ(sent[1].address, "10 00 22 17");
  EXPECT_EQ(sent[1].data, bytes({70}));
  EXPECT_EQ(e.editor.partFlags(2).keyLower, 70);
  EXPECT_EQ(e.editor.partFlags(2).keyUpper, 80);
  EXPECT_EQ(e.shownAt(part3, 23).at(0).text, "A#4");

  // 69 lies below the lower bound of 70, so it is dropped.
  e.editor.SetPartPar(2, 24, 69);  // below the lower bound
  EXPECT_EQ(e.sent().size(), 2u);
  EXPECT_EQ(e.editor.partFlags(2).keyUpper, 80);
}

TEST(SetOperations, PartsTheModuleDoesNotHaveAreNeverSent) {
  for (const int parts : {16, 32}) {
    Editing e(Mode::kPerformance);
    e.rig.setPartCount(parts);
    // Part 20 (index 19) exists only on a 32-part module. With 16 parts, its level, reserve and
    // patch-common edits send nothing and store nothing, which gives 2 sends instead of 5.
    e.editor.SetPartPar(19, 7, 100);  // part 20's level
    e.editor.SetVoiceReserve(19, 4);
    e.session().edit.CurPart = 19;
    e.editor.SetPatchPar(14, 1);      // part 20's patch common
    e.editor.SetPartPar(15, 7, 100);  // part 16: every model has it
    e.editor.SetVoiceReserve(15, 4);
    EXPECT_EQ(e.sent().size(), parts == 32 ? 5u : 2u) << parts << " parts";
    EXPECT_EQ(e.image(performance(BlockId::kPart, 19), 7, 1), bytes({parts == 32 ? 100 : 0}));
  }
}

TEST(SetOperations, PartValuesMeaningThePatchsOwnSetting) {
  Editing e(Mode::kPerformance);
  e.openWindow("D_Part");
  const BlockRef part1 = performance(BlockId::kPart, 0);
  // 128 means the patch's own setting. It is stored and sent as 08 00 and shown as "PTCH". Offset
  // 31's value 13 also shows as "PTCH".
  e.editor.SetPartPar(0, 15, 128);
  EXPECT_EQ(e.image(part1, 15, 2), bytes({0x08, 0x00}));
  ASSERT_EQ(e.sent().size(), 1u);
  EXPECT_EQ(e.sent()[0].data, bytes({0x08, 0x00}));
  EXPECT_EQ(e.shownAt(part1, 15).at(0).text, "PTCH");
  e.editor.SetPartPar(0, 31, 13);
  EXPECT_EQ(e.shownAt(part1, 31).at(0).text, "PTCH");
  // The sound is set as a whole, never byte by byte.
  e.editor.SetPartPar(0, 5, 3);
  EXPECT_EQ(e.sent().size(), 2u);
}

TEST(SetOperations, AValueOutsideItsListShowsNothingAndIsStillStoredAndSent) {
  Editing e(Mode::kPatch);
  e.openWindow("E_TVA");
  // 7 lies outside offset 96's text list, so the text is empty while the byte is still stored and
  // sent.
  e.editor.SetTonePar(0, 96, 7);
  ASSERT_EQ(e.rig.views.shown.size(), 1u);
  EXPECT_EQ(e.rig.views.shown[0].text, "");
  EXPECT_EQ(e.image(tempPatch(BlockId::kTone), 96, 1), bytes({7}));
  ASSERT_EQ(e.sent().size(), 1u);
  EXPECT_EQ(e.sent()[0].data, bytes({7}));
}

TEST(SetOperations, WaveFieldsAreLeftToTheWaveSelection) {
  Editing e(Mode::kPatch);
  e.openWindow("E_Tone");
  e.editor.SetTonePar(0, 44, 300);  // wave number left: four nibbles the wave selector writes
  e.editor.SetTonePar(0, 41, 3);    // a later byte of a four-nibble value
  e.editor.SetTonePar(0, 111, 3);   // the second byte of the LFO 1 rate
  e.editor.SetRhyWavePar(0, 33 + 6, 12);
  e.editor.SetRhyWavePar(0, 200, 1);
  // None of these edits writes anything. Nothing is sent or shown, and the twelve tone bytes from
  // offset 40 stay zero.
  EXPECT_TRUE(e.sent().empty());
  EXPECT_TRUE(e.rig.views.shown.empty());
  EXPECT_EQ(e.image(tempPatch(BlockId::kTone), 40, 12), std::vector<Byte>(12, 0));
}

TEST(SetOperations, NamesAreSetWholeOrOneCharacterAtATime) {
  Editing e(Mode::kPatch);
  e.openWindow("F_Patch");
  // Names are padded with blanks to 12 characters and sent as one 12-byte set.
  e.editor.SetName(tempPatch(BlockId::kCommon), "Bright");
  const std::string padded = "Bright      ";
  EXPECT_EQ(e.image(tempPatch(BlockId::kCommon), 0, 12),
            std::vector<Byte>(padded.begin(), padded.end()));
  ASSERT_EQ(e.sent().size(), 1u);
  EXPECT_EQ(e.sent()[0].address, "1F 00 00 00");
  EXPECT_EQ(e.sent()[0].data.size(), 12u);
  EXPECT_EQ(e.shownAt(tempPatch(BlockId::kCommon), 0).at(0).text, padded);

  Editing p(Mode::kPerformance);
  p.openWindow("D_Perform");
  p.editor.SetName(performance(BlockId::kCommon), "Strings");
  // Offset 3 replaces one character, so "Strings" becomes "StrXngs". It is sent as a one-byte set.
  p.editor.SetPerfPar(3, 'X');
  ASSERT_EQ(p.sent().size(), 2u);
  EXPECT_EQ(p.sent()[1].address, "10 00 00 03");
  EXPECT_EQ(p.sent()[1].data, bytes({'X'}));
  EXPECT_EQ(p.shownAt(performance(BlockId::kCommon), 0).back().text, "StrXngs     ");
}

TEST(SetOperations, EffectSourcesShowTheTypeOfTheSourcesEffect) {
  Editing e(Mode::kPerformance);
  e.openWindow("D_Perform");
  e.poke(performance(BlockId::kPart, 1), 4, {86, 64, 0});  // part 2 plays a rhythm set
  e.poke({ItemKind::kRhythm, 1, BlockId::kChorus, 0}, 0, {2});
  e.poke(performance(BlockId::kReverb), 0, {1});
  e.editor.SetPerfPar(51, 2);
  e.editor.SetPerfPar(52, 0);
  // The effect sources set at 51 and 52 are read back through effectSource(3) and effectSource(4).
  // The type names shown come from the effect bytes poked above: 2 reads DELAY and 1 reads REVERB.
  EXPECT_EQ(e.editor.effectSource(3), 2);
  EXPECT_EQ(e.editor.effectSource(4), 0);
  EXPECT_EQ(e.shownAt(performance(BlockId::kCommon), 51).at(0).text, " PART 2");
  EXPECT_EQ(e.shownAt({ItemKind::kRhythm, 1, BlockId::kChorus, 0}, 0).at(0).text, "DELAY");
  EXPECT_EQ(e.shownAt(performance(BlockId::kReverb), 0).at(0).text, "REVERB");
}

TEST(SetOperations, AuditionPlaysTheCurrentRhythmKey) {
  Editing e(Mode::kPerformance);
  std::vector<std::vector<Byte>> played;
  // Captures each short message instead of sending it.
  e.editor.SendShort = [&](std::span<const Byte> m) { played.emplace_back(m.begin(), m.end()); };
  e.session().edit.CurPart = 1;
  e.session().edit.CurRhythmKey = 39;
  // Part 2 stores 9, so the key plays on status 0x99 and its release on 0x89. Rhythm key 39 plays
  // note 60 at velocity 100.
  e.poke(performance(BlockId::kPart, 1), 0, {9});
  e.editor.AuditionKey(144);
  e.editor.AuditionKey(128);
  // In the rhythm view the key plays on the keyboard player's channel, as the player set it.
  e.session().edit.EditMode = Mode::kRhythm;
  KeyboardPlayer player(e.session(), e.rig.clock);
  player.setChannel(2);
  // In the rhythm view, channel 2 from the player gives 0x92.
  e.editor.AuditionKey(144);
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[0], bytes({0x99, 60, 100}));
  EXPECT_EQ(played[1], bytes({0x89, 60, 100}));
  EXPECT_EQ(played[2], bytes({0x92, 60, 100}));
}

// A catalogue with two boards fitted and names made from the bank and row.
class TestCatalogue final : public SoundCatalogue {
 public:
  // Fits boards only in slot 0 (LSB 2) and slot 5 (LSB 7). Sound names read "P bank/row" or "R
  // bank/row", and every patch has category 1.
  int expansionLsb(int slot, bool) const override { return slot == 0 ? 2 : slot == 5 ? 7 : -1; }
  std::string soundName(int row, int bank, bool rhythm) const override {
    return (rhythm ? "R " : "P ") + std::to_string(bank) + "/" + std::to_string(row);
  }
  int patchCategory(int, int) const override { return 1; }
};

TEST(PartSound, BankSelectNamesTheBankAndTheProgram) {
  struct Case {
    int msb, lsb, program;
    bool rhythm;
    int bank;
    std::string_view text;
    int programNumber;
  };
  // Each case gives the bank select MSB, LSB and program, then the expected rhythm flag, bank
  // number, bank text and program number. MSB 50 matches nothing, so bank 0 and an empty text are
  // expected.
  const Case cases[] = {
      {87, 33, 0, false, 11, "CD-B", 0},    {87, 66, 5, false, 3, "PR-C", 5},
      {86, 0, 2, true, 0, "USER", 2},       {86, 70, 1, true, 7, "PR-G", 1},
      {120, 0, 25, true, 8, "GM-R", 4},     {120, 0, 56, true, 8, "GM-R", 8},
      {120, 0, 7, true, 8, "GM-R", 0},      {121, 1, 0, false, 8, "GM-1", 1},
      {121, 3, 127, false, 9, "GM-2", 255}, {93, 2, 0, false, 18, "XP-A", 0},
      {92, 2, 1, true, 18, "XP-A", 1},      {89, 7, 0, false, 28, "SR-C", 0},
      {89, 8, 0, false, 29, "SR-D", 0},     {88, 8, 0, true, 29, "SR-D", 0},
      {50, 0, 0, false, 0, "", 0},
  };
  TestCatalogue catalogue;
  for (const Case& c : cases) {
    test::Rig rig;
    // A fresh rig and editor for each case keep one case's part flags from leaking into the next.
    ParamEditor editor(rig.engine, &catalogue);
    editor.DecodePartPatch(4, c.msb, c.lsb, c.program);
    const PartFlags& f = editor.partFlags(4);
    EXPECT_EQ(f.isRhythm, c.rhythm) << c.msb << "/" << c.lsb;
    EXPECT_EQ(f.bank, c.bank) << c.msb << "/" << c.lsb;
    EXPECT_EQ(f.bankText, c.text) << c.msb << "/" << c.lsb;
    EXPECT_EQ(f.program, c.programNumber) << c.msb << "/" << c.lsb;
  }
}

TEST(PartSound, ThePartGridShowsTheSoundOfAPart) {
  TestCatalogue catalogue;
  test::Rig rig;
  rig.session.edit.EditMode = Mode::kPerformance;
  // State 2 marks D_Part as open, so each sound change adds a PartPatch action.
  rig.session.windows.setWinState(WindowId::D_Part, 2);
  ParamEditor editor(rig.engine, &catalogue);
  editor.SetPartPatch(3, 87, 33, 0);
  ASSERT_FALSE(rig.views.actions.empty());
  EXPECT_EQ(std::get<action::PartPatch>(rig.views.actions.back()).part, 3);
  // The cells are bank, program counted from 1 in three digits, catalogue name, category and type.
  // Program 127 of GM-2 is sound 255, shown as "256".
  const std::array<std::string, 5> patch{"CD-B", "001", "P 11/0", "Acoustic Piano", "PT"};
  EXPECT_EQ(editor.partFlags(3).cells, patch);
  editor.SetPartPatch(3, 121, 3, 127);  // GM2 sound 256
  const std::array<std::string, 5> gm2{"GM-2", "256", "P 9/127", "Acoustic Piano", "PT"};
  EXPECT_EQ(editor.partFlags(3).cells, gm2);
  editor.SetPartPatch(3, 86, 64, 1);
  const std::array<std::string, 5> rhythm{"PR-A", "002", "R 1/1", "RHYTHM", "RM"};
  EXPECT_EQ(editor.partFlags(3).cells, rhythm);
  EXPECT_EQ(rig.tap.dataSets().size(), 3u);
  // While populating, no data set is sent, so the count stays at 3.
  rig.session.edit.Populating = true;
  editor.SetPartPatch(3, 87, 64, 0);
  EXPECT_EQ(rig.tap.dataSets().size(), 3u);
}

TEST(Refresh, FillingAWindowShowsItsRowsAndWritesNothing) {
  Editing e(Mode::kPatch);
  // A window fill over a random image must show values with moveControl set, send nothing and
  // leave every byte as it was.
  test::fillRandom(e.rig.session.XV_Buffer, 8);
  const std::vector<Byte> before(e.rig.session.XV_Buffer.bytes().begin(),
                                 e.rig.session.XV_Buffer.bytes().end());
  e.openWindow("F_ComOut");
  e.openWindow("E_TonePar");
  e.session().edit.CurTone = 2;
  e.editor.fillWindow(WindowId::F_ComOut);
  e.editor.fillWindow(WindowId::E_TonePar);
  std::vector<std::size_t> common, tone;
  for (const auto& s : e.rig.views.shown) {
    EXPECT_TRUE(s.moveControl);
    if (s.ref == tempPatch(BlockId::kCommon)) common.push_back(s.offset);
    if (s.ref == tempPatch(BlockId::kTone, 2)) tone.push_back(s.offset);
  }
  // Common offset 32 is missing because it is the tempo's second nibble, which is shown joined at
  // 31. The tone list is what E_TonePar shows for tone 3.
  const std::vector<std::size_t> commonOffsets{13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                               23, 24, 25, 26, 27, 28, 29, 30, 31, 33,
                                               34, 35, 36, 37, 38, 39, 40, 41, 42};
  const std::vector<std::size_t> toneOffsets{0, 1,  2,  3,  4,  5,  6,  7,  8,
                                             9, 10, 17, 52, 53, 54, 55, 56, 57};
  EXPECT_EQ(common, commonOffsets);
  EXPECT_EQ(tone, toneOffsets);
  EXPECT_TRUE(e.sent().empty());
  EXPECT_FALSE(e.session().edit.Populating);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), e.rig.session.XV_Buffer.bytes().begin()));
  // The tempo shows both of its nibbles joined.
  const auto tempo = e.image(tempPatch(BlockId::kCommon), 31, 2);
  EXPECT_EQ(e.shownAt(tempPatch(BlockId::kCommon), 31).at(0).value, 16 * tempo[0] + tempo[1]);
}

TEST(Refresh, VoiceReserveCaptionCountsWhatIsLeft) {
  Editing e(Mode::kPerformance);
  e.openWindow("D_Reserv");
  // Eight reserves of 8 use 64 voices, so the rest is 0. Reserves of 10 and 20 use 30, which
  // leaves 34.
  e.poke(performance(BlockId::kCommon), 16, std::vector<Byte>(8, 8));
  e.editor.fillWindow(WindowId::D_Reserv);
  ASSERT_FALSE(e.rig.views.actions.empty());
  EXPECT_EQ(std::get<action::ReserveCaption>(e.rig.views.actions.back()).text,
            "Voice Reserve  - rest: 0");
  EXPECT_EQ(e.shownAt(performance(BlockId::kCommon), 16).at(0).text, "8");
  e.poke(performance(BlockId::kCommon), 16, {10, 20, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(e.editor.voiceReserveCaption(), "Voice Reserve  - rest: 34");
}

// Every row of every table: a value set is read back from the image, is sent once to an
// address that decodes to the same block and offset, and every value in range of a listed
// parameter has a text.
TEST(SetOperations, EveryRowStoresSendsAndReadsBack) {
  for (const ParamTable& t : paramTables()) {
    // The last item and the last repeat of each block, so the address carries are crossed.
    const ItemKind kind = t.layout == Layout::kPatch    ? ItemKind::kPatch
                          : t.layout == Layout::kRhythm ? ItemKind::kRhythm
                                                        : ItemKind::kPerformance;
    // Patches and rhythms use item 31 and performances item 0, each with the block's last repeat
    // (count - 1).
    const BlockRef ref{kind, kind == ItemKind::kPerformance ? 0 : 31, t.block,
                       findBlock(t.layout, t.block)->count - 1};
    Editing e;
    e.rig.setPartCount(32);  // part 32 exists
    for (const ParamRow& row : t.rows) {
      const std::string what = std::string(row.name) + " at " + std::to_string(row.offset);
      // Every value of a listed row needs a text. Value 32 of the matrix sources is the one
      // exception.
      if (row.rule.display == Display::kList || row.rule.display == Display::kListPlusOne) {
        for (int v = row.min; v <= row.max; ++v) {
          // The matrix sources follow the controller list, which has no controller 32.
          if (row.rule.list == TextList::kMatrixSourceTexts && v == 32) continue;
          EXPECT_FALSE(e.editor.textOf(ref, row.offset, v).empty()) << what << " value " << v;
        }
      }
      // Rows that are not stored are skipped. Names and program selects are skipped too, since
      // they are set whole by their own calls.
      if (!row.stored || row.encoding == Encoding::kName ||
          row.encoding == Encoding::kProgramSelect) {
        continue;
      }
      for (int v : {row.min, row.max, (row.min + row.max) / 2}) {
        // Part 32's keyboard range is widened before each change, so a key-range row is never
        // dropped for crossing its other bound.
        e.poke(performance(BlockId::kPart, 31), 23, {0, 127});  // a wide keyboard range
        e.rig.tap.sent.clear();
        // The value must read back through valueAt and go out as one data set. Its address must
        // decode to the same block and offset, and its body must equal encodeValue of the value.
        e.editor.change(ref, row.offset, v);
        EXPECT_EQ(e.editor.valueAt(ref, row.offset), v) << what;
        const auto sets = e.rig.tap.dataSets();
        ASSERT_EQ(sets.size(), 1u) << what;
        const auto message = parseExclusive(sets[0]).message;
        ASSERT_TRUE(message) << what;
        const auto at = decodeAddress(message->address);
        ASSERT_TRUE(at) << what;
        EXPECT_EQ(at->ref, ref) << what;
        EXPECT_EQ(at->offset, row.offset) << what;
        EXPECT_EQ(std::vector<Byte>(message->body.begin(), message->body.end()),
                  encodeValue(row.encoding, v))
            << what;
      }
    }
  }
}

}  // namespace
}  // namespace quillon
