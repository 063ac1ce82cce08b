#include "windows/banks/bn_patch.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/look.h"
#include "app/player_keys.h"
#include "banks/bank_catalogue.h"
#include "device/names.h"
#include "windows/framework/controls.h"
#include "windows/main/amain.h"
#include "windows/main/window_names.h"
#include "windows/midi/midi_menu.h"
#include "windows/patch/f_patch.h"

namespace quillon {
namespace {

constexpr const char* kMarked = "QPushButton { color: #00ffff; font-weight: bold; }";
constexpr const char* kUnmarked = "QPushButton { color: #5a8a90; }";

QString qtext(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

F_Patch* patchPanel(Application& app) {
  AMAIN* main = app.mainWindow();
  return main != nullptr ? dynamic_cast<F_Patch*>(main->panel(names::F_Patch)) : nullptr;
}

}  // namespace

Bn_PATCH::Bn_PATCH(Application& app, QWidget* parent) : QWidget(parent), app_(app) {
  setObjectName(QStringLiteral("Bn_PATCH"));
  setWindowTitle(QStringLiteral("Patch Banks"));
  setAutoFillBackground(true);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(twips(this, 60), twips(this, 60), twips(this, 60), twips(this, 60));
  column->setSpacing(twips(this, 45));

  auto* bar = new QHBoxLayout();
  bar->setSpacing(twips(this, 30));
  autoDp_ = new QCheckBox(QStringLiteral("Auto Dp"), this);
  autoDp_->setObjectName(QStringLiteral("AutoDp"));
  autoDp_->setChecked(true);
  bar->addWidget(autoDp_);
  static const char* const kButtons[][2] = {
      {"USER", "Patch  User Bank"}, {"PSET", "Patch Preset Bank"},   {"GM", "Pats GM Bank"},
      {"CARD", "Patch Card Banks"}, {"EXP", "Patch Exp Card Banks"}, {"CAT", "Select by category"}};
  for (int n = 0; n < 6; ++n) {
    auto* b = new QPushButton(QString::fromLatin1(kButtons[n][0]), this);
    b->setObjectName(QStringLiteral("PBnCom%1").arg(n));
    b->setToolTip(QString::fromLatin1(kButtons[n][1]));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    buttons_[static_cast<std::size_t>(n)] = b;
    bar->addWidget(b);
  }
  recMen_ = new QPushButton(QStringLiteral("Receive"), this);
  recMen_->setObjectName(QStringLiteral("RecMen"));
  recMen_->setAutoDefault(false);
  recMen_->setFocusPolicy(Qt::NoFocus);
  bar->addWidget(recMen_);
  bar->addStretch(1);
  for (int n = 1; n <= 2; ++n) {
    auto* w = new QPushButton(n == 1 ? QStringLiteral("\u25A1") : QStringLiteral("\u00D7"), this);
    w->setObjectName(QStringLiteral("WinM%1").arg(n));
    w->setAutoDefault(false);
    w->setFocusPolicy(Qt::NoFocus);
    w->setFixedWidth(twips(this, 400));
    w->setStyleSheet(QStringLiteral("QPushButton { padding: 2px 0px; }"));
    connect(w, &QPushButton::clicked, this, [this, n] {
      if (AMAIN* main = app_.mainWindow()) main->windowStateToggle(this, n);
    });
    bar->addWidget(w);
  }
  column->addLayout(bar);

  // The bank lists, shown under the toolbar by their buttons.
  auto list = [this](int n, std::vector<QString> entries) {
    auto* l = new QListWidget(this);
    l->setObjectName(QStringLiteral("BNList%1").arg(n));
    for (const QString& e : entries) l->addItem(e);
    l->setMaximumHeight(twips(this, 260) * static_cast<int>(entries.size()) + 8);
    l->hide();
    lists_[static_cast<std::size_t>(n)] = l;
    return l;
  };
  auto* lists = new QHBoxLayout();
  lists->addWidget(list(1, {"PR-A", "PR-B", "PR-C", "PR-D", "PR-E", "PR-F", "PR-G"}));
  lists->addWidget(list(2, {"GM-1", "GM-2"}));
  lists->addWidget(list(3, {"CD-A", "CD-B", "CD-C", "CD-D", "CD-E", "CD-F", "CD-G", "CD-H"}));
  lists->addWidget(list(4, {"XP-A", "XP-B", "XP-C", "XP-D"}));
  lists->addStretch(1);
  column->addLayout(lists);
  // The first column of each list's banks.
  static const int kFirst[] = {0, bank::kPresetA, bank::kGm1, bank::kCardA, bank::kXpA};
  for (int n = 1; n <= 4; ++n) {
    connect(lists_[static_cast<std::size_t>(n)], &QListWidget::itemClicked, this,
            [this, n](QListWidgetItem* item) {
              const int e = lists_[static_cast<std::size_t>(n)]->row(item);
              if (e < 0) return;
              for (QListWidget* l : lists_) {
                if (l != nullptr) l->hide();
              }
              showBank(kFirst[n] + e);
            });
  }
  connect(buttons_[0], &QPushButton::clicked, this, [this] {
    mark(0);
    showBank(bank::kUser);
  });
  for (int n = 1; n <= 4; ++n) {
    connect(buttons_[static_cast<std::size_t>(n)], &QPushButton::clicked, this, [this, n] {
      mark(n);
      toggleList(n);
    });
  }
  connect(buttons_[5], &QPushButton::clicked, this, [this] {
    popupList(this, "Cat", buttons_[5]->mapToGlobal(QPoint(0, buttons_[5]->height())),
              [this](int c) {
                mark(5);
                showCategory(c);
              });
  });
  connect(recMen_, &QPushButton::clicked, this, [this] {
    endRename();
    AMAIN* main = app_.mainWindow();
    QMenu* menu = main != nullptr && main->midiMenu() != nullptr ? main->midiMenu()->PTB : nullptr;
    if (menu == nullptr) return;
    // The user names in patch mode; a card's names while a card bank is shown.
    const bool card = msb_ == 87 && lsb_ >= 32 && lsb_ <= 39 && !category_;
    const QList<QAction*> actions = menu->actions();
    if (actions.size() >= 2) {
      actions[0]->setEnabled(!card && app_.session.edit.EditMode == Mode::kPatch);
      actions[1]->setEnabled(card);
    }
    menu->popup(recMen_->mapToGlobal(QPoint(0, recMen_->height())));
  });

  grid_ = new QTableWidget(kBankRows, 7, this);
  grid_->setObjectName(QStringLiteral("PCGrid"));
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setStyleSheet(QStringLiteral(
      "QTableWidget { background-color: #000000; color: #ffb6c1; gridline-color: #202830; }"
      "QTableWidget::item:selected { background-color: #402000; color: #00ffff; }"));
  const int widths[] = {660, 600, 1840, 2400};
  for (int c = 0; c < 4; ++c) grid_->setColumnWidth(c, twips(this, widths[c]));
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
  for (int c = 4; c < 7; ++c) grid_->setColumnHidden(c, true);
  grid_->verticalHeader()->setDefaultSectionSize(twips(this, 240));
  for (int r = 0; r < kBankRows; ++r) {
    for (int c = 0; c < 7; ++c) grid_->setItem(r, c, new QTableWidgetItem());
  }
  grid_->setMinimumHeight(twips(this, 240) * 22 + 4);
  grid_->viewport()->installEventFilter(this);
  // A user patch's name or category arrived (a name scan, a receive): its row shows it.
  app.views.listenAll(this, [this](const BlockRef& r, Refresh how) {
    if (how != Refresh::kBankRow || r.kind != ItemKind::kUserPatch) return;
    if (column_ != bank::kUser || category_ || r.index < 0 || r.index >= kBankRows) return;
    const QSignalBlocker blocker(grid_);
    fillRow(r.index, bank::kUser, r.index, 87, 0, r.index);
  });
  connect(grid_, &QTableWidget::currentCellChanged, this,
          [this](int row, int, int, int) { selectRow(row); });
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int c) {
    if (c == 2) startRename(row);
    if (c == 3 && userBank()) {
      popupList(this, "Cat", QCursor::pos(),
                [this, row](int category) { setCategory(row, category); });
    }
  });
  column->addWidget(grid_, 1);

