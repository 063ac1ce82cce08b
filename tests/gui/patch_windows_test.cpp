// The patch editor's windows, built from their declarations, driven against the virtual
// module: every control moved, the data set checked at the port and in the module's memory,
// and a change received from the module shown without an echo.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>

#include "device/image.h"
#include "device/names.h"
#include "tests/gui/window_rig.h"
#include "windows/banks/bn_patch.h"
#include "windows/banks/w_wave_sel.h"
#include "windows/framework/controls.h"
#include "windows/framework/envelope_view.h"
#include "windows/framework/envelope_window.h"
#include "windows/framework/grid_model.h"
#include "windows/framework/look.h"
#include "windows/framework/name_box.h"
#include "windows/framework/range_markers.h"
#include "windows/patch/e_tone.h"
#include "windows/patch/f_patch.h"
#include "windows/patch/g_partial.h"
#include "windows/patch/patch_tools.h"

namespace quillon {
namespace {

using test::DataSet;

class PatchWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    // The Patches view, selecting: the patch panel and the bank window.
    rig.host.show(WindowId::F_Patch);
    rig.host.move(WindowId::Bn_PATCH, rig.host.width(WindowId::F_Patch), 0);
    rig.host.show(WindowId::Bn_PATCH);
    // As the view switch leaves it: "EDIT" waits for a choice.
    rig.host.startSelecting(Layout::kPatch);
    rig.settle();
  }
  EditorWindow* editor(WindowId id) { return rig.window<EditorWindow>(id); }
  F_Patch* patchPanel() { return rig.window<F_Patch>(WindowId::F_Patch); }
  // The editing state: the tone panel beside the patch panel.
  void editPatch() {
    if (rig.host.isVisible(WindowId::Bn_PATCH)) patchPanel()->selectSwitch();
    rig.settle();
  }
  void settle() { rig.settle(); }
  std::vector<DataSet> dataSets(std::size_t from = 0) const { return rig.dataSets(from); }
  std::vector<BlockRef> requested(std::size_t from = 0) const { return rig.requested(from); }
  std::vector<Byte> moduleBytes(const BlockRef& ref, int offset, int size) {
    return rig.moduleBytes(ref, offset, size);
  }
  void receive(const BlockRef& ref, int offset, std::vector<Byte> data) {
    rig.receive(ref, offset, std::move(data));
  }
  // The data set an edit of `row` to `value` makes.
  static DataSet expected(const BlockRef& ref, const ParamRow& row, int value) {
    return {*parameterAddress(ref, row.offset), encodeValue(row.encoding, value)};
  }
  static QString q(const std::string& s) { return QString::fromStdString(s); }

  test::WindowRig rig;
  test::Tap& tap = rig.tap;
};

// A value of the row's range other than `current`.
int another(const ParamRow& row, int current) {
  for (int v : {row.min + (row.max - row.min) / 3 + 1, row.max, row.min}) {
    if (v != current && v >= row.min && v <= row.max) return v;
  }
  return current;
}

// Moves a control the way the user does: the slider, the picture, or the popup list of its
// value label. Returns the value it asked for, or nothing when the control is not moved that
// way (a label that opens another window).
std::optional<int> move(EditorWindow& w, const BoundRow& r, int current, int want) {
  // A range marker is dragged; a lower bound stays at or below its upper bound.
  const bool keys = r.row->control == Control::kKeyBound;
  if (keys || r.row->control == Control::kVelBound) {
    const int marker = r.row->index;
    const std::vector<int>& bounds = keys ? w.keyZones()->bounds() : w.velocityZones()->bounds();
    const int partner = bounds[static_cast<std::size_t>(marker % 2 == 0 ? marker + 1 : marker - 1)];
    int to = marker % 2 == 0 ? std::min(want, partner) : std::max(want, partner);
    if (to == current) to = marker % 2 == 0 ? 0 : 127;
    if (to == current) return std::nullopt;
    if (keys) {
      w.keyZones()->dragged(marker, to);
    } else {
      w.velocityZones()->dragged(marker, to);
    }
    return to;
  }
  if (r.slider != nullptr) {
    r.slider->setValue(want);
    return r.slider->value();
  }
  if (r.picture != nullptr) {
    QTest::mouseClick(r.picture, Qt::LeftButton);
    return 1 - current;
  }
  if (r.value == nullptr) return std::nullopt;
  QTest::mouseClick(r.value, Qt::LeftButton);
  QMenu* list = openPopupList();
  if (list == nullptr) return std::nullopt;
  for (QAction* a : list->actions()) {
    if (a->data().toInt() == want) {
      a->trigger();
      list->close();
      return want;
    }
  }
  ADD_FAILURE() << w.objectName().toStdString() << " " << r.row->offset << ": no entry " << want;
  list->close();
  return std::nullopt;
}

