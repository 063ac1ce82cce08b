// The performance tool windows against the virtual module, for a 16-part and a 32-part module:
// the keyboard zones, the MIDI filters, the voice reserve and the effect source. Each control
// moved, the data set checked at the port and in the module's memory, and a change made on the
// module followed without an echo.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <set>

#include "device/image.h"
#include "tests/gui/window_rig.h"
#include "windows/framework/controls.h"
#include "windows/framework/grid_model.h"
#include "windows/framework/look.h"
#include "windows/framework/range_markers.h"
#include "windows/perform/d_mfxsource.h"
#include "windows/perform/d_midi.h"
#include "windows/perform/d_reserv.h"
#include "windows/perform/d_zones.h"
#include "windows/perform/perform_tools.h"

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
BlockRef channel(int c) {
  return ParamEditor::perfBlock(BlockId::kMidiChannel, c);
}
QString qtext(const std::string& s) {
  return QString::fromStdString(s);
}

class PerformTools : public ::testing::TestWithParam<int> {
 protected:
  PerformTools() : rig(Mode::kPerformance) {
    rig.module.setPartCount(GetParam());
    rig.session.setPartCount(GetParam());
    loadPerformTools(rig.context, rig.host);
  }
  int parts() const { return GetParam(); }

  // The last data set at the port is `value` at `offset` of `ref`, and the module holds it.
  void expectSent(std::size_t before, const BlockRef& ref, int offset, int value) {
    ASSERT_GT(rig.tap.sent.size(), before);
    const auto sent = rig.dataSets();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), (DataSet{*parameterAddress(ref, static_cast<std::size_t>(offset)),
                                    {static_cast<Byte>(value)}}));
    EXPECT_EQ(rig.moduleBytes(ref, offset, 1), std::vector<Byte>{static_cast<Byte>(value)});
  }
  // A change made on the module: applied, and nothing goes back.
  void receiveQuietly(const BlockRef& ref, int offset, int value) {
    const std::size_t quiet = rig.tap.sent.size();
    rig.receive(ref, offset, {static_cast<Byte>(value)});
    rig.settle();
    EXPECT_EQ(rig.tap.sent.size(), quiet);
  }
  // Drags a marker of the keyboard zones to a key with the mouse.
  void drag(KeyZones* keys, int marker, int key) {
    const QPointF grip(keys->keyLeft(keys->bound(marker)) + 2, keys->stripTop(marker / 2) + 4);
    const QPointF to(keys->keyLeft(key) + 1, grip.y());
    QTest::mousePress(keys, Qt::LeftButton, {}, grip.toPoint());
    QMouseEvent move(QEvent::MouseMove, to, keys->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     {});
    QApplication::sendEvent(keys, &move);
    QTest::mouseRelease(keys, Qt::LeftButton, {}, to.toPoint());
    rig.settle();
  }

  test::WindowRig rig;
};

INSTANTIATE_TEST_SUITE_P(Parts, PerformTools, ::testing::Values(16, 32),
                         [](const auto& param) { return std::to_string(param.param) + "Parts"; });