  renTxt_ = new QLineEdit(grid_->viewport());
  renTxt_->setObjectName(QStringLiteral("RenTxt"));
  renTxt_->hide();
  renTxt_->installEventFilter(this);
  connect(renTxt_, &QLineEdit::textEdited, this, [this](const QString& t) { renamed(t); });
  connect(renTxt_, &QLineEdit::returnPressed, this, [this] { endRename(); });

  mark(0);
  showBank(bank::kUser);
  app_.playerKeys().attach(this);
}

void Bn_PATCH::mark(int button) {
  for (int n = 0; n < 6; ++n) {
    buttons_[static_cast<std::size_t>(n)]->setStyleSheet(
        QString::fromLatin1(n == button ? kMarked : kUnmarked));
  }
}

void Bn_PATCH::toggleList(int n) {
  QListWidget* l = lists_[static_cast<std::size_t>(n)];
  const bool show = !l->isVisible();
  for (QListWidget* other : lists_) {
    if (other != nullptr) other->hide();
  }
  l->clearSelection();
  l->setVisible(show);
}

void Bn_PATCH::fillRow(int row, int column, int patchRow, int msb, int lsb, int program) {
  const BankCatalogue* c = app_.catalogue.get();
  const auto banks = BankList();
  const int number = column == bank::kGm2 ? 128 + patchRow : patchRow;
  grid_->item(row, 0)->setText(qtext(banks[static_cast<std::size_t>(column)]));
  grid_->item(row, 1)->setText(QStringLiteral("%1").arg(number + 1, 3, 10, QLatin1Char('0')));
  grid_->item(row, 2)->setText(c != nullptr ? QString::fromStdString(c->patchName(patchRow, column))
                                            : QString());
  grid_->item(row, 3)->setText(
      c != nullptr ? qtext(categoryName(c->patchCategory(patchRow, column))) : QString());
  grid_->item(row, 4)->setText(QString::number(msb));
  grid_->item(row, 5)->setText(QString::number(lsb));
  grid_->item(row, 6)->setText(QString::number(program));
}

