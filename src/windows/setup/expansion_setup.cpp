#include "windows/setup/expansion_setup.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/look.h"

namespace quillon {

ExpansionSetup::ExpansionSetup(Application& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("ExpansionSetup"));
  setWindowTitle(QStringLiteral("Expansion Boards Setup"));
  auto* column = new QVBoxLayout(this);
  auto* frame = new QGroupBox(QStringLiteral("Expansion Cards"), this);
  auto* form = new QFormLayout(frame);
  const QStringList entries = {QStringLiteral("-None-"), QStringLiteral("SRX -1"),
                               QStringLiteral("SRX -2"), QStringLiteral("SRX -3"),
                               QStringLiteral("SRX -4"), QStringLiteral("SRX -5")};
  for (int slot = 0; slot < 2; ++slot) {
    auto* list = new QComboBox(frame);
    list->setObjectName(QStringLiteral("SrxC%1").arg(slot));
    list->addItems(entries);
    list->setMinimumWidth(twips(list, 1800));
    const int board = app.settings.slots[static_cast<std::size_t>(slot)].board;
    list->setCurrentIndex(board >= 0 && board < entries.size() ? board : -1);
    connect(list, &QComboBox::activated, this, [this, slot](int k) {
      app_.settings.slots[static_cast<std::size_t>(slot)] = expansionSlotFor(k);
    });
    form->addRow(slot == 0 ? QStringLiteral("SRX Slot A") : QStringLiteral("SRX Slot B"), list);
    SrxC[static_cast<std::size_t>(slot)] = list;
  }
  column->addWidget(frame);
  auto* exit = new QPushButton(QStringLiteral("Close"), this);
  exit->setObjectName(QStringLiteral("ExitSC"));
  connect(exit, &QPushButton::clicked, this, &QDialog::accept);
  column->addWidget(exit, 0, Qt::AlignRight);
  column->setSizeConstraint(QLayout::SetFixedSize);
}

void ExpansionSetup::done(int result) {
  if (app_.expansionSlotsChanged) app_.expansionSlotsChanged();
  QDialog::done(result);
}

}  // namespace quillon