TEST_F(PatchWindows, EveryControlOfEveryWindowEditsTheModuleAndFollowsItsChanges) {
  editPatch();
  // The windows in the order they are checked; the patch panel last, as its type list
  // swaps the tone panel.
  using W = WindowId;
  const WindowId kWindows[] = {W::F_ComOut, W::F_PchMatrix, W::E_TonePar, W::E_Send, W::E_CntSw,
                               W::E_LFO,    W::E_PIT,       W::E_TVF,     W::E_TVA,  W::F_TMT,
                               W::G_Split,  W::E_Tone,      W::F_Patch};
  for (WindowId name : kWindows) {
    SCOPED_TRACE(windowName(name));
    EditorWindow* w = editor(name);
    ASSERT_NE(w, nullptr);
    if (w->isWindow()) {
      w->show();
    } else if (!w->isVisible()) {
      w->show();
    }
    settle();
    ASSERT_TRUE(rig.session.windows.isOpen(name));
    // Built from the declaration: every row the tables give a tool window has its controls.
    if (w->isWindow()) {
      std::size_t owned = 0;
      for (const ParamTable& t : paramTables()) {
        if (t.layout != Layout::kPatch) continue;
        for (const ParamRow& r : t.rows) {
          if (r.window == name && r.control != Control::kNone) ++owned;
        }
      }
      const auto built = std::count_if(w->rows().begin(), w->rows().end(),
                                       [&](const BoundRow& r) { return r.row->window == name; });
      EXPECT_EQ(static_cast<std::size_t>(built), owned);
    }
    for (const BoundRow& r : w->rows()) {
      const int offset = r.row->offset;
      SCOPED_TRACE(offset);
      const BlockRef ref = w->refFor(r);
      const int current = rig.params.valueAt(ref, offset);
      const int want = another(*r.row, current);
      const std::size_t before = tap.sent.size();
      const auto value = move(*w, r, current, want);
      settle();
      // Every row of a tool window is moved; a panel's labels may open a tool window instead.
      if (!value) {
        EXPECT_FALSE(w->isWindow()) << "a row that cannot be moved";
        continue;
      }
      const auto sent = dataSets(0);
      ASSERT_FALSE(sent.empty());
      EXPECT_EQ(sent.back(), expected(ref, *r.row, *value));
      EXPECT_EQ(moduleBytes(ref, offset, r.row->size()), encodeValue(r.row->encoding, *value));
      EXPECT_GT(tap.sent.size(), before);

      // The module changes it back: the control follows and nothing goes back.
      const std::size_t quiet = tap.sent.size();
      receive(ref, offset, encodeValue(r.row->encoding, current));
      EXPECT_EQ(tap.sent.size(), quiet);
      if (r.slider != nullptr) {
        EXPECT_EQ(r.slider->value(), current);
      }
      if (r.picture != nullptr) {
        EXPECT_EQ(r.picture->tag(), current);
      }
      if (r.value != nullptr) {
        EXPECT_EQ(r.value->text(), q(rig.params.textOf(ref, offset, current)));
      }
    }
    if (w->isWindow()) w->hide();
  }
}

