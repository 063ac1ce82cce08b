/*
 * Builds the rhythm panel over the framework's editor panel. The declaration binds the rhythm
 * set's name and common values; the constructor adds the three buttons and the key grid of 88
 * rows. The grid and the current rhythm key follow each other both ways: a click on a row goes
 * through changeRhythmKey, and the core's key change comes back through showKey, which moves the
 * grid's cell with its signals blocked so the two never loop.
 */
#include "windows/rhythm/rr_rhythm.h"

#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "banks/bank_catalogue.h"
#include "device/engine.h"
#include "device/identity.h"
#include "device/image.h"
#include "device/names.h"
#include "midi/keyboard_player.h"
#include "params/param_editor.h"
#include "windows/framework/controls.h"
#include "windows/framework/grid_model.h"
#include "windows/framework/look.h"
#include "windows/framework/name_box.h"
#include "windows/framework/qt_views.h"
#include "windows/framework/window_host.h"
#include "windows/rhythm/rhythm_keys.h"
#include "windows/transfer/write_to_xv.h"

namespace quillon {
namespace {

using A = Arrange;
constexpr BlockId kCommon = BlockId::kCommon;
// Row r of the grid is note 21 + r, so the rows run from 21 to 108.
constexpr int kFirst = 21;
constexpr int kKeys = 88;

WindowSpec rhythmSpec() {
  WindowSpec s;
  s.id = WindowId::RR_Rhythm;
  s.title = "Rhythm";
  s.layout = Layout::kRhythm;
  s.asks = kCommon;
  s.groups = {
      {"", kCommon, 0, 0, A::kHead, 0, 0},
      {"", kCommon, 12, 17, A::kCells, 1, 0},
  };
  // Offset 15 in the cells group gets no caption of its own.
  s.captions = {{kCommon, 12, "Level"},
                {kCommon, 13, "Clock Source"},
                {kCommon, 14, "Tempo"},
                {kCommon, 16, "One Shot Mode"},
                {kCommon, 17, "Output Assign ->>"}};
  // A caption label (but the one-shot picture's) and a value label without a list run
  // "Rhythm Common Output" (code 0); the clock source and the output assign open their lists,
  // the output assign with "TONE".
  s.behaviour = {{kCommon, 12, 12, Click::tool(0), Click::tool(0)},
                 {kCommon, 13, 13, Click::popup(), Click::tool(0)},
                 {kCommon, 14, 14, Click::tool(0), Click::tool(0)},
                 {kCommon, 16, 16, {}, Click::nothing()},
                 {kCommon, 17, 17, Click::popup(), Click::tool(0)}};
  s.parts = {{PanelPart::kMasterSwitches, 2, 1}, {PanelPart::kEffects, 3, 0, 1, 2}};
  return s;
}

}  // namespace

RR_Rhythm::RR_Rhythm(WindowContext& context, QWidget* parent)
    : EditorPanel(context, rhythmSpec(), WindowId::Bn_RHYTHM,
                  {{"RECEIVE", "Receive Parts from XV",
                    [this] {
                      // The key grid shows the keys from the sixteenth on as the names arrive.
                      grid_->scrollTo(grid_->grid()->index(15, 0), GridView::PositionAtTop);
                      // Scrolling first leaves row 15, note 36, at the top while the receive runs.
                      ctx().engine.RPQ.SendDatas("RARM", 0);
                    }},
                   {"WRITE", nullptr,
                    [this] {
                      // Runs modally; the write dialog lives on the stack until exec returns.
                      WriteToXV write(ctx(), kRhythmSize, this);
                      write.exec();
                    }},
                   {"Palette", nullptr, [this] { ctx().host.show(WindowId::R_pMix); }}},
                  5, parent) {
  // The keys: number, note name, tone name (each key's rhythm tone offset 0), the play cell.
  auto* model = new GridModel(
      this, kKeys,
      {{[](int r) { return QString::number(kFirst + r); }, Qt::AlignCenter},
       {[](int r) { return QString::fromStdString(noteName(kFirst + r)); }, Qt::AlignCenter},
       {[this](int r) {
         // Each row reads its key's rhythm tone block from offset 0 in the session images, the
         // same place bindColumn ties below.
         return QString::fromStdString(itemName(readBlock(
             ctx().session.images, ctx().params.rhythmBlock(BlockId::kRhythmTone, r), 0, 12)));
       }},
       {[](int) { return QStringLiteral("\u266A"); }, Qt::AlignCenter}});
  QWidget* box = addBox("Keys", 4, 0, 1, 2);
  auto* keyColumn = new QVBoxLayout(box);
  grid_ = new GridView(box, model);
  grid_->setObjectName(QStringLiteral("RKGrid"));
  grid_->setColumnWidths({480, 560, 2400, 220}, 2);
  // Room for at least twelve rows of 240 twips.
  grid_->setMinimumHeight(twips(this, 240) * 12);
  grid_->setMinimumWidth(twips(this, 420 + 420 + 2400 + 220 + 400));
  grid_->setAccessibleName(QStringLiteral("Keys"));
  grid_->entered = [this](int row, int column) { entered(row, column); };
  keyColumn->addWidget(grid_);
  // Ties column 2 to offset 0 of each row's rhythm tone block, converting the bound text with an
  // explicit length because a string_view need not end in a null.
  model->bindColumn(
      context.views, grid_, 2,
      [this](int r) { return ctx().params.rhythmBlock(BlockId::kRhythmTone, r); }, 0,
      [](int, std::string_view text) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
      });
  // The current key, however it changed, is the grid's row.
  context.views.onAction<action::EditContextChanged>(this,
                                                     [this](const action::EditContextChanged& a) {
                                                       if (a.selector == Selector::kRhythmKey)
                                                         showKey();
                                                     });
}

