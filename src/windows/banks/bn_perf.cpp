/*
 * The performance bank window shows 64 performances of one bank as four pairs of number and name
 * columns, 16 rows high. bank_ selects user (0), preset (1) or a card (2 to 9), and the name
 * lambdas read bank_ each time they draw. A click, or the cursor entering a cell, maps the cell
 * through indexOf to a catalogue index, asks perfSelect for its bank select and sends it. Renames
 * act on the user performance in the last name column clicked, recorded in nameColumn_.
 */
#include "windows/banks/bn_perf.h"

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>

#include "banks/bank_catalogue.h"
#include "device/engine.h"
#include "device/image.h"
#include "device/names.h"
#include "windows/framework/qt_views.h"
#include "windows/framework/window_context.h"
#include "windows/framework/window_host.h"

namespace quillon {
namespace {

// bank is taken by reference, so a later showBank changes what the name cells show without
// rebuilding the columns. Even columns hold numbers and odd columns hold names.
std::vector<GridModel::Column> perfColumns(const WindowContext& ctx, const int& bank) {
  std::vector<GridModel::Column> columns;
  for (int c = 0; c < 8; ++c) {
    if (c % 2 == 0) {
      columns.push_back({[c](int r) {
                           // Row 3 of column 4 is performance 3 + 16 × 2 = 35, shown as "036".
                           return QStringLiteral("%1").arg(Bn_PERF::indexOf(r, c) + 1, 3, 10,
                                                           QLatin1Char('0'));
                         },
                         Qt::AlignCenter});
    } else {
      columns.push_back({[&ctx, &bank, c](int r) {
        const BankCatalogue* catalogue = ctx.catalogue.get();
        return catalogue != nullptr
                   ? QString::fromStdString(catalogue->perfName(Bn_PERF::indexOf(r, c), bank))
                   : QString();
      }});
    }
  }
  return columns;
}

}  // namespace

Bn_PERF::Bn_PERF(WindowContext& context, QWidget* parent)
    : BankWindow(context, WindowId::Bn_PERF, Layout::kPerformance, "Performance Banks",
                 {{"USER", "Performance  User Bank", {}},
                  {"PSET", "Performance Preset Banks", {}},
                  {"CARD",
                   "Performance Card Banks",
                   {"CD-A", "CD-B", "CD-C", "CD-D", "CD-E", "CD-F", "CD-G", "CD-H"}},
                  {"FILE", "", {}}},
                 "PFB", perfColumns(context, bank_), {420, 1700, 420, 1700, 420, 1700, 420, 1700},
                 -1, parent) {
  grid()->setObjectName(QStringLiteral("PFGrid"));
  grid()->entered = [this](int row, int column) { selectCell(row, column); };
  // A left press on the cell that is already current selects it again.
  grid()->pressed = [this](int row, int column, Qt::MouseButton button) {
    if (button == Qt::LeftButton && row == grid()->currentRow() &&
        column == grid()->currentColumn())
      selectCell(row, column);
  };
  // Button 3 is FILE. It stays disabled, with a tooltip pointing to the File menu.
  PBnCom(3)->setEnabled(false);
  PBnCom(3)->setToolTip(QStringLiteral("Performance files are loaded from the File menu"));
  // A user performance's name arrived (a name scan, a receive): its cell shows it.
  context.views.listenAll(this, [this](const BlockRef& r, Refresh how) {
    if (how != Refresh::kBankRow || r.kind != ItemKind::kUserPerformance || bank_ != 0) return;
    // A user performance index maps to its row by mod 16, so performance 37 refreshes row 5, which
    // covers all four column pairs.
    grid()->grid()->refreshRow(r.index % 16);
  });
  // A memory card's names arriving from the module.
  context.views.onAction<action::CardName>(this, [this](const action::CardName& a) {
    // Card numbers are 1-based here, so card 1 matches bank 2 (CD-A). A negative row is passed on
    // as -1.
    if (a.kind == 1 && bank_ == a.card + 1) cardNameArrived(a.row < 0 ? -1 : a.row % 16);
  });
  mark(0);
  showBank(0);
}

void Bn_PERF::bankButton(int button) {
  // USER and PSET; FILE has no list of its own.
  if (button > 1) return;
  showBank(button);
}

void Bn_PERF::listEntry(int button, int entry) {
  if (button != 2 || entry < 0 || entry > 7) return;
  // The card's names are read before the bank is shown, so that the cells can fill in as they
  // arrive.
  if (ctx().catalogue != nullptr) ctx().catalogue->ReadCardPerfNames(entry + 2);
  showBank(entry + 2);
  // Entry 2 shows bank 4 and relabels the CARD button "CD-C".
  PBnCom(2)->setText(QStringLiteral("CD-%1").arg(QChar(u'A' + entry)));
}

void Bn_PERF::showBank(int column) {
  if (column < 0 || column >= kPerfColumns) return;
  bank_ = column;
  // Leaving the cards puts the CARD button's text back.
  if (column < 2) PBnCom(2)->setText(QStringLiteral("CARD"));
  mark(column < 2 ? column : 2);
  showRows(16);
}

void Bn_PERF::selectCell(int row, int column) {
  // Out-of-grid cells and any cell while the editor is populating are ignored.
  if (ctx().session.edit.Populating || row < 0 || row >= 16 || column < 0 || column >= 8) return;
  const BankCatalogue* catalogue = ctx().catalogue.get();
  if (catalogue == nullptr) return;
  // Clicking a name column remembers it, so a later rename or storedName targets the same group of
  // 16.
  if (column % 2 == 1) nameColumn_ = column;
  // The catalogue, not this window, decides the bank select. A cell it has no selection for does
  // nothing.
  const auto select = catalogue->perfSelect(indexOf(row, column), bank_);
  if (!select) return;
  ctx().host.bankChosen(Layout::kPerformance);
  ctx().engine.system.selectPerformance(select->msb, select->lsb, select->program);
  if (AutoDp()->isChecked()) ctx().engine.RPQ.SendDatas("RWPFCF", 0);
}

void Bn_PERF::doubleClicked(int row, int column) {
  // Double-clicking a number column does not start a rename.
  if (column % 2 == 0) return;
  nameColumn_ = column;
  startRename(row);
}

std::vector<Byte> Bn_PERF::storedName(int row) const {
  return readBlock(ctx().session.images,
                   {ItemKind::kUserPerformance, indexOf(row, nameColumn_), BlockId::kCommon, 0}, 0,
                   12);
}

void Bn_PERF::rename(int row, std::string_view text) {
  const int index = indexOf(row, nameColumn_);
  // Out-of-range indexes are rejected before the names array is indexed.
  if (index < 0 || index >= kPerfRows) return;
  // Exactly 12 characters, written into the user performance and sent to the module's memory.
  const std::vector<Byte> bytes = nameBytes(text, 12);
  // The name goes to offset 0 of the user performance's common block. The name cache and the row
  // are updated at once.
  ctx().engine.transmit.sendUserBlock(ItemKind::kUserPerformance, index, 0x00, 0, 0, bytes, false);
  ctx().session.userNames.performance[static_cast<std::size_t>(index)] = itemName(bytes);
  grid()->grid()->refreshRow(row);
}

void Bn_PERF::prepareReceiveMenu(QMenu* menu) {
  // A card's names while a card is shown, the user names otherwise.
  const bool card = bank_ >= 2;
  enableReceive(menu, !card, "Show the user bank first", card ? bank_ - 1 : 0);
}

QString Bn_PERF::caption() const {
  return QStringLiteral("Performance Banks");
}

}  // namespace quillon
