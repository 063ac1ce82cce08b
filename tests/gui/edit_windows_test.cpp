// Undo, redo, the history window and the check against the module, driven through the
// windows against the virtual module: the module's memory follows every step.
#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "app/application.h"
#include "tests/gui/window_rig.h"
#include "tests/support/temp_dir.h"
#include "windows/edit/check_window.h"
#include "windows/edit/edit_commands.h"
#include "windows/edit/history_window.h"
#include "windows/framework/controls.h"
#include "windows/framework/name_box.h"
#include "windows/main/amain.h"
#include "windows/patch/f_patch.h"

namespace quillon {
namespace {

class EditWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.host.show(WindowId::F_Patch);
    rig.host.move(WindowId::Bn_PATCH, rig.host.width(WindowId::F_Patch), 0);
    rig.host.show(WindowId::Bn_PATCH);
    rig.host.startSelecting(Layout::kPatch);
    rig.settle();
    patch()->selectSwitch();  // editing: the tone panel beside the patch panel
    rig.settle();
    tool()->show();  // the tone's filter window: sliders
    rig.settle();
    commands = new EditCommands(rig.context, &main);
    commands->addMenu(main.menuBar());
    main.show();
  }
  F_Patch* patch() { return rig.window<F_Patch>(WindowId::F_Patch); }
  EditorWindow* tool() { return rig.window<EditorWindow>(WindowId::E_TVF); }
  // The filter window's sliders, in order.
  std::vector<const BoundRow*> sliders() {
    std::vector<const BoundRow*> out;
    for (const BoundRow& r : tool()->rows()) {
      if (r.slider != nullptr) out.push_back(&r);
    }
    return out;
  }
  // Moves a slider to another value; returns the value before.
  int moveSlider(const BoundRow& r) {
    const int before = r.slider->value();
    r.slider->setValue(before == r.slider->maximum() ? r.slider->minimum() : r.slider->maximum());
    rig.settle();
    return before;
  }
  std::vector<Byte> moduleValue(const BoundRow& r) {
    return rig.moduleBytes(tool()->refFor(r), r.row->offset, r.row->size());
  }
  std::vector<Byte> encoded(const BoundRow& r, int value) {
    return encodeValue(r.row->encoding, value);
  }
  void rename(const QString& text) {
    QTest::mouseClick(patch()->PatchName(), Qt::LeftButton);
    ASSERT_TRUE(patch()->name()->box()->isVisible());
    QTest::keyClicks(patch()->name()->box(), text);
    QTest::keyClick(patch()->name()->box(), Qt::Key_Return);
    rig.settle();
  }
  EditHistory& history() { return rig.params.history(); }
  void trigger(QAction* a) {
    ASSERT_TRUE(a->isEnabled()) << a->text().toStdString();
    a->trigger();
    rig.settle();
  }

  test::WindowRig rig;
  QMainWindow main;
  EditCommands* commands = nullptr;  // owned by the main window
};

TEST_F(EditWindows, UndoThreeTimesAndRedoOnceWalkTheModuleBackThroughSliderTypeAndName) {
  const BlockRef common = patch()->refFor(BlockId::kCommon);
  const auto name = [&] { return rig.moduleBytes(common, 0, 12); };
  const std::vector<Byte> nameBefore = name();
  ASSERT_FALSE(commands->undoAction()->isEnabled());

  // A slider moved.
  const BoundRow& level = *sliders().front();
  const int levelBefore = moveSlider(level);
  const int levelAfter = level.slider->value();
  ASSERT_EQ(moduleValue(level), encoded(level, levelAfter));

  // The patch type chosen from its list (the patch windows' type choice).
  const auto typeRow = std::find_if(
      patch()->rows().begin(), patch()->rows().end(),
      [](const BoundRow& r) { return r.block == BlockId::kCommon && r.row->offset == 13; });
  ASSERT_NE(typeRow, patch()->rows().end());
  const int typeBefore = rig.params.valueAt(common, 13);
  QTest::mouseClick(typeRow->value, Qt::LeftButton);
  QMenu* list = openPopupList();
  ASSERT_NE(list, nullptr);
  for (QAction* a : list->actions()) {
    if (a->data().toInt() == 1 - typeBefore) a->trigger();
  }
  list->close();
  rig.settle();
  ASSERT_EQ(rig.moduleBytes(common, 13, 1), std::vector<Byte>{static_cast<Byte>(1 - typeBefore)});

  // The patch renamed.
  rename(QStringLiteral("Undone"));
  ASSERT_EQ(itemName(name()), "Undone      ");
  ASSERT_EQ(history().steps(EditArea::kPatch), 3u);
  // The menu names the step it would take back.
  EXPECT_TRUE(commands->undoAction()->text().contains(QStringLiteral("Name")))
      << commands->undoAction()->text().toStdString();

  trigger(commands->undoAction());
  EXPECT_EQ(name(), nameBefore);
  EXPECT_EQ(patch()->PatchName()->text(), QString::fromStdString(itemName(nameBefore)));
  trigger(commands->undoAction());
  EXPECT_EQ(rig.moduleBytes(common, 13, 1), std::vector<Byte>{static_cast<Byte>(typeBefore)});
  EXPECT_EQ(rig.params.valueAt(common, 13), typeBefore);
  trigger(commands->undoAction());
  EXPECT_EQ(moduleValue(level), encoded(level, levelBefore));
  EXPECT_EQ(level.slider->value(), levelBefore);  // the window follows
  EXPECT_FALSE(commands->undoAction()->isEnabled());

  trigger(commands->redoAction());
  EXPECT_EQ(moduleValue(level), encoded(level, levelAfter));
  EXPECT_EQ(level.slider->value(), levelAfter);
  EXPECT_EQ(rig.moduleBytes(common, 13, 1), std::vector<Byte>{static_cast<Byte>(typeBefore)});
  EXPECT_EQ(name(), nameBefore);
  EXPECT_EQ(history().position(EditArea::kPatch), 1u);
  EXPECT_TRUE(commands->redoAction()->isEnabled());
}

