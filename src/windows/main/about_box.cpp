/*
 * Modal dialog showing the program's name, its version text trimmed of surrounding whitespace, a
 * short description and contact links, with a single OK button that accepts it.
 */
#include "windows/main/about_box.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "windows/main/zzz_intro.h"

namespace quillon {

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("About"));
  setWindowTitle(QStringLiteral("About Quillon"));
  auto* column = new QVBoxLayout(this);
  auto* text = new QLabel(this);
  text->setTextFormat(Qt::RichText);
  // Links in the rich text open through the desktop's handler instead of being emitted as signals.
  text->setOpenExternalLinks(true);
  text->setAlignment(Qt::AlignCenter);
  text->setText(QStringLiteral(
                    "<h2>Quillon</h2><p>%1</p>"
                    "<p>Editor and librarian for the Roland XV-5050 / XV-5080 sound module.</p>"
                    "<p>Edits every parameter in real time over MIDI, backs up the module's "
                    "memory<br>and plays it while you edit.</p>"
                    "<p>Mail: <a href=\"mailto:quillon@example.org\">quillon@example.org</a>"
                    "<br>Web: <a href=\"https://quillon.example.org/\">quillon.example.org</a></p>")
                    .arg(ZZZIntro::versionText().trimmed()));
  column->addWidget(text);
  auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
  column->addWidget(ok);
  // A fixed size constraint makes the dialog take its layout's size hint and keeps the user from
  // resizing it.
  column->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace quillon
