// Copy and paste and the mixer end to end over JACK (run by tests/e2e/copy_paste_e2e.sh, which
// starts a JACK server and xv-module): the window program, offscreen, on xv-module's ports.
//  1. In the patch bank window's user bank: Ctrl+C on user patch 5, Ctrl+V on user patch 9
//     (paste and write). The module's user patch 9 must then equal its user patch 5 byte for
//     byte.
//  2. In the performance's part panel: part 3 copied with the part menu and pasted onto part 5
//     of the temporary performance. The module's part 5 must then equal its part 3.
//  3. In the mixer's tone face, the tone level row: the group slider dragged. The module's four
//     tone levels must have moved with it.
// Every check reads the module's memory back with requests of its own, each asked again while
// no answer comes, so one lost message never hangs the test.
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <iostream>
#include <memory>

#include "app/application.h"
#include "device/image.h"
#include "device/memory_map.h"
#include "device/names.h"
#include "device/requests.h"
#include "tests/gui/e2e_driver.h"
#include "windows/banks/bn_patch.h"
#include "windows/framework/controls.h"
#include "windows/main/amain.h"
#include "windows/mixer/mixer_panel.h"
#include "windows/perform/d_part.h"
#include "windows/perform/d_perform.h"

using namespace quillon;
using e2e::waitFor;