void Bn_PATCH::showBank(int column) {
  if (column < 0 || column >= kBankColumns) return;
  endRename();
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
    lsb_ = 64 + column - bank::kPresetA;
  } else if (column == bank::kGm1 || column == bank::kGm2) {
    // 121 marks the first GM2 half, 122 the second.
    msb_ = 121 + column - bank::kGm1;
    lsb_ = 0;
  } else if (column >= bank::kCardA && column < bank::kXpA) {
    msb_ = 87;
    lsb_ = 32 + column - bank::kCardA;
  } else if (app_.catalogue != nullptr) {
    const auto [m, l] = app_.catalogue->ExpPatchBank(column - bank::kXpA);
    msb_ = m;
    lsb_ = l;
  }
  const QSignalBlocker blocker(grid_);
  grid_->setRowCount(kBankRows);
  for (int r = 0; r < kBankRows; ++r) {
    if (grid_->item(r, 0) == nullptr) {
      for (int c = 0; c < 7; ++c) grid_->setItem(r, c, new QTableWidgetItem());
    }
    fillRow(r, column, r, msb_, lsb_, r);
  }
  grid_->setCurrentCell(-1, -1);
  grid_->scrollToTop();
}

void Bn_PATCH::showCategory(int category) {
  endRename();
  category_ = category;
  const BankCatalogue* c = app_.catalogue.get();
  struct Entry {
    int column, row, msb, lsb;
  };
  std::vector<Entry> found;
  if (c != nullptr) {
    for (int column = bank::kUser; column <= bank::kGm2; ++column) {
      for (int r = 0; r < kBankRows; ++r) {
        if (c->patchCategory(r, column) != category) continue;
        const int msb = column == bank::kGm1 ? 121 : column == bank::kGm2 ? 122 : 87;
        const int lsb = column >= bank::kPresetA && column < bank::kGm1 ? 63 + column : 0;
        found.push_back({column, r, msb, lsb});
      }
    }
  }
  const QSignalBlocker blocker(grid_);
  grid_->setRowCount(static_cast<int>(found.size()));
  for (int i = 0; i < static_cast<int>(found.size()); ++i) {
    for (int col = 0; col < 7; ++col) {
      if (grid_->item(i, col) == nullptr) grid_->setItem(i, col, new QTableWidgetItem());
    }
    const Entry& e = found[static_cast<std::size_t>(i)];
    fillRow(i, e.column, e.row, e.msb, e.lsb, e.row);
  }
  grid_->setCurrentCell(-1, -1);
  grid_->scrollToTop();
}

