// The performance editor's windows against the virtual module: the part grid (a cell entered,
// the slider moved, the byte at the port and in the module, a change from the module followed
// without an echo) on a 16-part and a 32-part module, the performance panel's lists and
// switches, the navigator placement, the performance bank window and the part's patch
// selector.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "device/image.h"
#include "device/names.h"
#include "tests/gui/window_rig.h"
#include "windows/banks/bn_perf.h"
#include "windows/framework/controls.h"
#include "windows/framework/grid_model.h"
#include "windows/framework/name_box.h"
#include "windows/patch/n_patch.h"
#include "windows/perform/d_part.h"
#include "windows/perform/d_patch_sel.h"
#include "windows/perform/d_perform.h"

namespace quillon {
namespace {

using test::DataSet;
using W = WindowId;

BlockRef part(int p) {
  return ParamEditor::perfBlock(BlockId::kPart, p);
}
BlockRef common() {
  return ParamEditor::perfBlock(BlockId::kCommon);
}

class PerformWindows : public ::testing::TestWithParam<int> {
 protected:
  PerformWindows() : rig(Mode::kPerformance) {}
  void SetUp() override {
    rig.module.setPartCount(GetParam());
    rig.session.setPartCount(GetParam());
    // The Performance view, editing: the performance panel and the part panel.
    rig.host.show(W::D_Perform);
    rig.host.move(W::D_Part, rig.host.width(W::D_Perform), 0);
    rig.host.show(W::D_Part);
    rig.settle();
  }
  D_Perform* perform() { return rig.window<D_Perform>(W::D_Perform); }
  D_Part* parts() { return rig.window<D_Part>(W::D_Part); }
  QString cell(int row, int column) { return parts()->PrGrid()->grid()->text(row, column); }