TEST_F(PatchWindows, RangeMarkersSwitchesAndTheMasterSwitchesOfTheirWindows) {
  editPatch();
  rig.host.patchToolSwitch(13);
  settle();
  EditorWindow* tmt = editor(WindowId::F_TMT);
  ASSERT_NE(tmt, nullptr);
  const BlockRef ref = tmt->refFor(BlockId::kTmt);
  KeyZones* keys = tmt->keyZones();
  struct Case {
    int marker;
    int key;  // dragged to
    bool sent;
  };
  // Tone 2's range: 20 to 100 to begin with.
  receive(ref, 15, {20, 100});
  ASSERT_EQ(keys->bound(2), 20);
  ASSERT_EQ(keys->bound(3), 100);
  const Case cases[] = {
      {2, 36, true},    // lower bound up
      {3, 30, false},   // upper below the lower: refused
      {2, 101, false},  // lower above the upper: refused
      {3, 127, true},   // upper to the top
      {2, 36, false},   // the bound it has: nothing to send
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker);
    const std::size_t before = tap.sent.size();
    const QPointF grip(keys->keyLeft(keys->bound(c.marker)) + 2, keys->stripTop(c.marker / 2) + 4);
    const QPointF to(keys->keyLeft(c.key) + 1, grip.y());
    QTest::mousePress(keys, Qt::LeftButton, {}, grip.toPoint());
    QMouseEvent drag(QEvent::MouseMove, to, keys->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     {});
    QApplication::sendEvent(keys, &drag);
    EXPECT_TRUE(keys->guideShown());
    QTest::mouseRelease(keys, Qt::LeftButton, {}, to.toPoint());
    EXPECT_FALSE(keys->guideShown());
    settle();
    if (c.sent) {
      ASSERT_GT(tap.sent.size(), before);
      const int offset = 6 + 9 * (c.marker / 2) + c.marker % 2;
      EXPECT_EQ(dataSets().back(),
                (DataSet{*parameterAddress(ref, static_cast<std::size_t>(offset)),
                         {static_cast<Byte>(c.key)}}));
      EXPECT_EQ(moduleBytes(ref, offset, 1), std::vector<Byte>{static_cast<Byte>(c.key)});
      EXPECT_EQ(keys->bound(c.marker), c.key);
    } else {
      EXPECT_EQ(tap.sent.size(), before);
    }
  }
  EXPECT_EQ(tmt->findChild<ClickLabel*>(QStringLiteral("TKLv1"))->text(), QStringLiteral("C2"));
  // A click on the lower bound's label sets it to the lowest key.
  QTest::mouseClick(tmt->findChild<ClickLabel*>(QStringLiteral("TKLv1")), Qt::LeftButton);
  settle();
  EXPECT_EQ(moduleBytes(ref, 15, 2), (std::vector<Byte>{0, 127}));

  // Velocity: the upper bound of tone 1 dragged down to the middle of the scale.
  VelocityZones* vel = tmt->velocityZones();
  receive(ref, 10, {10, 120});
  const QPoint grip(static_cast<int>(vel->columnLeft(0) + 20),
                    static_cast<int>(vel->markerTop(120)));
  const QPoint to(grip.x(), static_cast<int>(vel->markerTop(64)));
  QTest::mousePress(vel, Qt::LeftButton, {}, grip);
  QMouseEvent drag(QEvent::MouseMove, QPointF(to), QPointF(vel->mapToGlobal(to)), Qt::NoButton,
                   Qt::LeftButton, {});
  QApplication::sendEvent(vel, &drag);
  QTest::mouseRelease(vel, Qt::LeftButton, {}, to);
  settle();
  EXPECT_NEAR(moduleBytes(ref, 11, 1)[0], 64, 1);
  EXPECT_EQ(tmt->findChild<ClickLabel*>(QStringLiteral("TVUv0"))->text().toInt(), vel->bound(1));

  // The patch panel's tone switch and effect master switch.
  auto* patch = rig.window<F_Patch>(WindowId::F_Patch);
  const int before = rig.params.valueAt(ref, 14);
  QTest::mouseClick(patch->TTMi(14), Qt::LeftButton);
  settle();
  EXPECT_EQ(dataSets().back(),
            (DataSet{*parameterAddress(ref, 14), {static_cast<Byte>(1 - before)}}));
  const BlockRef setup{ItemKind::kSystem, 0, BlockId::kSetup, 0};
  const int master = patch->S_Ci(11)->tag();
  QTest::mouseClick(patch->S_Ci(11), Qt::LeftButton);
  settle();
  EXPECT_EQ(dataSets().back(),
            (DataSet{*parameterAddress(setup, 11), {static_cast<Byte>(1 - master)}}));
  EXPECT_EQ(moduleBytes(setup, 11, 1), std::vector<Byte>{static_cast<Byte>(1 - master)});
}

