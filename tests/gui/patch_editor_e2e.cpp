// The program end to end over JACK (run by tests/e2e/patch_editor_e2e.sh, which starts a JACK
// server and xv-module): the window program, offscreen, on xv-module's ports. "patch": a patch
// chosen in the patch bank window and received, a tone's cutoff slider moved. "rhythm": a
// rhythm set chosen in the rhythm bank window and received, a key's level moved in the rhythm
// tone parameters window. "perform": a performance chosen in its bank window, a patch for part
// 3 from the part's patch selector, part 3's level moved and its upper key dragged in the
// keyboard zones window. "effects": "17 STEREO DELAY" chosen in the MFX window of the temporary
// patch and its feedback moved; the whole MFX block must come back as the program holds it;
// then EQ 3's high gain moved in the system window.
// Then the module is asked for the block, and the bytes it answers must be the new values.
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <algorithm>
#include <iostream>

#include "app/application.h"
#include "device/image.h"
#include "device/memory_map.h"
#include "device/requests.h"
#include "params/effect_block.h"
#include "params/effect_editor.h"
#include "tests/gui/e2e_driver.h"
#include "windows/banks/bn_patch.h"
#include "windows/banks/bn_perf.h"
#include "windows/banks/bn_rhythm.h"
#include "windows/effects/h_mfx.h"
#include "windows/framework/controls.h"
#include "windows/framework/range_markers.h"
#include "windows/framework/show_message.h"
#include "windows/framework/slot_rows.h"
#include "windows/main/amain.h"
#include "windows/patch/f_patch.h"
#include "windows/patch/patch_tools.h"
#include "windows/perform/d_part.h"
#include "windows/perform/d_patch_sel.h"
#include "windows/perform/d_perform.h"
#include "windows/perform/d_zones.h"
#include "windows/rhythm/r_tone.h"
#include "windows/rhythm/rr_rhythm.h"

using namespace quillon;
using e2e::waitFor;

