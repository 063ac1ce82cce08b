/*
 * Tests the bank catalogue: the fixed bank, category and number lists, the GM2 sound map, and the
 * names and categories it builds for each bank column from the built-in presets, the user image,
 * card name files and expansion board text files. It also tests the expansion setup that fills the
 * slots, and the bank selects derived from a row and column. Each test makes its own Fixture, so a
 * fresh temporary data folder, image and user list are used every time and no file carries over
 * between tests.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "banks/bank_catalogue.h"
#include "banks/expansion_setup.h"
#include "device/names.h"
#include "files/card_names.h"
#include "files/file_io.h"
#include "tests/support/temp_dir.h"

namespace quillon {
namespace {

// A catalogue over a data folder of the test's own, with the session's user names.
struct Fixture {
  // The members are initialised in declaration order, so dir and user exist before catalogue is
  // constructed from them.
  test::TempDir dir;
  Images images;
  UserNames user;
  BankCatalogue catalogue{user, dir.path()};

  // Files go into ExtCards under the temporary folder; binary mode keeps every byte, including the
  // "\r\n" endings from writeLines(), exactly as given.
  void write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(dir.path() / "ExtCards");
    std::ofstream(dir.path() / "ExtCards" / name, std::ios::binary) << text;
  }
  void writeLines(const std::string& name, int first, int count) {
    std::string text;
    for (int i = first; i < first + count; ++i) text += "Line " + std::to_string(i) + "\r\n";
    write(name, text);
  }
};

// Bank labels are indexed by column, so CD-B is column 11 and PR-H is no column at all; category
// 39 is one past the 39 names and yields an empty string, and an empty name has code 0. Number
// labels are 1-based and three digits wide: index 9 is "010".
TEST(BankCatalogue, ListsAndLabels) {
  ASSERT_EQ(BankList().size(), 34u);
  EXPECT_EQ(BankList()[0], "USER");
  EXPECT_EQ(BankList()[9], "GM-2");
  EXPECT_EQ(BankList()[17], "CD-H");
  EXPECT_EQ(BankList()[25], "XP-H");
  EXPECT_EQ(BankList()[33], "SR-H");
  EXPECT_EQ(bankColumn("CD-B"), 11);
  EXPECT_FALSE(bankColumn("PR-H").has_value());
  ASSERT_EQ(CategoryNames().size(), 39u);
  EXPECT_EQ(categoryName(0), "--No Assign--");
  EXPECT_EQ(categoryName(19), "Acoustic Brass");
  EXPECT_EQ(categoryName(38), "Combination");
  EXPECT_EQ(categoryName(39), "");
  EXPECT_EQ(categoryCode("Vox-Choir"), 30);
  EXPECT_EQ(categoryCode(""), 0);
  EXPECT_EQ(NumberLabels()[0], "001");
  EXPECT_EQ(NumberLabels()[9], "010");
  EXPECT_EQ(NumberLabels()[99], "100");
  EXPECT_EQ(NumberLabels()[127], "128");
}

// 256 GM2 sounds are indexed from 0 to 255; index 256, index -1 and the pair LSB 9, program 0 have
// no entry.
TEST(BankCatalogue, Gm2Map) {
  EXPECT_EQ(Gm2Index(0, 0), 0);
  EXPECT_EQ(Gm2Entry(255), (Gm2Sound{3, 127}));
  const Gm2Sound first[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2},
                            {0, 3}, {1, 3}, {0, 4}, {1, 4}, {2, 4}, {3, 4}};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(Gm2Entry(i), first[i]) << i;
  const Gm2Sound last[] = {{0, 127}, {1, 127}, {2, 127}, {3, 127}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Gm2Entry(252 + i), last[i]);
  // Each index maps to an entry whose LSB and program map back to the same index, and the entries
  // run by ascending program, then ascending LSB within a program.
  for (int i = 0; i < kGm2Sounds; ++i) {
    const auto e = Gm2Entry(i);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(Gm2Index(e->lsb, e->program), i);
    if (i > 0) {  // ascending program, then ascending LSB
      const auto p = *Gm2Entry(i - 1);
      EXPECT_TRUE(p.program < e->program || (p.program == e->program && p.lsb < e->lsb)) << i;
    }
  }
  EXPECT_FALSE(Gm2Entry(256).has_value());
  EXPECT_FALSE(Gm2Entry(-1).has_value());
  EXPECT_FALSE(Gm2Index(9, 0).has_value());
}

// With no ExtCards folder at all, every card and board column holds its placeholders.
TEST(BankCatalogue, PlaceholdersWithoutNameFiles) {
  // Placeholders follow a pattern per column: columns 10 to 17 read "cd k row" with k = column -
  // 10, columns 18 to 25 read "sr k" and 26 to 33 read "sj k" with k = column - 18, so column 26
  // row 4 reads "sj 8 4". Rhythms use "cdR" and "srxR" with the same k.
  Fixture f;
  f.catalogue.BuildCatalogue(f.images);
  for (int r = 0; r < 128; ++r) {
    const std::string row = std::to_string(r);
    EXPECT_EQ(f.catalogue.patchName(r, 10), "cd 0 " + row);
    EXPECT_EQ(f.catalogue.rhythmName(r, 10), "cdR 0 " + row);
    EXPECT_EQ(f.catalogue.patchName(r, 17), "cd 7 " + row);
    EXPECT_EQ(f.catalogue.patchName(r, 18), "sr 0 " + row);
    EXPECT_EQ(f.catalogue.patchName(r, 19), "sr 1 " + row);
    EXPECT_EQ(f.catalogue.patchName(r, 25), "sr 7 " + row);
    EXPECT_EQ(f.catalogue.patchName(r, 26), "sj 8 " + row);
    EXPECT_EQ(f.catalogue.patchName(r, 33), "sj 15 " + row);
    EXPECT_EQ(f.catalogue.rhythmName(r, 18), "srxR 0 " + row);
    EXPECT_EQ(f.catalogue.rhythmName(r, 33), "srxR 15 " + row);
  }
  EXPECT_EQ(f.catalogue.patchCategory(5, 10), 0);  // categories stay as they were
  // With no wave files each wave list has no names and a highest index of -1.
  for (const ExpansionWaves& w : f.catalogue.waveLists) {
    EXPECT_TRUE(w.names.empty());
    EXPECT_EQ(w.highest, -1);
  }
  EXPECT_EQ(f.catalogue.perfName(0, 2), "");  // card performances are read on a choice
}

// For each preset and GM column the first, second and last names are checked and every row must be
// filled; rhythm columns 1 to 7 hold two sets each with row 2 empty, column 8 holds nine GM2 sets,
// and performance column 1 holds the preset performances.
TEST(BankCatalogue, PresetAndGm2Columns) {
  Fixture f;
  f.catalogue.BuildCatalogue(f.images);
  struct Ends {
    std::string_view bank, first, second, last;
  };
  const Ends ends[] = {
      {"PR-A", "128VoicePno", "Bright Piano", "RockYurSocks"},
      {"PR-B", "Dist Gtr 1", "Dist Gtr 2", "Mute TP mod"},
      {"PR-C", "Harmon Mute", "Tp&Sax Sect", "Terminate"},
      {"PR-D", "Echo Piano", "Upright Pno", "Rain Forest"},
      {"PR-E", "Grand XV", "Contemplate", "Powerwiggle"},
      {"PR-F", "80s Retrosyn", "Power Stack", "Atmospherics"},
      {"PR-G", "Power Octs", "WaterPiano2", "St.LoFiNoise"},
      {"GM-1", "Piano 1", "Piano 1w", "MuteTrumpet2"},
      {"GM-2", "French Horns", "Fr.Horn 2", "Explosion"},
  };
  for (const Ends& e : ends) {
    const int c = *bankColumn(e.bank);
    EXPECT_EQ(f.catalogue.patchName(0, c), e.first);
    EXPECT_EQ(f.catalogue.patchName(1, c), e.second);
    EXPECT_EQ(f.catalogue.patchName(127, c), e.last);
    for (int r = 0; r < 128; ++r) EXPECT_FALSE(f.catalogue.patchName(r, c).empty()) << e.bank << r;
  }
  EXPECT_EQ(f.catalogue.patchCategory(0, 1), 1);   // "Acoustic Piano"
  EXPECT_EQ(f.catalogue.patchCategory(0, 9), 19);  // "Acoustic Brass"
  const std::pair<std::string_view, std::string_view> rhythms[] = {
      {"PopDrumSet 1", "PopDrumSet 2"}, {"PowerDrumSet", "RaveDrumSet"},
      {"JazzDrumSet2", "OrchDrumSet"},  {"PowerDrmSet2", "PowerRaveSet"},
      {"XV Pop Kit", "XV Rock Kit"},    {"XV Jazz Kit", "XV Rust Kit"},
      {"XV WayHipKit", "XV Bully Kit"}};
  for (int c = 1; c <= 7; ++c) {
    EXPECT_EQ(f.catalogue.rhythmName(0, c), rhythms[c - 1].first);
    EXPECT_EQ(f.catalogue.rhythmName(1, c), rhythms[c - 1].second);
    EXPECT_EQ(f.catalogue.rhythmName(2, c), "");
  }
  const std::string_view gm2[] = {"GM2 STANDARD", "GM2 ROOM",     "GM2 POWER",
                                  "GM2 ELECTRIC", "GM2 ANALOG",   "GM2 JAZZ",
                                  "GM2 BRUSH",    "GM2 ORCHSTRA", "GM2 SFX"};
  for (int r = 0; r < 9; ++r) EXPECT_EQ(f.catalogue.rhythmName(r, 8), gm2[r]);
  EXPECT_EQ(f.catalogue.perfName(0, 1), "Seq:Template");
  EXPECT_EQ(f.catalogue.perfName(1, 1), "Seq:Pop");
  EXPECT_EQ(f.catalogue.perfName(2, 1), "Seq:LABallad");
  EXPECT_EQ(f.catalogue.perfName(63, 1), "Drone / Pipe");
}

TEST(BankCatalogue, UserColumnsComeFromTheUserImageOncePerRun) {
  Fixture f;
  // put() writes the encoded name followed by one category byte at offset 0 of the item's common
  // block in the image.
  const auto put = [&](ItemKind kind, int index, std::string_view name, Byte category) {
    auto bytes = nameBytes(name);
    bytes.push_back(category);
    writeBlock(f.images, {kind, index, BlockId::kCommon, 0}, 0, bytes);
  };
  put(ItemKind::kUserPatch, 5, "My Patch", 12);
  put(ItemKind::kUserRhythm, 3, "My Kit", 0);
  put(ItemKind::kUserPerformance, 63, "Last Perf", 0);
  f.catalogue.BuildCatalogue(f.images);
  // User names come back padded to twelve characters: "My Patch" has eight, so four spaces follow.
  EXPECT_EQ(f.catalogue.patchName(5, 0), "My Patch    ");
  EXPECT_EQ(f.catalogue.patchCategory(5, 0), 12);
  EXPECT_EQ(f.catalogue.rhythmName(3, 0), "My Kit      ");
  EXPECT_EQ(f.catalogue.rhythmName(4, 0), "");
  EXPECT_EQ(f.catalogue.perfName(63, 0), "Last Perf   ");
  // The build fills the session's user list, and the catalogue's user column is read from that
  // list.
  EXPECT_EQ(f.user.patch[5], "My Patch    ");  // the session's own list

  // A second build changes nothing; the session's names follow received items directly.
  put(ItemKind::kUserPatch, 5, "Other", 3);
  f.catalogue.BuildCatalogue(f.images);
  EXPECT_EQ(f.catalogue.patchName(5, 0), "My Patch    ");
  // Changing the session's list changes the catalogue's user column at once, without another
  // build.
  f.user.patch[5] = "Received    ";
  EXPECT_EQ(f.catalogue.patchName(5, 0), "Received    ");
  // A category set on column 0 lands in the session's user categories; on a card column such as 12
  // it is kept by the catalogue.
  f.catalogue.setPatchCategory(5, 0, 7);
  EXPECT_EQ(f.user.patchCategory[5], 7);
  f.catalogue.setPatchCategory(2, 12, 30);
  EXPECT_EQ(f.catalogue.patchCategory(2, 12), 30);
}

// A patch card file of exactly 1664 bytes fills its card column (Card3 gives column 12); the
// rhythm file one byte short of its size is ignored, so column 10 keeps its placeholder.
TEST(BankCatalogue, NameFilesFillTheirColumns) {
  Fixture f;
  CardNames card = emptyCardNames(CardKind::kPatch);
  card.names[0] = "Card Piano";
  card.categories[0] = 1;
  card.names[127] = "Card Last";
  f.write("Card3Pch.nam",
          std::string(reinterpret_cast<const char*>(encodeCardNames(CardKind::kPatch, card).data()),
                      1664));
  f.write("Card1Rhm.nam", std::string(1535, 'x'));  // one byte short: not a name file
  // Board 5 in slot 1 with a 300-line patch file and a short rhythm file.
  f.catalogue.ExpSlots[1] = expansionSlotFor(5);
  f.writeLines("SRX-5p.txt", 1, 300);
  f.write("SRX-5r.txt", "A rhythm set name longer than twelve\nSecond\n");
  // Rhythm lines are split on "\n" and kept whole, not cut to twelve characters; rows past the end
  // of the file keep their earlier values.
  f.catalogue.ExpSlots[4] = {2, 89, 0, 88, 0};
  // Slot 4 maps to column 26; its three patch lines fill rows 0 to 2, and the three-line wave file
  // gives a highest index of 2, one less than its line count.
  f.writeLines("SRJV2p.txt", 1, 3);
  f.writeLines("SRJV-2w.txt", 1, 3);  // the wave list's name has a hyphen
  f.writeLines("SRX-0w.txt", 1, 5);   // board 0 in slot 0: read all the same

  f.catalogue.BuildCatalogue(f.images);
  EXPECT_EQ(f.catalogue.patchName(0, 12), "Card Piano  ");
  EXPECT_EQ(f.catalogue.patchCategory(0, 12), 1);
  EXPECT_EQ(f.catalogue.patchName(127, 12), "Card Last   ");
  EXPECT_EQ(f.catalogue.patchName(0, 11), "cd 1 0");
  EXPECT_EQ(f.catalogue.rhythmName(0, 10), "cdR 0 0");

  for (int r = 0; r < 128; ++r) {
    EXPECT_EQ(f.catalogue.patchName(r, 20), "Line " + std::to_string(r + 1));
    EXPECT_EQ(f.catalogue.patchName(r, 21), "Line " + std::to_string(r + 129));
  }
  EXPECT_EQ(f.catalogue.rhythmName(0, 20), "A rhythm set name longer than twelve");
  EXPECT_EQ(f.catalogue.rhythmName(1, 20), "Second");
  EXPECT_EQ(f.catalogue.rhythmName(2, 20), "");  // beyond the file: kept as it was
  EXPECT_EQ(f.catalogue.patchName(2, 26), "Line 3");
  EXPECT_EQ(f.catalogue.rhythmName(0, 26), "srxR 8 0");  // no SRJV2r.txt
  EXPECT_EQ(f.catalogue.waveLists[4].highest, 2);
  EXPECT_EQ(f.catalogue.waveLists[4].names[0], "Line 1");
  // Five wave lines give slot 0 a highest index of 4; slot 1 has no wave file, so its list stays
  // at -1.
  EXPECT_EQ(f.catalogue.waveLists[0].highest, 4);
  EXPECT_EQ(f.catalogue.waveLists[1].highest, -1);

  // Performance names of a card are read on each choice of the card.
  CardNames perf = emptyCardNames(CardKind::kPerformance);
  perf.names[40] = "Card Perf";
  f.write("Card1Prf.nam", std::string(reinterpret_cast<const char*>(
                                          encodeCardNames(CardKind::kPerformance, perf).data()),
                                      768));
  // Column 2 reads Card1Prf.nam, the card performance file of 768 bytes, and row 40 gets its
  // padded name.
  f.catalogue.ReadCardPerfNames(2);
  EXPECT_EQ(f.catalogue.perfName(40, 2), "Card Perf   ");
  f.catalogue.setPerfName(1, 3, "stale");
  // Reading a card column with no file clears the names set before, so the stale name becomes
  // empty.
  f.catalogue.ReadCardPerfNames(3);  // no file: the names become empty
  EXPECT_EQ(f.catalogue.perfName(1, 3), "");
  // A non-card column is ignored, and column 1 keeps its preset performances after a read.
  f.catalogue.ReadCardPerfNames(10);  // not a card column: nothing
  f.catalogue.ReadCardPerfNames(1);
  EXPECT_EQ(f.catalogue.perfName(0, 1), "Seq:Template");
}

TEST(BankCatalogue, ExpansionSetupAndBankSelects) {
  Fixture f;
  // Slot 2 gets board 7, which the setup's list does not hold, and slot 5 gets board 1.
  f.catalogue.ExpSlots[2] = {7, 93, 6, 92, 6};  // a board the list does not have
  f.catalogue.ExpSlots[5] = {1, 89, 0, 88, 0};
  f.catalogue.BuildCatalogue(f.images);
  ExpansionSetup setup(f.catalogue);
  // shown() gives one list entry for each of the two slots the setup edits.
  EXPECT_EQ(setup.shown(), (std::array<int, 2>{0, 0}));
  const auto before = f.catalogue.ExpSlots;
  // A choice of -1 or one past the last entry changes nothing, and closing with no valid choice
  // leaves every slot as it was.
  setup.choose(0, -1);  // nothing chosen
  setup.choose(1, 6);   // not an entry
  setup.close();
  EXPECT_EQ(f.catalogue.ExpSlots, before);

  // Entry 3 in slot 1 gives board 3 with patch MSB 93, rhythm MSB 92 and LSB 2 for both;
  // ExpPatchBank arguments 2 and 3 both map to slot 1, while 10 and 11 map to slot 5 with LSB 0
  // and 1.
  setup.choose(1, 3);  // "SRX -3" in slot B
  EXPECT_EQ(f.catalogue.ExpSlots[1], (ExpansionSlotSetting{3, 93, 2, 92, 2}));
  EXPECT_EQ(setup.shown()[1], 3);
  EXPECT_EQ(f.catalogue.ExpPatchBank(2), (std::pair<int, int>{93, 2}));
  EXPECT_EQ(f.catalogue.ExpPatchBank(3), (std::pair<int, int>{93, 2}));
  EXPECT_EQ(f.catalogue.ExpRhythmBank(3), (std::pair<int, int>{92, 2}));
  EXPECT_EQ(f.catalogue.ExpPatchBank(10), (std::pair<int, int>{89, 0}));  // slot 5
  EXPECT_EQ(f.catalogue.ExpPatchBank(11), (std::pair<int, int>{89, 1}));
  EXPECT_EQ(f.catalogue.ExpRhythmBank(11), (std::pair<int, int>{88, 1}));
  // Entry 0 sets the board and both LSBs to 0 but keeps the MSBs 93 and 92.
  setup.choose(1, 0);
  EXPECT_EQ(f.catalogue.ExpSlots[1], (ExpansionSlotSetting{0, 93, 0, 92, 0}));
  // A setup built after slot 0 holds board 7 shows -1 for that slot, because the board is not in
  // its list.
  ExpansionSetup other(f.catalogue);
  f.catalogue.ExpSlots[0].board = 7;
  EXPECT_EQ(other.shown()[0], -1);

  // Closing reads the names of the boards just chosen.
  setup.choose(0, 2);
  f.writeLines("SRX-2p.txt", 1, 2);
  // Before close() column 18 still shows its placeholder, even though the board's file already
  // exists.
  EXPECT_EQ(f.catalogue.patchName(0, 18), "sr 0 0");
  setup.close();
  EXPECT_EQ(f.catalogue.patchName(0, 18), "Line 1");
  EXPECT_EQ(f.catalogue.patchName(2, 18), "sr 0 2");  // beyond the file: kept

  struct Case {
    char kind;  // p patch, r rhythm, f performance
    int row, column;
    std::optional<BankSelect> select;
  };
  // Examples from the table: performance row 40 in column 1 gives MSB 85, LSB 65, program 8 (40 -
  // 32), while row 31 gives LSB 64, program 31; GM2 rhythm rows 4 and 8 in column 8 give programs
  // 25 and 56; rows past a column's end, such as patch row 128, user rhythm row 4 or GM2 rhythm
  // row 9, give nothing.
  const Case cases[] = {
      {'p', 0, 0, BankSelect{87, 0, 0}},
      {'p', 127, 1, BankSelect{87, 64, 127}},
      {'p', 3, 7, BankSelect{87, 70, 3}},
      {'p', 5, 11, BankSelect{87, 33, 5}},
      {'p', 0, 8, BankSelect{121, 0, 0}},
      {'p', 0, 9, BankSelect{121, 0, 60}},
      {'p', 127, 9, BankSelect{121, 3, 127}},
      {'p', 9, 18, BankSelect{93, 1, 9}},
      {'p', 128, 1, std::nullopt},
      {'r', 3, 0, BankSelect{86, 0, 3}},
      {'r', 4, 0, std::nullopt},
      {'r', 1, 2, BankSelect{86, 65, 1}},
      {'r', 2, 2, std::nullopt},
      {'r', 4, 8, BankSelect{120, 0, 25}},
      {'r', 8, 8, BankSelect{120, 0, 56}},
      {'r', 9, 8, std::nullopt},
      {'r', 7, 17, BankSelect{86, 39, 7}},
      {'r', 7, 9, std::nullopt},
      {'f', 40, 1, BankSelect{85, 65, 8}},
      {'f', 31, 1, BankSelect{85, 64, 31}},
      {'f', 0, 2, BankSelect{85, 32, 0}},
      {'f', 63, 9, BankSelect{85, 39, 63}},
      {'f', 64, 0, std::nullopt},
      {'f', 0, 10, std::nullopt},
  };
  // The kind letter picks the select function, and the message names the failing case.
  for (const Case& c : cases) {
    const auto select = c.kind == 'p'   ? f.catalogue.patchSelect(c.row, c.column)
                        : c.kind == 'r' ? f.catalogue.rhythmSelect(c.row, c.column)
                                        : f.catalogue.perfSelect(c.row, c.column);
    EXPECT_EQ(select, c.select) << c.kind << " " << c.row << " " << c.column;
  }
  // Row 40 is labelled "041", the 1-based number shown for the performance case of row 40.
  EXPECT_EQ(NumberLabels()[40], "041");
}

}  // namespace
}  // namespace quillon