TEST_F(PatchWindows, TheValueCycleAndTheLabelsThatDoNotCycle) {
  editPatch();
  rig.host.patchToolSwitch(41);
  settle();
  EditorWindow* tvf = editor(WindowId::E_TVF);
  const BlockRef ref = tvf->ref();
  tvf->slider(73)->setValue(64);
  settle();
  for (int want : {0, 63, 127, 0}) {
    QTest::mouseClick(tvf->valueLabel(73), Qt::LeftButton);
    settle();
    EXPECT_EQ(dataSets().back(), (DataSet{*parameterAddress(ref, 73), {static_cast<Byte>(want)}}));
  }
  // The tone mix table: "Structure Type 1 - 2" does nothing, "Booster" cycles 0, 1, 3, 0.
  rig.host.patchToolSwitch(13);
  settle();
  EditorWindow* tmt = editor(WindowId::F_TMT);
  tmt->slider(1)->setValue(0);
  settle();
  std::size_t before = tap.sent.size();
  QTest::mouseClick(tmt->valueLabel(0), Qt::LeftButton);
  settle();
  EXPECT_EQ(tap.sent.size(), before);
  for (int want : {1, 3, 0}) {
    QTest::mouseClick(tmt->valueLabel(1), Qt::LeftButton);
    settle();
    EXPECT_EQ(tmt->slider(1)->value(), want);
  }
  // The control switches' labels do not react.
  rig.host.patchToolSwitch(22);
  settle();
  before = tap.sent.size();
  QTest::mouseClick(editor(WindowId::E_CntSw)->valueLabel(23), Qt::LeftButton);
  settle();
  EXPECT_EQ(tap.sent.size(), before);
}

TEST_F(PatchWindows, RenamingToBrightStoresSixBlanksAndSendsTwelveBytes) {
  editPatch();
  auto* patch = rig.window<F_Patch>(WindowId::F_Patch);
  const BlockRef ref = patch->refFor(BlockId::kCommon);
  QTest::mouseClick(patch->PatchName(), Qt::LeftButton);
  ASSERT_TRUE(patch->name()->box()->isVisible());
  EXPECT_TRUE(patch->name()->box()->hasSelectedText());
  // Typing replaces the selected name; keys do not play while the box is open.
  const std::size_t notes = rig.player.played().size();
  QTest::keyClicks(patch->name()->box(), QStringLiteral("Bright"));
  EXPECT_EQ(rig.player.played().size(), notes);
  QTest::keyClick(patch->name()->box(), Qt::Key_Return);
  settle();
  EXPECT_FALSE(patch->name()->box()->isVisible());
  const std::vector<Byte> bright = {'B', 'r', 'i', 'g', 'h', 't', ' ', ' ', ' ', ' ', ' ', ' '};
  EXPECT_EQ(readBlock(rig.session.images, ref, 0, 12), bright);
  EXPECT_EQ(moduleBytes(ref, 0, 12), bright);
  EXPECT_EQ(dataSets().back(), (DataSet{*parameterAddress(ref, 0), bright}));
  // The name shows as it is stored, blanks and all.
  EXPECT_EQ(patch->PatchName()->text(), QStringLiteral("Bright      "));
}

TEST_F(PatchWindows, TheRenameBoxOpensWithTheShownNameAndSendsOnlyWhatChangesTheName) {
  editPatch();
  F_Patch* patch = patchPanel();
  const BlockRef ref = patch->refFor(BlockId::kCommon);
  RenameBox* box = patch->name()->box();
  receive(ref, 0, {'I', 'N', 'I', 'T', ' ', 'P', 'A', 'T', 'C', 'H', ' ', ' '});
  settle();
  // Without its trailing blanks, all of it selected: End and a character land after the name.
  QTest::mouseClick(patch->PatchName(), Qt::LeftButton);
  ASSERT_TRUE(box->isVisible());
  EXPECT_EQ(box->text(), QStringLiteral("INIT PATCH"));
  EXPECT_EQ(box->selectedText(), QStringLiteral("INIT PATCH"));
  EXPECT_EQ(box->maxLength(), 12);
  QTest::keyClick(box, Qt::Key_End);
  std::size_t before = tap.sent.size();
  // A blank leaves the 12 bytes as they are: nothing is sent.
  QTest::keyClick(box, Qt::Key_Space);
  settle();
  EXPECT_EQ(tap.sent.size(), before);
  QTest::keyClicks(box, QStringLiteral("X"));
  settle();
  const std::vector<Byte> typed = {'I', 'N', 'I', 'T', ' ', 'P', 'A', 'T', 'C', 'H', ' ', 'X'};
  EXPECT_EQ(dataSets().back(), (DataSet{*parameterAddress(ref, 0), typed}));
  EXPECT_EQ(moduleBytes(ref, 0, 12), typed);
  // The box takes twelve characters at most.
  QTest::keyClicks(box, QStringLiteral("YZ"));
  EXPECT_EQ(box->text().size(), 12);
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_FALSE(box->isVisible());

  // A GM sound chosen: the name shows the catalogue's name, and the box opens with it.
  patch->selectSwitch();
  settle();
  auto* banks = rig.window<Bn_PATCH>(WindowId::Bn_PATCH);
  banks->showBank(8);
  banks->PCGrid()->setCurrentCell(1, 2);
  settle();
  const QString shown = patch->PatchName()->text().trimmed();
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_NE(shown, QStringLiteral("INIT PATCH X"));
  patch->selectSwitch();
  settle();
  before = tap.sent.size();
  QTest::mouseClick(patch->PatchName(), Qt::LeftButton);
  ASSERT_TRUE(box->isVisible());
  EXPECT_EQ(box->text(), shown);
  EXPECT_EQ(tap.sent.size(), before);
  QTest::keyClick(box, Qt::Key_Escape);
}

