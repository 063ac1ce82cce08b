#include "windows/midi/log_midi.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include "midi/command_log.h"
#include "midi/midi_systems.h"
#include "windows/framework/look.h"
#include "windows/main/program_context.h"

namespace quillon {

LogMidi::LogMidi(ProgramContext& app) : CommandWindow(app) {
  setObjectName(QStringLiteral("LogMidi"));
  setWindowTitle(QStringLiteral("Midi Command Log"));
  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
  resize(twips(this, 9000), twips(this, 5400));
}

void LogMidi::rebuild() {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  QString text = QString::fromStdString(commandLogText(app_.session.SentLog));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // Below the messages, what the MIDI libraries said (the terminal does not get it).
  const auto notes = midiLibraryMessages();
  if (!notes.empty()) {
    text += QStringLiteral("\nMIDI system messages:\n");
    for (const std::string& line : notes) text += QString::fromStdString(line) + QLatin1Char('\n');
  }
  Text1->setPlainText(text);
  QGuiApplication::restoreOverrideCursor();
}

void LogMidi::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The text box keeps a border of 120 twips across and 600 twips down.
  Text1->setGeometry(twips(this, 60), twips(this, 60), std::max(0, width() - twips(this, 120)),
                     std::max(0, height() - twips(this, 600)));
}

}  // namespace quillon