TEST_P(PerformTools, EveryMidiFilterEditsItsChannelAndFollowsTheModule) {
  auto* midi = rig.window<D_Midi>(W::D_Midi);
  ASSERT_NE(midi, nullptr);
  rig.host.show(W::D_Midi);
  rig.settle();
  EXPECT_EQ(midi->windowTitle(), QStringLiteral("Performance Midi Filters"));
  for (int index = 0; index < 192; ++index) {
    SCOPED_TRACE(index);
    const int c = index / 12;
    const int offset = index % 12;
    const BlockRef ref = channel(c);
    const int current = rig.params.valueAt(ref, offset);
    const std::size_t before = rig.tap.sent.size();
    int want = 0;
    if (offset < 11) {
      OnOffPicture* pic = midi->PMi(index);
      ASSERT_NE(pic, nullptr);
      EXPECT_EQ(midi->PMv(index), nullptr);
      want = 1 - current;
      QTest::mouseClick(pic, Qt::LeftButton);
    } else {
      ClickLabel* curve = midi->PMv(index);
      ASSERT_NE(curve, nullptr);
      want = current >= 4 ? 0 : current + 1;
      QTest::mouseClick(curve, Qt::LeftButton);
    }
    rig.settle();
    expectSent(before, ref, offset, want);
    receiveQuietly(ref, offset, current);
    if (offset < 11) {
      EXPECT_EQ(midi->PMi(index)->tag(), current);
    } else {
      EXPECT_EQ(midi->PMv(index)->text(), qtext(rig.params.textOf(ref, offset, current)));
    }
  }
  // The velocity curve steps through 0 to 4 and back to 0.
  const BlockRef ch3 = channel(3);
  receiveQuietly(ch3, 11, 4);
  const std::size_t before = rig.tap.sent.size();
  QTest::mouseClick(midi->PMv(3 * 12 + 11), Qt::LeftButton);
  rig.settle();
  expectSent(before, ch3, 11, 0);
}

TEST_P(PerformTools, EveryMidiFilterHasItsOwnNameAndTheKeyboard) {
  auto* midi = rig.window<D_Midi>(W::D_Midi);
  rig.host.show(W::D_Midi);
  rig.settle();
  std::set<QString> names;
  for (int index = 0; index < 192; ++index) {
    SCOPED_TRACE(index);
    QWidget* control = index % 12 < 11 ? static_cast<QWidget*>(midi->PMi(index))
                                       : static_cast<QWidget*>(midi->PMv(index));
    ASSERT_NE(control, nullptr);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(names.insert(a->text(QAccessible::Name)).second)
        << a->text(QAccessible::Name).toStdString();
    EXPECT_TRUE(control->focusPolicy() & Qt::TabFocus);
  }
  EXPECT_EQ(QAccessible::queryAccessibleInterface(midi->PMi(3 * 12 + 7))->text(QAccessible::Name),
            QStringLiteral("Midi Channel 4 Pan"));
  // Enter on a velocity curve steps it as a click does.
  const int was = rig.params.valueAt(channel(0), 11);
  const std::size_t before = rig.tap.sent.size();
  midi->PMv(11)->setFocus();
  QTest::keyClick(midi->PMv(11), Qt::Key_Return);
  rig.settle();
  expectSent(before, channel(0), 11, was >= 4 ? 0 : was + 1);
}

TEST_P(PerformTools, MidiFiltersReceiveAsksTheSixteenChannelsOneAfterAnother) {
  auto* midi = rig.window<D_Midi>(W::D_Midi);
  rig.host.show(W::D_Midi);
  rig.settle();
  // A value changed on the module alone arrives with its channel block.
  writeBlock(rig.module.memory(), channel(9), 6, std::vector<Byte>{0});
  writeBlock(rig.module.memory(), channel(15), 11, std::vector<Byte>{3});
  const std::size_t from = rig.tap.requested().size();
  midi->SSRec()->click();
  rig.settle();
  std::vector<BlockRef> want;
  for (int c = 0; c < 16; ++c) want.push_back(channel(c));
  EXPECT_EQ(rig.requested(from), want);
  EXPECT_EQ(midi->PMi(9 * 12 + 6)->tag(), 0);
  EXPECT_EQ(midi->PMv(15 * 12 + 11)->text(), qtext(rig.params.textOf(channel(15), 11, 3)));
  EXPECT_EQ(rig.session.TransferState, transfer::kNone);
}

