// MidiMenu: the three popup menus the bank windows show ("PTB", "PFB", "RHB"): receive the
// names of a user bank, or of a memory card's bank. The bank windows enable the items and
// say which card a card fetch is for.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "files/card_names.h"

class QAction;
class QMenu;

namespace quillon {

struct WindowContext;

class MidiMenu final : public QObject {
 public:
  // `dataDir` holds the ExtCards folder the card names are written to.
  MidiMenu(WindowContext& app, std::string dataDir, QObject* parent);
  ~MidiMenu() override;

  QMenu* PTB = nullptr;  // patches
  QMenu* PFB = nullptr;  // performances
  QMenu* RHB = nullptr;  // rhythm sets

  // Fetches the names of a memory card's bank (card 1-8) from the module: the bank windows
  // show each name as it arrives, and the name file is written at the end. The card entry of
  // each menu carries the card of the bank window that popped it up (its action's data).
  void fetchCardNames(CardKind kind, int card);
  const CardNameFetch& cardFetch() const { return *fetch_; }

 private:
  void menu(QMenu*& menu, const char* name, const char* user, const char* card, ItemKind userKind,
            CardKind cardKind);
  WindowContext& app_;
  std::unique_ptr<CardNameFetch> fetch_;
  int card_ = 1;
};

}  // namespace quillon
