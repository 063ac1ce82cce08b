// The effect windows against the virtual module: every MFX type chosen in the type list and
// every row it shows moved, with the bytes checked at the port and in the module's memory; the
// chorus, reverb and effect mix windows' controls; the captions by mode and source; the
// receive on activation; the source list; presetmfx.dat read once.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "params/chorus_reverb_slots.h"
#include "params/effect_block.h"
#include "params/effect_editor.h"
#include "tests/gui/window_rig.h"
#include "windows/effects/h_chorus_revb.h"
#include "windows/effects/h_fxmix.h"
#include "windows/effects/h_mfx.h"
#include "windows/effects/routing_panels.h"
#include "windows/framework/controls.h"
#include "windows/framework/slot_rows.h"
#include "windows/perform/d_perform.h"

namespace quillon {
namespace {

using test::DataSet;
using W = WindowId;

// A value of the range other than `current`.
int another(int min, int max, int current) {
  // Tries three candidates in order: a third of the way up plus one, then max, then min. It
  // returns the first one that differs from `current` and lies in range. For min 0, max 127,
  // current 43 the first candidate is 0 + 42 + 1 = 43, which equals current, so max 127 is
  // returned.
  for (int v : {min + (max - min) / 3 + 1, max, min}) {
    if (v != current && v >= min && v <= max) return v;
  }
  // Reached only when every candidate equals `current`, as when min == max == current; the caller
  // then sets the same value and nothing is sent.
  return current;
}

// Copies a span into a vector so it compares directly with the data of a `DataSet` or with
// `moduleBytes`.
std::vector<Byte> bytesOf(std::span<const Byte> s) {
  return {s.begin(), s.end()};
}

// Each test gets a fresh rig in the given mode with the effects loaded before any window opens, so
// counters such as `presetReads` and the sent-message tap start from this construction.
class EffectWindows : public ::testing::Test {
 protected:
  explicit EffectWindows(Mode mode = Mode::kPatch) : rig(mode) { rig.loadEffects(); }
  EffectEditor& fx() { return rig.params.effects(); }
  // Dereferences the optional without checking, so the editor must have a block being edited for
  // `block`.
  BlockRef edited(BlockId block) { return *fx().blockBeingEdited(block); }
  // The expected address is taken from whichever block is being edited now. The expectations
  // therefore follow a change of edited block, such as a new source in performance mode.
  DataSet dataSet(BlockId block, int offset, std::vector<Byte> data) {
    return {*parameterAddress(edited(block), static_cast<std::size_t>(offset)), std::move(data)};
  }
  template <typename T>
  T* open(WindowId id) {
    // Showing goes through the host, and settling runs the queued events, including any request or
    // fill on activation, before the typed window is fetched.
    rig.host.show(id);
    rig.settle();
    return rig.window<T>(id);
  }
  // The requests sent from message `from` on: address and size.
  std::vector<std::pair<Address, std::vector<Byte>>> requests(std::size_t from) const {
    // Only RQ1 messages are kept. For those the body is the requested size, so each pair is an
    // address and a size.
    std::vector<std::pair<Address, std::vector<Byte>>> out;
    for (std::size_t i = from; i < rig.tap.sent.size(); ++i) {
      const Parsed p = parseExclusive(rig.tap.sent[i]);
      // Messages that do not parse, or carry another command such as a data set, are skipped.
      if (p.message && p.message->command == kCommandRQ1) {
        out.emplace_back(p.message->address,
                         std::vector<Byte>(p.message->body.begin(), p.message->body.end()));
      }
    }
    return out;
  }