TEST_P(PerformTools, KeyZonesRefuseACrossingAndSendAValidDrag) {
  auto* zones = rig.window<D_Zones>(W::D_Zones);
  ASSERT_NE(zones, nullptr);
  // Part 5: 60 to 100.
  rig.receive(part(4), 23, {60});
  rig.receive(part(4), 24, {100});
  rig.host.show(W::D_Zones);
  rig.settle();
  EXPECT_EQ(zones->windowTitle(), QStringLiteral("Performance Keyboard Zones"));
  KeyZones* keys = zones->PianoG();
  ASSERT_EQ(keys->bound(8), 60);
  ASSERT_EQ(keys->bound(9), 100);
  EXPECT_EQ(zones->TKLv(4)->text(), qtext(rig.params.textOf(part(4), 23, 60)));

  // The upper marker left of the lower bound: refused, said, nothing sent.
  std::size_t before = rig.tap.sent.size();
  drag(keys, 9, 50);
  EXPECT_EQ(rig.tap.sent.size(), before);
  EXPECT_EQ(keys->bound(9), 100);
  EXPECT_EQ(rig.moduleBytes(part(4), 24, 1), std::vector<Byte>{100});
  EXPECT_EQ(zones->Stat()->text(),
            QStringLiteral("Part 5: the upper key cannot go below the lower key"));
  // And the lower marker right of the upper bound.
  drag(keys, 8, 110);
  EXPECT_EQ(rig.tap.sent.size(), before);
  EXPECT_EQ(zones->Stat()->text(),
            QStringLiteral("Part 5: the lower key cannot go above the upper key"));

  // To key 72: 72 at offset 24, and the note name beside the strip.
  before = rig.tap.sent.size();
  drag(keys, 9, 72);
  expectSent(before, part(4), 24, 72);
  EXPECT_EQ(keys->bound(9), 72);
  EXPECT_EQ(zones->TKUv(4)->text(), qtext(rig.params.textOf(part(4), 24, 72)));
  before = rig.tap.sent.size();
  drag(keys, 8, 36);
  expectSent(before, part(4), 23, 36);

  // The module moves the zone: the markers and names follow, nothing echoed.
  receiveQuietly(part(4), 24, 90);
  EXPECT_EQ(keys->bound(9), 90);
  EXPECT_EQ(zones->TKUv(4)->text(), qtext(rig.params.textOf(part(4), 24, 90)));

  // From the keyboard: the arrow keys on a note name move its bound.
  before = rig.tap.sent.size();
  QTest::keyClick(zones->TKUv(4), Qt::Key_Right);
  rig.settle();
  expectSent(before, part(4), 24, 91);
  EXPECT_EQ(keys->bound(9), 91);

  // The receive switch picture.
  const int was = rig.params.valueAt(part(2), 1);
  before = rig.tap.sent.size();
  QTest::mouseClick(zones->TTMi(2), Qt::LeftButton);
  rig.settle();
  expectSent(before, part(2), 1, 1 - was);
  receiveQuietly(part(2), 1, was);
  EXPECT_EQ(zones->TTMi(2)->tag(), was);
}

TEST_P(PerformTools, KeyZonesReachPartsSeventeenToThirtyTwoOnlyOnAThirtyTwoPartModule) {
  auto* zones = rig.window<D_Zones>(W::D_Zones);
  rig.host.show(W::D_Zones);
  rig.settle();
  EXPECT_EQ(zones->Group(16)->isEnabled(), parts() == 32);
  zones->Group(16)->click();
  rig.settle();
  if (parts() == 16) {
    EXPECT_EQ(zones->page(), 0);
    return;
  }
  ASSERT_EQ(zones->page(), 16);
  // Row 3 is part 20.
  rig.receive(part(19), 23, {10});
  rig.receive(part(19), 24, {20});
  KeyZones* keys = zones->PianoG();
  EXPECT_EQ(keys->bound(7), 20);
  std::size_t before = rig.tap.sent.size();
  drag(keys, 7, 72);
  expectSent(before, part(19), 24, 72);
  const int was = rig.params.valueAt(part(19), 1);
  before = rig.tap.sent.size();
  QTest::mouseClick(zones->TTMi(3), Qt::LeftButton);
  rig.settle();
  expectSent(before, part(19), 1, 1 - was);
  // Back to the first page: row 3 is part 4 again.
  zones->Group(0)->click();
  EXPECT_EQ(keys->bound(7), rig.params.valueAt(part(3), 24));
}

