// The rhythm editor's windows, built from their declarations, driven against the virtual
// module: every control moved, the data set checked at the port and in the module's memory,
// and a change received from the module shown without an echo; then the rhythm panels' key
// grid, the key change, the parameter mix, the wave selector for a rhythm wave, the envelope
// handles, the bank window and the audition.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>

#include "device/image.h"
#include "params/rhythm_mix.h"
#include "tests/gui/window_rig.h"
#include "windows/banks/bn_rhythm.h"
#include "windows/banks/w_wave_sel.h"
#include "windows/framework/controls.h"
#include "windows/framework/envelope_view.h"
#include "windows/framework/envelope_window.h"
#include "windows/framework/grid_model.h"
#include "windows/framework/name_box.h"
#include "windows/rhythm/n_rhythm.h"
#include "windows/rhythm/r_pmix.h"
#include "windows/rhythm/r_tone.h"
#include "windows/rhythm/rr_rhythm.h"

namespace quillon {
namespace {

using test::DataSet;
using W = WindowId;

BlockRef rhythmTone(int key) {
  return {ItemKind::kRhythm, kTemporaryIndex, BlockId::kRhythmTone, key};
}

// A value of the range other than `current`.
int another(int min, int max, int current) {
  for (int v : {min + (max - min) / 3 + 1, max, min}) {
    if (v != current && v >= min && v <= max) return v;
  }
  return current;
}

class RhythmWindows : public ::testing::Test {
 protected:
  RhythmWindows() : rig(Mode::kRhythm) {}
  void SetUp() override {
    // The Rhythm view, selecting: the rhythm panel and the bank window.
    rig.host.show(W::RR_Rhythm);
    rig.host.move(W::Bn_RHYTHM, rig.host.width(W::RR_Rhythm), 0);
    rig.host.show(W::Bn_RHYTHM);
    // As the view switch leaves it: "EDIT" waits for a choice.
    rig.host.startSelecting(Layout::kRhythm);
    rig.settle();
  }
  RR_Rhythm* panel() { return rig.window<RR_Rhythm>(W::RR_Rhythm); }
  R_Tone* tonePanel() { return rig.window<R_Tone>(W::R_Tone); }
  // The current key, through the rhythm tone panel's scroll bar.
  void changeKey(int key);
  // The editing state: the rhythm tone panel beside the rhythm panel.
  void editRhythm() {
    if (rig.host.isVisible(W::Bn_RHYTHM)) panel()->selectSwitch();
    rig.settle();
  }

  // Moves a control as the user does: the slider, the picture, or the list of its value
  // label. Nothing when the row is moved another way (a label that opens a window).
  std::optional<int> move(EditorWindow& w, const BoundRow& r, int current) {
    if (r.slider != nullptr) {
      const int want = another(r.slider->minimum(), r.slider->maximum(), current);
      r.slider->setValue(want);
      return r.slider->value();
    }
    if (r.picture != nullptr) {
      QTest::mouseClick(r.picture, Qt::LeftButton);
      return 1 - current;
    }
    if (r.value == nullptr || r.name != nullptr) return std::nullopt;
    QTest::mouseClick(r.value, Qt::LeftButton);
    QMenu* list = openPopupList();
    if (list == nullptr) return std::nullopt;
    const QList<QAction*> actions = list->actions();
    for (QAction* a : actions) {
      if (a->data().toInt() != current) {
        const int v = a->data().toInt();
        a->trigger();
        list->close();
        return v;
      }
    }
    ADD_FAILURE() << w.objectName().toStdString() << " " << r.row->offset << ": one entry";
    list->close();
    return std::nullopt;
  }