  test::WindowRig rig;
};

TEST_F(EffectWindows, EveryMfxTypeSendsItsDefaultsAndEveryRowItShowsEditsItsParameter) {
  auto* mfx = open<H_MFX>(W::H_MFX);
  ASSERT_NE(mfx, nullptr);
  ASSERT_EQ(mfx->FXList()->count(), kMfxTypeCount);
  const MfxCatalogue& catalogue = fx().catalogue();
  for (int t = 0; t < kMfxTypeCount; ++t) {
    SCOPED_TRACE(t);
    // Taken per type, so only the data sets caused by this click are counted.
    const std::size_t before = rig.dataSets().size();
    QListWidget* list = mfx->FXList();
    // Scrolls first so the item's rect lies inside the viewport; a click at an off-screen rect
    // would land on another item or on nothing.
    list->scrollToItem(list->item(t));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(t)).center());
    // The type byte, then the 128 default bytes at offset 17 as one data set.
    const auto sent = rig.dataSets(before);
    // Exactly two sets: the type byte at offset 0, then the type's whole default block starting at
    // offset 17.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], dataSet(BlockId::kMfx, 0, {static_cast<Byte>(t)}));
    const auto& defaults = fx().mfxDefaults()[static_cast<std::size_t>(t)];
    ASSERT_TRUE(defaults);
    EXPECT_EQ(sent[1], dataSet(BlockId::kMfx, 17, bytesOf(*defaults)));
    EXPECT_EQ(fx().CurMfxType(), t);
    EXPECT_EQ(mfx->MFXType()->text().toStdString(), SetupMfxWindow(catalogue, t).typePanel);
    // Every row the type shows, moved: its parameter's four bytes, and its text in the row.
    std::vector<std::pair<int, std::array<Byte, 4>>> moved;
    for (int s = 0; s < kMfxSlotCount; ++s) {
      const SlotRow& row = mfx->rows()->row(s);
      // `SlotParam` maps a slot to a parameter index of the current type. A negative entry means
      // the type leaves that slot empty, and its slider must be hidden.
      const int p = mfx->SlotParam()[static_cast<std::size_t>(s)];
      ASSERT_EQ(row.slider->isVisibleTo(mfx), p >= 0) << "slot " << s;
      if (p < 0) continue;
      SCOPED_TRACE(p);
      const MfxParam* param = catalogue.param(t, p);
      ASSERT_NE(param, nullptr);
      EXPECT_EQ(row.slider->maximum(), param->max);
      // A value other than the slider's own, because setting the same value emits no change and
      // would send nothing, failing the size check below.
      const int v = another(0, param->max, row.slider->value());
      const std::size_t from = rig.dataSets().size();
      row.slider->setValue(v);
      // The expected bytes and text come from the catalogue for the same type, parameter and
      // value, independent of the window's code path.
      const auto edit = mfxParamEdit(catalogue, t, p, v);
      const auto one = rig.dataSets(from);
      ASSERT_EQ(one.size(), 1u);
      EXPECT_EQ(one[0],
                dataSet(BlockId::kMfx, static_cast<int>(mfxParamOffset(p)), bytesOf(edit->bytes)));
      EXPECT_EQ(row.value->text().toStdString(), edit->text);
      moved.emplace_back(p, edit->bytes);
    }
    // Settling lets the virtual module apply every set. Its memory must then hold the type byte
    // and the four bytes of each moved parameter.
    rig.settle();
    EXPECT_EQ(rig.moduleBytes(edited(BlockId::kMfx), 0, 1),
              std::vector<Byte>{static_cast<Byte>(t)});
    for (const auto& [p, bytes] : moved) {
      EXPECT_EQ(rig.moduleBytes(edited(BlockId::kMfx), static_cast<int>(mfxParamOffset(p)), 4),
                bytesOf(bytes))
          << "p " << p;
    }
  }
}

TEST_F(EffectWindows, TheMfxTypeListMarksUnverifiedTypesAndTheRowsFollowAReceivedType) {
  auto* mfx = open<H_MFX>(W::H_MFX);
  const MfxCatalogue& catalogue = fx().catalogue();
  // A sample of types. Each must carry the " *" suffix and a non-empty tooltip exactly when the
  // catalogue does not mark all its parameters verified.
  for (int t : {1, 2, 17, 24}) {
    const QListWidgetItem* item = mfx->FXList()->item(t);
    EXPECT_EQ(item->text().endsWith(QStringLiteral(" *")), !catalogue.allVerified(t)) << t;
    EXPECT_EQ(item->toolTip().isEmpty(), catalogue.allVerified(t)) << t;
  }
  // The module changes the type: the window is laid out for it and shows its values, and
  // nothing goes back.
  const std::size_t quiet = rig.tap.sent.size();
  // Reads the whole MFX block back from the module, sets type 17 and parameter 5 to the encoding
  // of 70, and delivers it as one received block at offset 0.
  auto block = rig.moduleBytes(edited(BlockId::kMfx), 0, static_cast<int>(kMfxBlockSize));
  block[0] = 17;
  const auto feedback = encodeEffectValue(70);
  std::copy(feedback.begin(), feedback.end(), block.begin() + static_cast<long>(mfxParamOffset(5)));
  rig.receive(edited(BlockId::kMfx), 0, block);
  rig.settle();
  EXPECT_EQ(rig.tap.sent.size(), quiet);
  EXPECT_EQ(mfx->FXList()->currentRow(), 17);
  const int slot = catalogue.param(17, 5)->slot;
  EXPECT_EQ(mfx->rows()->row(slot).caption->text(), QStringLiteral("Feedback"));
  EXPECT_EQ(mfx->rows()->row(slot).slider->value(), 70);
  // The slider holds the raw 70, while the value label shows the catalogue's display text for it.
  EXPECT_EQ(mfx->rows()->row(slot).value->text(), QStringLiteral("42%"));
}

