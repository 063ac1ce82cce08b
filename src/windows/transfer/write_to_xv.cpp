/*
 * A dialog that edits the name of the shown item and picks the location to write it to, with its
 * content built by the core's WriteXV from the session and the data length. When WriteXV gives no
 * content, the widgets are still built but stay empty, writePressed() does nothing and valid() is
 * false. Write renames the item if needed, hands the chosen location index to the core's
 * writePressed() with the operation queue, bolds the label if the content asks for it, and closes
 * the dialog only when the write started.
 */
#include "windows/transfer/write_to_xv.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "device/engine.h"
#include "device/operation_queue.h"
#include "windows/framework/look.h"
#include "windows/framework/window_context.h"

namespace quillon {

WriteToXV::WriteToXV(WindowContext& app, std::size_t dataLength, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      app_(app),
      content_(WriteXV(app.session, dataLength)) {
  setObjectName(QStringLiteral("WriteToXV"));
  auto* column = new QVBoxLayout(this);
  RenText = new QLineEdit(this);
  RenText->setObjectName(QStringLiteral("RenText"));
  RenText->setMaxLength(16);
  RenText->setToolTip(QStringLiteral("Rename"));
  column->addWidget(RenText);
  Label1 = new QLabel(QStringLiteral("Select New Location:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  column->addWidget(Label1);
  Combo1 = new QComboBox(this);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setMinimumWidth(twips(this, 3600));
  column->addWidget(Combo1);
  auto* buttons = new QHBoxLayout;
  Command1 = new QPushButton(QStringLiteral("&Cancel"), this);
  WriteCom = new QPushButton(QStringLiteral("&Write"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  WriteCom->setObjectName(QStringLiteral("WriteCom"));
  buttons->addWidget(Command1);
  buttons->addWidget(WriteCom);
  column->addLayout(buttons);
  column->setSizeConstraint(QLayout::SetFixedSize);
  connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
  connect(WriteCom, &QPushButton::clicked, this, [this] { writePressed(); });
  // Without content the dialog keeps its empty fields and no caption.
  if (!content_) return;
  setWindowTitle(QString::fromStdString(content_->caption));
  RenText->setText(QString::fromStdString(content_->name));
  for (const std::string& l : content_->locations) Combo1->addItem(QString::fromStdString(l));
  // Index -1 leaves no location selected until the user picks one; a Write pressed before that
  // passes -1 to the core.
  Combo1->setCurrentIndex(-1);
}

void WriteToXV::writePressed() {
  if (!content_) return;
  // The rename goes through only when the text differs from the content's name and a location is
  // chosen; with index -1 the new name is not applied.
  if (RenText->text().toStdString() != content_->name && Combo1->currentIndex() >= 0) {
    renameShownItem(app_.session, *content_, RenText->text().toStdString());
  }
  const bool started = quillon::writePressed(*content_, Combo1->currentIndex(), app_.engine.RPQ);
  // labelBold is read after the core write, so Label1 can turn bold whether or not the write
  // started.
  if (content_->labelBold) {
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
  }
  // When the write did not start the dialog stays open for another try.
  if (started) accept();
}

}  // namespace quillon