namespace {

int fail(const std::string& why) {
  std::cerr << "copy_paste_e2e: " << why << std::endl;
  return 1;
}

// Every block of an item, in the order of its layout.
std::vector<BlockRef> blocksOfItem(ItemKind kind, int index) {
  std::vector<BlockRef> refs;
  for (const BlockDef& b : blocksOf(itemDef(kind).layout)) {
    for (int r = 0; r < b.count; ++r) refs.push_back({kind, index, b.id, r});
  }
  return refs;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  const std::string client = argc > 1 ? argv[1] : "xv-module";
  QTemporaryDir dir;
  std::string error;
  const auto started = e2e::startOnModule(client, dir.path().toStdString(), error);
  if (!started) return fail(error);
  Application& app = *started;
  auto idle = [&] { return e2e::idle(app); };
  // The keys go to the focused widget of the active window, as they do under the mouse.
  auto focus = [&](QWidget* w) {
    QWidget* window = w->window();
    window->activateWindow();
    waitFor([&] { return QApplication::activeWindow() == window; }, 5000);
    w->setFocus();
  };
  // Reads blocks back from the module into the image: each asked on its own, again while no
  // answer comes. False when one never came.
  auto readBack = [&](const std::vector<BlockRef>& refs) {
    for (const BlockRef& ref : refs) {
      const auto request = requestForBlock(ref);
      if (!request) return false;
      bool answered = false;
      for (int attempt = 0; attempt < 5 && !answered; ++attempt) {
        auto outcome = std::make_shared<std::optional<bool>>();
        app.engine.exchange.probe(*request, std::chrono::milliseconds(1000),
                                  [outcome](bool a) { *outcome = a; });
        // The probe's own time-out always tells; the wait only guards against a stalled loop.
        if (!waitFor([&] { return outcome->has_value(); }, 10000)) break;
        answered = **outcome;
      }
      if (!answered) {
        std::cout << "no answer for " << describe(ref) << std::endl;
        return false;
      }
    }
    return true;
  };
  AMAIN& main = *app.mainWindow();

  // ---- 1. Copy user patch 5, paste and write it to user patch 9.
  main.viewSwitch(2);
  if (!idle()) return fail("the patch view's requests got no answer");
  auto* banks = dynamic_cast<Bn_PATCH*>(main.panel(WindowId::Bn_PATCH));
  if (banks == nullptr) return fail("no patch bank window");
  banks->showBank(0);
  banks->PCGrid()->setCurrentCell(4, 2);  // user patch 5, chosen on the module
  if (!idle()) return fail("user patch 5 was not received");
  focus(banks->PCGrid());
  QTest::keyClick(banks->PCGrid(), Qt::Key_C, Qt::ControlModifier);
  if (!idle()) return fail("the copy of user patch 5 did not end");
  if (app.session.clips.PatchClip.whole.size() != 1) return fail("nothing was copied");
  std::cout << "copied \"" << itemName(app.session.clips.PatchClip.whole.front()) << "\""
            << std::endl;
  banks->PCGrid()->setCurrentCell(8, 2);  // user patch 9
  if (!idle()) return fail("user patch 9 was not received");
  {
    // The temporary patch now holds user patch 9 as the module had it: not the copy.
    const auto nine = readItem(app.session.images, ItemKind::kPatch, kTemporaryIndex);
    const auto& copy = app.session.clips.PatchClip.whole.front();
    if (std::equal(copy.begin(), copy.begin() + 948, nine.begin()))
      return fail("user patches 5 and 9 are already alike");
  }
  focus(banks->PCGrid());
  QTest::keyClick(banks->PCGrid(), Qt::Key_V, Qt::ControlModifier);
  if (!idle()) return fail("the paste and write did not leave");
  // The module's two patches, read into the image over what it held (two different fillers, so
  // only the module's answers can make them equal).
  writeItem(app.session.images, ItemKind::kUserPatch, 4,
            std::vector<Byte>(itemDef(ItemKind::kUserPatch).size, 0x11));
  writeItem(app.session.images, ItemKind::kUserPatch, 8,
            std::vector<Byte>(itemDef(ItemKind::kUserPatch).size, 0x22));
  std::vector<BlockRef> both = blocksOfItem(ItemKind::kUserPatch, 4);
  for (const BlockRef& ref : blocksOfItem(ItemKind::kUserPatch, 8)) both.push_back(ref);
  if (!readBack(both)) return fail("the module did not answer for user patches 5 and 9");
  {
    const auto five = readItem(app.session.images, ItemKind::kUserPatch, 4);
    const auto nine = readItem(app.session.images, ItemKind::kUserPatch, 8);
    const auto differs = std::mismatch(five.begin(), five.end(), nine.begin(), nine.end());
    if (differs.first != five.end()) {
      const auto at = static_cast<std::size_t>(differs.first - five.begin());
      return fail("the module's user patch 9 differs from user patch 5 at item byte " +
                  std::to_string(at));
    }
    std::cout << "the module's user patch 9 equals user patch 5 (" << five.size() << " bytes)"
              << std::endl;
  }

  // ---- 2. Part 3 copied and pasted onto part 5 of the temporary performance.
  main.viewSwitch(1);
  if (!idle()) return fail("the performance view's requests got no answer");
  auto* perform = dynamic_cast<D_Perform*>(main.panel(WindowId::D_Perform));
  auto* parts = dynamic_cast<D_Part*>(main.panel(WindowId::D_Part));
  if (perform == nullptr || parts == nullptr) return fail("no performance windows");
  if (perform->bankShowing()) perform->selectSwitch();
  if (!idle()) return fail("the parts' request got no answer");
  const BlockRef part3 = ParamEditor::perfBlock(BlockId::kPart, 2);
  const BlockRef part5 = ParamEditor::perfBlock(BlockId::kPart, 4);
  // The part menu over the part's sound cells: "&Copy Part" or "&Paste Part".
  auto partMenu = [&](int row, int entry) {
    parts->enterCell(row, 8);
    if (!idle()) return false;
    ClickLabel* label = parts->PartLab(0);
    if (label == nullptr || !label->isVisible()) return false;
    label->press();  // as Enter on the panel does
    // The menu just shown (one closed before may not have been deleted yet).
    QMenu* menu = nullptr;
    for (QMenu* m : parts->findChildren<QMenu*>(QStringLiteral("PartMenu"))) {
      if (m->isVisible()) menu = m;
    }
    if (menu == nullptr || menu->actions().size() <= entry) return false;
    QAction* action = menu->actions().at(entry);
    std::cout << "part " << row << ": " << action->text().toStdString() << std::endl;
    if (!action->isEnabled()) return false;
    action->trigger();
    menu->close();
    return idle();
  };
  if (readBlock(app.session.images, part3, 0, 33) == readBlock(app.session.images, part5, 0, 33))
    return fail("parts 3 and 5 are already alike");
  if (!partMenu(3, 0)) return fail("part 3 was not copied");
  if (!partMenu(5, 1)) return fail("the copy was not pasted onto part 5");
  writeBlock(app.session.images, part3, 0, std::vector<Byte>(33, 0x11));
  writeBlock(app.session.images, part5, 0, std::vector<Byte>(33, 0x22));
  if (!readBack({part3, part5})) return fail("the module did not answer for parts 3 and 5");
  if (readBlock(app.session.images, part3, 0, 33) != readBlock(app.session.images, part5, 0, 33))
    return fail("the module's part 5 differs from its part 3");
  std::cout << "the module's part 5 equals part 3" << std::endl;

  // ---- 3. The tone mixer's group slider dragged on the tone level row.
  main.viewSwitch(2);
  if (!idle()) return fail("the patch view's requests got no answer");
  QAction* mixerCommand = nullptr;
  for (QAction* a : main.findChildren<QAction*>()) {
    if (a->text() == QStringLiteral("MIXER")) mixerCommand = a;
  }
  if (mixerCommand == nullptr) return fail("no MIXER command");
  mixerCommand->trigger();
  auto* mixer = dynamic_cast<MixerPanel*>(main.panel(WindowId::MIXER));
  if (mixer == nullptr || !mixer->isVisible()) return fail("the mixer did not show");
  const auto& rows = app.params.mixer().rows(MixerFace::kTone);
  const auto level =
      std::find_if(rows.begin(), rows.end(), [](const MixRow& r) { return r.offset == 0; });
  if (level == rows.end()) return fail("no tone level row");
  mixer->rows(MixerFace::kTone)->setCurrentRow(static_cast<int>(level - rows.begin()));
  if (!idle()) return fail("the tone level row did not settle");
  QSlider* group = mixer->group(MixerFace::kTone);
  auto strips = [&] {
    std::array<int, 4> four{};
    for (int t = 0; t < 4; ++t) {
      four[static_cast<std::size_t>(t)] = mixer->strip(MixerFace::kTone, t)->value();
    }
    return four;
  };
  const std::array<int, 4> before = strips();
  // Each strip moves by as far as the group slider did since the press, within the row.
  std::array<int, 4> expected = before;
  auto drag = [&](int to) {
    const int from = group->value();
    std::cout << "group slider dragged from " << from << " to " << to << std::endl;
    group->setSliderDown(true);  // the press
    const std::array<int, 4> pressed = strips();
    for (int step = 1; step <= 4; ++step) {
      group->setSliderPosition(from + (to - from) * step / 4);
      QApplication::processEvents();
    }
    group->setSliderDown(false);  // the release
    for (std::size_t t = 0; t < 4; ++t) {
      expected[t] = std::clamp(pressed[t] + to - from, level->lowest, level->highest);
    }
    return idle();
  };
  // Up by a third of the range, then down past where it started: levels held at the top of
  // their range come down together.
  const int third = (group->maximum() - group->minimum()) / 3;
  const int up = std::min(group->value() + third, group->maximum());
  if (!drag(up) || !drag(std::max(up - 2 * third, group->minimum())))
    return fail("the group slider's values did not leave");
  if (expected == before) return fail("the drags moved no tone level");
  std::vector<BlockRef> tones;
  for (int t = 0; t < 4; ++t)
    tones.push_back({ItemKind::kPatch, kTemporaryIndex, BlockId::kTone, t});
  if (!readBack(tones)) return fail("the module did not answer for the four tones");
  for (std::size_t t = 0; t < 4; ++t) {
    const int held = readBlock(app.session.images, tones[t], 0, 1).front();
    std::cout << "tone " << t + 1 << " level " << before[t] << " -> " << held << " (expected "
              << expected[t] << ")" << std::endl;
    if (held != expected[t]) return fail("the module's tone level does not follow the group");
  }
  main.close();
  return 0;
}