  test::WindowRig rig;
};

TEST_P(PerformWindows, EveryPartColumnEditsTheModuleAndFollowsItsChanges) {
  const int count = GetParam();
  for (int row : {1, count}) {
    for (int column = 6; column < D_Part::kColumns; ++column) {
      SCOPED_TRACE(row);
      SCOPED_TRACE(column);
      const int offset = *D_Part::offsetOf(column);
      const BlockRef ref = part(row - 1);
      const ParamRow* r = paramTable(ref)->rowStarting(static_cast<std::size_t>(offset));
      ASSERT_NE(r, nullptr);
      const int current = rig.params.valueAt(ref, offset);
      parts()->enterCell(row, column);
      EXPECT_EQ(rig.session.edit.CurPart, row - 1);
      QSlider* s = parts()->SlidS();
      EXPECT_EQ(s->minimum(), r->min);
      EXPECT_EQ(s->maximum(), r->max);
      // The keyboard range moves away from the other bound (a crossing is refused).
      int want = current == r->max ? r->min : r->max;
      if (offset == 23) want = current == r->min ? r->min + 1 : r->min;
      if (offset == 24) want = current == r->max ? r->max - 1 : r->max;
      // The slider keeps its place when it enters a cell: a drag to where it stands sends
      // nothing, so it starts from the other end.
      if (s->value() == want) s->setValue(current);
      s->setValue(want);
      rig.settle();
      const auto sent = rig.dataSets();
      ASSERT_FALSE(sent.empty());
      EXPECT_EQ(sent.back(), (DataSet{*parameterAddress(ref, static_cast<std::size_t>(offset)),
                                      encodeValue(r->encoding, want)}));
      EXPECT_EQ(rig.moduleBytes(ref, offset, r->size()), encodeValue(r->encoding, want));
      const QString shown = QString::fromStdString(rig.params.textOf(ref, offset, want));
      EXPECT_EQ(cell(row, column), shown);
      EXPECT_EQ(parts()->SlidV()->text(), shown);

      // The module changes it back: the cell follows, nothing goes back.
      const std::size_t quiet = rig.tap.sent.size();
      rig.receive(ref, offset, encodeValue(r->encoding, current));
      EXPECT_EQ(rig.tap.sent.size(), quiet);
      EXPECT_EQ(cell(row, column), QString::fromStdString(rig.params.textOf(ref, offset, current)));
    }
  }
  // Beyond the module's parts: rows that cannot be chosen, and nothing is sent for them.
  if (count == 16) {
    const int before = rig.session.edit.CurPart;
    const std::size_t quiet = rig.tap.sent.size();
    parts()->enterCell(17, 8);
    EXPECT_EQ(rig.session.edit.CurPart, before);
    EXPECT_FALSE(parts()->PrGrid()->grid()->flags(parts()->PrGrid()->grid()->index(17, 8)) &
                 Qt::ItemIsEnabled);
    rig.params.SetPartPar(20, 7, 99);
    rig.settle();
    EXPECT_EQ(rig.tap.sent.size(), quiet);
  }
}

TEST_P(PerformWindows, EnteringACellChoosesThePartAndTheSliderSendsItsValue) {
  // Column 8 of row 3: part 2's level.
  parts()->enterCell(3, 8);
  EXPECT_EQ(rig.session.edit.CurPart, 2);
  EXPECT_EQ(parts()->Desc()->text(), QStringLiteral(" 03: Level"));
  EXPECT_EQ(parts()->SlidS()->minimum(), 0);
  EXPECT_EQ(parts()->SlidS()->maximum(), 127);
  EXPECT_TRUE(parts()->SlidS()->isVisible());
  EXPECT_TRUE(parts()->PartLab(0)->isVisible());
  EXPECT_EQ(parts()->PartLab(0)->text(), QStringLiteral("03 "));
  const std::size_t before = rig.tap.sent.size();
  parts()->SlidS()->setValue(parts()->SlidS()->value() == 100 ? 99 : 100);
  parts()->SlidS()->setValue(100);
  rig.settle();
  ASSERT_GT(rig.tap.sent.size(), before);
  EXPECT_EQ(rig.dataSets().back(), (DataSet{*parameterAddress(part(2), 7), {100}}));
  EXPECT_EQ(rig.moduleBytes(part(2), 7, 1), std::vector<Byte>{100});
  EXPECT_EQ(cell(3, 8), QStringLiteral("100"));
  EXPECT_EQ(parts()->SlidV()->text(), QStringLiteral("100"));

  // Column 2 of another row changes neither the part nor the slider.
  parts()->enterCell(5, 2);
  EXPECT_EQ(rig.session.edit.CurPart, 2);
  EXPECT_EQ(parts()->Desc()->text(), QStringLiteral(" 03: Level"));
  EXPECT_EQ(parts()->SlidS()->maximum(), 127);
  // The pan column gives the slider the pan's range and a part's text.
  parts()->enterCell(4, 9);
  EXPECT_EQ(rig.session.edit.CurPart, 3);
  EXPECT_EQ(parts()->Desc()->text(), QStringLiteral(" 04: Pan"));
}

TEST_P(PerformWindows, EditPlacesTheNavigatorOfThePartsSound) {
  // Part 4 plays a rhythm set, part 5 a patch.
  rig.params.SetPartPatch(3, 86, 0, 0);
  rig.params.SetPartPatch(4, 87, 0, 3);
  rig.settle();
  EXPECT_EQ(cell(4, 5).trimmed(), QStringLiteral("RM"));
  EXPECT_EQ(cell(5, 5).trimmed(), QStringLiteral("PT"));
  parts()->enterCell(4, 8);
  QTest::mouseClick(parts()->SSRec(1), Qt::LeftButton);
  rig.settle();
  EXPECT_TRUE(rig.host.isVisible(W::N_Rhythm));
  EXPECT_FALSE(rig.host.isVisible(W::N_Patch));
  // Under the performance panel.
  EXPECT_EQ(rig.host.window(W::N_Rhythm)->y(), perform()->y() + perform()->height());
  // The type column of a patch part runs "Edit" itself.
  parts()->enterCell(5, 5);
  rig.settle();
  EXPECT_TRUE(rig.host.isVisible(W::N_Patch));
  EXPECT_FALSE(rig.host.isVisible(W::N_Rhythm));
  EXPECT_EQ(rig.session.edit.CurPart, 4);
  auto* nav = rig.window<N_Patch>(W::N_Patch);
  EXPECT_EQ(nav->PatchNo()->text(), QStringLiteral("USER 004"));
}

TEST_P(PerformWindows, ThePatchNavigatorsListsEditThePartsPatch) {
  parts()->enterCell(3, 5);
  rig.settle();
  ASSERT_TRUE(rig.host.isVisible(W::N_Patch));
  auto* nav = rig.window<N_Patch>(W::N_Patch);
  const BlockRef patch = rig.params.patchBlock(BlockId::kCommon);
  EXPECT_EQ(patch.kind, ItemKind::kPatch);
  EXPECT_EQ(patch.index, 2);
  struct Case {
    int offset;
    const char* item;
    int value;
  };
  // "Type": a split-key patch hides the waves; the category list sets offset 12.
  for (const Case& c :
       {Case{13, "MULTI-PARTIAL", 1}, Case{13, "4-TONES", 0}, Case{12, "Organ", 0}}) {
    SCOPED_TRACE(c.item);
    ClickLabel* label = nav->valueLabel(c.offset);
    ASSERT_NE(label, nullptr);
    QTest::mouseClick(label, Qt::LeftButton);
    QMenu* list = openPopupList();
    ASSERT_NE(list, nullptr);
    QAction* chosen = nullptr;
    for (QAction* a : list->actions()) {
      if (a->text() == QString::fromLatin1(c.item)) chosen = a;
    }
    ASSERT_NE(chosen, nullptr);
    const int value = c.offset == 12 ? chosen->data().toInt() : c.value;
    chosen->trigger();
    list->close();
    rig.settle();
    EXPECT_EQ(rig.moduleBytes(patch, c.offset, 1), std::vector<Byte>{static_cast<Byte>(value)});
    if (c.offset == 13) {
      EXPECT_EQ(nav->PatCM(12)->isEnabled(), c.value == 0);
    }
  }
}

TEST_P(PerformWindows, ThePerformanceListsSetTheirValues) {
  struct Case {
    int offset;
    const char* item;
    int value;
  };
  // "OFF" of the MFX control channel is 16; "PART 5" of the solo part is 5.
  for (const Case& c : {Case{13, "OFF", 16}, Case{12, "PART 5", 5}, Case{12, "OFF", 0}}) {
    SCOPED_TRACE(c.item);
    ClickLabel* label = perform()->valueLabel(c.offset);
    ASSERT_NE(label, nullptr);
    QTest::mouseClick(label, Qt::LeftButton);
    QMenu* list = openPopupList();
    ASSERT_NE(list, nullptr);
    QAction* chosen = nullptr;
    for (QAction* a : list->actions()) {
      if (a->text() == QString::fromLatin1(c.item)) chosen = a;
    }
    ASSERT_NE(chosen, nullptr);
    chosen->trigger();
    list->close();
    rig.settle();
    EXPECT_EQ(rig.moduleBytes(common(), c.offset, 1),
              std::vector<Byte>{static_cast<Byte>(c.value)});
    EXPECT_EQ(label->text(),
              QString::fromStdString(rig.params.textOf(common(), c.offset, c.value)));
  }
  // The MIDI switches flip; the module's change is followed without an echo.
  for (int offset : {14, 15}) {
    const int was = rig.params.valueAt(common(), offset);
    QTest::mouseClick(perform()->picture(offset), Qt::LeftButton);
    rig.settle();
    EXPECT_EQ(rig.moduleBytes(common(), offset, 1), std::vector<Byte>{static_cast<Byte>(1 - was)});
    const std::size_t quiet = rig.tap.sent.size();
    rig.receive(common(), offset, {static_cast<Byte>(was)});
    EXPECT_EQ(rig.tap.sent.size(), quiet);
    EXPECT_EQ(perform()->picture(offset)->tag(), was);
  }
}

TEST_P(PerformWindows, TheBankWindowSelectsAndRenamesPerformances) {
  // SELECT: the bank window beside the panel.
  perform()->selectSwitch();
  rig.settle();
  ASSERT_TRUE(rig.host.isVisible(W::Bn_PERF));
  EXPECT_FALSE(rig.host.isVisible(W::D_Part));
  auto* bank = rig.window<Bn_PERF>(W::Bn_PERF);
  bank->AutoDp()->setChecked(false);
  // The preset cell in row 3, column 5 is performance 35: LSB 65, program 3.
  QTest::mouseClick(bank->PBnCom(1), Qt::LeftButton);
  EXPECT_EQ(Bn_PERF::indexOf(3, 5), 35);
  bank->selectCell(3, 5);
  rig.settle();
  EXPECT_EQ(rig.moduleBytes({ItemKind::kSystem, 0, BlockId::kSetup, 0}, 4, 3),
            (std::vector<Byte>{85, 65, 3}));
  // A user performance renamed: its name in user memory and the user names, never a patch's.
  QTest::mouseClick(bank->PBnCom(0), Qt::LeftButton);
  const std::string patchName = rig.session.userNames.patch[17];
  bank->PFGrid()->setCurrentCell(1, 3);
  QTest::keyClick(bank, Qt::Key_R, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return bank->RenTxt()->isVisible(); }, 2000));
  bank->RenTxt()->selectAll();
  QTest::keyClicks(bank->RenTxt(), QStringLiteral("Strings And Horns"));
  QTest::keyClick(bank->RenTxt(), Qt::Key_Return);
  rig.settle();
  EXPECT_EQ(rig.session.userNames.performance[17], "Strings And ");
  EXPECT_EQ(rig.session.userNames.patch[17], patchName);
  EXPECT_EQ(
      readBlock(rig.module.memory(), {ItemKind::kUserPerformance, 17, BlockId::kCommon, 0}, 0, 12),
      nameBytes("Strings And ", 12));
  // EDIT: the part panel again.
  perform()->selectSwitch();
  rig.settle();
  EXPECT_TRUE(rig.host.isVisible(W::D_Part));
  EXPECT_FALSE(rig.host.isVisible(W::Bn_PERF));
}

