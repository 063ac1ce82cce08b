// A memory card's names end to end over JACK (run by tests/e2e/card_names_e2e.sh, which starts
// a JACK server and xv-module with a card in CD-C): the window program, offscreen, on
// xv-module's ports, its data folder holding no card names. The patch bank window shows CD-C
// and its "Receive" menu's "Receive Card Patch Bank Names" fetches the card's 128 names. The
// name file the program writes must then equal the module's own, byte for byte, and the bank
// window's rows must show each name and category.
//   card_names_e2e <client> <the module's Card3Pch.nam>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <iostream>

#include "app/application.h"
#include "banks/bank_catalogue.h"
#include "device/names.h"
#include "files/card_names.h"
#include "files/file_io.h"
#include "tests/gui/e2e_driver.h"
#include "windows/banks/bn_patch.h"
#include "windows/framework/window_host.h"
#include "windows/main/amain.h"
#include "windows/midi/midi_menu.h"

using namespace quillon;
using e2e::waitFor;

namespace {

int fail(const std::string& why) {
  std::cerr << "card_names_e2e: " << why << std::endl;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  if (argc < 3) return fail("usage: card_names_e2e <client> <the module's name file>");
  const std::string client = argv[1];
  const auto expectedFile = readWholeFile(argv[2], 10'000);
  if (!expectedFile.bytes) return fail(std::string(argv[2]) + ": " + expectedFile.error);
  const auto expected = decodeCardNames(CardKind::kPatch, *expectedFile.bytes);
  if (!expected) return fail(std::string(argv[2]) + " is not a patch card's name file");

  QTemporaryDir dir;
  std::string error;
  const auto started = e2e::startOnModule(client, dir.path().toStdString(), error);
  if (!started) return fail(error);
  Application& app = *started;
  AMAIN& main = *app.mainWindow();
  main.viewSwitch(2);
  if (!e2e::idle(app)) return fail("the patch view's requests got no answer");
  auto* banks = dynamic_cast<Bn_PATCH*>(main.panel(WindowId::Bn_PATCH));
  if (banks == nullptr) return fail("no patch bank window");
  banks->showBank(bank::kCardA + 2);
  // Nothing is known of the card yet: its rows hold placeholders.
  const int nameColumn = 2;
  const QString firstName = QString::fromStdString(itemName(nameBytes(expected->names[0])));
  if (banks->cell(0, nameColumn) == firstName) return fail("CD-C shows the card's names already");

  // The fetch, from the bank window's "Receive" menu. A select lost on the way would give a
  // row its neighbour's name, so a fetch whose file differs is made again; and the command
  // refuses while another transfer runs (a window's own request, late on a busy machine), so
  // it is given again when the program has come to rest.
  const std::string written =
      dir.filePath(QString::fromStdString(cardNameFile(CardKind::kPatch, 3))).toStdString();
  const CardNameFetch& fetch = main.midiMenu()->cardFetch();
  bool same = false;
  for (int attempt = 1; attempt <= 5 && !same; ++attempt) {
    if (!e2e::idle(app)) return fail("the program did not come to rest before the fetch");
    banks->RecMen()->click();
    QMenu* menu = app.host().menu("PTB");
    if (menu == nullptr) return fail("no \"PTB\" menu");
    QAction* card = nullptr;
    for (QAction* a : menu->actions()) {
      if (a->text() == QStringLiteral("Receive Card Patch Bank Names")) card = a;
    }
    if (card == nullptr || !card->isEnabled()) {
      return fail("\"Receive Card Patch Bank Names\" is missing or disabled on CD-C");
    }
    QElapsedTimer took;
    took.start();
    card->trigger();
    menu->hide();
    if (!fetch.running()) {
      std::cout << "fetch " << attempt << ": refused, a transfer was running" << std::endl;
      continue;
    }
    if (!waitFor([&] { return !fetch.running(); }, 150'000)) {
      return fail("the card's names did not all arrive");
    }
    // Read at once: a late second answer to the last name's request may arrive while the
    // program comes to rest, and say it was received.
    const std::string status = app.session.ReceiveStatus;
    if (!e2e::idle(app)) return fail("the program did not come to rest after the fetch");
    if (status != "All Patch Card Names Received") {
      return fail("the status says \"" + status + "\"");
    }
    const auto file = readWholeFile(written, 10'000);
    if (!file.bytes) return fail(written + ": " + file.error);
    std::size_t differing = 0;
    const auto names = decodeCardNames(CardKind::kPatch, *file.bytes);
    for (std::size_t r = 0; names && r < names->names.size(); ++r) {
      if (names->names[r] != expected->names[r] || names->categories[r] != expected->categories[r])
        ++differing;
    }
    same = *file.bytes == *expectedFile.bytes;
    std::cout << "fetch " << attempt << ": " << took.elapsed() << " ms, "
              << (names ? std::to_string(differing) + " rows differ from the card"
                        : std::string("the file is not a name file"))
              << std::endl;
  }
  if (!same) return fail("the name file does not hold the card's names");

  // The bank window shows what arrived.
  for (int r = 0; r < kBankRows; ++r) {
    const auto row = static_cast<std::size_t>(r);
    const QString name = QString::fromStdString(itemName(nameBytes(expected->names[row])));
    const QString category =
        QString::fromUtf8(categoryName(expected->categories[row]).data(),
                          static_cast<qsizetype>(categoryName(expected->categories[row]).size()));
    if (banks->cell(r, nameColumn) != name || banks->cell(r, nameColumn + 1) != category) {
      return fail("row " + std::to_string(r + 1) + " shows \"" +
                  banks->cell(r, nameColumn).toStdString() + "\" \"" +
                  banks->cell(r, nameColumn + 1).toStdString() + "\", not \"" + name.toStdString() +
                  "\" \"" + category.toStdString() + "\"");
    }
  }
  std::cout << "CD-C shows the card's 128 names, from \"" << firstName.toStdString() << "\""
            << std::endl;
  main.close();
  return 0;
}
