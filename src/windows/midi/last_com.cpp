/*
 * Builds the LastCom window: a caption over one wide line edit, with the window fixed at its
 * contents' size. rebuild() replaces the line's text with what lastCommandText makes from the
 * session's sent log, discarding anything typed.
 */
#include "windows/midi/last_com.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "midi/command_log.h"
#include "windows/framework/look.h"
#include "windows/main/program_context.h"

namespace quillon {

LastCom::LastCom(ProgramContext& app) : CommandWindow(app) {
  setObjectName(QStringLiteral("LastCom"));
  setWindowTitle(QStringLiteral("Edit Sysex Command"));
  auto* column = new QVBoxLayout(this);
  column->addWidget(new QLabel(QStringLiteral("Last Sysex Command Sent To XV:"), this));
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setMinimumWidth(twips(this, 7200));
  column->addWidget(Text1);
  column->setSizeConstraint(QLayout::SetFixedSize);
}

void LastCom::rebuild() {
  Text1->setText(QString::fromStdString(lastCommandText(app_.session.SentLog)));
}

}  // namespace quillon