TEST_F(EditWindows, TheKeysWorkFromAnotherWindowAndATextBoxKeepsItsOwnUndo) {
  // A tool window, not the one that holds the Edit menu.
  tool()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(tool()));
  const BoundRow& r = *sliders().front();
  const int before = moveSlider(r);
  const int after = r.slider->value();
  r.slider->setFocus();

  QTest::keyClick(r.slider, Qt::Key_Z, Qt::ControlModifier);
  rig.settle();
  EXPECT_EQ(moduleValue(r), encoded(r, before));
  QTest::keyClick(r.slider, Qt::Key_Y, Qt::ControlModifier);
  rig.settle();
  EXPECT_EQ(moduleValue(r), encoded(r, after));
  QTest::keyClick(r.slider, Qt::Key_Z, Qt::ControlModifier);
  rig.settle();
  QTest::keyClick(r.slider, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  rig.settle();
  EXPECT_EQ(moduleValue(r), encoded(r, after));

  // Typing in the rename box: Ctrl+Z takes back the typing, not the slider.
  QTest::mouseClick(patch()->PatchName(), Qt::LeftButton);
  QLineEdit* box = patch()->name()->box();
  ASSERT_TRUE(box->isVisible());
  box->setFocus();
  const QString shown = box->text();
  QTest::keyClicks(box, QStringLiteral("Typed"));
  QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(box->text(), shown);
  QTest::keyClick(box, Qt::Key_Escape);
  rig.settle();
  EXPECT_EQ(moduleValue(r), encoded(r, after));
  EXPECT_EQ(history().position(EditArea::kPatch), 1u);
}

TEST_F(EditWindows, TheHistoryWindowMarksWhereTheItemStandsAndJumpsByClickOrEnter) {
  const auto rows = sliders();
  ASSERT_GE(rows.size(), 3u);
  std::vector<int> before;
  for (std::size_t i = 0; i < 3; ++i) before.push_back(moveSlider(*rows[i]));
  std::vector<int> after;
  for (std::size_t i = 0; i < 3; ++i) after.push_back(rows[i]->slider->value());

  trigger(commands->historyAction());
  HistoryWindow* w = commands->historyWindow();
  ASSERT_TRUE(w->isVisible());
  QListWidget* list = w->list();
  ASSERT_EQ(list->count(), 4);  // the item as chosen, then the three steps
  EXPECT_EQ(list->currentRow(), 3);
  EXPECT_TRUE(list->item(3)->data(Qt::AccessibleTextRole).toString().endsWith(", current"));
  EXPECT_TRUE(list->item(1)->text().contains(
      QString::fromStdString(history().step(EditArea::kPatch, 0).text)));

  // A click on the first step: the module holds the first step's value and the others' before.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(1)).center());
  rig.settle();
  EXPECT_EQ(history().position(EditArea::kPatch), 1u);
  EXPECT_EQ(moduleValue(*rows[0]), encoded(*rows[0], after[0]));
  EXPECT_EQ(moduleValue(*rows[1]), encoded(*rows[1], before[1]));
  EXPECT_EQ(moduleValue(*rows[2]), encoded(*rows[2], before[2]));
  EXPECT_EQ(rows[2]->slider->value(), before[2]);
  EXPECT_EQ(list->currentRow(), 1);
  EXPECT_TRUE(list->item(3)->data(Qt::AccessibleTextRole).toString().endsWith(", undone"));

  // On the keyboard: down to the last step, Enter.
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(history().position(EditArea::kPatch), 1u);  // moving the mark alone changes nothing
  QTest::keyClick(list, Qt::Key_Return);
  rig.settle();
  EXPECT_EQ(history().position(EditArea::kPatch), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(moduleValue(*rows[i]), encoded(*rows[i], after[i]));
  // The start: before every step.
  QTest::keyClick(list, Qt::Key_Home);
  QTest::keyClick(list, Qt::Key_Return);
  rig.settle();
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(moduleValue(*rows[i]), encoded(*rows[i], before[i]));
  }
}

