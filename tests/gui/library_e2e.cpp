// The patch librarian end to end over JACK (run by tests/e2e/library_e2e.sh, which starts a JACK
// server and xv-module): the window program, offscreen, on xv-module's ports. User patch 6 is
// chosen in the patch bank window and added to a new patch library ("&Add Current Patch"), user
// patch 10 is chosen, and the library item is sent back with "Send Whole Patch". Then the
// editor forgets the temporary patch and asks the module for it: what the module answers must
// be the library item, byte for byte.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <iostream>

#include "app/application.h"
#include "device/image.h"
#include "device/requests.h"
#include "device/transmit_plan.h"
#include "tests/gui/e2e_driver.h"
#include "windows/banks/bn_patch.h"
#include "windows/library/library_window.h"
#include "windows/main/amain.h"

using namespace quillon;
using e2e::portOf;
using e2e::waitFor;

namespace {

int fail(const std::string& why) {
  std::cerr << "library_e2e: " << why << std::endl;
  return 1;
}

QAction* findEntry(QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions()) {
    if (a->text() == text) return a;
  }
  return nullptr;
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
  if (!waitFor([&] { return app.engine.identity.online() || app.engine.identity.gaveUp(); },
               30000) ||
      !app.engine.identity.online()) {
    return fail("the module did not answer the identity request");
  }
  auto idle = [&] {
    return waitFor(
        [&] {
          return app.session.TransferState == transfer::kNone && app.paced.pending() == 0 &&
                 !app.engine.RPQ.window().visible && !app.engine.exchange.waiting();
        },
        30000);
  };
  AMAIN& main = *app.mainWindow();
  main.viewSwitch(2);
  if (!idle()) return fail("the patch view's requests got no answer");
  auto* banks = dynamic_cast<Bn_PATCH*>(main.panel(WindowId::Bn_PATCH));
  if (banks == nullptr) return fail("no patch bank window");
  auto choose = [&](int row) {
    banks->PBnCom(0)->click();
    banks->PCGrid()->setCurrentCell(row, 2);
    return idle();
  };
  if (!choose(5)) return fail("user patch 6 was not received");

  // A new patch library, and the patch being edited added to it (asked from the module).
  const std::string file = dir.filePath(QStringLiteral("e2e.xpl")).toStdString();
  LibraryWindow::fileChooser() = [&](const FileDialogSetup&, DialogUse) {
    return std::optional<std::string>(file);
  };
  app.host().show(WindowId::Lib_Ptch);
  auto* lib = dynamic_cast<LibraryWindow*>(app.host().window(WindowId::Lib_Ptch));
  if (lib == nullptr) return fail("no patch librarian");
  lib->entry("mnuNew")->trigger();
  lib->entry("mnuAdd")->trigger();
  if (!idle() || !waitFor([&] { return lib->librarian().items().size() == 1; }, 10000)) {
    return fail("the current patch did not reach the library");
  }
  const std::vector<Byte> item = lib->librarian().items().front();
  std::cout << "added \"" << lib->librarian().itemName(0) << "\" (" << item.size() << " bytes)"
            << std::endl;

  // Another patch on the module; then the item sent back whole.
  if (!choose(9)) return fail("user patch 10 was not received");
  const auto other = readItem(app.session.images, ItemKind::kPatch, kTemporaryIndex);
  if (other == item) return fail("user patches 6 and 10 are the same: nothing to tell apart");
  QAction* whole = findEntry(lib->sendMenu(0), QStringLiteral("Send Whole Patch"));
  if (whole == nullptr) return fail("no \"Send Whole Patch\"");
  whole->trigger();
  if (!idle()) return fail("the send did not leave");

  // The editor forgets the temporary patch; the module's answer brings it back.
  const WritePlan blocks = itemPlan(ItemKind::kPatch, kTemporaryIndex, item, 32);
  for (const PlannedBlock& b : blocks) {
    writeBlock(app.session.images, b.ref, 0, std::vector<Byte>(b.data.size(), 0));
  }
  bool back = false;
  for (int ask = 0; ask < 5 && !back; ++ask) {
    app.engine.exchange.startOperation(transfer::kItem);
    app.engine.exchange.ask(
        requestForBlock({ItemKind::kPatch, kTemporaryIndex, BlockId::kCommon, 0}));
    back = idle() && readItem(app.session.images, ItemKind::kPatch, kTemporaryIndex) == item;
  }
  const auto held = readItem(app.session.images, ItemKind::kPatch, kTemporaryIndex);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < held.size() && i < item.size(); ++i) {
    if (held[i] != item[i]) ++differing;
  }
  std::cout << "the module's temporary patch differs from the item in " << differing << " bytes"
            << std::endl;
  LibraryWindow::fileChooser() = {};
  main.close();
  return back ? 0 : fail("the module's temporary patch is not the library item");
}
