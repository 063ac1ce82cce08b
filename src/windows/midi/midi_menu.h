// MidiMenu: the three popup menus the bank windows show ("PTB", "PFB", "RHB"): receive the
// names of a user bank, or of a memory card's bank. The bank windows enable the items and
// say which card a card fetch is for.
#pragma once

#include <QObject>
#include <functional>

#include "files/card_names.h"

class QAction;
class QMenu;

namespace quillon {

struct ProgramContext;

class MidiMenu final : public QObject {
 public:
  MidiMenu(ProgramContext& app, QObject* parent);
  ~MidiMenu() override;

  QMenu* PTB = nullptr;  // patches
  QMenu* PFB = nullptr;  // performances
  QMenu* RHB = nullptr;  // rhythm sets

  // The card names of the bank window's chosen card (set by the bank windows).
  std::function<void(CardKind kind)> cardNames;

 private:
  void menu(QMenu*& menu, const char* name, const char* user, const char* card, ItemKind userKind,
            CardKind cardKind);
  ProgramContext& app_;
};

}  // namespace quillon