TEST_P(PerformTools, VoiceReserveShowsTheRestAndCapsTheSlider) {
  auto* reserve = rig.window<D_Reserv>(W::D_Reserv);
  ASSERT_NE(reserve, nullptr);
  // Parts 1 and 2 reserve 10 and 20 voices, the others none.
  std::vector<Byte> reserves(static_cast<std::size_t>(parts()), 0);
  reserves[0] = 10;
  reserves[1] = 20;
  writeBlock(rig.session.images, common(), 16, reserves);
  writeBlock(rig.module.memory(), common(), 16, reserves);
  rig.host.show(W::D_Reserv);
  rig.settle();
  EXPECT_EQ(reserve->windowTitle(), QStringLiteral("Voice Reserve  - rest: 34"));
  GridView* grid = reserve->PFGrid();
  EXPECT_EQ(grid->grid()->text(0, 0), QStringLiteral(" Voice Reserve 1"));
  EXPECT_EQ(grid->grid()->text(1, 1), qtext(rig.params.textOf(common(), 17, 20)));
  grid->setCurrentCell(4, 1);
  QSlider* slider = reserve->Slid();
  EXPECT_TRUE(slider->isVisible());
  EXPECT_EQ(slider->maximum(), 34);
  // The slider sends the row's reserve; the caption follows.
  std::size_t before = rig.tap.sent.size();
  slider->setValue(30);
  rig.settle();
  expectSent(before, common(), 16 + 4, 30);
  EXPECT_EQ(reserve->windowTitle(), QStringLiteral("Voice Reserve  - rest: 4"));
  // Part 2's row reaches what the others leave: its own 20 and the 4 left.
  grid->setCurrentCell(1, 1);
  EXPECT_EQ(slider->maximum(), 24);
  EXPECT_EQ(slider->value(), 20);
  // The module changes a reserve: the cell and the caption follow, nothing echoed.
  receiveQuietly(common(), 16 + 4, 0);
  EXPECT_EQ(grid->grid()->text(4, 1), qtext(rig.params.textOf(common(), 20, 0)));
  EXPECT_EQ(reserve->windowTitle(), QStringLiteral("Voice Reserve  - rest: 34"));
  // The last part of the module, and a part it does not have.
  grid->setCurrentCell(parts() - 1, 1);
  EXPECT_TRUE(slider->isVisible());
  if (parts() == 16) {
    grid->setCurrentCell(20, 1);
    EXPECT_FALSE(slider->isVisible());
  }
}

// The voice reserve's grid takes the window's width and height: at the size it opens at and
// at a larger one, both columns stand whole in the grid, the reserves beside the slider.
TEST_P(PerformTools, VoiceReserveGridFollowsTheWindowsSize) {
  auto* reserve = rig.window<D_Reserv>(W::D_Reserv);
  ASSERT_NE(reserve, nullptr);
  rig.host.show(W::D_Reserv);
  rig.settle();
  GridView* grid = reserve->PFGrid();
  QSlider* slider = reserve->Slid();
  auto expectWhole = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    EXPECT_LE(grid->cellRect(0, 1).right(), grid->viewport()->width());
    EXPECT_LE(grid->cellRect(parts() - 1, 1).bottom(), grid->viewport()->height());
    // The caption's column is at least as wide as it was laid out for.
    EXPECT_GE(grid->columnWidth(0), twips(grid, 1800));
    EXPECT_LE(grid->geometry().right(), reserve->width());
    grid->setCurrentCell(2, 1);
    ASSERT_TRUE(slider->isVisible());
    const QRect shown(slider->mapTo(reserve, QPoint(0, 0)), slider->size());
    EXPECT_TRUE(reserve->rect().contains(shown)) << shown.x() << "," << shown.y();
    EXPECT_GT(shown.left(), grid->geometry().right());
  };
  expectWhole("at the size it opens at");
  const QSize opened = reserve->size();
  const int gridWidth = grid->width();
  const int gridHeight = grid->height();
  reserve->resize(opened + QSize(300, 200));
  rig.settle();
  EXPECT_EQ(grid->width(), gridWidth + 300);
  EXPECT_EQ(grid->height(), gridHeight + 200);
  expectWhole("larger");
  // The reserves' column stays beside the slider; the captions take the room.
  EXPECT_NEAR(grid->cellRect(0, 1).right(), grid->viewport()->width(), 2);
}

