#include "windows/midi/midi_menu.h"

#include <QMenu>

#include "device/requests.h"
#include "windows/main/program_context.h"

namespace quillon {

MidiMenu::MidiMenu(ProgramContext& app, QObject* parent) : QObject(parent), app_(app) {
  menu(PTB, "PTB", "Receive User Patch Bank Names", "Receive Card Patch Bank Names",
       ItemKind::kUserPatch, CardKind::kPatch);
  menu(PFB, "PFB", "Receive User Performance Bank Names", "Receive Card Performance Bank Names",
       ItemKind::kUserPerformance, CardKind::kPerformance);
  menu(RHB, "RHB", "Receive User Rhythm Bank Names", "Receive Card Rhythm Bank Names",
       ItemKind::kUserRhythm, CardKind::kRhythm);
}

MidiMenu::~MidiMenu() {
  delete PTB;
  delete PFB;
  delete RHB;
}

void MidiMenu::menu(QMenu*& m, const char* name, const char* user, const char* card,
                    ItemKind userKind, CardKind cardKind) {
  m = new QMenu(QString::fromLatin1(name));
  m->setObjectName(QString::fromLatin1(name));
  connect(m->addAction(QString::fromLatin1(user)), &QAction::triggered, this, [this, userKind] {
    // The name scan walks the bank from its first item, one name request at a time.
    Exchange& exchange = app_.engine.exchange;
    exchange.startOperation(transfer::kNameScan);
    exchange.askBlock(userKind, 0, kNameScanCode, 0);
  });
  connect(m->addAction(QString::fromLatin1(card)), &QAction::triggered, this, [this, cardKind] {
    if (cardNames) cardNames(cardKind);
  });
}

}  // namespace quillon
