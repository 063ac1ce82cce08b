/*
 * Shows a message either in a beeping Quillon message box owned by the registered owner window or,
 * when streaming is on, on the error stream and in the list that streamedMessages returns.
 */
#include "windows/framework/show_message.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <iostream>

namespace quillon {
namespace {
QPointer<QWidget> gOwner;
bool gToStream = false;
std::vector<std::string>& streamed() {
  static std::vector<std::string> texts;
  return texts;
}
}  // namespace

const std::vector<std::string>& streamedMessages() {
  return streamed();
}

void setMessageOwner(QWidget* owner) {
  gOwner = owner;
}

void setMessagesToStream(bool on) {
  gToStream = on;
}

bool messagesToStream() {
  return gToStream;
}

void ShowMessage(const std::string& text, int modal) {
  // On the stream, the text is printed and recorded and nothing waits.
  if (gToStream) {
    std::cerr << "Quillon: " << text << "\n";
    streamed().push_back(text);
    return;
  }
  // The program's line break is CR LF; a label breaks at the LF alone.
  QString shown = QString::fromStdString(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Quillon"), shown,
                              QMessageBox::Ok, gOwner.data());
  // The box deletes itself when closed, whether shown waiting or not. A destroyed owner leaves
  // gOwner null, and the box then has no parent.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setDefaultButton(QMessageBox::Ok);
  // The text stands centred in the box.
  box->setStyleSheet(QStringLiteral("QLabel { qproperty-alignment: AlignCenter; }"));
  QApplication::beep();
  if (modal == kModal) {
    box->exec();
  } else {
    box->setModal(false);
    box->show();
  }
}

}  // namespace quillon
