/*
 * Draws and plays the piano panel. PianoKeys paints the 128 keys from one shared geometry, white
 * keys first and black keys over them. It turns left-button presses and drags into pianoEnter
 * calls on the shared KeyboardPlayer, and turns a buttonless move into pianoRelease while the
 * player has keys sounding. VPiano sets the keys beside two sliders that write straight into the
 * player: channel 0-15 shown as 1-16, and velocity 0-127. follow() pulls the player's values back
 * into the sliders and labels.
 */
#include "windows/main/vpiano.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "windows/framework/look.h"
#include "windows/framework/piano.h"

namespace quillon {

PianoKeys::PianoKeys(KeyboardPlayer& player, QWidget* parent) : QWidget(parent), player_(player) {
  setObjectName(QStringLiteral("PianoG"));
  setMouseTracking(true);  // a move without a button releases the played keys
  setMinimumHeight(twips(this, 900));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

bool PianoKeys::isBlack(int note) {
  return PianoGeometry::isBlack(note);
}

QSize PianoKeys::sizeHint() const {
  // 75 × 12 = 900 pixels is only the preferred width; the Expanding policy lets the row grow past
  // it.
  return {75 * 12, twips(this, 900)};
}

namespace {
const PianoGeometry& allKeys() {
  // Built once on the first call and shared by every PianoKeys. Each rect and hit test is worked
  // out against the widget's current size, so nothing is stored per widget.
  static const PianoGeometry geometry(0, 127);
  return geometry;
}
}  // namespace

QRectF PianoKeys::keyRect(int note) const {
  return allKeys().keyRect(note, size());
}

QPoint PianoKeys::keyCenter(int note) const {
  const QRectF r = keyRect(note);
  // A white key's centre may lie under a black key, so the point drops to 85% of the key's height.
  // For a key 90 pixels tall that is top + 76.5, rounded to 77.
  return isBlack(note) ? r.center().toPoint()
                       : QPointF(r.center().x(), r.top() + r.height() * 0.85).toPoint();
}

int PianoKeys::keyAt(QPointF point) const {
  return allKeys().keyAt(point, size());
}

void PianoKeys::mark(int note, bool on) {
  if (on) {
    marked_.insert(note);
  } else {
    marked_.erase(note);
  }
  update();
}

void PianoKeys::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, false);
  // Two passes, white then black, so each black key paints over the white keys it overlaps.
  // Painting in note order alone would let a later white key cover a black one.
  for (const bool black : {false, true}) {
    for (int n = 0; n < 128; ++n) {
      if (isBlack(n) != black) continue;
      // Trimming one pixel keeps the right and bottom edges of the outline inside the key's rect.
      const QRectF r = keyRect(n).adjusted(0, 0, -1, -1);
      p.fillRect(r, black ? QColor(16, 16, 16) : QColor(238, 238, 238));
      p.setPen(QColor(90, 90, 90));
      p.drawRect(r);
      if (marked_.count(n) > 0) {
        p.setPen(QPen(QColor(0, 229, 238), 2));
        // The 2-pixel cyan mark sits one pixel inside the grey outline, so both stay visible.
        p.drawRect(r.adjusted(1, 1, -1, -1));
      }
    }
  }
}

void PianoKeys::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const int note = keyAt(event->position());
    // keyAt gives -1 off the keys, and a press there plays nothing.
    if (note >= 0) player_.pianoEnter(note);
  }
}

void PianoKeys::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) {
    const int note = keyAt(event->position());
    if (note >= 0) player_.pianoEnter(note);
  } else if (!player_.played().empty()) {
    // The mouse tracking switched on in the constructor is what delivers these buttonless moves.
    // The empty check skips the release when nothing sounds.
    player_.pianoRelease();
  }
}

VPiano::VPiano(KeyboardPlayer& player, QWidget* parent) : QWidget(parent), player_(player) {
  setObjectName(QStringLiteral("VPiano"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(twips(this, 60), twips(this, 30), twips(this, 60), twips(this, 30));
  keys_ = new PianoKeys(player, this);
  // Stretch 1 gives the keys all spare width, because each slider has a fixed width.
  row->addWidget(keys_, 1);

  // The lambda stores the new label through the reference, so MidP and VolP exist before the
  // connects below use them.
  auto slider = [this](const QString& name, const QString& tip, int max, QLabel*& label) {
    auto* box = new QVBoxLayout;
    auto* s = new QSlider(Qt::Horizontal, this);
    s->setObjectName(name);
    s->setToolTip(tip);
    s->setRange(0, max);
    s->setFixedWidth(twips(this, 1500));
    label = new QLabel(this);
    label->setAlignment(Qt::AlignCenter);
    box->addWidget(label);
    box->addWidget(s);
    return std::pair{box, s};
  };
  auto [midBox, mid] = slider(QStringLiteral("MidS"), QStringLiteral("Midi Channel"), 15, MidP);
  auto [volBox, vol] = slider(QStringLiteral("VolS"), QStringLiteral("Note Velocity"), 127, VolP);
  MidS = mid;
  VolS = vol;
  row->addLayout(midBox);
  row->addLayout(volBox);

  connect(MidS, &QSlider::valueChanged, this, [this](int v) {
    player_.setChannel(v);
    MidP->setText(QStringLiteral("Ch. %1").arg(v + 1));
  });
  connect(VolS, &QSlider::valueChanged, this, [this](int v) {
    player_.setVelocity(v);
    VolP->setText(QString::number(v));
  });
  follow();
}

void VPiano::follow() {
  MidS->setValue(player_.channel());
  VolS->setValue(player_.velocity());
  // The labels are set here too because setValue emits nothing when the value is unchanged. With
  // channel 0 the slider already stands at 0, so without this line MidP would stay empty.
  MidP->setText(QStringLiteral("Ch. %1").arg(player_.channel() + 1));
  VolP->setText(QString::number(player_.velocity()));
}

}  // namespace quillon