TEST_F(EffectWindows, TheChorusWindowFillsWithoutSendingThenAsksForItsBlockOnce) {
  // Both counts are taken before the window opens, so anything sent on opening is counted.
  const std::size_t before = rig.tap.sent.size();
  const std::size_t sets = rig.dataSets().size();
  auto* chorus = open<H_Chorus>(W::H_Chorus);
  EXPECT_EQ(chorus->windowTitle(), QStringLiteral("Chorus-Patch"));
  EXPECT_EQ(rig.dataSets(sets).size(), 0u);
  const auto asked = requests(before);
  // Opening sends no data set, only one request for the chorus block at that address, asking for
  // 0x34 bytes.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].first, (Address{0x1F, 0x00, 0x04, 0x00}));
  EXPECT_EQ(asked[0].second, (std::vector<Byte>{0x00, 0x00, 0x00, 0x34}));
  // The type list is filled from the module's image: its row equals the chorus type byte at offset
  // 0.
  EXPECT_EQ(chorus->CHlist()->currentRow(), rig.moduleBytes(edited(BlockId::kChorus), 0, 1)[0]);
}

TEST_F(EffectWindows, EffectWindowControlsStoreAndSendTheirBytes) {
  // Each case: the window, what the user does, and the one data set it sends.
  struct Case {
    const char* what;
    WindowId window;
    std::function<void(test::WindowRig&)> act;
    BlockId block;
    int offset;
    std::vector<Byte> data;
  };
  const Case cases[] = {
      {"reverb output C",
       W::H_Revb,
       [](test::WindowRig& r) {
         QTest::mouseClick(r.window<H_Revb>(W::H_Revb)->outputs()->panel(2), Qt::LeftButton);
       },
       BlockId::kReverb,
       2,
       {2}},
      {"chorus output select REVB",
       W::H_Chorus,
       [](test::WindowRig& r) {
         QTest::mouseClick(r.window<H_Chorus>(W::H_Chorus)->selects()->panel(1), Qt::LeftButton);
       },
       BlockId::kChorus,
       3,
       {1}},
      {"chorus level",
       W::H_Chorus,
       [](test::WindowRig& r) { r.window<H_Chorus>(W::H_Chorus)->CHLs()->setValue(99); },
       BlockId::kChorus,
       1,
       {99}},
      {"reverb level",
       W::H_Revb,
       [](test::WindowRig& r) { r.window<H_Revb>(W::H_Revb)->RBLs()->setValue(98); },
       BlockId::kReverb,
       1,
       {98}},
      {"MFX output D",
       W::H_MFX,
       [](test::WindowRig& r) {
         QTest::mouseClick(r.window<H_MFX>(W::H_MFX)->outputs()->panel(3), Qt::LeftButton);
       },
       BlockId::kMfx,
       4,
       {3}},
      {"MFX chorus send",
       W::H_MFX,
       [](test::WindowRig& r) { r.window<H_MFX>(W::H_MFX)->PFMs(2)->setValue(77); },
       BlockId::kMfx,
       2,
       {77}},
      {"MFX sense 4",
       W::H_MFX,
       [](test::WindowRig& r) { r.window<H_MFX>(W::H_MFX)->FXs(12)->setValue(100); },
       BlockId::kMfx,
       12,
       {100}},
      {"mix reverb send",
       W::H_FXMix,
       [](test::WindowRig& r) { r.window<H_FXMix>(W::H_FXMix)->slider(2)->setValue(66); },
       BlockId::kMfx,
       3,
       {66}},
      {"mix chorus level",
       W::H_FXMix,
       [](test::WindowRig& r) { r.window<H_FXMix>(W::H_FXMix)->slider(3)->setValue(55); },
       BlockId::kChorus,
       1,
       {55}},
      {"mix output B",
       W::H_FXMix,
       [](test::WindowRig& r) {
         QTest::mouseClick(r.window<H_FXMix>(W::H_FXMix)->outputs()->panel(1), Qt::LeftButton);
       },
       BlockId::kMfx,
       4,
       {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The window is opened through its common base type before the action, because each action
    // looks its window up from the rig by id.
    open<EffectWindow>(c.window);
    const std::size_t before = rig.dataSets().size();
    c.act(rig);
    rig.settle();
    const auto sent = rig.dataSets(before);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], dataSet(c.block, c.offset, c.data));
    // After settling, the same bytes must be in the module's memory at the same offset.
    EXPECT_EQ(rig.moduleBytes(edited(c.block), c.offset, static_cast<int>(c.data.size())), c.data);
  }
  // The chosen output panels are marked.
  EXPECT_EQ(rig.window<H_Revb>(W::H_Revb)->outputs()->marked(), 2);
  EXPECT_TRUE(rig.window<H_Revb>(W::H_Revb)->outputs()->panel(2)->isChecked());
  // The chorus select panel 1 is marked from the REVB case. Below, the MFX outputs show 1, not 3,
  // because the mix window's output B case wrote offset 4 of the same MFX block after the MFX
  // output D case.
  EXPECT_EQ(rig.window<H_Chorus>(W::H_Chorus)->selects()->marked(), 1);
  // The MFX window follows the mix window's output.
  EXPECT_EQ(rig.window<H_MFX>(W::H_MFX)->outputs()->marked(), 1);
}