TEST_P(PerformWindows, ThePatchSelectorGivesTheCurrentPartItsSound) {
  parts()->enterCell(3, 8);
  rig.host.show(W::D_PatchSel);
  auto* sel = rig.window<D_PatchSel>(W::D_PatchSel);
  sel->patchSide()->AutoDp()->setChecked(false);
  sel->rhythmSide()->AutoDp()->setChecked(false);
  sel->showSide(0);
  sel->patchSide()->selectRow(9);
  rig.settle();
  EXPECT_EQ(rig.moduleBytes(part(2), 4, 3), (std::vector<Byte>{87, 0, 9}));
  EXPECT_EQ(cell(3, 2).trimmed(), QStringLiteral("010"));
  EXPECT_EQ(cell(3, 5).trimmed(), QStringLiteral("PT"));
  sel->showSide(1);
  EXPECT_TRUE(sel->RTGrid()->isVisible());
  EXPECT_FALSE(sel->PCGrid()->isVisible());
  sel->rhythmSide()->selectRow(1);
  rig.settle();
  EXPECT_EQ(rig.moduleBytes(part(2), 4, 3), (std::vector<Byte>{86, 0, 1}));
  EXPECT_EQ(cell(3, 5).trimmed(), QStringLiteral("RM"));
}

INSTANTIATE_TEST_SUITE_P(Parts, PerformWindows, ::testing::Values(16, 32),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return std::to_string(i.param) + "Parts";
                         });

}  // namespace
}  // namespace quillon
