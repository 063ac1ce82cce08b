// The bank catalogue names the sounds the parts play.
#include <gtest/gtest.h>

#include <fstream>

#include "banks/bank_catalogue.h"
#include "banks/expansion_setup.h"
#include "tests/params/editing.h"
#include "tests/support/temp_dir.h"

namespace quillon {
namespace {

using Cells = std::array<std::string, 5>;

// The user patch name goes into the image before BuildCatalogue, so the catalogue picks it up. The
// grid cells are bank, program counted from 1, patch name, category, and PT or RM.
TEST(SoundNames, ThePartGridNamesPartsFromTheBankCatalogue) {
  test::TempDir dir;
  test::Rig rig;
  rig.session.edit.EditMode = Mode::kPerformance;
  rig.session.windows.setWinState(WindowId::D_Part, 2);
  const Byte user[] = {'M', 'y', ' ', 'P', 'a', 'd', ' ', ' ', ' ', ' ', ' ', ' ', 29};
  writeBlock(rig.session.images, {ItemKind::kUserPatch, 4, BlockId::kCommon, 0}, 0, user);
  BankCatalogue catalogue(rig.session.userNames, dir.path());
  catalogue.BuildCatalogue(rig.session.images);
  ParamEditor editor(rig.engine, &catalogue);

  struct Case {
    int msb, lsb, program;
    Cells cells;
  };
  const Case cases[] = {
      {87, 64, 0, {"PR-A", "001", "128VoicePno", "Acoustic Piano", "PT"}},
      {87, 0, 4, {"USER", "005", "My Pad      ", "Soft Pad", "PT"}},
      {86, 64, 1, {"PR-A", "002", "PopDrumSet 2", "RHYTHM", "RM"}},
      {120, 0, 56, {"GM-R", "009", "GM2 SFX", "RHYTHM", "RM"}},
      {87, 32, 5, {"CD-A", "006", "cd 0 5", "--No Assign--", "PT"}},
  };
  for (const Case& c : cases) {
    editor.SetPartPatch(0, c.msb, c.lsb, c.program);
    EXPECT_EQ(editor.partFlags(0).cells, c.cells) << c.msb << "/" << c.lsb << "/" << c.program;
  }
  // Bank select 121 with GM2 entry 128 must show the catalogue's GM2 name at index 0 and the bank
  // text GM-2.
  editor.SetPartPatch(1, 121, Gm2Entry(128)->lsb, Gm2Entry(128)->program);
  EXPECT_EQ(editor.partFlags(1).cells[0], "GM-2");
  EXPECT_EQ(editor.partFlags(1).cells[2], catalogue.patchName(0, bank::kGm2));
  EXPECT_FALSE(editor.partFlags(1).cells[2].empty());
}

// A board chosen in the expansion setup is the bank a part's bank select names; an empty slot
// names none, though it keeps the LSB 0 that board 1 uses.
TEST(SoundNames, ExpansionBoardsNameTheirBanks) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "ExtCards");
  // The board 3 name file holds one line, which becomes the name shown for that board's first
  // patch.
  std::ofstream(dir.path() / "ExtCards" / "SRX-3p.txt", std::ios::binary) << "Big Strings\r\n";
  test::Rig rig;
  rig.session.edit.EditMode = Mode::kPerformance;
  BankCatalogue catalogue(rig.session.userNames, dir.path());
  catalogue.BuildCatalogue(rig.session.images);
  ExpansionSetup setup(catalogue);
  setup.choose(1, 3);  // "SRX -3" in slot B
  setup.close();
  // Choosing board 3 for slot B records the MSB/LSB pairs 93/2 and 92/2 in ExpSlots[1].
  EXPECT_EQ(catalogue.ExpSlots[1], (ExpansionSlotSetting{3, 93, 2, 92, 2}));
  ParamEditor editor(rig.engine, &catalogue);
  editor.DecodePartPatch(0, 93, 2, 0);
  EXPECT_EQ(editor.partFlags(0).bankText, "XP-C");
  editor.ShowPartPatch(0, editor.partFlags(0).bankText);
  EXPECT_EQ(editor.partFlags(0).cells[2], "Big Strings");
  // MSB 92 with the same LSB decodes as a rhythm set in the same bank.
  editor.DecodePartPatch(0, 92, 2, 7);
  EXPECT_TRUE(editor.partFlags(0).isRhythm);
  EXPECT_EQ(editor.partFlags(0).bankText, "XP-C");

  setup.choose(0, 1);  // "SRX -1" in slot A: LSB 0
  setup.choose(1, 0);  // slot B empty: LSB 0 as well
  // Slot A and the empty slot B now both use LSB 0, and 93/0 resolves to slot A's bank XP-A.
  editor.DecodePartPatch(0, 93, 0, 0);
  EXPECT_EQ(editor.partFlags(0).bank, 18);
  EXPECT_EQ(editor.partFlags(0).bankText, "XP-A");
}

}  // namespace
}  // namespace quillon