void Bn_PATCH::selectRow(int row) {
  if (app_.session.edit.Populating || row < 0 || row >= grid_->rowCount()) return;
  // The bank select the row holds; the GM2 halves through the GM2 map.
  int msb = grid_->item(row, 4)->text().toInt();
  int lsb = grid_->item(row, 5)->text().toInt();
  int program = grid_->item(row, 6)->text().toInt();
  const bool gm = msb == 121 || msb == 122;
  if (gm) {
    const auto sound = Gm2Entry(msb == 121 ? program : program + 128);
    if (!sound) return;
    lsb = sound->lsb;
    program = sound->program;
    msb = 121;
  }
  if (F_Patch* panel = patchPanel(app_)) panel->SelectSw()->setEnabled(true);
  app_.engine.system.selectPatch(msb, lsb, program);
  if (!gm && autoDp_->isChecked()) app_.engine.RPQ.SendDatas("RAPTCMB", 0);
}

void Bn_PATCH::startRename(int row) {
  if (!userBank() || row < 0 || row >= kBankRows) return;
  renameRow_ = row;
  const QRect cell = grid_->visualItemRect(grid_->item(row, 2));
  renTxt_->setGeometry(cell);
  const auto name =
      readBlock(app_.session.images, {ItemKind::kUserPatch, row, BlockId::kCommon, 0}, 0, 12);
  renTxt_->setText(QString::fromStdString(itemName(name)));
  renTxt_->selectAll();
  renTxt_->show();
  renTxt_->raise();
  renTxt_->setFocus();
}

void Bn_PATCH::renamed(const QString& text) {
  if (renameRow_ < 0) return;
  // Exactly 12 characters, written into the user patch and sent to the module's memory.
  const std::vector<Byte> bytes = nameBytes(text.toStdString(), 12);
  app_.engine.transmit.sendUserBlock(ItemKind::kUserPatch, renameRow_, 0x00, 0, 0, bytes, false);
  const std::string name = itemName(bytes);
  app_.session.userNames.patch[static_cast<std::size_t>(renameRow_)] = name;
  grid_->item(renameRow_, 2)->setText(QString::fromStdString(name));
}

void Bn_PATCH::endRename() {
  if (renTxt_ == nullptr || !renTxt_->isVisible()) return;
  renTxt_->hide();
  renameRow_ = -1;
  grid_->setFocus();
}

void Bn_PATCH::setCategory(int row, int category) {
  if (!userBank() || row < 0 || row >= kBankRows || category < 0 || category > 38) return;
  const Byte byte[] = {static_cast<Byte>(category)};
  app_.engine.transmit.sendUserBlock(ItemKind::kUserPatch, row, 0x00, 0, 12, byte, false);
  if (app_.catalogue != nullptr) app_.catalogue->setPatchCategory(row, bank::kUser, category);
  grid_->item(row, 3)->setText(qtext(categoryName(category)));
}

void Bn_PATCH::activate() {
  app_.session.windows.setWinState("Bn_PATCH", 2);
  const EditContext& e = app_.session.edit;
  setWindowTitle(e.EditMode == Mode::kPerformance ? QStringLiteral("Part %1").arg(e.CurPart + 1)
                                                  : QStringLiteral("Patch Banks"));
  if (F_Patch* panel = patchPanel(app_)) panel->Enable_Select(false);
}

void Bn_PATCH::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  activate();
}

void Bn_PATCH::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isWindow() && isActiveWindow()) activate();
}

void Bn_PATCH::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
}

void Bn_PATCH::keyPressEvent(QKeyEvent* event) {
  if ((event->modifiers() & Qt::ControlModifier) && event->key() == Qt::Key_R) {
    startRename(grid_->currentRow());
    return;
  }
  QWidget::keyPressEvent(event);
}

bool Bn_PATCH::eventFilter(QObject* watched, QEvent* event) {
  if (watched == renTxt_ && event->type() == QEvent::FocusOut) endRename();
  if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonPress) {
    // A click on the row already chosen selects it again.
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QModelIndex at = grid_->indexAt(mouse->position().toPoint());
    if (mouse->button() == Qt::LeftButton && at.isValid() && at.row() == grid_->currentRow()) {
      selectRow(at.row());
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace quillon