TEST_F(PatchWindows, ATabOfAToneWindowRefillsAndAsksForThatTone) {
  editPatch();
  rig.host.patchToolSwitch(41);
  settle();
  EditorWindow* tvf = editor(WindowId::E_TVF);
  // Tone 3's cutoff in the image only: the window shows it once it refills.
  writeBlock(rig.session.images, {ItemKind::kPatch, kTemporaryIndex, BlockId::kTone, 2}, 73,
             std::vector<Byte>{99});
  writeBlock(rig.module.memory(), {ItemKind::kPatch, kTemporaryIndex, BlockId::kTone, 2}, 73,
             std::vector<Byte>{99});
  const std::size_t asked = tap.requested().size();
  QTest::mouseClick(tvf->toneTab(2), Qt::LeftButton);
  EXPECT_EQ(rig.session.edit.CurTone, 2);
  EXPECT_EQ(tvf->slider(73)->value(), 99);
  EXPECT_EQ(tvf->windowTitle(), QStringLiteral("T:3 TVF Envelope"));
  settle();
  EXPECT_EQ(requested(asked),
            (std::vector<BlockRef>{{ItemKind::kPatch, kTemporaryIndex, BlockId::kTone, 2}}));
  // Its edits go to tone 3.
  tvf->slider(73)->setValue(40);
  settle();
  EXPECT_EQ(dataSets().back().address, *Address::of(0x1F, 0x00, 0x24, 0x49));
}

TEST_F(PatchWindows, KeyP39ShowsC4AndAsksForThatSplitKey) {
  editPatch();
  rig.params.SetPatchPar(13, 1);  // a patch of split keys
  settle();
  auto* partial = rig.window<G_Partial>(WindowId::G_Partial);
  ASSERT_NE(partial, nullptr);
  ASSERT_TRUE(partial->isVisible());
  EXPECT_FALSE(rig.host.window(WindowId::E_Tone)->isVisible());
  const std::size_t asked = tap.requested().size();
  partial->KeyP()->setValue(39);
  EXPECT_EQ(partial->ToneNum()->text(), QStringLiteral("60:  C4"));
  EXPECT_EQ(rig.session.edit.CurSplitKey, 39);
  EXPECT_EQ(partial->SKGrid()->currentRow(), 39);
  EXPECT_EQ(partial->PianoG()->marked(), 60);
  settle();
  EXPECT_EQ(requested(asked),
            (std::vector<BlockRef>{{ItemKind::kPatch, kTemporaryIndex, BlockId::kSplitKey, 39}}));
  // The split-key window edits key 39.
  rig.host.patchToolSwitch(51);
  settle();
  EditorWindow* split = editor(WindowId::G_Split);
  EXPECT_EQ(split->windowTitle(), QStringLiteral("S-Key:C4 Split Key"));
  split->slider(6)->setValue(90);
  settle();
  EXPECT_EQ(dataSets().back(), (DataSet{*Address::of(0x1F, 0x00, 0x39, 0x66), {90}}));
}

