// The system windows, built from the system tables and driven against the virtual module:
// every control moved, its data set checked at the port and in the module's memory, and a
// change from the module followed without an echo; then the system window's own rules (the
// request chain, the sound mode panels, the EQ links, the source that skips 32, the value
// cycle) and the scale tune window.
#include <gtest/gtest.h>

#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "tests/gui/window_rig.h"
#include "windows/framework/controls.h"
#include "windows/system/a_sys.h"

namespace quillon {
namespace {

using test::DataSet;
using W = WindowId;

constexpr BlockRef kSetup{ItemKind::kSystem, 0, BlockId::kSetup, 0};
constexpr BlockRef kCommon{ItemKind::kSystem, 0, BlockId::kSystemCommon, 0};
constexpr BlockRef kEq{ItemKind::kSystem, 0, BlockId::kSystemEq, 0};

// A value of the range other than `current`.
int another(int min, int max, int current) {
  for (int v : {min + (max - min) / 3 + 1, max, min}) {
    if (v != current && v >= min && v <= max) return v;
  }
  return current;
}

class SystemWindows : public ::testing::Test {
 protected:
  A_SYS* system() { return rig.window<A_SYS>(W::A_SYS); }
  void showSystem() {
    rig.host.show(W::A_SYS);
    rig.settle();
  }
  const BoundRow& rowOf(EditorWindow& w, BlockId block, int offset) {
    const BoundRow* r = w.row(block, offset);
    EXPECT_NE(r, nullptr) << offset;
    return *r;
  }

  // Moves a control as the user does: its slider, its picture or its value label's list.
  std::optional<int> move(const BoundRow& r, int current) {
    if (r.slider != nullptr) {
      r.slider->setValue(another(r.slider->minimum(), r.slider->maximum(), current));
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
      if (a->data().toInt() != current) {
        const int v = a->data().toInt();
        a->trigger();
        list->close();
        return v;
      }
    }
    list->close();
    return std::nullopt;
  }

  void sweep(EditorWindow& w) {
    SCOPED_TRACE(w.objectName().toStdString());
    for (const BoundRow& r : w.rows()) {
      const int offset = r.row->offset;
      SCOPED_TRACE(offset);
      const BlockRef ref = w.refFor(r);
      const int current = rig.params.valueAt(ref, offset);
      const auto value = move(r, current);
      rig.settle();
      ASSERT_TRUE(value) << "a row that cannot be moved";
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
      const auto text = systemText(ref.block, offset, current);
      if (r.value != nullptr && text) {
        EXPECT_EQ(r.value->text(), QString::fromStdString(*text));
      }
    }
  }

  test::WindowRig rig;
};

TEST_F(SystemWindows, EveryControlOfTheSystemWindowsEditsTheModuleAndFollowsItsChanges) {
  for (WindowId id : {W::A_SYS, W::A_Tune}) {
    auto* w = rig.window<EditorWindow>(id);
    ASSERT_NE(w, nullptr) << windowName(id);
    rig.host.show(id);
    rig.settle();
    ASSERT_TRUE(rig.session.windows.isOpen(id));
    // Every row the system tables give the window has its controls (the scale tune window
    // shows the scale tune switch as well).
    std::size_t owned = id == W::A_Tune ? 1 : 0;
    for (const ParamTable& t : systemTables()) {
      for (const ParamRow& r : t.rows) owned += r.window == id && r.control != Control::kNone;
    }
    EXPECT_EQ(w->rows().size(), owned) << windowName(id);
    sweep(*w);
    rig.host.hide(id);
  }
}

TEST_F(SystemWindows, ActivatingTheSystemWindowAsksSetupThenCommonThenEqAndNothingMore) {
  const std::size_t before = rig.requested().size();
  // The module's own values arrive and are shown.
  writeBlock(rig.module.memory(), kCommon, 4, std::vector<Byte>{70});
  showSystem();
  const auto asked = rig.requested(before);
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].block, BlockId::kSetup);
  EXPECT_EQ(asked[1].block, BlockId::kSystemCommon);
  EXPECT_EQ(asked[2].block, BlockId::kSystemEq);
  EXPECT_EQ(rowOf(*system(), BlockId::kSystemCommon, 4).slider->value(), 70);
  EXPECT_EQ(rowOf(*system(), BlockId::kSystemCommon, 4).value->text(), QStringLiteral("6"));
  EXPECT_EQ(rig.dataSets().size(), 0u);
}

