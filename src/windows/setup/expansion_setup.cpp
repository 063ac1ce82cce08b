/*
 * Shows the expansion setup as a fixed-size dialog with one list of board choices per slot. The
 * logic exists only when the program has a bank catalogue; without it both lists show no choice
 * and a pick does nothing. Each pick goes straight to the logic, and closing the dialog by any
 * route runs its close step first.
 */
#include "windows/setup/expansion_setup.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "windows/framework/look.h"
#include "windows/main/program_context.h"

namespace quillon {
namespace {
// Uses data and size because a string_view need not end in a null.
QString text(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
}  // namespace

ExpansionSetupWindow::ExpansionSetupWindow(ProgramContext& app, QWidget* parent)
    : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("ExpansionSetup"));
  setWindowTitle(text(kExpansionSetupCaption));
  if (app.catalogue) logic_.emplace(*app.catalogue);
  auto* column = new QVBoxLayout(this);
  auto* frame = new QGroupBox(text(kExpansionFrameCaption), this);
  auto* form = new QFormLayout(frame);
  // An index of -1 leaves a list with no current item.
  const std::array<int, 2> shown = logic_ ? logic_->shown() : std::array<int, 2>{-1, -1};
  for (int slot = 0; slot < 2; ++slot) {
    auto* list = new QComboBox(frame);
    list->setObjectName(QStringLiteral("SrxC%1").arg(slot));
    for (const std::string_view choice : expansionBoardChoices()) list->addItem(text(choice));
    list->setMinimumWidth(twips(list, 1800));
    list->setCurrentIndex(shown[static_cast<std::size_t>(slot)]);
    // activated fires only on a user's pick, so setting the initial index above sends nothing to
    // the logic.
    connect(list, &QComboBox::activated, this, [this, slot](int k) {
      if (logic_) logic_->choose(slot, k);
    });
    form->addRow(text(kExpansionListLabels[static_cast<std::size_t>(slot)]), list);
    SrxC[static_cast<std::size_t>(slot)] = list;
  }
  column->addWidget(frame);
  auto* exit = new QPushButton(QStringLiteral("Close"), this);
  exit->setObjectName(QStringLiteral("ExitSC"));
  connect(exit, &QPushButton::clicked, this, &QDialog::accept);
  column->addWidget(exit, 0, Qt::AlignRight);
  column->setSizeConstraint(QLayout::SetFixedSize);
}

void ExpansionSetupWindow::done(int result) {
  // done is reached both by Close, which accepts, and by a reject such as Escape, so the logic
  // closes either way before the dialog does.
  if (logic_) logic_->close();
  QDialog::done(result);
}

}  // namespace quillon