TEST_F(PatchWindows, EnvelopeHandlesClampAndTheGroupSliderShiftsTheTimes) {
  editPatch();
  rig.host.patchToolSwitch(41);
  settle();
  auto* tvf = dynamic_cast<EnvelopeWindow*>(editor(WindowId::E_TVF));
  ASSERT_NE(tvf, nullptr);
  for (int i = 0; i < 4; ++i) tvf->slider(85 + i)->setValue(20 + 10 * i);
  for (int i = 0; i < 5; ++i) tvf->slider(89 + i)->setValue(60);
  settle();
  EnvelopeGraph* graph = tvf->graph();
  // Handle 1 dragged far beyond the area's right and top: time 127, level 127.
  const QPointF grip = graph->toPixels(envelopeHandles(rig.params.envelopes()[graph->kind()])[1]);
  QTest::mousePress(graph, Qt::LeftButton, {}, grip.toPoint());
  const QPointF far(graph->toPixels({400, -50}));
  QMouseEvent drag(QEvent::MouseMove, far, graph->mapToGlobal(far), Qt::NoButton, Qt::LeftButton,
                   {});
  QApplication::sendEvent(graph, &drag);
  QTest::mouseRelease(graph, Qt::LeftButton, {}, far.toPoint());
  settle();
  EXPECT_EQ(tvf->slider(85)->value(), 127);
  EXPECT_EQ(tvf->slider(90)->value(), 127);
  const BlockRef ref = tvf->ref();
  EXPECT_EQ(moduleBytes(ref, 85, 1), std::vector<Byte>{127});
  EXPECT_EQ(moduleBytes(ref, 90, 1), std::vector<Byte>{127});
  EXPECT_EQ(rig.params.envelopes()[EnvelopeKind::kPatchTvf].T[0], 127);

  // The group time slider pressed at 60 and moved to 70: every time 10 more, none past 127.
  tvf->groupTime()->setValue(60);
  tvf->pressGroup(false, false);
  tvf->groupTime()->setValue(70);
  settle();
  EXPECT_EQ(tvf->slider(85)->value(), 127);
  EXPECT_EQ(tvf->slider(86)->value(), 40);
  EXPECT_EQ(tvf->slider(87)->value(), 50);
  EXPECT_EQ(tvf->slider(88)->value(), 60);
  EXPECT_EQ(moduleBytes(ref, 85, 4), (std::vector<Byte>{127, 40, 50, 60}));
}

TEST_F(PatchWindows, ChoosingAPatchSelectsItAndReceivesItUnlessItIsGm) {
  auto* banks = rig.window<Bn_PATCH>(WindowId::Bn_PATCH);
  ASSERT_NE(banks, nullptr);
  ASSERT_TRUE(banks->isVisible());
  auto* patch = rig.window<F_Patch>(WindowId::F_Patch);
  EXPECT_FALSE(patch->SelectSw()->isEnabled());
  EXPECT_FALSE(patch->PC_CmA(0)->isEnabled());  // the panel takes no edits while selecting
  banks->showBank(2);                           // PR-B
  EXPECT_EQ(banks->cell(4, 0), QStringLiteral("PR-B"));
  EXPECT_EQ(banks->cell(4, 1), QStringLiteral("005"));
  const std::size_t asked = tap.requested().size();
  const std::size_t sets = dataSets().size();
  banks->PCGrid()->setCurrentCell(4, 2);
  settle();
  const auto sent = dataSets(sets);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), (DataSet{*Address::of(0x01, 0x00, 0x00, 0x07), {87, 65, 4}}));
  EXPECT_EQ(moduleBytes({ItemKind::kSystem, 0, BlockId::kSetup, 0}, 7, 3),
            (std::vector<Byte>{87, 65, 4}));
  EXPECT_TRUE(patch->SelectSw()->isEnabled());
  // "Auto Dp": the temporary patch is asked for.
  const auto refs = requested(asked);
  ASSERT_FALSE(refs.empty());
  EXPECT_EQ(refs.front(), (BlockRef{ItemKind::kPatch, kTemporaryIndex, BlockId::kCommon, 0}));
  EXPECT_EQ(patch->PatchNum()->text(), QStringLiteral("PR-B 005"));

  // GM-2 row 0: GM2 sound 128, the number reads "129", and nothing is asked for.
  banks->showBank(9);
  EXPECT_EQ(banks->cell(0, 1), QStringLiteral("129"));
  const std::size_t asked2 = tap.requested().size();
  const std::size_t sets2 = dataSets().size();
  banks->PCGrid()->setCurrentCell(0, 2);
  settle();
  const auto gm = Gm2Entry(128);
  ASSERT_TRUE(gm);
  EXPECT_EQ(dataSets(sets2).front(),
            (DataSet{*Address::of(0x01, 0x00, 0x00, 0x07),
                     {121, static_cast<Byte>(gm->lsb), static_cast<Byte>(gm->program)}}));
  EXPECT_TRUE(requested(asked2).empty());

  // Editing: the tone panel replaces the bank window.
  patch->SelectSw()->click();
  EXPECT_FALSE(banks->isVisible());
  EXPECT_TRUE(rig.host.window(WindowId::E_Tone)->isVisible());
  EXPECT_EQ(patch->SelectSw()->text(), QStringLiteral("SELECT"));
  EXPECT_TRUE(patch->PC_CmA(0)->isEnabled());
}