  // Every row of a window: moved, sent, stored by the module; then changed back by the
  // module, followed, and nothing echoed.
  void sweep(EditorWindow& w) {
    SCOPED_TRACE(w.objectName().toStdString());
    for (const BoundRow& r : w.rows()) {
      const int offset = r.row->offset;
      SCOPED_TRACE(offset);
      SCOPED_TRACE(r.copy);
      // The wave fields are the wave selector's.
      if (!r.row->stored) continue;
      const BlockRef ref = w.refFor(r);
      const int current = rig.params.valueAt(ref, offset);
      const std::size_t before = rig.tap.sent.size();
      const auto value = move(w, r, current);
      rig.settle();
      if (!value) {
        EXPECT_FALSE(w.isWindow()) << "a row that cannot be moved";
        continue;
      }
      ASSERT_GT(rig.tap.sent.size(), before);
      const auto sent = rig.dataSets();
      ASSERT_FALSE(sent.empty());
      EXPECT_EQ(sent.back(), (DataSet{*parameterAddress(ref, r.row->offset),
                                      encodeValue(r.row->encoding, *value)}));
      EXPECT_EQ(rig.moduleBytes(ref, offset, r.row->size()), encodeValue(r.row->encoding, *value));

      const std::size_t quiet = rig.tap.sent.size();
      rig.receive(ref, offset, encodeValue(r.row->encoding, current));
      EXPECT_EQ(rig.tap.sent.size(), quiet);
      if (r.slider != nullptr) {
        EXPECT_EQ(r.slider->value(), current);
      }
      if (r.picture != nullptr) {
        EXPECT_EQ(r.picture->tag(), current);
      }
      if (r.value != nullptr && r.row->control != Control::kWave) {
        EXPECT_EQ(r.value->text(), QString::fromStdString(rig.params.textOf(ref, offset, current)));
      }
    }
  }

