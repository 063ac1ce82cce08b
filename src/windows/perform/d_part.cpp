/*
 * The Parts window: a grid with a heading row and one row per part. Columns 1-5 show text from
 * partFlags; columns 6 onward are bound to part parameters located by offsetOf. Entering a cell
 * selects the part and lays five click labels over its first cells. In a parameter column, it also
 * points the one shared slider at that parameter, and moving the slider writes through SetPartPar.
 * Column 5 instead hands off to edit, which places the patch or rhythm navigator. beforeFill and
 * afterFill hold redrawing while the window is filled.
 */
#include "windows/perform/d_part.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "device/engine.h"
#include "params/copy_paste.h"
#include "params/param_editor.h"
#include "windows/framework/accessibility.h"
#include "windows/framework/controls.h"
#include "windows/framework/grid_model.h"
#include "windows/framework/look.h"
#include "windows/framework/qt_views.h"
#include "windows/framework/window_host.h"

namespace quillon {
namespace {

constexpr int kParts = 32;

// Indexed by grid column; column 0, the part number, has an empty heading.
constexpr std::array<const char*, D_Part::kColumns> kHeadings = {
    "",     "Bank", "Prg",  "Patch Name", "Category", "Tp",   "Chn",  "MutS", "Lev",
    "Pan",  "Dry",  "Chor", "Revb",       "R-Sw",     "R-M1", "R-M2", "CutO", "ResO",
    "Attk", "Rel",  "OutA", "OMFX",       "OctS",     "C-Tn", "F-Tn", "Mode", "LgSw",
    "PitB", "PoSw", "PoTm", "VSen",       "KbdL",     "KbdU", "KFdL", "KFdU"};

// No groups: every control is added by the constructor.
WindowSpec partSpec() {
  WindowSpec s;
  s.id = WindowId::D_Part;
  s.title = "Parts";
  s.layout = Layout::kPerformance;
  return s;
}

// The slider's width for a part offset, in twips: short for the switches, middling for the
// small lists, long for the rest.
int sliderTwips(int offset) {
  // Offsets 1-3 and 27 get 600 twips; 11, 12, 14 and 32 get 900; all others 2025.
  if ((offset >= 1 && offset <= 3) || offset == 27) return 600;
  if (offset == 11 || offset == 12 || offset == 14 || offset == 32) return 900;
  return 2025;
}

const ParamTable& partTable() {
  return *paramTable(Layout::kPerformance, BlockId::kPart);
}

}  // namespace

// Scans the part table for the cell row whose index is this column. Columns below 6, at or beyond
// kColumns, or with no such row give nullopt. It runs on every cell entry and slider move.
std::optional<int> D_Part::offsetOf(int column) {
  if (column < 6 || column >= kColumns) return std::nullopt;
  for (const ParamRow& r : partTable().rows) {
    if (r.control == Control::kCell && r.index == column) return r.offset;
  }
  return std::nullopt;
}

D_Part::D_Part(WindowContext& context, QWidget* parent)
    : EditorWindow(context, partSpec(), parent) {
  setAutoFillBackground(true);
  // The description, the slider and its value, "Receive" and "Edit".
  QWidget* top = addBox({}, 0, 0);
  auto* bar = new QHBoxLayout(top);
  bar->setContentsMargins(0, 0, 0, 0);
  desc_ = new QLabel(top);
  desc_->setObjectName(QStringLiteral("Desc"));
  desc_->setMinimumWidth(twips(this, 2800));
  desc_->setStyleSheet(QStringLiteral("color: #ffff00;"));
  slider_ = new QSlider(Qt::Horizontal, top);
  slider_->setObjectName(QStringLiteral("SlidS"));
  slider_->setFocusPolicy(Qt::StrongFocus);
  slider_->hide();
  slidV_ = new QLabel(top);
  slidV_->setObjectName(QStringLiteral("SlidV"));
  slidV_->setMinimumWidth(twips(this, 700));
  setLook(slidV_, "value");
  bar->addWidget(desc_);
  bar->addWidget(slider_);
  bar->addWidget(slidV_);
  bar->addStretch(1);
  // The buttons become SSRec0 (Receive) and SSRec1 (Edit), in this order.
  static const std::array<std::pair<const char*, const char*>, 2> kButtons = {
      {{"Receive", "Receive Parts from XV"}, {"Edit", "Edit Patch in Part"}}};
  for (std::size_t n = 0; n < kButtons.size(); ++n) {
    auto* b = new QPushButton(QString::fromLatin1(kButtons[n].first), top);
    b->setObjectName(QStringLiteral("SSRec%1").arg(n));
    b->setToolTip(QString::fromLatin1(kButtons[n].second));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    bar->addWidget(b);
    ssRec_[n] = b;
  }
  connect(ssRec_[0], &QPushButton::clicked, this, [this] { GetAllParts(); });
  connect(ssRec_[1], &QPushButton::clicked, this, [this] { edit(); });
  connect(slider_, &QSlider::valueChanged, this, [this](int v) { slid(v); });

  // The grid: the headings in row 0, part p in row p + 1.
  std::vector<GridModel::Column> columns;
  columns.reserve(kColumns);
  // Part rows show their number zero-padded to two digits: row 7 shows "07".
  columns.push_back({[](int r) {
                       return r == 0 ? QString()
                                     : QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0'));
                     },
                     Qt::AlignCenter});
  for (int c = 1; c < kColumns; ++c) {
    // Columns 5 and up are centred, columns 1-4 left-aligned.
    const Qt::Alignment align =
        c >= 6 || c == 5 ? Qt::Alignment(Qt::AlignCenter) : Qt::AlignLeft | Qt::AlignVCenter;
    // Column c reads cell c - 1 of the part's flags, so column 1 shows cell 0 of part r - 1.
    if (c <= 5) {
      columns.push_back(
          {[this, c](int r) {
             if (r == 0) return QString::fromLatin1(kHeadings[static_cast<std::size_t>(c)]);
             return QString::fromStdString(
                 ctx().params.partFlags(r - 1).cells[static_cast<std::size_t>(c - 1)]);
           },
           align});
    } else {
      // Columns 6 and on supply only their heading here; the values come from the bindColumn calls
      // below.
      columns.push_back({[c](int r) {
                           return r == 0
                                      ? QString::fromLatin1(kHeadings[static_cast<std::size_t>(c)])
                                      : QString();
                         },
                         align});
    }
  }
  auto* model = new GridModel(this, kParts + 1, std::move(columns));
  // Row 0 and rows above the module's part count are disabled.
  model->rowEnabled = [this](int r) { return rowChosen(r); };
  QWidget* box = addBox({}, 1, 0);
  auto* gridColumn = new QVBoxLayout(box);
  gridColumn->setContentsMargins(0, 0, 0, 0);
  grid_ = new GridView(box, model);
  grid_->setObjectName(QStringLiteral("PrGrid"));
  grid_->setAccessibleName(QStringLiteral("Parts"));
  // Widths for the first six columns, and 520 twips for each column after them.
  std::vector<int> widths = {420, 760, 560, 1500, 1300, 400};
  widths.resize(kColumns, 520);
  grid_->setColumnWidths(widths);
  // The heading row and sixteen parts, above the horizontal scroll bar.
  grid_->setMinimumHeight(grid_->verticalHeader()->defaultSectionSize() * 17 +
                          grid_->horizontalScrollBar()->sizeHint().height() +
                          2 * grid_->frameWidth());
  // The headings are never cut: the narrow value columns widen to theirs. The grid shows the
  // names and the first six values; the rest scroll into view.
  grid_->widenToFit(0);
  // The minimum width is 4 for the frame plus the first twelve columns, taken after widenToFit has
  // run.
  int shown = 4;  // the frame
  for (int c = 0; c < 12; ++c) shown += grid_->columnWidth(c);
  grid_->setMinimumWidth(shown);
  gridColumn->addWidget(grid_);
  // A column with no part row gets no binding and stays blank.
  for (int c = 6; c < kColumns; ++c) {
    const auto offset = offsetOf(c);
    if (!offset) continue;
    model->bindColumn(
        context.views, grid_, c,
        [](int r) {
          // The heading row is bound to no part.
          return r == 0 ? BlockRef{ItemKind::kPerformance, 0, BlockId::kPart, -1}
                        : ParamEditor::perfBlock(BlockId::kPart, r - 1);
        },
        static_cast<std::size_t>(*offset),
        [](int, std::string_view text) {
          return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        });
  }
  grid_->entered = [this](int row, int column) { enterCell(row, column); };
  grid_->released = [this] {
    // The panels hidden (a scroll, a receive): the current cell is entered again.
    if (!partLab_[0]->isVisible() && grid_->currentRow() > 0)
      enterCell(grid_->currentRow(), grid_->currentColumn());
  };
  // The labels are placed in viewport coordinates, so any scroll would leave them over the wrong
  // cells.
  connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { hidePartLabs(); });
  connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { hidePartLabs(); });

  // The panels over the sound cells of the current part.
  for (int n = 0; n < 5; ++n) {
    // Children of the viewport, so cellRect geometry can be used for them directly.
    auto* l = new ClickLabel(grid_->viewport());
    l->setObjectName(QStringLiteral("PartLab%1").arg(n));
    l->setStyleSheet(QStringLiteral("background-color: #404040; color: #ffff00;"));
    l->setKeyboardReachable(true);
    // Label 0 takes heading 1, "Bank", since heading 0 is empty; each other label takes the
    // heading of its own column.
    l->setAccessibleName(QString::fromLatin1(kHeadings[static_cast<std::size_t>(n == 0 ? 1 : n)]));
    l->setToolTip(QStringLiteral("Choose the part's patch or rhythm set"));
    l->hide();
    l->clicked = [this, n](QPoint global) {
      // Label 0 opens a new menu on each click; the other four labels open D_PatchSel directly.
      if (n == 0) {
        // The part menu: copy and paste of the current part, and the part's patch selector.
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("PartMenu"));
        // The menu deletes itself when closed, so the menus made on each click do not pile up.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        const EditMenu entries =
            blockEditMenu(ctx().session.clips, Layout::kPerformance, BlockId::kPart);
        CopyPaste& clipboard = ctx().clipboard;
        // One loop builds both entries; the paste flag chooses which clipboard call the action
        // makes.
        for (const auto& [entry, paste] :
             {std::pair{&entries.copy, false}, std::pair{&entries.paste, true}}) {
          QAction* a = menu->addAction(QString::fromStdString(entry->text));
          a->setEnabled(entry->enabled);
          connect(a, &QAction::triggered, this, [&clipboard, paste] {
            if (paste) {
              clipboard.pasteBlock(Layout::kPerformance, BlockId::kPart);
            } else {
              clipboard.copyBlock(Layout::kPerformance, BlockId::kPart);
            }
          });
        }
        menu->addSeparator();
        connect(menu->addAction(QStringLiteral("Patch Banks")), &QAction::triggered, this,
                [this] { ctx().host.show(WindowId::D_PatchSel); });
        menu->popup(global);
        return;
      }
      ctx().host.show(WindowId::D_PatchSel);
    };
    partLab_[static_cast<std::size_t>(n)] = l;
  }

  // The sound cells of a part changed; the module's part count.
  context.views.onAction<action::PartPatch>(this, [this](const action::PartPatch& a) {
    // Rows are one past the part number. The labels are redrawn only when the changed part is the
    // current row and they are showing.
    grid_->grid()->redrawRow(a.part + 1);
    if (a.part + 1 == row_ && partLab_[0]->isVisible()) showPartLabs(row_);
  });
  context.views.onAction<action::PartCount>(
      this, [this](const action::PartCount&) { grid_->viewport()->update(); });
}

