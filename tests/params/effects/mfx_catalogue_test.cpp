/*
 * Checks the built-in catalogue of effect types and the functions that turn it into type names,
 * destination and source texts, window layouts, parameter edits and preset bytes. Most tests read
 * the built-in catalogue through builtIn(). Others load a tab-separated corrections file from a
 * temporary directory. Accepted rows of that file overlay the built-in rows, and rejected rows are
 * reported with their line number. The built-in copy itself stays unchanged. The preset tests
 * build the file of 91 entries of 129 bytes each from the catalogue, parse it back and compare it
 * with the copy in the data directory, so a change to any default makes that comparison fail until
 * the shipped file is rebuilt.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "device/address.h"
#include "files/file_io.h"
#include "params/mfx_catalogue.h"
#include "tests/support/temp_dir.h"

namespace quillon {
namespace {

// Returns the reference MfxCatalogue::builtIn() gives, so the many lookups below stay short.
const MfxCatalogue& builtIn() {
  return MfxCatalogue::builtIn();
}

// Each problem found while reading the built-in catalogue becomes a failure of its own, with its
// source and line, so one run reports all of them.
TEST(MfxCatalogue, BuiltInCatalogueReadsWithoutProblems) {
  for (const CatalogueProblem& p : MfxCatalogue::builtInProblems())
    ADD_FAILURE() << p.source << " line " << p.line << ": " << p.text;
}

TEST(MfxCatalogue, TypeNamesDestinationsAndSources) {
  // There are 91 names, for types 0 to 90. Type 0 has three blanks where every other name carries
  // its number.
  const auto names = MfxTypeTexts();
  ASSERT_EQ(names.size(), 91u);
  EXPECT_EQ(names[0], "   THROUGH");
  EXPECT_EQ(names[24], "24 REVERB");
  EXPECT_EQ(names[90], "90 3D MANUAL");

  // Type 0, the out-of-range type 91 and -1 each give a single entry. For -1 that entry is "OFF".
  // Every type from 1 to 90 must give at least two entries.
  EXPECT_EQ(MfxDestTexts(0).size(), 1u);
  EXPECT_EQ(MfxDestTexts(91).size(), 1u);
  EXPECT_EQ(MfxDestTexts(-1)[0], "OFF");
  ASSERT_EQ(MfxDestTexts(46).size(), 4u);
  // The trailing blank belongs to the expected text, so trimming destination names would fail this
  // check.
  EXPECT_EQ(MfxDestTexts(46)[1], "DELAY1 FBK ");  // with its blank
  EXPECT_EQ(MfxDestTexts(73).size(), 8u);
  EXPECT_EQ(MfxDestTexts(73)[7], "DRY BALANCE");
  EXPECT_EQ(MfxDestTexts(90)[1], "AZIMUTH");
  for (int t = 1; t <= 90; ++t) EXPECT_GE(MfxDestTexts(t).size(), 2u) << t;

  // 0 is OFF. Controller numbers show as "CC" with two digits, so 9 gives "CC 09", but 32 gives an
  // empty text. 96 is Bend, 97 is Aftertouch and 101 is System 4. 102 and -1 fall outside and give
  // empty texts.
  const std::pair<int, std::string_view> sources[] = {
      {0, "OFF"},   {9, "CC 09"},       {10, "CC 10"},     {32, ""},  {95, "CC 95"},
      {96, "Bend"}, {97, "Aftertouch"}, {101, "System 4"}, {102, ""}, {-1, ""}};
  for (const auto& [v, text] : sources) EXPECT_EQ(mfxSourceText(v), text) << v;
}

// The three types whose parameters are known exactly.
TEST(MfxCatalogue, KnownTypesAreExactAndVerified) {
  // Each row holds the type, the parameter number p, the window slot that shows it, its label, its
  // maximum, and a sample value with its expected text. Slot order is not parameter order: type
  // 1's two Q parameters (p5 and p8) sit in slots 8 and 9.
  struct Row {
    int type, p, slot;
    std::string_view label;
    int max;
    int sample;
    std::string_view text;
  };
  const Row rows[] = {
      {1, 0, 0, "Low Freq", 1, 1, "400 Hz"},      {1, 1, 1, "Low Gain", 30, 15, "0 dB"},
      {1, 2, 2, "High Freq", 2, 0, "2000 Hz"},    {1, 3, 3, "High Gain", 30, 30, "15 dB"},
      {1, 4, 4, "Mid 1 Freq", 16, 16, "8000 Hz"}, {1, 5, 8, "Mid 1 Q", 4, 4, "8"},
      {1, 6, 5, "Mid 1 Gain", 30, 0, "-15 dB"},   {1, 7, 6, "Mid 2 Freq", 16, 0, "200 Hz"},
      {1, 8, 9, "Mid 2 Q", 4, 0, "0.5"},          {1, 9, 7, "Mid 2 Gain", 30, 15, "0 dB"},
      {1, 10, 10, "Level", 127, 127, "127"},      {17, 0, 4, "FBK Mode", 1, 1, "CROSS"},
      {17, 1, 0, "Left", 126, 126, "500 mS"},     {17, 2, 1, "Right", 126, 55, "7.5 mS"},
      {17, 3, 5, "Phase Left", 1, 1, "INVERT"},   {17, 4, 6, "Phase Right", 1, 0, "NORMAL"},
      {17, 5, 3, "Feedback", 98, 49, "0%"},       {17, 6, 2, "HF Damp", 17, 17, "BYPASS"},
      {17, 7, 7, "Low", 30, 15, "0 dB"},          {17, 8, 8, "High", 30, 16, "1 dB"},
      {17, 9, 9, "Balance", 100, 30, "D70-30W"},  {17, 10, 10, "Level", 127, 0, "0"},
      {24, 0, 0, "Type", 5, 5, "HALL 2"},         {24, 1, 1, "Pre Delay", 125, 125, "100 mS"},
      {24, 2, 2, "Time", 127, 64, "64"},          {24, 3, 3, "HF Damp", 17, 16, "8000 Hz"},
      {24, 4, 4, "Low", 30, 15, "0 dB"},          {24, 5, 5, "High", 30, 15, "0 dB"},
      {24, 6, 6, "Balance", 100, 0, "D100-0W"},   {24, 7, 7, "Level", 127, 100, "100"},
  };
  // Worked samples: type 17 Feedback has max 98, and the midpoint 49 reads "0%". Balance 30 reads
  // "D70-30W", which is 100 - 30 dry and 30 wet.
  for (const Row& r : rows) {
    const MfxParam* q = builtIn().param(r.type, r.p);
    ASSERT_NE(q, nullptr) << r.type << "/" << r.p;
    EXPECT_EQ(q->slot, r.slot) << r.label;
    EXPECT_EQ(q->label, r.label);
    EXPECT_EQ(q->max, r.max) << r.label;
    EXPECT_TRUE(q->verified) << r.label;
    EXPECT_EQ(mfxParamText(builtIn(), r.type, r.p, r.sample), r.text) << r.label;
  }
  // REVERB has 8 parameters. Types 1 and 17 have 11 each.
  for (int t : {1, 17, 24}) EXPECT_EQ(builtIn().type(t).params.size(), t == 24 ? 8u : 11u);
  // Collects a type's group captions in catalogue order.
  const auto groups = [](int t) {
    std::vector<std::string> captions;
    for (const MfxGroup& g : builtIn().type(t).groups) captions.push_back(g.caption);
    return captions;
  };
  EXPECT_EQ(groups(1),
            (std::vector<std::string>{"EQ Low", "EQ High", "EQ Middle 1", "EQ Middle 2"}));
  EXPECT_EQ(groups(17), (std::vector<std::string>{"EQ Gain", "Balance", "Output"}));
  // REVERB defines no groups, so its window gets no caption rows.
  EXPECT_TRUE(groups(24).empty());
  EXPECT_TRUE(builtIn().allVerified(24));
}

// Every type can be chosen, shown and edited: each parameter lies inside the block, has one
// slot of its own, a maximum in the four-nibble range with a text for every value, and a
// default in range; every type but the three known is marked unverified.
TEST(MfxCatalogue, EveryTypeCanBeChosenShownAndEdited) {
  // Type 0 has no parameters. Types 1 to 90 are checked in full below.
  const MfxCatalogue& c = builtIn();
  EXPECT_TRUE(c.type(0).params.empty());
  for (int t = 1; t <= 90; ++t) {
    SCOPED_TRACE("type " + std::to_string(t));
    const MfxType& type = c.type(t);
    ASSERT_FALSE(type.params.empty());
    ASSERT_LE(type.params.size(), 31u);
    const bool known = t == 1 || t == 17 || t == 24;
    EXPECT_EQ(c.allVerified(t), known);
    // The type panel is the type's name with one trailing blank, as in "   THROUGH " for type 0.
    const MfxWindowLayout layout = SetupMfxWindow(c, t);
    EXPECT_EQ(layout.typePanel, std::string(MfxTypeTexts()[static_cast<std::size_t>(t)]) + " ");
    // Group captions and visible slots share one grid. A caption and a slot on the same (column,
    // row) make a later insert fail.
    std::set<std::pair<int, int>> places;  // (column, row) of slots and captions
    for (const MfxGroupLayout& g : layout.groups)
      EXPECT_TRUE(places.insert({g.column, g.row}).second);
    const auto defaults = c.defaults(t);
    std::set<int> slots;
    for (const MfxParam& q : type.params) {
      SCOPED_TRACE(q.label);
      // A parameter that shared a slot with another would leave SlotParam naming only one of them
      // for that slot.
      EXPECT_TRUE(slots.insert(q.slot).second) << "slot " << q.slot << " twice";
      // Each parameter's four bytes must end inside the block.
      EXPECT_LE(mfxParamOffset(q.p) + 4, kMfxBlockSize);
      EXPECT_LE(q.max, kMaxEffectValue);
      // The maximum must fit the four-nibble value limit and the highest value the rule can show.
      // Every value from 0 to the maximum must then render as non-empty text.
      EXPECT_LE(q.max, q.rule.highest());
      for (int v = 0; v <= q.max; ++v) ASSERT_FALSE(ruleText(q.rule, v).empty()) << v;
      // The window shows it in its slot, and its slot edits it.
      const MfxSlotLayout& s = layout.slots[static_cast<std::size_t>(q.slot)];
      EXPECT_TRUE(s.visible);
      EXPECT_EQ(s.max, q.max);
      EXPECT_EQ(s.column, q.slot < 16 ? 0 : 1);
      EXPECT_EQ(layout.SlotParam[static_cast<std::size_t>(q.slot)], q.p);
      EXPECT_TRUE(places.insert({s.column, s.row}).second);
      // An unverified parameter gets the mark on its label plus a tooltip. A verified one gets
      // neither.
      EXPECT_EQ(s.label.ends_with(kUnverifiedMark), !q.verified);
      EXPECT_EQ(s.toolTip.empty(), q.verified);
      // Editing the highest value writes its bytes at the parameter's offset.
      const auto edit = mfxParamEdit(c, t, q.p, q.max);
      ASSERT_TRUE(edit.has_value());
      EXPECT_EQ(edit->offset, 17u + 4u * static_cast<std::size_t>(q.p));
      EXPECT_EQ(decodeEffectValue(edit->bytes), q.max);
      EXPECT_EQ(edit->slot, q.slot);
      EXPECT_FALSE(edit->text.empty());
      // A newly chosen type gets the parameter's default.
      EXPECT_LE(q.defaultValue, q.max);
      // defaults(t) holds the block from offset 17, so a parameter's default starts at
      // mfxParamOffset(p) - 17. It must hold rule.adjust(default), not the raw default.
      EXPECT_EQ(decodeEffectValue(
                    std::span<const Byte>(defaults).subspan(mfxParamOffset(q.p) - 17).first<4>()),
                q.rule.adjust(q.defaultValue));
    }
    // The number of visible slots must equal the number of parameters, so no slot is shown without
    // a parameter.
    int visible = 0;
    for (const MfxSlotLayout& s : layout.slots) visible += s.visible ? 1 : 0;
    EXPECT_EQ(visible, static_cast<int>(type.params.size()));
  }
}

TEST(MfxCatalogue, ParametersTheCatalogueLacksAreStillStoredAsSent) {
  // REVERB's parameter 20 is not in the catalogue, yet the edit still goes to 17 + 4*20 = 97 with
  // 300 as given. Slot -1 and an empty text mean nothing displays it.
  const auto edit = mfxParamEdit(builtIn(), 24, 20, 300);  // REVERB has 8 parameters
  ASSERT_TRUE(edit.has_value());
  EXPECT_EQ(edit->offset, 97u);
  EXPECT_EQ(decodeEffectValue(edit->bytes), 300);
  EXPECT_EQ(edit->slot, -1);
  EXPECT_TRUE(edit->text.empty());
  // p 32 would start at 17 + 128 = 145, and no edit is produced.
  EXPECT_FALSE(mfxParamEdit(builtIn(), 24, 32, 1).has_value());
  // A rule that turns 0 into 1 changes the value itself.
  const MfxParam* rate = builtIn().param(58, 16);
  ASSERT_NE(rate, nullptr);
  ASSERT_TRUE(rate->rule.zeroIsOne);
  EXPECT_EQ(decodeEffectValue(mfxParamEdit(builtIn(), 58, 16, 0)->bytes), 1);
}

TEST(MfxCatalogue, WindowLayoutOfTheStereoEq) {
  // EQ Low takes row 0 with Low Freq below it in row 1. EQ High lands on row 3 with slot 2 on row
  // 4.
  const MfxWindowLayout layout = SetupMfxWindow(builtIn(), 1);
  ASSERT_EQ(layout.groups.size(), 4u);
  EXPECT_EQ(layout.groups[0].caption, "EQ Low");
  EXPECT_EQ(layout.groups[0].row, 0);
  EXPECT_EQ(layout.slots[0].label, "Low Freq");  // verified: no mark
  EXPECT_EQ(layout.slots[0].row, 1);
  EXPECT_EQ(layout.groups[1].row, 3);  // "EQ High" above slot 2
  EXPECT_EQ(layout.slots[2].row, 4);
  // SlotParam maps a slot to its parameter. Slot 8 shows p5. The unused slot 11 maps to -1 and is
  // hidden.
  EXPECT_EQ(layout.SlotParam[8], 5);  // "Mid 1 Q"
  EXPECT_EQ(layout.SlotParam[11], -1);
  EXPECT_FALSE(layout.slots[11].visible);

  // THROUGH has no groups, and every slot maps to -1.
  const MfxWindowLayout through = SetupMfxWindow(builtIn(), 0);
  EXPECT_EQ(through.typePanel, "   THROUGH ");
  EXPECT_TRUE(through.groups.empty());
  EXPECT_TRUE(std::all_of(through.SlotParam.begin(), through.SlotParam.end(),
                          [](int p) { return p == -1; }));
  // Type 58 has parameters past slot 15, so slot 16 sits in column 1. Its unverified "Step 3"
  // carries both the mark and the tooltip.
  const MfxWindowLayout slicer = SetupMfxWindow(builtIn(), 58);
  EXPECT_EQ(slicer.slots[16].column, 1);
  EXPECT_EQ(slicer.slots[2].label, "Step 3" + std::string(kUnverifiedMark));
  EXPECT_EQ(slicer.slots[2].toolTip, kUnverifiedTip);
}

TEST(MfxCatalogue, CorrectedFileReadsOverTheBuiltInOne) {
  test::TempDir dir;
  const std::string text =
      "type\tp\tslot\tlabel\tmax\trule\tdefault\tverified\n"
      "# corrections from the maker's list\n"
      "2\t0\t0\tDrive\t127\tnumber\t100\tyes\n"  // 3: a label and default confirmed
      "91\t0\t0\tNope\t1\tnumber\t0\tno\n"       // 4: no such type
      "2\t1\t0\tPan\t127\tpan\t64\tno\n"         // 5: slot 0 shows p0 already
      "2\t2\t2\tAmp\t9\twords A|B\t0\tno\n"      // 6: max beyond the rule
      "2\t3\t3\tLow\t30\tspeed\t15\tno\n"        // 7: unknown rule
      "\n"
      "2\t4\t4\tHigh\t30\tgain\t31\tno\n"               // 9: default above max
      "2\t5\t5\tOut Level\t127\tnumber\t127\tmaybe\n"   // 10: verified yes/no
      "2\t0\t0\tDrive\t127\tnumber\t100\tyes\n"         // 11: p0 a second time
      "2\t6\t6\tExtra\t3022\tlong-delay 3000\t0\tno\n"  // 12: a parameter the list lacked
      "2\tx\t6\tBad\t1\tnumber\t0\tno\n"                // 13: p neither a number nor group
      "17\tgroup\t0\tDelay\t\t\t\tyes\n";               // 14: the captions of type 17 anew
  { std::ofstream(dir.file(std::string(kMfxCatalogueFile))) << text; }
  // loadMfxCatalogue returns a new catalogue made of the built-in rows plus the accepted rows.
  // Problems are appended with the file's path as their source.
  std::vector<CatalogueProblem> problems;
  const MfxCatalogue c = loadMfxCatalogue(dir.path(), problems);
  std::vector<std::size_t> lines;
  for (const CatalogueProblem& p : problems) {
    lines.push_back(p.line);
    EXPECT_FALSE(p.text.empty());
    EXPECT_EQ(p.source, dir.file(std::string(kMfxCatalogueFile)));
  }
  // Exactly the eight rejected lines are reported, in file order.
  EXPECT_EQ(lines, (std::vector<std::size_t>{4, 5, 6, 7, 9, 10, 11, 13}));
  ASSERT_NE(c.param(2, 0), nullptr);
  EXPECT_EQ(c.param(2, 0)->label, "Drive");
  EXPECT_TRUE(c.param(2, 0)->verified);
  EXPECT_EQ(c.param(2, 0)->defaultValue, 100);
  // A window built from the loaded catalogue picks up the corrected label.
  EXPECT_EQ(SetupMfxWindow(c, 2).slots[0].label, "Drive");
  EXPECT_EQ(c.param(2, 1)->label, builtIn().param(2, 1)->label);  // untouched rows stay
  // A row for a parameter the built-in type lacked adds that parameter, here with max 3022.
  ASSERT_NE(c.param(2, 6), nullptr);
  EXPECT_EQ(c.param(2, 6)->max, 3022);
  // A group row replaces type 17's three built-in captions with the single one given, rather than
  // adding to them.
  ASSERT_EQ(c.type(17).groups.size(), 1u);
  EXPECT_EQ(c.type(17).groups[0].caption, "Delay");
  // Type 3 has no rows in the file, so its parameter list is unchanged.
  EXPECT_EQ(c.type(3).params.size(), builtIn().type(3).params.size());
  // The built-in catalogue itself is not changed.
  EXPECT_NE(builtIn().param(2, 0)->defaultValue, 100);
}

TEST(MfxCatalogue, UnreadableCorrectionsLeaveTheBuiltInCatalogue) {
  test::TempDir dir;
  std::vector<CatalogueProblem> problems;
  // When the directory has no corrections file, the built-in catalogue comes back and nothing is
  // reported.
  EXPECT_EQ(loadMfxCatalogue(dir.path(), problems).param(24, 2)->label, "Time");
  EXPECT_TRUE(problems.empty());  // no file: nothing to say

  { std::ofstream(dir.file(std::string(kMfxCatalogueFile))) << "type\tp\tlabel\n24\t2\tX\n"; }
  const MfxCatalogue c = loadMfxCatalogue(dir.path(), problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].line, 1u);  // the header lacks columns
  EXPECT_EQ(c.param(24, 2)->label, "Time");

  problems.clear();
  // A directory now stands where the file should be. Loading still yields the built-in catalogue,
  // with REVERB's 8 parameters.
  std::filesystem::remove(dir.file(std::string(kMfxCatalogueFile)));
  std::filesystem::create_directory(dir.file(std::string(kMfxCatalogueFile)));
  EXPECT_EQ(loadMfxCatalogue(dir.path(), problems).type(24).params.size(), 8u);
}

TEST(MfxCatalogue, PresetFileHoldsTheCataloguesDefaults) {
  // Each entry is one flag byte followed by the defaults. The flag is 1 only when every parameter
  // of the type is verified.
  const std::vector<Byte> file = buildPresetMfx(builtIn());
  ASSERT_EQ(file.size(), 91u * 129u);
  const MfxDefaults defaults = parsePresetMfx(file);
  for (int t = 0; t < 91; ++t) {
    ASSERT_TRUE(defaults[static_cast<std::size_t>(t)].has_value());
    EXPECT_EQ(*defaults[static_cast<std::size_t>(t)], builtIn().defaults(t));
    EXPECT_EQ(file[static_cast<std::size_t>(t) * 129], builtIn().allVerified(t) ? 1 : 0);
  }
  // The copy shipped in data/ is the one the catalogue makes.
  const ReadResult shipped =
      readWholeFile(std::string(QUILLON_DATA_DIR) + "/presetmfx.dat", 1u << 20);
  ASSERT_TRUE(shipped.bytes.has_value()) << shipped.error;
  EXPECT_EQ(*shipped.bytes, file);

  // Choosing "24 REVERB" sends its 128 bytes from offset 17: 1F 00 02 11 in patch mode.
  EXPECT_EQ(toHex(*parameterAddress({ItemKind::kPatch, kTemporaryIndex, BlockId::kMfx, 0}, 17)),
            "1F 00 02 11");
  // The first four bytes of type 24's defaults hold p0's default, because p0 sits at offset 17.
  EXPECT_EQ(decodeEffectValue(std::span<const Byte>(*defaults[24]).first<4>()),
            builtIn().param(24, 0)->defaultValue);
}

TEST(MfxCatalogue, ShortOrDamagedPresetFilesLeaveEntriesEmpty) {
  // Two whole entries plus 60 bytes of the third: entries 0 and 1 parse, and entry 2 onward stays
  // empty.
  std::vector<Byte> file = buildPresetMfx(builtIn());
  file.resize(2 * 129 + 60);
  MfxDefaults d = parsePresetMfx(file);
  EXPECT_TRUE(d[0] && d[1]);
  EXPECT_FALSE(d[2]);
  EXPECT_FALSE(d[90]);
  file = buildPresetMfx(builtIn());
  // Damage stays inside its own entry. Entry 5 is dropped while entry 6 still parses.
  file[5 * 129 + 7] = 0x90;  // not a data byte
  d = parsePresetMfx(file);
  EXPECT_FALSE(d[5]);
  EXPECT_TRUE(d[6]);
  test::TempDir dir;
  // Without a preset file, every entry is empty.
  EXPECT_FALSE(readPresetMfx(dir.path())[1].has_value());  // no file at all
}

}  // namespace
}  // namespace quillon