TEST_F(EffectWindows, AControlSourceIsChosenFromTheListOverItsRow) {
  auto* mfx = open<H_MFX>(W::H_MFX);
  // Offset 9 is a control source row; its list opens with the current source as the active entry.
  QMenu* list = mfx->openControlList(9);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->objectName(), QStringLiteral("SourC"));
  const int current = rig.moduleBytes(edited(BlockId::kMfx), 9, 1)[0];
  ASSERT_NE(list->activeAction(), nullptr);
  EXPECT_EQ(list->activeAction()->data().toInt(), current);
  // The list holds 102 entries, and an entry's index equals the byte it sends: entry 96, "Bend",
  // sends 96.
  ASSERT_EQ(list->actions().size(), 102);
  const std::size_t before = rig.dataSets().size();
  QAction* bend = list->actions()[96];
  EXPECT_EQ(bend->text(), QStringLiteral("Bend"));
  // Triggering alone must send; closing and settling then let the row's label update to the chosen
  // text.
  bend->trigger();
  list->close();
  rig.settle();
  const auto sent = rig.dataSets(before);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], dataSet(BlockId::kMfx, 9, {96}));
  EXPECT_EQ(mfx->FXsr(9)->text(), QStringLiteral("Bend"));
  // The destinations are the type's own.
  QMenu* destinations = mfx->openControlList(14);
  ASSERT_NE(destinations, nullptr);
  EXPECT_EQ(destinations->actions().size(),
            static_cast<qsizetype>(MfxDestTexts(fx().CurMfxType()).size()));
  destinations->close();
  // The same destination byte names the parameter of whatever type is chosen next.
  fx().SetMfxCommon(fx().CurMfxType(), 14, 1);
  for (int t : {17, 43}) {
    SCOPED_TRACE(t);
    fx().chooseMfxType(t);
    rig.settle();
    EXPECT_EQ(mfx->FXds(14)->text().toStdString(), std::string(MfxDestTexts(t)[1]));
  }
}

TEST_F(EffectWindows, PresetMfxIsReadOnceWhateverTheWindowDoes) {
  // The preset file is not read by loading the effects or building the rig; only the first show
  // reads it.
  EXPECT_EQ(rig.presetReads, 0);  // not before the window is first shown
  auto* mfx = open<H_MFX>(W::H_MFX);
  EXPECT_EQ(rig.presetReads, 1);
  // Closing only hides the window, so the pointer stays usable and the window state drops to 0.
  mfx->close();  // the close box hides it
  EXPECT_FALSE(mfx->isVisible());
  EXPECT_EQ(rig.session.windows.WinState(W::H_MFX), 0);
  // Reopening shows the same window again without a second read.
  open<H_MFX>(W::H_MFX);
  EXPECT_TRUE(rig.session.windows.isOpen(W::H_MFX));
  EXPECT_EQ(rig.presetReads, 1);
}

