/*
 * A label that acts as a press-and-hold button. The left mouse button, and Enter, Return or Space,
 * drive press(), which keeps the down state, sinks or raises the frame, and sends ParamEditor an
 * audition code for the press or the release. The widget also takes focus, claims Space through
 * the takesSpace property, and is described to accessibility as a button.
 */
#include "windows/framework/audition.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "params/param_editor.h"
#include "windows/framework/accessibility.h"
#include "windows/framework/controls.h"

namespace quillon {

AuditionPicture::AuditionPicture(ParamEditor& params, QWidget* parent)
    : QLabel(QStringLiteral("BEAT"), parent), params_(params) {
  setObjectName(QStringLiteral("BeatMe"));
  setAlignment(Qt::AlignCenter);
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setMinimumWidth(48);
  setToolTip(QStringLiteral("Play the key"));
  setFocusPolicy(Qt::StrongFocus);
  // This is the same property ClickLabel sets, telling the keyboard player to leave Space to this
  // control while it has the focus.
  setProperty("takesSpace", true);
  describeControl(this, QStringLiteral("Play the key"), ControlRole::kButton);
}

void AuditionPicture::press(bool down) {
  // The guard makes each press send 144 once and each release 128 once. With a key held and the
  // mouse then pressed, the second press is ignored, and the first release ends the audition.
  if (down == down_) return;
  down_ = down;
  setFrameStyle(QFrame::Panel | (down ? QFrame::Sunken : QFrame::Raised));
  params_.AuditionKey(down ? 144 : 128);
}

void AuditionPicture::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) press(true);
}

void AuditionPicture::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) press(false);
}

void AuditionPicture::keyPressEvent(QKeyEvent* event) {
  // Auto-repeat is ignored so a held key does not retrigger the note; other keys go to QLabel.
  if (isPressKey(*event) && !event->isAutoRepeat()) {
    press(true);
    return;
  }
  QLabel::keyPressEvent(event);
}

void AuditionPicture::keyReleaseEvent(QKeyEvent* event) {
  if (isPressKey(*event) && !event->isAutoRepeat()) {
    press(false);
    return;
  }
  QLabel::keyReleaseEvent(event);
}

}  // namespace quillon