class CheckWindowTest : public EditWindows {
 protected:
  CheckWindow* check() { return commands->checkWindow(); }
  void runCheck() {
    trigger(commands->checkAction());
    ASSERT_TRUE(check()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return rig.params.moduleCheck().state() == CheckState::kDone; }, 30000));
    rig.settle();
  }
};

TEST_F(CheckWindowTest, ItListsWhatTheModuleChangedBehindTheEditorAndBothButtonsMendIt) {
  const auto rows = sliders();
  ASSERT_GE(rows.size(), 2u);
  const BoundRow& a = *rows[0];
  const BoundRow& b = *rows[1];
  const int aEditor = a.slider->value();
  const int bEditor = b.slider->value();
  const int aModule = aEditor == a.row->max ? a.row->min : a.row->max;
  const int bModule = bEditor == b.row->max ? b.row->min : b.row->max;
  // The module changes two values without telling the editor.
  writeBlock(rig.module.memory(), tool()->refFor(a), static_cast<std::size_t>(a.row->offset),
             encoded(a, aModule));
  writeBlock(rig.module.memory(), tool()->refFor(b), static_cast<std::size_t>(b.row->offset),
             encoded(b, bModule));

  runCheck();
  // The bar counted the patch's blocks as they were read back.
  EXPECT_GT(check()->progress()->maximum(), 1);
  EXPECT_EQ(check()->progress()->value(), check()->progress()->maximum());
  QTreeWidget* table = check()->table();
  ASSERT_EQ(table->topLevelItemCount(), 2);
  EXPECT_EQ(table->topLevelItem(0)->text(1),
            QString::fromStdString(rig.params.textOf(tool()->refFor(a), a.row->offset, aEditor)));
  EXPECT_EQ(table->topLevelItem(0)->text(2),
            QString::fromStdString(rig.params.textOf(tool()->refFor(a), a.row->offset, aModule)));
  // The check changed nothing.
  EXPECT_EQ(a.slider->value(), aEditor);
  EXPECT_EQ(moduleValue(a), encoded(a, aModule));

  // The first row selected: the module gets the editor's value of it.
  table->topLevelItem(0)->setSelected(true);
  QTest::mouseClick(check()->sendButton(), Qt::LeftButton);
  rig.settle();
  EXPECT_EQ(moduleValue(a), encoded(a, aEditor));
  ASSERT_EQ(table->topLevelItemCount(), 1);

  // The other with nothing selected: the editor takes the module's value, and sends nothing.
  table->clearSelection();
  const std::size_t sent = rig.tap.sent.size();
  QTest::mouseClick(check()->takeButton(), Qt::LeftButton);
  rig.settle();
  EXPECT_EQ(rig.params.valueAt(tool()->refFor(b), b.row->offset), bModule);
  EXPECT_EQ(b.slider->value(), bModule);
  EXPECT_EQ(rig.tap.sent.size(), sent);
  EXPECT_EQ(table->topLevelItemCount(), 0);
  EXPECT_FALSE(check()->sendButton()->isEnabled());

  // Checked again: nothing differs.
  QTest::mouseClick(check()->againButton(), Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return rig.params.moduleCheck().state() == CheckState::kDone; },
                              30000));
  rig.settle();
  EXPECT_EQ(table->topLevelItemCount(), 0);
  EXPECT_TRUE(check()->summary()->text().contains(QStringLiteral("holds what the editor shows")));
}

TEST_F(CheckWindowTest, ASilentModuleIsSaidPlainlyAndNothingChanges) {
  const BoundRow& a = *sliders().front();
  const int value = a.slider->value();
  rig.link.setFault([](std::span<const Byte>) { return VirtualLink::Fault::kDrop; });
  const auto image = rig.session.images.XV_Buffer.bytes();
  runCheck();
  EXPECT_TRUE(check()->summary()->text().contains(QStringLiteral("did not answer")))
      << check()->summary()->text().toStdString();
  EXPECT_EQ(check()->table()->topLevelItemCount(), 0);
  EXPECT_FALSE(check()->sendButton()->isEnabled());
  EXPECT_FALSE(check()->takeButton()->isEnabled());
  EXPECT_FALSE(check()->progress()->isVisible());
  EXPECT_EQ(a.slider->value(), value);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), rig.session.images.XV_Buffer.bytes().begin()));
}