  test::WindowRig rig;
};

TEST_F(RhythmWindows, EveryControlOfEveryRhythmWindowEditsTheModuleAndFollowsItsChanges) {
  editRhythm();
  changeKey(17);
  for (WindowId id : {W::RR_ComOut, W::R_TonePar, W::R_Send, W::R_WMT, W::R_PIT, W::R_TVF, W::R_TVA,
                      W::R_Tone, W::RR_Rhythm}) {
    auto* w = rig.window<EditorWindow>(id);
    ASSERT_NE(w, nullptr) << windowName(id);
    if (w->isWindow()) rig.host.show(id);
    rig.settle();
    ASSERT_TRUE(rig.session.windows.isOpen(id));
    // Built from the declaration: every row the tables give a tool window has its controls.
    if (w->isWindow()) {
      std::size_t owned = 0;
      for (const ParamTable& t : paramTables()) {
        if (t.layout != Layout::kRhythm) continue;
        for (const ParamRow& r : t.rows) owned += r.window == id && r.control != Control::kNone;
      }
      EXPECT_EQ(w->rows().size(), owned) << windowName(id);
    }
    sweep(*w);
    if (w->isWindow()) rig.host.hide(id);
  }
  // The parameter mix: sixteen keys of one parameter, each its own key's byte.
  rig.host.show(W::R_pMix);
  auto* mix = rig.window<R_pMix>(W::R_pMix);
  for (int entry : {1, 3, 14, 17, 33}) {
    mix->RPList()->setCurrentRow(entry);
    rig.settle();
    sweep(*mix);
  }
}

// RR_Rhythm's key grid and R_Tone's key scroll make a key current.
TEST_F(RhythmWindows, EnteringTheGridsPlayCellPlaysTheKeyAndChangesNothingElse) {
  editRhythm();
  changeKey(5);
  GridView* grid = panel()->RKGrid();
  const std::size_t before = rig.tap.sent.size();
  rig.player.setChannel(2);  // the piano panel's channel slider
  grid->setCurrentCell(39, 3);
  rig.settle();
  const std::vector<Message> played(rig.tap.sent.begin() + static_cast<std::ptrdiff_t>(before),
                                    rig.tap.sent.end());
  EXPECT_EQ(played, (std::vector<Message>{{0x92, 60, 100}, {0x82, 60, 100}}));
  EXPECT_EQ(rig.session.edit.CurRhythmKey, 5);
  EXPECT_EQ(grid->currentRow(), 5);
  EXPECT_NE(grid->currentColumn(), 3);

  // Column 2 of row 0: key 0 (note 21) current, and its rhythm tone asked for.
  const std::size_t asked = rig.tap.requested().size();
  grid->setCurrentCell(0, 2);
  EXPECT_EQ(rig.session.edit.CurRhythmKey, 0);
  EXPECT_EQ(tonePanel()->ToneNum()->text(), QStringLiteral("21:  A0"));
  EXPECT_EQ(tonePanel()->KeyP()->value(), 0);
  rig.settle();
  EXPECT_EQ(rig.requested(asked), (std::vector<BlockRef>{rhythmTone(0)}));
}

void RhythmWindows::changeKey(int key) {
  tonePanel()->KeyP()->setValue(key);
  rig.settle();
}

TEST_F(RhythmWindows, AKeyChangeRefillsEveryWindowOfTheKeyAndAsksForItsTone) {
  editRhythm();
  rig.host.rhythmToolSwitch(2);
  rig.settle();
  writeBlock(rig.module.memory(), rhythmTone(40), 14, std::vector<Byte>{101});
  const std::size_t asked = rig.tap.requested().size();
  tonePanel()->KeyP()->setValue(40);
  rig.settle();
  auto* params = rig.window<EditorWindow>(W::R_TonePar);
  EXPECT_EQ(params->slider(14)->value(), 101);
  EXPECT_EQ(params->windowTitle(), QStringLiteral("RT:C#4 Rhythm Tone Parameters"));
  EXPECT_EQ(panel()->RKGrid()->currentRow(), 40);
  EXPECT_EQ(rig.requested(asked), (std::vector<BlockRef>{rhythmTone(40)}));
  // Its edits go to key 40.
  params->slider(15)->setValue(70);
  rig.settle();
  EXPECT_EQ(rig.dataSets().back(), (DataSet{*parameterAddress(rhythmTone(40), 15), {70}}));
}

TEST_F(RhythmWindows, RenamingAToneToKickStoresEightBlanksAndShowsItInTheKeyGrid) {
  editRhythm();
  changeKey(12);
  RenameBox* box = rig.window<EditorWindow>(W::R_Tone)->nameBox(BlockId::kRhythmTone)->box();
  QTest::mouseClick(tonePanel()->ToneName(), Qt::LeftButton);
  ASSERT_TRUE(box->isVisible());
  QTest::keyClicks(box, QStringLiteral("Kick"));
  QTest::keyClick(box, Qt::Key_Return);
  rig.settle();
  const std::vector<Byte> kick = {'K', 'i', 'c', 'k', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  EXPECT_EQ(rig.dataSets().back(), (DataSet{*parameterAddress(rhythmTone(12), 0), kick}));
  EXPECT_EQ(rig.moduleBytes(rhythmTone(12), 0, 12), kick);
  EXPECT_EQ(panel()->RKGrid()->grid()->text(12, 2), QStringLiteral("Kick        "));
  // A key change closes the box.
  QTest::mouseClick(tonePanel()->ToneName(), Qt::LeftButton);
  EXPECT_TRUE(box->isVisible());
  tonePanel()->KeyP()->setValue(13);
  EXPECT_FALSE(box->isVisible());
}

TEST_F(RhythmWindows, TheOutputAssignListsOfferToneOnlyForThePanelsCommon) {
  editRhythm();
  auto entries = [](EditorWindow* w, BlockId block, int offset) {
    QTest::mouseClick(w->row(block, offset)->value, Qt::LeftButton);
    QMenu* list = openPopupList();
    std::vector<QString> texts;
    if (list == nullptr) return texts;
    for (QAction* a : list->actions()) texts.push_back(a->text());
    list->close();
    return texts;
  };
  const auto hasTone = [](const std::vector<QString>& t) {
    return std::find(t.begin(), t.end(), QStringLiteral("TONE")) != t.end();
  };
  EXPECT_TRUE(hasTone(entries(panel(), BlockId::kCommon, 17)));
  EXPECT_FALSE(hasTone(entries(tonePanel(), BlockId::kRhythmTone, 27)));
  rig.host.rhythmToolSwitch(2);
  rig.settle();
  const auto tonePar = entries(rig.window<EditorWindow>(W::R_TonePar), BlockId::kRhythmTone, 27);
  EXPECT_FALSE(tonePar.empty());
  EXPECT_FALSE(hasTone(tonePar));
  rig.session.edit.EditMode = Mode::kPerformance;
  rig.host.show(W::N_Rhythm);
  rig.settle();
  const auto navigator = entries(rig.window<EditorWindow>(W::N_Rhythm), BlockId::kCommon, 17);
  EXPECT_FALSE(navigator.empty());
  EXPECT_FALSE(hasTone(navigator));
}

TEST_F(RhythmWindows, TheVelocityRangeLabelsOfAWaveAreItsLowerAndUpperBounds) {
  editRhythm();
  changeKey(3);
  rig.receive(rhythmTone(3), 33 + 29 * 2 + 25, {20, 100});
  EditorWindow* tone = tonePanel();
  const BoundRow* lower = tone->row(BlockId::kRhythmTone, 91 + 25);
  const BoundRow* upper = tone->row(BlockId::kRhythmTone, 91 + 26);
  ASSERT_NE(lower, nullptr);
  ASSERT_NE(upper, nullptr);
  EXPECT_EQ(lower->caption->text(), QStringLiteral("Lower"));
  EXPECT_EQ(upper->caption->text(), QStringLiteral("Velocity Range: Upper"));
  EXPECT_EQ(lower->value->text(),
            QString::fromStdString(rig.params.textOf(rhythmTone(3), 116, 20)));
  EXPECT_EQ(upper->value->text(),
            QString::fromStdString(rig.params.textOf(rhythmTone(3), 117, 100)));
}

TEST_F(RhythmWindows, TheParameterMixShowsSixteenKeysInItsOwnRanges) {
  rig.host.show(W::R_pMix);
  rig.settle();
  auto* mix = rig.window<R_pMix>(W::R_pMix);
  EXPECT_EQ(mix->ParaLab()->text(), QStringLiteral("Level"));
  mix->VSL()->setValue(72);
  rig.settle();
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(mix->TPg(i)->text(), QString::number(93 + i));
  }
  EXPECT_EQ(mix->TPn(15)->text(), QStringLiteral("C8"));
  const auto entry = [](std::string_view name) {
    const auto list = rhythmMixList();
    return static_cast<int>(std::find_if(list.begin(), list.end(),
                                         [&](const RhythmMixEntry& e) { return e.name == name; }) -
                            list.begin());
  };
  mix->RPList()->setCurrentRow(entry("Fine Tune"));
  rig.settle();
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(mix->TPs(i)->minimum(), 14);
    EXPECT_EQ(mix->TPs(i)->maximum(), 114);
  }
  mix->RPList()->setCurrentRow(entry("Pitch Bend Range"));
  rig.settle();
  EXPECT_EQ(mix->TPs(0)->minimum(), 0);
  EXPECT_EQ(mix->TPs(0)->maximum(), 48);
  // One data set for one slider: key 72 + 4's bender range.
  const std::size_t before = rig.dataSets().size();
  mix->TPs(4)->setValue(12);
  rig.settle();
  EXPECT_EQ(rig.dataSets(before),
            (std::vector<DataSet>{{*parameterAddress(rhythmTone(76), 28), {12}}}));
  // Its note label plays its key while pressed.
  const std::size_t sent = rig.tap.sent.size();
  QTest::mousePress(mix->TPn(4), Qt::LeftButton);
  QTest::mouseRelease(mix->TPn(4), Qt::LeftButton);
  EXPECT_EQ(rig.tap.sent.size(), sent + 2);
  EXPECT_EQ(rig.tap.sent[sent][1], 97);
}

TEST_F(RhythmWindows, ARightWaveClickInTheWmtOpensTheSelectorForThatWaveAndKeepsTheWmt) {
  editRhythm();
  changeKey(10);
  rig.host.rhythmToolSwitch(10);
  rig.settle();
  auto* wmt = rig.window<EditorWindow>(W::R_WMT);
  EXPECT_EQ(wmt->windowTitle().left(8), QStringLiteral("RT:G1 - "));
  const int right3 = 33 + 29 * 2 + 10;
  QTest::mouseClick(wmt->row(BlockId::kRhythmTone, right3)->value, Qt::LeftButton);
  rig.settle();
  auto* selector = rig.window<W_WaveSel>(W::W_WaveSel);
  ASSERT_TRUE(selector->isVisible());
  EXPECT_TRUE(wmt->isVisible());
  EXPECT_EQ(selector->parentWidget(), wmt);
  EXPECT_EQ(selector->type(), WaveTarget::kRhythm);
  EXPECT_EQ(selector->side(), 1);
  EXPECT_EQ(rig.session.edit.CurWave, 2);
  EXPECT_EQ(selector->windowTitle(), QStringLiteral("Rhythm Tone: G1 Wave: 3 Wave Select"));
  // Picking internal wave 7 as the right wave sends the 13 bytes at wave 3's fields.
  selector->chooseGroup(0);
  selector->chooseWave(7);
  rig.settle();
  const auto bytes = rig.dataSets().back();
  EXPECT_EQ(bytes.address, *parameterAddress(rhythmTone(10), 34 + 29 * 2));
  ASSERT_EQ(bytes.data.size(), 13u);
  EXPECT_EQ(std::vector<Byte>(bytes.data.begin() + 9, bytes.data.end()),
            (std::vector<Byte>{0, 0, 0, 7}));
  EXPECT_EQ(rig.moduleBytes(rhythmTone(10), 34 + 29 * 2, 13), bytes.data);
  // The WMT window's right wave label follows.
  EXPECT_TRUE(
      wmt->row(BlockId::kRhythmTone, right3)->value->text().startsWith(QStringLiteral("0008 ")));
  // BeatMe of the selector auditions the current key on the player's channel.
  rig.player.setChannel(6);
  const std::size_t sent = rig.tap.sent.size();
  QTest::mousePress(selector->BeatMe(), Qt::LeftButton);
  QTest::mouseRelease(selector->BeatMe(), Qt::LeftButton);
  EXPECT_EQ(std::vector<Message>(rig.tap.sent.begin() + static_cast<std::ptrdiff_t>(sent),
                                 rig.tap.sent.end()),
            (std::vector<Message>{{0x96, 31, 100}, {0x86, 31, 100}}));
}

TEST_F(RhythmWindows, CommonOutputAsksNothingAndTheEnvelopeWindowAsksForTheKeysTone) {
  editRhythm();
  changeKey(20);
  std::size_t asked = rig.tap.requested().size();
  rig.host.rhythmToolSwitch(0);
  rig.settle();
  EXPECT_TRUE(rig.requested(asked).empty());
  EXPECT_EQ(rig.window<EditorWindow>(W::RR_ComOut)->windowTitle(), QStringLiteral("RT Common"));
  asked = rig.tap.requested().size();
  rig.host.rhythmToolSwitch(41);
  rig.settle();
  EXPECT_EQ(rig.requested(asked), (std::vector<BlockRef>{rhythmTone(20)}));

  // Handle 2 of the TVF envelope sets time 2 (174) and level 2 (179).
  auto* tvf = rig.window<EnvelopeWindow>(W::R_TVF);
  for (int i = 0; i < 4; ++i) tvf->slider(173 + i)->setValue(20);
  for (int i = 0; i < 5; ++i) tvf->slider(177 + i)->setValue(60);
  rig.settle();
  EnvelopeGraph* graph = tvf->graph();
  const auto handles = envelopeHandles(rig.params.envelopes()[graph->kind()]);
  const QPointF grip = graph->toPixels(handles[2]);
  QTest::mousePress(graph, Qt::LeftButton, {}, grip.toPoint());
  const QPointF to = graph->toPixels({handles[1].x + 40, 28});
  QMouseEvent drag(QEvent::MouseMove, to, graph->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(graph, &drag);
  QTest::mouseRelease(graph, Qt::LeftButton, {}, to.toPoint());
  rig.settle();
  EXPECT_EQ(rig.moduleBytes(rhythmTone(20), 174, 1), std::vector<Byte>{40});
  EXPECT_EQ(rig.moduleBytes(rhythmTone(20), 179, 1), std::vector<Byte>{100});
  EXPECT_EQ(rig.params.envelopes()[EnvelopeKind::kRhythmTvf].T[1], 40);
}

TEST_F(RhythmWindows, ChoosingARhythmSetSelectsItAndReceivesIt) {
  auto* banks = rig.window<Bn_RHYTHM>(W::Bn_RHYTHM);
  ASSERT_TRUE(banks->isVisible());
  EXPECT_FALSE(panel()->SelectSw()->isEnabled());
  EXPECT_EQ(banks->cell(0, 0), QStringLiteral("USER"));
  EXPECT_EQ(banks->cell(3, 1), QStringLiteral("04"));
  struct Case {
    int button;  // PSET 1, GM 2
    int row;
    std::vector<Byte> select;
  };
  const Case cases[] = {{1, 5, {86, 66, 1}}, {2, 4, {120, 0, 25}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    banks->PBnCom(c.button)->click();
    const std::size_t sets = rig.dataSets().size();
    const std::size_t asked = rig.tap.requested().size();
    banks->RTGrid()->setCurrentCell(c.row, 2);
    rig.settle();
    const auto sent = rig.dataSets(sets);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), (DataSet{*Address::of(0x01, 0x00, 0x00, 0x07), c.select}));
    EXPECT_EQ(rig.moduleBytes({ItemKind::kSystem, 0, BlockId::kSetup, 0}, 7, 3), c.select);
    // "Auto Dp": the temporary rhythm set is asked for.
    const auto refs = rig.requested(asked);
    ASSERT_FALSE(refs.empty());
    EXPECT_EQ(refs.front(), (BlockRef{ItemKind::kRhythm, kTemporaryIndex, BlockId::kCommon, 0}));
    EXPECT_TRUE(panel()->SelectSw()->isEnabled());
  }
  EXPECT_EQ(banks->cell(4, 0), QStringLiteral("GM"));
  // Editing: the rhythm tone panel replaces the bank window.
  panel()->SelectSw()->click();
  EXPECT_FALSE(banks->isVisible());
  EXPECT_TRUE(tonePanel()->isVisible());
  EXPECT_EQ(panel()->SelectSw()->text(), QStringLiteral("SELECT"));
}

TEST_F(RhythmWindows, AUserRhythmSetIsRenamedInPlaceAndNamesArriveByAScan) {
  auto* banks = rig.window<Bn_RHYTHM>(W::Bn_RHYTHM);
  banks->startRename(2);
  ASSERT_TRUE(banks->RenTxt()->isVisible());
  QTest::keyClicks(banks->RenTxt(), QStringLiteral("Brush Kit"));
  rig.settle();
  const BlockRef user{ItemKind::kUserRhythm, 2, BlockId::kCommon, 0};
  const std::vector<Byte> name = {'B', 'r', 'u', 's', 'h', ' ', 'K', 'i', 't', ' ', ' ', ' '};
  EXPECT_EQ(rig.moduleBytes(user, 0, 12), name);
  EXPECT_EQ(banks->cell(2, 2), QStringLiteral("Brush Kit   "));
  // A name scan of the user bank shows each name as it arrives.
  const std::vector<Byte> scanned = {'J', 'a', 'z', 'z', ' ', 'S', 'e', 't', ' ', ' ', ' ', ' '};
  writeBlock(rig.module.memory(), {ItemKind::kUserRhythm, 1, BlockId::kCommon, 0}, 0, scanned);
  rig.engine.exchange.startOperation(transfer::kNameScan);
  rig.engine.exchange.askBlock(ItemKind::kUserRhythm, 0, kNameScanCode, 0);
  rig.settle();
  EXPECT_EQ(banks->cell(1, 2), QStringLiteral("Jazz Set    "));
  // A preset list is not renamed.
  banks->PBnCom(1)->click();
  banks->startRename(1);
  EXPECT_FALSE(banks->RenTxt()->isVisible());
}

TEST_F(RhythmWindows, TheNavigatorEditsThePartsRhythmSet) {
  rig.session.edit.EditMode = Mode::kPerformance;
  rig.session.edit.CurPart = 9;
  rig.host.show(W::N_Rhythm);
  rig.settle();
  auto* nav = rig.window<N_Rhythm>(W::N_Rhythm);
  sweep(*nav);
  // Its key scroll asks for the part's rhythm tone.
  const std::size_t asked = rig.tap.requested().size();
  nav->KeyP()->setValue(30);
  rig.settle();
  EXPECT_EQ(rig.requested(asked),
            (std::vector<BlockRef>{{ItemKind::kRhythm, 9, BlockId::kRhythmTone, 30}}));
}

}  // namespace
}  // namespace quillon