bool D_Part::rowChosen(int row) const {
  // With 16 parts, rows 1-16 qualify; row 0 never does.
  return row >= 1 && row <= ctx().session.partCount();
}

void D_Part::beforeFill() {
  // 32 parts of 30 cells: drawn once at the end.
  grid_->grid()->hold(true);
}

void D_Part::afterFill() {
  grid_->grid()->hold(false);
}

void D_Part::enterCell(int row, int column) {
  // Nothing happens while populating, on disabled rows, or for a negative column.
  if (ctx().session.edit.Populating || !rowChosen(row) || column < 0) return;
  {
    // Blocking the grid's signals stops this cursor move from starting another cell entry.
    const QSignalBlocker blocker(grid_);
    grid_->setCurrentCell(row, column);
  }
  // Columns 0-4 only move the cursor. row_ and column_ keep the last parameter or type cell.
  if (column <= 4) return;
  row_ = row;
  column_ = column;
  ctx().params.select(Selector::kPart, row - 1);
  showPartLabs(row);
  if (column == 5) {
    // The type column hides both navigators first, so edit shows exactly one of them.
    ctx().host.hide(WindowId::N_Patch);
    ctx().host.hide(WindowId::N_Rhythm);
    edit();
    return;
  }
  const auto offset = offsetOf(column);
  if (!offset) return;
  // The row's column 0 text, "07" for part 7, so the description reads " 07: <name>".
  const QString label = grid_->grid()->text(row, 0);
  const std::string_view name = PartParName(*offset);
  desc_->setText(QStringLiteral(" %1: %2").arg(
      label, QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))));
  {
    // The slider takes the parameter's range; its position stays where it was.
    const QSignalBlocker blocker(slider_);
    slider_->setRange(PartParMin(*offset), PartParMax(*offset));
  }
  slider_->setFixedWidth(twips(this, sliderTwips(*offset)));
  // mid(5) drops the five characters " 07: ", so the accessible name reads, for example, "Part 7
  // <name>".
  describeControl(slider_, QStringLiteral("Part %1 %2").arg(row).arg(desc_->text().mid(5)),
                  ControlRole::kSlider, slidV_);
  slidV_->setText(grid_->grid()->text(row, column));
  slider_->show();
}