TEST_P(PerformTools, EffectSourceRowsSetTheSourceOfTheirEffect) {
  struct Case {
    int offset;
    QString caption;
    int row;
  };
  const Case cases[] = {
      {49, QStringLiteral("Select MFX 2 Source"), 0},
      {48, QStringLiteral("Select MFX 1 Source"), 3},
      {51, QStringLiteral("Select Chorus Source"), 16},
      {52, QStringLiteral("Select Reverb Source"), 2},
  };
  auto* source = rig.window<D_MFXsource>(W::D_MFXsource);
  ASSERT_NE(source, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    // Something other than the row to begin with.
    receiveQuietly(common(), c.offset, c.row == 0 ? 1 : 0);
    ASSERT_TRUE(openEffectSource(rig.host, c.offset));
    rig.settle();
    EXPECT_TRUE(source->isVisible());
    EXPECT_TRUE(source->isModal());
    EXPECT_EQ(source->windowTitle(), c.caption);
    EXPECT_EQ(source->PFGrid()->currentRow(), c.row == 0 ? 1 : 0);
    const std::size_t before = rig.tap.sent.size();
    source->PFGrid()->setCurrentCell(c.row, 0);
    rig.settle();
    expectSent(before, common(), c.offset, c.row);
    // The module changes it back: the current row follows, nothing echoed.
    receiveQuietly(common(), c.offset, c.row == 0 ? 1 : 0);
    EXPECT_EQ(source->PFGrid()->currentRow(), c.row == 0 ? 1 : 0);
    source->SSDone()->click();
    EXPECT_FALSE(source->isVisible());
  }
  EXPECT_FALSE(openEffectSource(rig.host, 47));
  // Column 1 says what each source is; a part beyond the module's parts is not offered.
  openEffectSource(rig.host, 50);
  rig.settle();
  GridModel* grid = source->PFGrid()->grid();
  EXPECT_EQ(grid->text(0, 0), QStringLiteral("PERFORM"));
  EXPECT_EQ(grid->text(32, 0), QStringLiteral("PART 32"));
  EXPECT_TRUE(grid->text(0, 1).startsWith(QStringLiteral("PERFORMANCE")));
  EXPECT_TRUE(grid->text(1, 1).startsWith(QStringLiteral("PATCH")) ||
              grid->text(1, 1).startsWith(QStringLiteral("RHYTHM")));
  EXPECT_EQ(grid->text(32, 1).isEmpty(), parts() == 16);
  const std::size_t before = rig.tap.sent.size();
  source->PFGrid()->setCurrentCell(20, 0);
  rig.settle();
  if (parts() == 16) {
    EXPECT_EQ(rig.tap.sent.size(), before);
  } else {
    expectSent(before, common(), 50, 20);
  }
  // The module's part 3 plays a rhythm set now: RecMen asks, and its row says so.
  writeBlock(rig.module.memory(), part(2), 4, std::vector<Byte>{86, 64, 1});
  EXPECT_FALSE(grid->text(3, 1).startsWith(QStringLiteral("RHYTHM")));
  source->RecMen()->click();
  rig.settle();
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return grid->text(3, 1).startsWith(QStringLiteral("RHYTHM")); }, 5000))
      << grid->text(3, 1).toStdString();
  source->SSDone()->click();
}

}  // namespace
}  // namespace quillon
