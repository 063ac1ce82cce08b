/*
 * The patch bank window lists one bank's patches, or every catalogue patch of one category, in a
 * seven-column grid: bank, number, name, category, MSB, LSB and program. Each column lambda reads
 * its row's Entry from entries_. showBank and showCategory rebuild that vector and the grid's row
 * count. selectRow turns an Entry into a bank select and program, resolving GM2 rows through
 * Gm2Entry, and hands them to choose, which tells the host and the engine. Two listeners refresh
 * rows when user names or card names arrive, but only while the matching bank is shown.
 */
#include "windows/banks/bn_patch.h"

#include <QCheckBox>
#include <QCursor>
#include <QMenu>
#include <QPushButton>

#include "banks/bank_catalogue.h"
#include "device/engine.h"
#include "device/image.h"
#include "device/names.h"
#include "windows/framework/controls.h"
#include "windows/framework/look.h"
#include "windows/framework/qt_views.h"
#include "windows/framework/window_context.h"
#include "windows/framework/window_host.h"

namespace quillon {
namespace {

QString qtext(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

// Each column lambda goes through entry(), so a row past entries_ draws as empty text rather than
// reading out of range.
Bn_PATCH::Bn_PATCH(WindowContext& context, QWidget* parent, WindowId id)
    : BankWindow(
          context, id, Layout::kPatch, "Patch Banks",
          {{"USER", "Patch  User Bank", {}},
           {"PSET", "Patch Preset Bank", {"PR-A", "PR-B", "PR-C", "PR-D", "PR-E", "PR-F", "PR-G"}},
           {"GM", "Pats GM Bank", {"GM-1", "GM-2"}},
           {"CARD",
            "Patch Card Banks",
            {"CD-A", "CD-B", "CD-C", "CD-D", "CD-E", "CD-F", "CD-G", "CD-H"}},
           {"EXP", "Patch Exp Card Banks", {"XP-A", "XP-B", "XP-C", "XP-D"}},
           {"CAT", "Select by category", {}}},
          "PTB",
          {{[this](int r) {
             const Entry* e = entry(r);
             return e ? qtext(BankList()[static_cast<std::size_t>(e->column)]) : QString();
           }},
           {[this](int r) {
             const Entry* e = entry(r);
             // GM-2 numbers run on from GM-1, so GM-2 row 5 shows 128 + 5 + 1 = "134". Any other
             // bank's row 0 shows "001".
             const int number = e && e->column == bank::kGm2 ? 128 + e->row : e ? e->row : 0;
             return e ? QStringLiteral("%1").arg(number + 1, 3, 10, QLatin1Char('0')) : QString();
           }},
           {[this](int r) {
             const Entry* e = entry(r);
             const BankCatalogue* c = ctx().catalogue.get();
             return e && c ? QString::fromStdString(c->patchName(e->row, e->column)) : QString();
           }},
           {[this](int r) {
             const Entry* e = entry(r);
             const BankCatalogue* c = ctx().catalogue.get();
             return e && c ? qtext(categoryName(c->patchCategory(e->row, e->column))) : QString();
           }},
           {[this](int r) { return entry(r) ? QString::number(entry(r)->msb) : QString(); }},
           {[this](int r) { return entry(r) ? QString::number(entry(r)->lsb) : QString(); }},
           {[this](int r) { return entry(r) ? QString::number(entry(r)->program) : QString(); }}},
          {660, 600, 1840, 2400, 0, 0, 0}, 3, parent) {
  // Leaves room for 22 rows of 240 twips each, plus 4 pixels.
  grid()->setMinimumHeight(twips(this, 240) * 22 + 4);
  // A user patch's name or category arrived (a name scan, a receive): its row shows it.
  context.views.listenAll(this, [this](const BlockRef& r, Refresh how) {
    if (how != Refresh::kBankRow || r.kind != ItemKind::kUserPatch) return;
    // In category view the rows are not in bank order, so r.index would point at the wrong row.
    // The bounds check keeps refreshRow within the bank.
    if (column_ != bank::kUser || category_ || r.index < 0 || r.index >= kBankRows) return;
    grid()->grid()->refreshRow(r.index);
  });
  // A memory card's names arriving from the module.
  context.views.onAction<action::CardName>(this, [this](const action::CardName& a) {
    // Card numbers in the action are 1-based, so card 1 matches column kCardA (CD-A). a.row is
    // passed through unchanged.
    if (a.kind == 2 && !category_ && column_ == bank::kCardA + a.card - 1) cardNameArrived(a.row);
  });
  // Starts on the user bank with USER marked, so the first view matches the first button.
  mark(0);
  showBank(bank::kUser);
}

// Returns null for negative rows and rows past the list, which every column lambda and selectRow
// test for.
const Bn_PATCH::Entry* Bn_PATCH::entry(int row) const {
  return row >= 0 && row < static_cast<int>(entries_.size())
             ? &entries_[static_cast<std::size_t>(row)]
             : nullptr;
}

// Button 0 is USER. Any other button that reaches here opens the category popup, anchored under
// button 5's bottom-left corner.
void Bn_PATCH::bankButton(int button) {
  if (button == 0) {
    mark(0);
    showBank(bank::kUser);
    return;
  }
  // "CAT": the category menu under the button.
  QPushButton* b = PBnCom(5);
  popupList(this, "Cat", b->mapToGlobal(QPoint(0, b->height())), [this](int c) {
    // Marks CAT only once a category is picked, so dismissing the menu leaves the old mark.
    mark(5);
    showCategory(c);
  });
}

// kFirst is indexed by button, so button 2 with entry 1 gives kGm1 + 1, the GM-2 bank.
void Bn_PATCH::listEntry(int button, int entry) {
  // The first column of each list's banks.
  static const int kFirst[] = {0, bank::kPresetA, bank::kGm1, bank::kCardA, bank::kXpA};
  // Buttons 0 and 5 have no list, and anything else is ignored.
  if (button >= 1 && button <= 4) showBank(kFirst[button] + entry);
}

// An out-of-range column leaves the current bank, entries and selection as they were.
void Bn_PATCH::showBank(int column) {
  if (column < 0 || column >= kBankColumns) return;
  // Clearing the category makes userBank() and the card test in prepareReceiveMenu look at msb_
  // and lsb_ again.
  category_.reset();
  column_ = column;
  // The button of the bank's family stays marked, however the bank was chosen.
  mark(column == bank::kUser   ? 0
       : column < bank::kGm1   ? 1
       : column < bank::kCardA ? 2
       : column < bank::kXpA   ? 3
                               : 4);
  if (column == bank::kUser) {
    msb_ = 87;
    lsb_ = 0;
  } else if (column >= bank::kPresetA && column < bank::kGm1) {
    msb_ = 87;
    // PR-C is column 3, so its LSB is 64 + 3 - 1 = 66.
    lsb_ = 64 + column - bank::kPresetA;
  } else if (column == bank::kGm1 || column == bank::kGm2) {
    // 121 marks the first GM2 half, 122 the second.
    msb_ = 121 + column - bank::kGm1;
    lsb_ = 0;
  } else if (column >= bank::kCardA && column < bank::kXpA) {
    msb_ = 87;
    // CD-C is column 12, so its LSB is 32 + 12 - 10 = 34.
    lsb_ = 32 + column - bank::kCardA;
  } else if (ctx().catalogue != nullptr) {
    const auto [m, l] = ctx().catalogue->ExpPatchBank(column - bank::kXpA);
    msb_ = m;
    lsb_ = l;
  }
  entries_.clear();
  // In a bank view the program number is always the row index.
  for (int r = 0; r < kBankRows; ++r) entries_.push_back({column, r, msb_, lsb_, r});
  showRows(kBankRows);
}

// Only the user, preset and GM banks are searched, in column order. msb_, lsb_ and column_ stay as
// the last bank left them, while category_ keeps userBank() false.
void Bn_PATCH::showCategory(int category) {
  category_ = category;
  entries_.clear();
  if (const BankCatalogue* c = ctx().catalogue.get()) {
    for (int column = bank::kUser; column <= bank::kGm2; ++column) {
      for (int r = 0; r < kBankRows; ++r) {
        if (c->patchCategory(r, column) != category) continue;
        const int msb = column == bank::kGm1 ? 121 : column == bank::kGm2 ? 122 : 87;
        // This matches showBank's 64 + column - kPresetA when kPresetA is 1, so PR-A gives LSB 64.
        const int lsb = column >= bank::kPresetA && column < bank::kGm1 ? 63 + column : 0;
        entries_.push_back({column, r, msb, lsb, r});
      }
    }
  }
  showRows(static_cast<int>(entries_.size()));
}

// Rows are ignored while the editor is populating, so a refill cannot send selections to the
// module.
void Bn_PATCH::selectRow(int row) {
  const Entry* e = entry(row);
  if (ctx().session.edit.Populating || e == nullptr) return;
  // The bank select the row holds; the GM2 halves through the GM2 map.
  int msb = e->msb;
  int lsb = e->lsb;
  int program = e->program;
  const bool gm = msb == 121 || msb == 122;
  if (gm) {
    // GM-2 row r is looked up as GM2 entry r + 128. A row with no GM2 sound selects nothing.
    const auto sound = Gm2Entry(msb == 121 ? program : program + 128);
    if (!sound) return;
    lsb = sound->lsb;
    program = sound->program;
    // Both GM halves go out with MSB 121 and the LSB taken from the GM2 map.
    msb = 121;
  }
  choose(msb, lsb, program, gm);
}

void Bn_PATCH::choose(int msb, int lsb, int program, bool gm) {
  // The host hears of the choice before the module is told to switch patch.
  ctx().host.bankChosen(Layout::kPatch);
  ctx().engine.system.selectPatch(msb, lsb, program);
  // The Auto Dp request is skipped for GM2 sounds.
  if (!gm && AutoDp()->isChecked()) ctx().engine.RPQ.SendDatas("RAPTCMB", 0);
}

std::vector<Byte> Bn_PATCH::storedName(int row) const {
  // The name is the first 12 bytes of the user patch's common block in the session image.
  return readBlock(ctx().session.images, {ItemKind::kUserPatch, row, BlockId::kCommon, 0}, 0, 12);
}

void Bn_PATCH::rename(int row, std::string_view text) {
  // Exactly 12 characters, written into the user patch and sent to the module's memory.
  const std::vector<Byte> bytes = nameBytes(text, 12);
  // The name is written at offset 0 of the common block. Caching it and refreshing the row makes
  // the grid show it without waiting for a reply.
  ctx().engine.transmit.sendUserBlock(ItemKind::kUserPatch, row, 0x00, 0, 0, bytes, false);
  ctx().session.userNames.patch[static_cast<std::size_t>(row)] = itemName(bytes);
  grid()->grid()->refreshRow(row);
}

void Bn_PATCH::doubleClicked(int row, int column) {
  if (column == 3 && userBank()) {
    popupList(this, "Cat", QCursor::pos(),
              [this, row](int category) { setCategory(row, category); });
  }
}

void Bn_PATCH::setCategory(int row, int category) {
  // Only user-bank rows can be changed, and only with categories 0 to 38. Any other call does
  // nothing.
  if (!userBank() || row < 0 || row >= kBankRows || category < 0 || category > 38) return;
  const Byte byte[] = {static_cast<Byte>(category)};
  // The category byte goes at offset 12 of the common block, right after the 12-byte name.
  ctx().engine.transmit.sendUserBlock(ItemKind::kUserPatch, row, 0x00, 0, 12, byte, false);
  // The catalogue is updated too, because the category column reads from it.
  if (ctx().catalogue != nullptr) ctx().catalogue->setPatchCategory(row, bank::kUser, category);
  grid()->grid()->refreshRow(row);
}

void Bn_PATCH::prepareReceiveMenu(QMenu* menu) {
  // The user names in patch mode; a card's names while a card bank is shown.
  const bool card = msb_ == 87 && lsb_ >= 32 && lsb_ <= 39 && !category_;
  enableReceive(menu, !card && ctx().session.edit.EditMode == Mode::kPatch,
                "Show the user bank in the patch view first", card ? lsb_ - 31 : 0);
}

QString Bn_PATCH::caption() const {
  const EditContext& e = ctx().session.edit;
  // In performance mode the caption names the part, 1-based, so CurPart 0 shows "Part 1".
  return e.EditMode == Mode::kPerformance ? QStringLiteral("Part %1").arg(e.CurPart + 1)
                                          : QStringLiteral("Patch Banks");
}

}  // namespace quillon