// Pixels of the bright yellow "EDIT" is written in when it can be used.
int yellowPixels(QWidget* w) {
  const QImage image = w->grab().toImage();
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 200 && c.green() > 200 && c.blue() < 90) ++n;
    }
  }
  return n;
}

TEST_F(PatchWindows, EditWaitsVisiblyForAChoiceAndSaysWhy) {
  applyLook();
  auto* banks = rig.window<Bn_PATCH>(WindowId::Bn_PATCH);
  auto* patch = patchPanel();
  QPushButton* edit = patch->SelectSw();
  ASSERT_FALSE(edit->isEnabled());
  EXPECT_EQ(yellowPixels(edit), 0);
  EXPECT_EQ(edit->toolTip(), QStringLiteral("Choose a patch in the bank window first"));
  EXPECT_FALSE(patch->PC_CmA(0)->toolTip().isEmpty());  // RECEIVE waits for EDIT
  banks->showBank(0);
  banks->PCGrid()->setCurrentCell(0, 2);
  settle();
  ASSERT_TRUE(edit->isEnabled());
  EXPECT_GT(yellowPixels(edit), 10);
  EXPECT_NE(edit->toolTip(), QStringLiteral("Choose a patch in the bank window first"));
}

TEST_F(PatchWindows, AUserPatchChosenLoadsItAndAPresetNamesTheTemporaryPatch) {
  auto* banks = rig.window<Bn_PATCH>(WindowId::Bn_PATCH);
  auto* patch = patchPanel();
  ASSERT_NE(banks, nullptr);
  const BlockRef temporary{ItemKind::kPatch, kTemporaryIndex, BlockId::kCommon, 0};
  auto editorName = [&] { return itemName(readBlock(rig.session.images, temporary, 0, 12)); };
  // USER 003: the module copies the user patch into its temporary patch; it arrives whole.
  banks->showBank(0);
  banks->PCGrid()->setCurrentCell(2, 2);
  settle();
  const BlockRef user{ItemKind::kUserPatch, 2, BlockId::kCommon, 0};
  EXPECT_EQ(readBlock(rig.session.images, temporary, 0, 79), moduleBytes(user, 0, 79));
  EXPECT_EQ(patch->PatchName()->text().trimmed(), q(itemName(moduleBytes(user, 0, 12))).trimmed());
  // PR-A 002: the module holds no factory data; its temporary patch takes the name.
  banks->showBank(1);
  banks->PCGrid()->setCurrentCell(1, 2);
  settle();
  EXPECT_EQ(editorName(), "Bright Piano");
  EXPECT_EQ(patch->PatchName()->text().trimmed(), QStringLiteral("Bright Piano"));
  banks->PCGrid()->setCurrentCell(2, 2);
  settle();
  EXPECT_EQ(editorName(), "Classique   ");
}

TEST_F(PatchWindows, ANameScanShowsEachUserNameInTheBankWindow) {
  auto* banks = rig.window<Bn_PATCH>(WindowId::Bn_PATCH);
  banks->showBank(0);
  const BlockRef user{ItemKind::kUserPatch, 5, BlockId::kCommon, 0};
  const std::vector<Byte> name = {'S', 'c', 'a', 'n', 'n', 'e', 'd', ' ', 'P', 'a', 'd', ' ', 7};
  writeBlock(rig.module.memory(), user, 0, name);
  rig.engine.exchange.startOperation(transfer::kNameScan);
  rig.engine.exchange.askBlock(ItemKind::kUserPatch, 0, kNameScanCode, 0);
  settle();
  EXPECT_EQ(banks->cell(5, 2), QStringLiteral("Scanned Pad "));
  EXPECT_EQ(banks->cell(5, 3), QString::fromStdString(std::string(categoryName(7))));
}

