// The program end to end over JACK (run by tests/e2e/patch_editor_e2e.sh, which starts a JACK
// server and xv-module): the window program, offscreen, on xv-module's ports; a patch chosen
// in the patch bank window and received; a tone's cutoff slider moved; then the module is
// asked for the tone block, and the byte it answers must be the new cutoff.
#include <QApplication>
#include <QElapsedTimer>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <iostream>

#include "app/application.h"
#include "app/show_message.h"
#include "device/image.h"
#include "device/memory_map.h"
#include "device/requests.h"
#include "windows/banks/bn_patch.h"
#include "windows/framework/controls.h"
#include "windows/main/amain.h"
#include "windows/main/window_names.h"
#include "windows/patch/f_patch.h"
#include "windows/patch/patch_tools.h"

using namespace quillon;

namespace {

bool waitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

int portOf(const std::vector<std::string>& names, const std::string& client) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i].find(client) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}

int fail(const std::string& why) {
  std::cerr << "patch_editor_e2e: " << why << std::endl;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  const std::string client = argc > 1 ? argv[1] : "xv-module";
  QTemporaryDir dir;
  std::string error;
  auto options = parseOptions(
      {"--api", "jack", "--splash-ms", "0", "--data-dir", dir.path().toStdString()}, error);
  if (!options) return fail(error);
  Application app(*options);
  if (!app.start()) return fail("the program did not start");
  app.startupRoutine();

  const int in = portOf(app.setup.inputNames(), client);
  const int out = portOf(app.setup.outputNames(), client);
  if (in < 0 || out < 0) return fail("no port of " + client);
  app.setup.enable(in, out, -1, false, false);
  // The program asks again while no answer comes, for about 10 s.
  if (!waitFor([&] { return app.engine.identity.online() || app.engine.identity.gaveUp(); },
               30000) ||
      !app.engine.identity.online()) {
    return fail("the module did not answer the identity request");
  }
  if (app.engine.identity.asked() > 1) {
    std::cout << "the identity request was asked " << app.engine.identity.asked() << " times"
              << std::endl;
  }
  auto idle = [&] {
    return waitFor(
        [&] {
          return app.session.TransferState == transfer::kNone && app.paced.pending() == 0 &&
                 !app.engine.RPQ.window().visible && !app.engine.exchange.waiting();
        },
        20000);
  };
  AMAIN& main = *app.mainWindow();
  main.viewSwitch(2);
  if (!idle()) return fail("the patch view's requests got no answer");

  // PR-A, the fourth patch: the module is told, and "Auto Dp" receives the temporary patch.
  auto* banks = dynamic_cast<Bn_PATCH*>(main.panel(names::Bn_PATCH));
  auto* patch = dynamic_cast<F_Patch*>(main.panel(names::F_Patch));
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
  auto* tvf = dynamic_cast<EditorWindow*>(main.toolWindow(names::E_TVF));
  if (tvf == nullptr || !idle()) return fail("no TVF envelope window");
  const BlockRef tone = tvf->ref();
  const int old = app.params.valueAt(tone, 73);
  const int cutoff = (old + 37) % 128;
  tvf->slider(73)->setValue(cutoff);
  if (!idle()) return fail("the edit did not leave");
  const auto address = parameterAddress(tone, 73);
  std::cout << "cutoff of tone 1 set to " << cutoff << " at " << toHex(*address) << std::endl;

  // The module's memory, read back: the image forgets the value (a third value stands in its
  // place), the module's answer brings it. Asked outside any operation, so nothing asks again:
  // the test does, while no answer comes.
  const int forgotten = (old + 64) % 128;
  writeBlock(app.session.images, tone, 73, std::vector<Byte>{static_cast<Byte>(forgotten)});
  bool back = false;
  for (int ask = 0; ask < 5 && !back; ++ask) {
    app.engine.exchange.ask(blockRequest(tone.kind, tone.index, 0x20, tone.repeat));
    back = waitFor([&] { return app.params.valueAt(tone, 73) != forgotten; }, 2000);
  }
  std::cout << "the module answers " << app.params.valueAt(tone, 73) << std::endl;
  main.close();
  if (!back) return fail("the module did not answer the request for the tone");
  return app.params.valueAt(tone, 73) == cutoff ? 0
                                                : fail("the module does not hold the new cutoff");
}