ClickLabel* RR_Rhythm::RhythmName() const {
  NameBox* n = name();
  // Null when the panel has no name box.
  return n != nullptr ? n->label() : nullptr;
}

void RR_Rhythm::afterFill() {
  // Refreshed before showKey so the names are current when the key's row is selected.
  grid_->grid()->refresh();
  showKey();
}

void RR_Rhythm::showKey() {
  const int key = ctx().session.edit.CurRhythmKey;
  // Blocked so moving the cell does not call entered, which would change the key again.
  const QSignalBlocker blocker(grid_);
  // The column of the last click is kept; only the row follows the key.
  grid_->setCurrentCell(key, shownColumn_);
  shownRow_ = key;
}

void RR_Rhythm::entered(int row, int column) {
  // Cells set while Populating, and a negative row, change nothing.
  if (ctx().session.edit.Populating || row < 0) return;
  if (column == 3) {
    // The play cell plays the row's note, on and off at once; the current key stays.
    const int channel = ctx().player.channel();
    const int velocity = ctx().player.velocity();
    // Row 15 sends note 36 on and then off at once, with the player's channel and velocity.
    SendShort(ctx().session, 0x90 + channel, kFirst + row, velocity);
    SendShort(ctx().session, 0x80 + channel, kFirst + row, velocity);
    // Puts the selection back on the current key's cell without calling entered, so the play cell
    // never stays the current cell.
    const QSignalBlocker blocker(grid_);
    grid_->setCurrentCell(shownRow_, shownColumn_);
    return;
  }
  // Remembered before the change so showKey, reached again through the core's key change, keeps
  // this column.
  shownColumn_ = column;
  shownRow_ = row;
  changeRhythmKey(ctx(), row);
}

void RR_Rhythm::enableOwn(bool on) {
  // grid_ is null until the constructor body creates it, so a call during the base construction
  // only skips the grid.
  if (grid_ != nullptr) grid_->setEnabled(on);
}

std::optional<std::pair<QString, QString>> RR_Rhythm::chosen(int msb, int lsb, int program) const {
  const BankCatalogue* catalogue = ctx().catalogue.get();
  // No catalogue, or no place for this bank select and program, gives no entry.
  if (catalogue == nullptr) return std::nullopt;
  const auto place = catalogue->rhythmPlace({msb, lsb, program});
  if (!place) return std::nullopt;
  // The rhythm lists number a set by its place in its bank ("01"), cards and boards "001".
  const bool shortList = place->column <= bank::kGm1;
  const QString bankLabel =
      place->column == bank::kGm1
          ? QStringLiteral("GM")
          : QString::fromStdString(BankList()[static_cast<std::size_t>(place->column)]);
  const QString number = shortList
                             ? QStringLiteral("0%1").arg(place->row + 1)
                             : QStringLiteral("%1").arg(place->row + 1, 3, 10, QLatin1Char('0'));
  // Bank label and number, e.g. "GM 05" for row 4 of GM 1, paired with the set's name from the
  // catalogue.
  return std::pair{bankLabel + QLatin1Char(' ') + number,
                   QString::fromStdString(catalogue->rhythmName(place->row, place->column))};
}

}  // namespace quillon