namespace {

int fail(const std::string& why) {
  std::cerr << "patch_editor_e2e: " << why << std::endl;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  const std::string client = argc > 1 ? argv[1] : "xv-module";
  const std::string mode = argc > 2 ? argv[2] : "patch";
  QTemporaryDir dir;
  std::string error;
  const auto started = e2e::startOnModule(client, dir.path().toStdString(), error);
  if (!started) return fail(error);
  Application& app = *started;
  if (app.engine.identity.asked() > 1) {
    std::cout << "the identity request was asked " << app.engine.identity.asked() << " times"
              << std::endl;
  }
  auto idle = [&] { return e2e::idle(app); };
  AMAIN& main = *app.mainWindow();
  // The edited block and offset, and the value set.
  BlockRef edited{};
  int offset = 0;
  int value = 0;
  // The part's sound a performance edit chose (bank select and program), checked at the end.
  std::vector<Byte> sound;
  // The upper key a performance edit dragged part 3's zone to (-1: none), checked at the end.
  int upperKey = -1;
  // An effect edit: the whole block the module must hold, and the bytes the edit sent.
  std::vector<Byte> effectBlock;
  int editBytes = 1;
  if (mode == "effects") {
    main.viewSwitch(2);
    if (!idle()) return fail("the patch view's requests got no answer");
    app.host().show(WindowId::H_MFX);
    auto* mfx = dynamic_cast<H_MFX*>(app.host().window(WindowId::H_MFX));
    if (mfx == nullptr || !idle()) return fail("no MFX window");
    // "17 STEREO DELAY" from the type list, as a click chooses it.
    QListWidget* list = mfx->FXList();
    if (list->currentRow() == 17) list->setCurrentRow(0);
    list->setCurrentRow(17);
    if (!idle()) return fail("the type change did not leave");
    std::cout << "chose " << mfx->MFXType()->text().toStdString() << std::endl;
    // Its feedback (parameter 5) in the row that shows it.
    const MfxParam* feedback = app.params.effects().catalogue().param(17, 5);
    if (feedback == nullptr) return fail("no feedback parameter");
    QSlider* slider = mfx->rows()->row(feedback->slot).slider;
    edited = *app.params.effects().blockBeingEdited(BlockId::kMfx);
    offset = static_cast<int>(mfxParamOffset(5));
    value = slider->value() == 80 ? 20 : 80;
    slider->setValue(value);
    editBytes = 4;
    if (!idle()) return fail("the feedback did not leave");
    effectBlock = readBlock(app.session.images, edited, 0, kMfxBlockSize);
  } else if (mode == "perform") {
    main.viewSwitch(1);
    if (!idle()) return fail("the performance view's requests got no answer");
    // User performance 2: the module is told, and "Auto Dp" receives the temporary
    // performance.
    auto* banks = dynamic_cast<Bn_PERF*>(main.panel(WindowId::Bn_PERF));
    auto* perform = dynamic_cast<D_Perform*>(main.panel(WindowId::D_Perform));
    auto* parts = dynamic_cast<D_Part*>(main.panel(WindowId::D_Part));
    auto* selector = dynamic_cast<D_PatchSel*>(main.toolWindow(WindowId::D_PatchSel));
    if (banks == nullptr || perform == nullptr || parts == nullptr || selector == nullptr)
      return fail("no performance windows");
    banks->PBnCom(0)->click();
    banks->PFGrid()->setCurrentCell(1, 1);
    if (!idle()) return fail("the chosen performance was not received");
    const std::string name = perform->PerfName()->text().toStdString();
    std::cout << "chose USER 002; received \"" << name << "\"" << std::endl;
    if (name.rfind("Piano Layer", 0) != 0) return fail("the module did not load performance 2");
    // The part panel; part 3 current; user patch 6 for it from the patch selector.
    if (perform->bankShowing()) perform->selectSwitch();
    if (!idle()) return fail("the parts' request got no answer");
    parts->enterCell(3, 8);
    if (!idle()) return fail("part 3's request got no answer");
    app.host().show(WindowId::D_PatchSel);
    selector->showSide(0);
    selector->PCGrid()->setCurrentCell(5, 2);
    if (!idle()) return fail("part 3's new patch was not received");
    sound = {87, 0, 5};
    // Part 3's level from the part panel's slider.
    parts->enterCell(3, 8);
    edited = ParamEditor::perfBlock(BlockId::kPart, 2);
    offset = 7;
    value = (app.params.valueAt(edited, offset) + 37) % 128;
    parts->SlidS()->setValue(value);
    if (!idle()) return fail("part 3's level did not leave");
    // Part 3's upper key dragged in the keyboard zones window, as the mouse does.
    app.host().show(WindowId::D_Zones);
    auto* zones = dynamic_cast<D_Zones*>(app.host().window(WindowId::D_Zones));
    if (zones == nullptr || !idle()) return fail("no keyboard zones window");
    KeyZones* keys = zones->PianoG();
    const int lower = keys->bound(4);
    upperKey = std::clamp(keys->bound(5) == 72 ? 73 : 72, lower, 127);
    const QPointF grip(keys->keyLeft(keys->bound(5)) + 2, keys->stripTop(2) + 4);
    const QPointF to(keys->keyLeft(upperKey) + 1, grip.y());
    auto mouse = [keys](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
      QMouseEvent event(type, at, keys->mapToGlobal(at), Qt::LeftButton, held, {});
      QApplication::sendEvent(keys, &event);
    };
    mouse(QEvent::MouseButtonPress, grip, Qt::LeftButton);
    mouse(QEvent::MouseMove, to, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    std::cout << "part 3's upper key dragged to " << upperKey << std::endl;
  } else if (mode == "rhythm") {
    main.viewSwitch(3);
    if (!idle()) return fail("the rhythm view's requests got no answer");
    // PR-B's second set: the module is told, and "Auto Dp" receives the temporary set.
    auto* banks = dynamic_cast<Bn_RHYTHM*>(main.panel(WindowId::Bn_RHYTHM));
    auto* rhythm = dynamic_cast<RR_Rhythm*>(main.panel(WindowId::RR_Rhythm));
    auto* keys = dynamic_cast<R_Tone*>(main.panel(WindowId::R_Tone));
    if (banks == nullptr || rhythm == nullptr || keys == nullptr) return fail("no rhythm windows");
    banks->PBnCom(1)->click();
    banks->RTGrid()->setCurrentCell(3, 2);
    if (!idle()) return fail("the chosen rhythm set was not received");
    std::cout << "chose " << banks->cell(3, 0).toStdString() << " "
              << banks->cell(3, 1).toStdString() << "; received \""
              << rhythm->RhythmName()->text().toStdString() << "\"" << std::endl;
    rhythm->selectSwitch();
    keys->KeyP()->setValue(39);
    if (!idle()) return fail("the rhythm tone's request got no answer");
    // Key 39's level in the rhythm tone parameters window.
    main.rhythmToolSwitch(2);
    auto* params = dynamic_cast<EditorWindow*>(main.toolWindow(WindowId::R_TonePar));
    if (params == nullptr || !idle()) return fail("no rhythm tone parameters window");
    edited = params->ref();
    offset = 14;
    value = (app.params.valueAt(edited, offset) + 37) % 128;
    params->slider(offset)->setValue(value);
  } else {
    main.viewSwitch(2);
    if (!idle()) return fail("the patch view's requests got no answer");
    // PR-A, the fourth patch: the module is told, and "Auto Dp" receives the temporary patch.
    auto* banks = dynamic_cast<Bn_PATCH*>(main.panel(WindowId::Bn_PATCH));
    auto* patch = dynamic_cast<F_Patch*>(main.panel(WindowId::F_Patch));
    if (banks == nullptr || patch == nullptr) return fail("no patch windows");
    banks->showBank(1);
    banks->PCGrid()->setCurrentCell(3, 2);
    if (!idle()) return fail("the chosen patch was not received");
    std::cout << "chose PR-A 004; received \"" << patch->PatchName()->text().toStdString() << "\""
              << std::endl;
    patch->selectSwitch();
    if (!idle()) return fail("the tone panel's request got no answer");
    // Tone 1's cutoff in the TVF envelope window.
    main.patchToolSwitch(41);
    auto* tvf = dynamic_cast<EditorWindow*>(main.toolWindow(WindowId::E_TVF));
    if (tvf == nullptr || !idle()) return fail("no TVF envelope window");
    edited = tvf->ref();
    offset = 73;
    value = (app.params.valueAt(edited, offset) + 37) % 128;
    tvf->slider(offset)->setValue(value);
  }
  const int old = (value + 128 - 37) % 128;
  if (!idle()) return fail("the edit did not leave");
  const auto address = parameterAddress(edited, static_cast<std::size_t>(offset));
  std::cout << "edit " << describe(edited) << " offset " << offset << " set to " << value
            << " with " << editBytes << " bytes at " << toHex(*address) << std::endl;
  if (!effectBlock.empty()) {
    // The block forgotten in the image; the module's answer must bring every byte back.
    writeBlock(app.session.images, edited, 0, std::vector<Byte>(kMfxBlockSize, 0));
    const BlockDef* def = findBlock(itemDef(edited.kind).layout, edited.block);
    bool back = false;
    for (int ask = 0; ask < 5 && !back; ++ask) {
      app.engine.exchange.ask(blockRequest(edited.kind, edited.index, def->code, edited.repeat));
      back =
          waitFor([&] { return readBlock(app.session.images, edited, 0, 1).front() != 0; }, 2000);
    }
    const auto held = readBlock(app.session.images, edited, 0, kMfxBlockSize);
    if (!back) return fail("the module did not answer the request for the MFX block");
    std::cout << "the module's MFX type " << int{held[0]} << ", feedback "
              << decodeEffectValue(std::span<const Byte, 4>(held.data() + offset, 4)) << std::endl;
    if (held != effectBlock) return fail("the module's MFX block differs from the program's");
    // The system window: EQ 3's high gain (system EQ offset 12), read back the same way.
    main.viewSwitch(0);
    auto* system = dynamic_cast<EditorWindow*>(app.host().window(WindowId::A_SYS));
    if (system == nullptr || !idle()) return fail("no system window");
    const BoundRow* gain = system->row(BlockId::kSystemEq, 12);
    if (gain == nullptr || gain->slider == nullptr) return fail("no EQ 3 high gain slider");
    const int set = gain->slider->value() == 20 ? 10 : 20;
    gain->slider->setValue(set);
    if (!idle()) return fail("EQ 3's high gain did not leave");
    const BlockRef eq{ItemKind::kSystem, 0, BlockId::kSystemEq, 0};
    writeBlock(app.session.images, eq, 12, std::vector<Byte>{static_cast<Byte>(set + 1)});
    // The system data asked again as "&Get System Data" asks it: setup, common, then EQ.
    bool eqBack = false;
    for (int ask = 0; ask < 5 && !eqBack; ++ask) {
      app.engine.system.requestSystemData();
      eqBack = waitFor([&] { return app.params.valueAt(eq, 12) != set + 1; }, 3000);
    }
    const int eqHeld = app.params.valueAt(eq, 12);
    main.close();
    std::cout << "EQ 3's high gain set to " << set << ", the module answers " << eqHeld
              << std::endl;
    if (!eqBack) return fail("the module did not answer the request for the system EQ");
    return eqHeld == set ? 0 : fail("the module does not hold EQ 3's high gain");
  }

  // The module's memory, read back: the image forgets the value (a third value stands in its
  // place), the module's answer brings it. Asked outside any operation, so nothing asks again:
  // the test does, while no answer comes.
  const int forgotten = (old + 64) % 128;
  writeBlock(app.session.images, edited, static_cast<std::size_t>(offset),
             std::vector<Byte>{static_cast<Byte>(forgotten)});
  if (!sound.empty()) writeBlock(app.session.images, edited, 4, std::vector<Byte>{0, 0, 0});
  if (upperKey >= 0) {
    writeBlock(app.session.images, edited, 24,
               std::vector<Byte>{static_cast<Byte>((upperKey + 64) % 128)});
  }
  const BlockDef* block = findBlock(itemDef(edited.kind).layout, edited.block);
  bool back = false;
  for (int ask = 0; ask < 5 && !back; ++ask) {
    app.engine.exchange.ask(blockRequest(edited.kind, edited.index, block->code, edited.repeat));
    back = waitFor([&] { return app.params.valueAt(edited, offset) != forgotten; }, 2000);
  }
  std::cout << "the module answers " << app.params.valueAt(edited, offset) << std::endl;
  const std::vector<Byte> held = readBlock(app.session.images, edited, 4, 3);
  const int upperHeld = readBlock(app.session.images, edited, 24, 1).front();
  main.close();
  if (!back) return fail("the module did not answer the request for the edited block");
  if (!sound.empty()) {
    std::cout << "the part's sound " << int{held[0]} << " " << int{held[1]} << " " << int{held[2]}
              << std::endl;
    if (held != sound) return fail("the module does not hold the part's new patch");
  }
  if (upperKey >= 0) {
    std::cout << "part 3's upper key " << upperHeld << std::endl;
    if (upperHeld != upperKey) return fail("the module does not hold part 3's upper key");
  }
  return app.params.valueAt(edited, offset) == value
             ? 0
             : fail("the module does not hold the new value");
}
