/*
 * The rhythm bank window shows one list of rhythm sets: the 4 user sets, 14 preset sets, 9 GM2
 * sets, or a card's or expansion board's kBankRows sets. Each Entry carries its bank label, number
 * text and catalogue column and row. msb_ and lsb_ describe the shown list. For the preset and GM2
 * lists lsb_ holds a marker, and selectRow replaces it with the real LSB and program for the
 * clicked row. choose tells the host, selects the set on the module and, with Auto Dp, asks for
 * its data.
 */
#include "windows/banks/bn_rhythm.h"

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>

#include "banks/bank_catalogue.h"
#include "device/engine.h"
#include "device/image.h"
#include "device/names.h"
#include "windows/framework/look.h"
#include "windows/framework/qt_views.h"
#include "windows/framework/window_context.h"
#include "windows/framework/window_host.h"

namespace quillon {
namespace {

// Both markers lie outside 0 to 127, so the user and card tests on lsb_ never match the preset or
// GM list.
constexpr int kPresetMarker = 1000;
constexpr int kGmMarker = 2000;

}  // namespace

Bn_RHYTHM::Bn_RHYTHM(WindowContext& context, QWidget* parent, WindowId id)
    : BankWindow(context, id, Layout::kRhythm, "Rhythm Banks",
                 {{"USER", "Rythm  User Bank", {}},
                  {"PSET", "Rhythm Preset Banks", {}},
                  {"GM", "Rythm GM Bank", {}},
                  {"CARD",
                   "Rythm Card Banks",
                   {"CD-A", "CD-B", "CD-C", "CD-D", "CD-E", "CD-F", "CD-G", "CD-H"}},
                  {"EXP", "Rythm Exp Cards Banks", {"XP-A", "XP-B", "XP-C", "XP-D"}},
                  {"FILE", "", {}}},
                 "RHB",
                 {{[this](int r) { return entry(r) ? entry(r)->label : QString(); }},
                  {[this](int r) { return entry(r) ? entry(r)->number : QString(); }},
                  {[this](int r) {
                    const Entry* e = entry(r);
                    const BankCatalogue* c = ctx().catalogue.get();
                    return e && c ? QString::fromStdString(c->rhythmName(e->row, e->column))
                                  : QString();
                  }}},
                 {660, 600, 2400}, 2, parent) {
  // A user set's name arrived (a name scan, a receive): its row shows it.
  context.views.listenAll(this, [this](const BlockRef& r, Refresh how) {
    // Only refreshes while the user list is shown, where r.index is the row.
    if (how != Refresh::kBankRow || r.kind != ItemKind::kUserRhythm || !userBank()) return;
    grid()->grid()->refreshRow(r.index);
  });
  // Button 5 is FILE. It stays disabled, with a tooltip pointing to the File menu.
  PBnCom(5)->setEnabled(false);
  PBnCom(5)->setToolTip(QStringLiteral("Rhythm set files are loaded from the File menu"));
  // A memory card's names arriving from the module.
  context.views.onAction<action::CardName>(this, [this](const action::CardName& a) {
    // Cards use MSB 86 and LSB 31 + card, so card 1 matches LSB 32, the CD-A list.
    if (a.kind == 3 && msb_ == 86 && lsb_ == 31 + a.card) cardNameArrived(a.row);
  });
  mark(0);
  showBank(bank::kUser);
}

const Bn_RHYTHM::Entry* Bn_RHYTHM::entry(int row) const {
  return row >= 0 && row < static_cast<int>(entries_.size())
             ? &entries_[static_cast<std::size_t>(row)]
             : nullptr;
}

void Bn_RHYTHM::bankButton(int button) {
  // USER, PSET and GM show their lists; FILE does nothing.
  if (button > 2) return;
  mark(button);
  showBank(button == 0 ? bank::kUser : button == 1 ? bank::kPresetA : bank::kGm1);
}

void Bn_RHYTHM::listEntry(int button, int entry) {
  if (button == 3) showBank(bank::kCardA + entry);
  if (button == 4) showBank(bank::kXpA + entry);
}

// An unknown list returns with entries_ empty and msb_, lsb_, the mark and the row count left
// unchanged.
void Bn_RHYTHM::showBank(int list) {
  entries_.clear();
  // Gives two-digit text, so set 1 shows "01".
  auto shortNumber = [](int position) { return QStringLiteral("0%1").arg(position); };
  if (list == bank::kUser) {
    msb_ = 86;
    lsb_ = 0;
    for (int r = 0; r < 4; ++r)
      entries_.push_back({QStringLiteral("USER"), shortNumber(r + 1), 0, r});
  } else if (list == bank::kPresetA) {
    // Row r: preset bank r div 2 + 1, set r mod 2.
    msb_ = 86;
    lsb_ = kPresetMarker;
    // Row 5 is set 2 of preset bank 5 / 2 + 1 = 3, so it is labelled with BankList()[3] and "02".
    for (int r = 0; r < 14; ++r) {
      const int bankColumn = r / 2 + 1;
      entries_.push_back({QString::fromStdString(BankList()[static_cast<std::size_t>(bankColumn)]),
                          shortNumber(r % 2 + 1), bankColumn, r % 2});
    }
  } else if (list == bank::kGm1) {
    msb_ = 120;
    lsb_ = kGmMarker;
    for (int r = 0; r < 9; ++r)
      entries_.push_back({QStringLiteral("GM"), shortNumber(r + 1), bank::kGm1, r});
  } else if (list >= bank::kCardA && list < bank::kXpA) {
    msb_ = 86;
    lsb_ = 32 + list - bank::kCardA;
  } else if (list >= bank::kXpA && list < bank::kXpA + 4 && ctx().catalogue != nullptr) {
    const auto [m, l] = ctx().catalogue->ExpRhythmBank(list - bank::kXpA);
    msb_ = m;
    lsb_ = l;
  } else {
    return;
  }
  // Cards and expansion boards share one fill of kBankRows rows, each with a three-digit number
  // and its position in the list.
  if (list >= bank::kCardA) {
    const QString label = QString::fromStdString(BankList()[static_cast<std::size_t>(list)]);
    for (int r = 0; r < kBankRows; ++r) {
      entries_.push_back(
          {label, QStringLiteral("%1").arg(r + 1, 3, 10, QLatin1Char('0')), list, r});
    }
  }
  mark(list == bank::kUser      ? 0
       : list == bank::kPresetA ? 1
       : list == bank::kGm1     ? 2
       : list < bank::kXpA      ? 3
                                : 4);
  // The grid takes its row count from the list just built: 4, 14, 9 or kBankRows.
  showRows(static_cast<int>(entries_.size()));
}

void Bn_RHYTHM::selectRow(int row) {
  // Like the patch window, this ignores rows while the editor is populating and rows with no
  // entry.
  if (ctx().session.edit.Populating || entry(row) == nullptr) return;
  int lsb = lsb_;
  int program = row;
  if (lsb_ == kPresetMarker) {
    // Row 5 of the preset list sends LSB 64 + 2 = 66 and program 1.
    lsb = 64 + row / 2;
    program = row % 2;
  } else if (lsb_ == kGmMarker) {
    lsb = 0;
    // A GM2 row's program comes from the kGm2RhythmPrograms table, with LSB 0.
    program = kGm2RhythmPrograms[static_cast<std::size_t>(row)];
  }
  // For user, card and expansion lists the program is the row itself.
  choose(msb_, lsb, program);
}

void Bn_RHYTHM::choose(int msb, int lsb, int program) {
  ctx().host.bankChosen(Layout::kRhythm);
  ctx().engine.system.selectPatch(msb, lsb, program);
  // Unlike the patch window, the Auto Dp request is never skipped here.
  if (AutoDp()->isChecked()) ctx().engine.RPQ.SendDatas("RARMB", 0);
}

std::vector<Byte> Bn_RHYTHM::storedName(int row) const {
  return readBlock(ctx().session.images, {ItemKind::kUserRhythm, row, BlockId::kCommon, 0}, 0, 12);
}

void Bn_RHYTHM::rename(int row, std::string_view text) {
  // Only the four user sets can be renamed.
  if (row < 0 || row > 3) return;
  // Exactly 12 characters, written into the user rhythm set and sent to the module's memory.
  const std::vector<Byte> bytes = nameBytes(text, 12);
  // The name goes to offset 0 of the user set's common block, and the name cache and row are
  // updated at once.
  ctx().engine.transmit.sendUserBlock(ItemKind::kUserRhythm, row, 0x00, 0, 0, bytes, false);
  ctx().session.userNames.rhythm[static_cast<std::size_t>(row)] = itemName(bytes);
  grid()->grid()->refreshRow(row);
}

void Bn_RHYTHM::prepareReceiveMenu(QMenu* menu) {
  // The user names in rhythm mode; a card's names while a card bank is shown.
  const bool card = msb_ == 86 && lsb_ >= 32 && lsb_ <= 39;
  enableReceive(menu, !card && ctx().session.edit.EditMode == Mode::kRhythm,
                "Show the user bank in the rhythm view first", card ? lsb_ - 31 : 0);
}

QString Bn_RHYTHM::caption() const {
  return QStringLiteral("Rhythm Banks");
}

}  // namespace quillon