TEST_F(EffectWindows, TheStripsLibraryWaitsForItsWindowAndEditCopiesAndPastesTheEffect) {
  auto* reverb = open<H_Revb>(W::H_Revb);
  // The library panel is disabled but keeps a tooltip explaining why.
  EXPECT_FALSE(reverb->libraryPanel()->isEnabled());
  EXPECT_FALSE(reverb->libraryPanel()->toolTip().isEmpty());
  // Copy, change the level, paste: the copied level comes back.
  const int level = rig.moduleBytes(edited(BlockId::kReverb), 1, 1)[0];
  QMenu* menu = reverb->showEditMenu(reverb->mapToGlobal(QPoint(5, 5)));
  ASSERT_NE(menu, nullptr);
  ASSERT_GE(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("&Copy Reverb"));
  // Paste, the second action, stays disabled until something has been copied.
  EXPECT_FALSE(menu->actions()[1]->isEnabled());
  menu->actions()[0]->trigger();
  menu->close();
  // The level is moved to a different value so that pasting back is observable in both the module
  // and the slider.
  reverb->RBLs()->setValue(another(0, 127, level));
  rig.settle();
  menu = reverb->showEditMenu(reverb->mapToGlobal(QPoint(5, 5)));
  ASSERT_TRUE(menu->actions()[1]->isEnabled());
  menu->actions()[1]->trigger();
  menu->close();
  rig.settle();
  EXPECT_EQ(rig.moduleBytes(edited(BlockId::kReverb), 1, 1)[0], level);
  EXPECT_EQ(reverb->RBLs()->value(), level);
}

TEST_F(EffectWindows, TheEffectSummaryOfThePatchPanelOpensTheEffectLevelMix) {
  auto* patch = rig.window<EditorWindow>(W::F_Patch);
  ASSERT_NE(patch, nullptr);
  QMenu* menu = patch->showEffectsMenu(QPoint(10, 10));
  ASSERT_NE(menu, nullptr);
  QAction* mix = nullptr;
  for (QAction* a : menu->actions()) {
    // Matched on the full text, mnemonic included; if several actions match, the last one found is
    // used.
    if (a->text() == QStringLiteral("Effect &Level Mix")) mix = a;
  }
  ASSERT_NE(mix, nullptr);
  ASSERT_TRUE(mix->isEnabled());
  mix->trigger();
  menu->close();
  rig.settle();
  auto* window = rig.window<H_FXMix>(W::H_FXMix);
  EXPECT_TRUE(window->isVisible());
  // Opened through the menu, the mix window is visible with a window state of 2.
  EXPECT_EQ(rig.session.windows.WinState(W::H_FXMix), 2);
  // Filled from the image: the send and level rows show the block being edited.
  EXPECT_EQ(window->slider(0)->value(), rig.moduleBytes(edited(BlockId::kMfx), 1, 1)[0]);
  EXPECT_EQ(window->slider(4)->value(), rig.moduleBytes(edited(BlockId::kReverb), 1, 1)[0]);
}

TEST_F(EffectWindows, EveryControlHasANameAndTheKeyboardReachesIt) {
  for (WindowId id : {W::H_MFX, W::H_Chorus, W::H_Revb, W::H_FXMix}) {
    auto* w = open<EffectWindow>(id);
    SCOPED_TRACE(w->objectName().toStdString());
    std::vector<QWidget*> controls;
    // Controls are visible sliders, push buttons, lists and on/off pictures, plus click labels
    // that have a click handler. Plain labels are left out.
    for (QWidget* c : w->findChildren<QWidget*>()) {
      if (!c->isVisibleTo(w)) continue;
      const auto* label = dynamic_cast<ClickLabel*>(c);
      if (qobject_cast<QSlider*>(c) || qobject_cast<QPushButton*>(c) ||
          qobject_cast<QListWidget*>(c) || dynamic_cast<OnOffPicture*>(c) != nullptr ||
          (label != nullptr && label->clicked)) {
        controls.push_back(c);
      }
    }
    EXPECT_FALSE(controls.empty());
    for (QWidget* c : controls) {
      EXPECT_FALSE(c->accessibleName().isEmpty()) << c->objectName().toStdString();
      // Each control must at least take focus by Tab, checked through the `TabFocus` bit of its
      // policy.
      EXPECT_NE(c->focusPolicy() & Qt::TabFocus, 0) << c->objectName().toStdString();
    }
  }
  // The keys of the Edit menu: Ctrl+C in the chorus window copies its chorus.
  auto* chorus = open<H_Chorus>(W::H_Chorus);
  // Focus is put on a child slider, so the Ctrl+C shortcut must reach the window's Edit action
  // from there and fill the chorus clip.
  chorus->CHLs()->setFocus();
  QTest::keyClick(chorus->CHLs(), Qt::Key_C, Qt::ControlModifier);
  rig.settle();
  EXPECT_FALSE(rig.session.clips.ChorusClip.empty());
}