TEST_F(SystemWindows, TheSystemWindowsOwnRules) {
  showSystem();
  A_SYS* w = system();
  struct Case {
    std::string_view what;
    std::function<void()> act;
    std::vector<DataSet> sends;
  };
  const auto at = [](const BlockRef& ref, int offset) {
    return *parameterAddress(ref, static_cast<std::size_t>(offset));
  };
  const Case cases[] = {
      {"the GM 2 panel sends sound mode 3",
       [&] { QTest::mouseClick(w->soundMode(3), Qt::LeftButton); },
       {{at(kSetup, 0), {3}}}},
      {"a source moved onto 32 ends at 33",
       [&] { rowOf(*w, BlockId::kSystemCommon, 25).slider->setValue(32); },
       {{at(kCommon, 25), {33}}}},
      {"the key shift label at its minimum moves to the middle",
       [&] {
         rowOf(*w, BlockId::kSystemCommon, 4).slider->setValue(40);
         rig.settle();
         rig.tap.sent.clear();
         QTest::mouseClick(rowOf(*w, BlockId::kSystemCommon, 4).value, Qt::LeftButton);
       },
       {{at(kCommon, 4), {64}}}},
      {"with EQ 1-2 linked, EQ 1 low gain 20 is EQ 2's too",
       [&] {
         QTest::mouseClick(w->eqLink(0), Qt::LeftButton);
         rig.settle();
         rig.tap.sent.clear();
         rowOf(*w, BlockId::kSystemEq, 2).slider->setValue(20);
       },
       {{at(kEq, 2), {20}}, {at(kEq, 6), {20}}}},
      {"EQ 2 moved alone leaves EQ 1",
       [&] { rowOf(*w, BlockId::kSystemEq, 6).slider->setValue(5); },
       {{at(kEq, 6), {5}}}},
      {"EQ 3 unlinked moves alone",
       [&] { rowOf(*w, BlockId::kSystemEq, 12).slider->setValue(25); },
       {{at(kEq, 12), {25}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rig.tap.sent.clear();
    c.act();
    rig.settle();
    EXPECT_EQ(rig.dataSets(), c.sends);
  }
  EXPECT_TRUE(w->soundMode(3)->isChecked());
  EXPECT_FALSE(w->soundMode(2)->isChecked());
  EXPECT_EQ(rowOf(*w, BlockId::kSystemCommon, 25).value->text(), QStringLiteral("CC 33"));
  EXPECT_EQ(rowOf(*w, BlockId::kSystemEq, 2).slider->value(), 20);
  EXPECT_EQ(rig.moduleBytes(kEq, 2, 1), (std::vector<Byte>{20}));
  EXPECT_EQ(rig.moduleBytes(kEq, 6, 1), (std::vector<Byte>{5}));

  // Linking copies the first equaliser's four sliders onto the second.
  rig.tap.sent.clear();
  const int eq3[] = {2, 25, 1, 10};
  for (int o = 9; o <= 12; ++o) {
    rowOf(*w, BlockId::kSystemEq, o).slider->setValue(eq3[o - 9]);
  }
  rig.settle();
  rig.tap.sent.clear();
  QTest::mouseClick(w->eqLink(1), Qt::LeftButton);
  rig.settle();
  EXPECT_TRUE(w->linked(1));
  EXPECT_EQ(rig.moduleBytes(kEq, 13, 4), (std::vector<Byte>{2, 25, 1, 10}));

  // A change from the module lights the panel it names, without an echo.
  rig.tap.sent.clear();
  rig.receive(kSetup, 0, {4});
  EXPECT_TRUE(w->soundMode(4)->isChecked());
  EXPECT_TRUE(rig.dataSets().empty());

  // "Part Scale Tune" opens the scale tune window.
  rig.host.hide(W::A_Tune);
  for (QAction* a : w->findChildren<QAction*>()) {
    if (a->text() == QStringLiteral("Part Scale Tune")) a->trigger();
  }
  EXPECT_TRUE(rig.host.isVisible(W::A_Tune));
}

}  // namespace
}  // namespace quillon
