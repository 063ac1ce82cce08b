/*
 * RenameBox is a line edit kept hidden until open() lays it over a rectangle of its parent. Each
 * edit is turned into 12 bytes and passed to commit, unless those bytes match what stored returns.
 * Enter, Escape or a loss of focus hides the box and calls closed. NameBox pairs it with a bold,
 * sunken value label; a click on the label opens the box over the label with the label's text, and
 * focus returns to the label when the box closes.
 */
#include "windows/framework/name_box.h"

#include <QHBoxLayout>
#include <QKeyEvent>

#include "device/names.h"
#include "windows/framework/controls.h"
#include "windows/framework/look.h"

namespace quillon {

RenameBox::RenameBox(QWidget* parent) : QLineEdit(parent) {
  setObjectName(QStringLiteral("RenTxt"));
  setMaxLength(12);
  hide();
  connect(this, &QLineEdit::textEdited, this, [this](const QString& t) { changed(t); });
}

void RenameBox::open(QRect area, const QString& shown) {
  // The name without its trailing blanks (and NUL characters when it is the stored name).
  QString name = shown;
  if (stored) {
    const std::vector<Byte> bytes = stored();
    // The stored bytes' editable form is used only while the label still shows exactly what those
    // bytes read as; otherwise the shown text is edited as it stands.
    if (QString::fromStdString(itemName(bytes)) == shown) {
      name = QString::fromStdString(editableName(bytes));
    }
  }
  while (name.endsWith(QLatin1Char(' '))) name.chop(1);
  setGeometry(area);
  setText(name.left(12));
  selectAll();
  show();
  raise();
  setFocus();
}

void RenameBox::close() {
  // Returns at once when already hidden, so closed runs only once per opening, however many of
  // Enter, Escape and a focus loss arrive.
  if (!isVisible()) return;
  hide();
  if (closed) closed();
}

void RenameBox::changed(const QString& text) {
  const std::string typed = text.toStdString();
  // A keystroke that leaves the 12 bytes as they are (a trailing blank) sends nothing.
  if (stored && nameBytes(typed, 12) == stored()) return;
  if (commit) commit(typed);
}

void RenameBox::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  close();
}

void RenameBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
      event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

NameBox::NameBox(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  label_ = new ClickLabel(this);
  label_->setToolTip(QStringLiteral("Rename"));
  label_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLook(label_, "value");
  QFont big = label_->font();
  big.setBold(true);
  label_->setFont(big);
  label_->clicked = [this](QPoint) { startRename(); };
  row->addWidget(label_);
  box_ = new RenameBox(this);
  box_->closed = [this] { label_->setFocus(); };
}

void NameBox::setName(const QString& name) {
  label_->setText(name);
}

void NameBox::startRename() {
  // Either the whole name box or only its label may be disabled; either one stops the rename.
  if (!isEnabled() || !label_->isEnabled()) return;
  box_->setFont(label_->font());
  box_->open(label_->geometry(), label_->text());
}

void NameBox::endRename() {
  box_->close();
}

}  // namespace quillon
