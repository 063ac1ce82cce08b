// The editor-window framework itself: one identity per window, registered once; every control
// it builds named and valued for a screen reader and worked from the keyboard.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QMenu>
#include <QSlider>
#include <QTest>
#include <set>

#include "tests/gui/window_rig.h"
#include "windows/framework/controls.h"
#include "windows/framework/editor_window.h"
#include "windows/framework/name_box.h"

namespace quillon {
namespace {

TEST(WindowIds, EveryWindowHasOneNameTheCoreAndTheWindowsShare) {
  std::set<std::string_view> names;
  for (WindowId id : allWindows()) {
    const std::string_view name = windowName(id);
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(names.insert(name).second) << name;
    EXPECT_EQ(windowByName(name), id) << name;
  }
  // The names the windows are known by, as the core asks about them.
  for (const char* name :
       {"A_SYS",    "A_Tune",      "D_Perform",  "D_Part",   "D_Zones",  "D_Midi",
        "D_Reserv", "D_MFXsource", "D_PatchSel", "H_MFX",    "H_Chorus", "H_Revb",
        "H_FXMix",  "MixerP",      "MixerT",     "MixerR",   "Lib_Ptch", "Lib_Rhm",
        "Lib_MFX",  "Lib_Chorus",  "Lib_Rev",    "F_Patch",  "E_Tone",   "G_Partial",
        "N_Patch",  "RR_Rhythm",   "R_Tone",     "N_Rhythm", "R_pMix",   "W_WaveSel",
        "Bn_PATCH", "Bn_RHYTHM",   "Bn_PERF"}) {
    EXPECT_TRUE(windowByName(name).has_value()) << name;
  }
  EXPECT_FALSE(windowByName("H_Mfx").has_value());
  EXPECT_FALSE(windowByName("").has_value());
}

TEST(WindowIds, EachPatchAndRhythmWindowIsRegisteredOnceUnderItsId) {
  test::WindowRig rig;
  // The windows the parameter tables say edit a patch or rhythm row, the panels the core fills
  // and the windows the tool-window switches show.
  std::set<WindowId> wanted = {WindowId::F_Patch,  WindowId::E_Tone,    WindowId::G_Partial,
                               WindowId::N_Patch,  WindowId::RR_Rhythm, WindowId::R_Tone,
                               WindowId::N_Rhythm, WindowId::Bn_PATCH,  WindowId::Bn_RHYTHM};
  for (const ParamTable& t : paramTables()) {
    if (t.layout == Layout::kPerformance) continue;
    for (const ParamRow& r : t.rows) wanted.insert(r.window);
  }
  for (const auto codes : {patchToolCodes(), rhythmToolCodes()}) {
    for (const ToolCode& c : codes) wanted.insert(c.window);
  }
  for (WindowId id : {WindowId::R_pMix}) wanted.insert(id);
  for (WindowId id : wanted) {
    EXPECT_EQ(rig.host.registrations(id), 1) << windowName(id);
    ASSERT_NE(rig.host.window(id), nullptr) << windowName(id);
    EXPECT_EQ(rig.host.window(id)->objectName().toStdString(), windowName(id));
  }
  for (WindowId id : allWindows()) EXPECT_LE(rig.host.registrations(id), 1) << windowName(id);
  // A second window under an identity is refused: the first stays.
  QWidget* first = rig.host.window(WindowId::E_TVF);
  auto* second = new QWidget;
  EXPECT_FALSE(rig.host.registerToolWindow(WindowId::E_TVF, second));
  EXPECT_EQ(rig.host.window(WindowId::E_TVF), first);
  delete second;
  // WinState follows the window: open once shown, closed again for a window never shown.
  rig.host.show(WindowId::E_TVF);
  EXPECT_GT(rig.session.windows.WinState(WindowId::E_TVF), 0);
  EXPECT_EQ(rig.session.windows.WinState(WindowId::R_TVF), 0);
}

// Every control the framework built in a window: a name, unique in the window; the value the
// window shows; the keyboard reaches it.
void checkAccessible(EditorWindow& w) {
  SCOPED_TRACE(w.objectName().toStdString());
  std::set<QString> names;
  for (const BoundRow& r : w.rows()) {
    SCOPED_TRACE(r.row->offset);
    QWidget* control = r.slider != nullptr    ? static_cast<QWidget*>(r.slider)
                       : r.picture != nullptr ? static_cast<QWidget*>(r.picture)
                                              : static_cast<QWidget*>(r.value);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(a, nullptr);
    const QString name = a->text(QAccessible::Name);
    EXPECT_FALSE(name.isEmpty());
    EXPECT_TRUE(names.insert(name).second) << name.toStdString();
    if (r.slider != nullptr) {
      EXPECT_EQ(a->role(), QAccessible::Slider);
      EXPECT_TRUE(r.slider->focusPolicy() & Qt::TabFocus);
      ASSERT_NE(a->valueInterface(), nullptr);
      if (r.value != nullptr) {
        EXPECT_EQ(a->text(QAccessible::Value), r.value->text().trimmed());
      }
    }
    if (r.picture != nullptr) {
      EXPECT_EQ(a->role(), QAccessible::CheckBox);
      EXPECT_EQ(a->state().checked, r.picture->tag() != 0);
      EXPECT_TRUE(r.picture->focusPolicy() & Qt::TabFocus);
    }
  }
}

TEST(Accessibility, EveryControlOfThePatchAndRhythmWindowsHasANameAValueAndTheKeyboard) {
  test::WindowRig rig;
  for (WindowId id : allWindows()) {
    auto* w = rig.window<EditorWindow>(id);
    if (w == nullptr) continue;
    rig.session.edit.EditMode = w->spec().layout == Layout::kRhythm ? Mode::kRhythm : Mode::kPatch;
    w->fill();
    checkAccessible(*w);
  }
  // Found from outside before: the TVF envelope's sliders had no name, the LFO window's were
  // all named after their group.
  auto* tvf = rig.window<EditorWindow>(WindowId::E_TVF);
  EXPECT_EQ(tvf->slider(73)->accessibleName(), QStringLiteral("Frequency"));
  EXPECT_NE(tvf->slider(75)->accessibleName(), tvf->slider(80)->accessibleName());
  auto* lfo = rig.window<EditorWindow>(WindowId::E_LFO);
  EXPECT_EQ(lfo->slider(113)->accessibleName(), QStringLiteral("LFO 1 Rate Detune"));
  EXPECT_EQ(lfo->slider(127)->accessibleName(), QStringLiteral("LFO 2 Rate Detune"));
}

TEST(Accessibility, SlidersPicturesAndListsWorkThroughTheInterfaceAndTheKeyboard) {
  test::WindowRig rig;
  rig.host.patchToolSwitch(41);
  rig.settle();
  auto* tvf = rig.window<EditorWindow>(WindowId::E_TVF);
  const BlockRef tone = tvf->ref();
  // A value set through the accessibility interface is an edit: one data set.
  QSlider* cutoff = tvf->slider(73);
  QAccessible::queryAccessibleInterface(cutoff)->valueInterface()->setCurrentValue(77);
  rig.settle();
  EXPECT_EQ(rig.dataSets().back(), (test::DataSet{*parameterAddress(tone, 73), {77}}));
  // Arrow keys move the slider and send; the value reads as the window shows it.
  cutoff->setFocus();
  QTest::keyClick(cutoff, Qt::Key_Right);
  rig.settle();
  EXPECT_EQ(rig.dataSets().back(), (test::DataSet{*parameterAddress(tone, 73), {78}}));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(cutoff)->text(QAccessible::Value),
            QStringLiteral("78"));
  // Enter on a list label opens its list.
  ClickLabel* filter = tvf->valueLabel(72);
  filter->setFocus();
  QTest::keyClick(filter, Qt::Key_Return);
  QMenu* list = openPopupList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->objectName(), QStringLiteral("Ftype"));
  list->close();

  // Space on a picture flips it; the accessible toggle does too.
  rig.host.patchToolSwitch(0);
  rig.settle();
  auto* common = rig.window<EditorWindow>(WindowId::F_ComOut);
  OnOffPicture* legato = common->picture(23);
  const int was = legato->tag();
  legato->setFocus();
  QTest::keyClick(legato, Qt::Key_Space);
  rig.settle();
  EXPECT_EQ(legato->tag(), 1 - was);
  EXPECT_EQ(rig.dataSets().back().data, std::vector<Byte>{static_cast<Byte>(1 - was)});
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(legato);
  a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  rig.settle();
  EXPECT_EQ(legato->tag(), was);
  EXPECT_EQ(a->state().checked, was != 0);
}

}  // namespace
}  // namespace quillon
