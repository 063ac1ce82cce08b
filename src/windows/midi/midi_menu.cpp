/*
 * Builds the three name-receive menus and runs the fetch of a memory card's bank names. Each
 * menu's user entry starts a name scan on the engine's exchange straight away. Its card entry goes
 * through fetchCardNames, which turns away cards outside 1-8 and any fetch while a transfer runs,
 * then stores the card in card_ and starts the fetch. The fetch's two callbacks read card_ back:
 * one writes each arriving name into the bank catalogue and tells the views, the other sends a
 * final action with row -1.
 */
#include "windows/midi/midi_menu.h"

#include <QMenu>

#include "banks/bank_catalogue.h"
#include "device/engine.h"
#include "device/requests.h"
#include "windows/framework/window_context.h"

namespace quillon {

MidiMenu::MidiMenu(WindowContext& app, std::string dataDir, QObject* parent)
    : QObject(parent),
      app_(app),
      fetch_(
          std::make_unique<CardNameFetch>(app.session, app.engine.exchange, std::move(dataDir))) {
  // The name is written only when a catalogue exists and the row is within the received names. The
  // window action and the status text go out either way. Card 1 maps to bank::kCardA for patches
  // and rhythm sets, but to 2 (1 + card_) for performances.
  fetch_->rowArrived = [this](CardKind kind, int row) {
    const CardNames& names = fetch_->names();
    const auto r = static_cast<std::size_t>(row);
    if (BankCatalogue* c = app_.catalogue.get(); c != nullptr && r < names.names.size()) {
      switch (kind) {
        case CardKind::kPatch:
          c->setPatchName(row, bank::kCardA + card_ - 1, names.names[r], names.categories[r]);
          break;
        case CardKind::kRhythm:
          c->setRhythmName(row, bank::kCardA + card_ - 1, names.names[r]);
          break;
        case CardKind::kPerformance:
          c->setPerfName(row, 1 + card_, names.names[r]);
          break;
      }
    }
    app_.session.views().windowAction(action::CardName{static_cast<int>(kind), card_, row});
    app_.session.views().statusText(StatusTarget::kStatus, app_.session.ReceiveStatus);
  };
  fetch_->finished = [this](CardKind kind) {
    app_.session.views().windowAction(action::CardName{static_cast<int>(kind), card_, -1});
    app_.session.views().statusText(StatusTarget::kStatus, app_.session.ReceiveStatus);
  };
  menu(PTB, "PTB", "Receive User Patch Bank Names", "Receive Card Patch Bank Names",
       ItemKind::kUserPatch, CardKind::kPatch);
  menu(PFB, "PFB", "Receive User Performance Bank Names", "Receive Card Performance Bank Names",
       ItemKind::kUserPerformance, CardKind::kPerformance);
  menu(RHB, "RHB", "Receive User Rhythm Bank Names", "Receive Card Rhythm Bank Names",
       ItemKind::kUserRhythm, CardKind::kRhythm);
}

void MidiMenu::fetchCardNames(CardKind kind, int card) {
  // Out-of-range cards are dropped without any status text.
  if (card < 1 || card > 8) return;
  if (app_.session.TransferState != transfer::kNone) {
    app_.session.views().statusText(StatusTarget::kStatus,
                                    "A transfer with the module is running: fetch the card's names "
                                    "when it has ended.");
    return;
  }
  // Must be set before start, because the callbacks read card_ for every row they report.
  card_ = card;
  fetch_->start(kind, card);
}

// The menus are made with no parent, so nothing else deletes them.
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
  QAction* cardEntry = m->addAction(QString::fromLatin1(card));
  connect(cardEntry, &QAction::triggered, this,
          [this, cardKind, cardEntry] { fetchCardNames(cardKind, cardEntry->data().toInt()); });
}

}  // namespace quillon