class PerformanceEffectWindows : public EffectWindows {
 protected:
  // The same fixture with the rig built in performance mode, where the effect windows name their
  // source.
  PerformanceEffectWindows() : EffectWindows(Mode::kPerformance) {}
};

TEST_F(PerformanceEffectWindows, CaptionsFollowTheSourceOfTheEffect) {
  EditContext& e = rig.session.edit;
  // The edit context is set before each window opens, because the caption is built on opening.
  // With slot 1's source set to 3, the MFX reads "Part 3 Source"; chorus source 0 reads
  // "Performance"; reverb source 5 reads "Part 5".
  e.CurMfxSlot = 1;
  e.MfxSource[1] = 3;
  auto* mfx = open<H_MFX>(W::H_MFX);
  EXPECT_EQ(mfx->windowTitle(), QStringLiteral("MFX-Part 3 Source"));
  e.ChorusSource = 0;
  EXPECT_EQ(open<H_Chorus>(W::H_Chorus)->windowTitle(), QStringLiteral("Chorus-Performance"));
  e.ReverbSource = 5;
  EXPECT_EQ(open<H_Revb>(W::H_Revb)->windowTitle(), QStringLiteral("Reverb-Part 5"));
  EXPECT_EQ(open<H_FXMix>(W::H_FXMix)->windowTitle(), QStringLiteral("Effect Level Mix"));
}

TEST_F(PerformanceEffectWindows, OpenWindowsFollowTheSourcesAndTheSlotThePerformanceChooses) {
  rig.host.show(W::D_Perform);
  auto* mfx = open<H_MFX>(W::H_MFX);
  auto* reverb = open<H_Revb>(W::H_Revb);
  EXPECT_EQ(mfx->windowTitle(), QStringLiteral("MFX-Performance Source"));
  // Received values go into the performance common block, where offsets 48, 50 and 52 hold the
  // sources used below.
  const BlockRef common = ParamEditor::perfBlock(BlockId::kCommon);
  // The module sets MFX A's source to part 4 and the reverb's to part 2.
  rig.receive(common, 48, {4});
  rig.receive(common, 52, {2});
  rig.settle();
  EXPECT_EQ(mfx->windowTitle(), QStringLiteral("MFX-Part 4 Source"));
  EXPECT_EQ(reverb->windowTitle(), QStringLiteral("Reverb-Part 2"));
  // The MFX shows part 4's sound's block now.
  EXPECT_EQ(mfx->FXList()->currentRow(), rig.moduleBytes(edited(BlockId::kMfx), 0, 1)[0]);
  // MFX C chosen in the performance panel while the window is open.
  rig.receive(common, 50, {7});
  auto* perform = rig.window<D_Perform>(W::D_Perform);
  // Clicking offset 50 in the performance panel picks MFX C, whose source was just received as 7,
  // so the open window is recaptioned for part 7.
  perform->clickValue(BlockId::kCommon, 50, QPoint());
  rig.settle();
  EXPECT_EQ(mfx->windowTitle(), QStringLiteral("MFX-Part 7 Source"));
}

TEST_F(PerformanceEffectWindows, ThePerformancePanelOpensTheMfxOfItsSlotAndTheEffectLevelMix) {
  auto* perform = rig.window<D_Perform>(W::D_Perform);
  ASSERT_NE(perform, nullptr);
  rig.host.show(W::D_Perform);
  rig.settle();
  // Offset 50 picks the third MFX slot, index 2, and shows the MFX window for it.
  perform->clickValue(BlockId::kCommon, 50, QPoint());
  rig.settle();
  EXPECT_EQ(rig.session.edit.CurMfxSlot, 2);
  EXPECT_TRUE(rig.window<H_MFX>(W::H_MFX)->isVisible());
  // "MFX Routing" opens the effect level mix, which is there now.
  EXPECT_FALSE(perform->PC_CmA(4)->toolTip().contains(QStringLiteral("not available")));
  perform->PC_CmA(4)->setEnabled(true);
  QTest::mouseClick(perform->PC_CmA(4), Qt::LeftButton);
  rig.settle();
  EXPECT_TRUE(rig.window<H_FXMix>(W::H_FXMix)->isVisible());
}

}  // namespace
}  // namespace quillon