TEST_F(PatchWindows, AUserPatchIsRenamedAndCategorisedInPlace) {
  auto* banks = rig.window<Bn_PATCH>(WindowId::Bn_PATCH);
  banks->showBank(0);
  banks->startRename(3);
  ASSERT_TRUE(banks->RenTxt()->isVisible());
  QTest::keyClicks(banks->RenTxt(), QStringLiteral("A very long name"));
  settle();
  const BlockRef user{ItemKind::kUserPatch, 3, BlockId::kCommon, 0};
  const std::vector<Byte> cut = {'A', ' ', 'v', 'e', 'r', 'y', ' ', 'l', 'o', 'n', 'g', ' '};
  EXPECT_EQ(moduleBytes(user, 0, 12), cut);
  EXPECT_EQ(readBlock(rig.session.images, user, 0, 12), cut);
  EXPECT_EQ(banks->cell(3, 2), QStringLiteral("A very long "));
  banks->setCategory(3, 5);
  settle();
  EXPECT_EQ(moduleBytes(user, 12, 1), std::vector<Byte>{5});
  EXPECT_EQ(banks->cell(3, 3), QString::fromStdString(std::string(categoryName(5))));
  // A preset bank is not renamed.
  banks->showBank(1);
  banks->startRename(3);
  EXPECT_FALSE(banks->RenTxt()->isVisible());
}

TEST_F(PatchWindows, TheWaveSelectorPicksAToneWaveAndASplitKeySample) {
  editPatch();
  rig.session.edit.CurTone = 1;
  openWaveSelector(rig.context, WaveTarget::kTone, 0);
  settle();
  auto* selector = rig.window<W_WaveSel>(WindowId::W_WaveSel);
  ASSERT_NE(selector, nullptr);
  ASSERT_TRUE(selector->isVisible());
  EXPECT_EQ(selector->windowTitle(), QStringLiteral("Patch Tone: 2  Wave Select"));
  selector->chooseGroup(0);
  QTreeWidget* list = selector->WVList();
  ASSERT_GT(list->topLevelItemCount(), 5);
  const QRect cell = list->visualItemRect(list->topLevelItem(5));
  list->scrollToItem(list->topLevelItem(5));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->topLevelItem(5)).center());
  (void)cell;
  settle();
  const BlockRef tone{ItemKind::kPatch, kTemporaryIndex, BlockId::kTone, 1};
  EXPECT_EQ(dataSets().back(),
            (DataSet{*Address::of(0x1F, 0x00, 0x22, 0x27), {0, 0, 0, 0, 1, 0, 0, 0, 5}}));
  EXPECT_EQ(moduleBytes(tone, 39, 9), (std::vector<Byte>{0, 0, 0, 0, 1, 0, 0, 0, 5}));
  EXPECT_TRUE(selector->WaveN(0)->text().startsWith(QStringLiteral("0006 ")));
  // The tone panel shows the new left wave.
  auto* toneWindow = rig.window<E_Tone>(WindowId::E_Tone);
  rig.session.edit.CurTone = 1;
  toneWindow->fill();
  EXPECT_EQ(toneWindow->wave(2)->text(), selector->WaveN(0)->text().trimmed());
  // "Guitar" -> "&Guitar Noise" scrolls the internal list to 606.
  selector->jumpTo(606);
  EXPECT_EQ(selector->firstVisible(), 606);

  // A split key's sample.
  rig.params.SetPatchPar(13, 1);
  rig.session.edit.CurSplitKey = 6;
  settle();
  openWaveSelector(rig.context, WaveTarget::kSplitKey, 0);
  settle();
  EXPECT_EQ(selector->windowTitle(), QStringLiteral("Partial Split Key: 7 Sample Select"));
  selector->chooseWave(300);
  settle();
  EXPECT_EQ(dataSets().back(), (DataSet{*Address::of(0x1F, 0x00, 0x31, 0x40), {0, 1, 2, 12}}));
}

}  // namespace
}  // namespace quillon