TEST_F(EditWindows, CompareSaysWhichSoundPlaysAndRefusesEditsOfA) {
  const BoundRow& r = *sliders().front();
  trigger(commands->compareAction());  // A marked
  const int a = moveSlider(r);
  const int b = r.slider->value();
  trigger(commands->compareAction());  // the module plays A
  EXPECT_TRUE(commands->compareAction()->isChecked());
  EXPECT_EQ(moduleValue(r), encoded(r, a));
  EXPECT_TRUE(commands->compareButton()->text().contains(QStringLiteral("A")));
  EXPECT_FALSE(commands->undoAction()->isEnabled());
  // An edit while A plays is refused and the slider goes back to A.
  r.slider->setValue(b);
  rig.settle();
  EXPECT_EQ(moduleValue(r), encoded(r, a));
  EXPECT_EQ(r.slider->value(), a);
  trigger(commands->compareAction());  // back to the edits
  EXPECT_FALSE(commands->compareAction()->isChecked());
  EXPECT_EQ(moduleValue(r), encoded(r, b));
  EXPECT_TRUE(commands->undoAction()->isEnabled());
}

// The program itself: the main window's Edit menu and Compare button, the keys on the main
// window, and a patch file loaded over the edited patch starting its history afresh.
TEST(EditMenu, TheMainWindowUndoesWithItsMenuAndKeysAndALoadedPatchStartsAfresh) {
  test::TempDir dir;
  AppOptions o;
  o.dataDir = dir.path().string();
  o.systemMidi = false;
  o.splashMs = 0;
  Application app(o);
  app.link.setModel(LinkModel{});
  ASSERT_TRUE(app.start());
  app.startupRoutine();
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.engine.identity.online(); }, 10000));
  AMAIN& main = *app.mainWindow();
  main.viewSwitch(2);
  const auto settled = [&] {
    return app.session.TransferState == transfer::kNone && app.paced.pending() == 0;
  };
  ASSERT_TRUE(QTest::qWaitFor(settled, 10000));

  QMenu* edit = nullptr;
  for (QAction* a : main.menuBar()->actions()) {
    if (a->text() == QStringLiteral("&Edit")) edit = a->menu();
  }
  ASSERT_NE(edit, nullptr);
  QStringList entries;
  for (QAction* a : edit->actions()) {
    if (!a->isSeparator()) entries << a->text();
  }
  EXPECT_EQ(entries,
            (QStringList{"&Undo", "&Redo", "&History", "&Compare", "Check Against &Module"}));
  EditCommands* commands = main.editCommands();
  ASSERT_NE(commands, nullptr);
  EXPECT_TRUE(commands->compareButton()->isVisible());
  EXPECT_FALSE(commands->undoAction()->isEnabled());

  // The patch level changed through the door, as a window changes it.
  const BlockRef common{ItemKind::kPatch, kTemporaryIndex, BlockId::kCommon, 0};
  const auto level = [&] { return readBlock(app.module.memory(), common, 14, 1).front(); };
  const Byte before = level();
  // The editor's image need not hold what the module holds: the value differs from both.
  const Byte shown = readBlock(app.session.images, common, 14, 1).front();
  Byte to = 0;
  while (to == before || to == shown) ++to;
  app.params.change(common, 14, to);
  ASSERT_TRUE(QTest::qWaitFor([&] { return level() == to && settled(); }, 10000));
  // The step closes after the event that made it: the module may hold the value before.
  EXPECT_TRUE(QTest::qWaitFor([&] { return commands->undoAction()->isEnabled(); }, 10000));
  EXPECT_TRUE(commands->undoAction()->text().startsWith(QStringLiteral("&Undo Patch Level")))
      << commands->undoAction()->text().toStdString();
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  QTest::keyClick(&main, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return level() == shown; }, 10000));
  EXPECT_TRUE(commands->redoAction()->isEnabled());

  // A patch file dropped on the window replaces the edited patch: nothing is left to redo.
  main.openDroppedFiles(
      {QString::fromStdString(std::string(QUILLON_FILES_TEST_DATA) + "/valid/patch.xvt")});
  EXPECT_FALSE(commands->undoAction()->isEnabled());
  EXPECT_FALSE(commands->redoAction()->isEnabled());
  EXPECT_EQ(app.params.history().steps(EditArea::kPatch), 0u);
}

}  // namespace
}  // namespace quillon