void D_Part::slid(int value) {
  // The row and column are those recorded by the last cell entry.
  if (ctx().session.edit.Populating || !rowChosen(row_)) return;
  const auto offset = offsetOf(column_);
  if (!offset) return;
  ctx().params.SetPartPar(row_ - 1, *offset, value);
  // The value is read back from the grid cell, so the label shows the cell's text for it.
  slidV_->setText(grid_->grid()->text(row_, column_));
}

void D_Part::showPartLabs(int row) {
  for (int n = 0; n < 5; ++n) {
    ClickLabel* l = partLab_[static_cast<std::size_t>(n)];
    const QRect cell = grid_->cellRect(row, n);
    // Each label is 15 twips narrower than its cell, clamped at zero for narrow cells.
    l->setGeometry(cell.x(), cell.y(), std::max(0, cell.width() - twips(this, 15)), cell.height());
    l->setText(grid_->grid()->text(row, n) + QLatin1Char(' '));
    l->show();
    l->raise();
  }
}

void D_Part::hidePartLabs() {
  for (ClickLabel* l : partLab_) {
    if (l != nullptr) l->hide();
  }
}

void D_Part::GetAllParts() {
  // The labels are hidden before the parts are received; the grid's release handler places them
  // again afterwards.
  hidePartLabs();
  ctx().engine.RPQ.SendDatas("RAPR", 0);
}

void D_Part::edit() {
  const int part = ctx().session.edit.CurPart;
  // Rhythm is detected by the trimmed type cell reading "RM". It uses CurPart, not row_, and then
  // chooses navigator 3 for rhythm, 2 otherwise.
  const bool rhythm = grid_->grid()->text(part + 1, 5).trimmed() == QStringLiteral("RM");
  ctx().host.placeNavigator(rhythm ? 3 : 2);
}

}  // namespace quillon
