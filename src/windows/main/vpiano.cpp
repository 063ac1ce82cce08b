#include "windows/main/vpiano.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "app/look.h"

namespace quillon {

PianoKeys::PianoKeys(KeyboardPlayer& player, QWidget* parent) : QWidget(parent), player_(player) {
  setObjectName(QStringLiteral("PianoG"));
  setMouseTracking(true);  // a move without a button releases the played keys
  setMinimumHeight(twips(this, 600));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

bool PianoKeys::isBlack(int note) {
  switch (note % 12) {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10:
      return true;
    default:
      return false;
  }
}

QSize PianoKeys::sizeHint() const {
  return {128 * 7, twips(this, 600)};
}

int PianoKeys::keyAt(int x) const {
  if (width() <= 0) return -1;
  const int note = static_cast<int>(static_cast<long long>(x) * 128 / width());
  return note >= 0 && note < 128 ? note : -1;
}

int PianoKeys::keyLeft(int note) const {
  return static_cast<int>((static_cast<long long>(note) * width() + 127) / 128);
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
  const int h = height();
  for (int n = 0; n < 128; ++n) {
    const int x0 = keyLeft(n);
    const int x1 = keyLeft(n + 1);
    const QRect r(x0, 0, std::max(1, x1 - x0 - 1), h - 1);
    p.fillRect(r, isBlack(n) ? QColor(20, 20, 20) : QColor(235, 235, 235));
    if (n % 12 == 0) {
      p.setPen(QColor(120, 120, 120));
      p.drawLine(x0, 0, x0, h);
    }
    if (marked_.count(n) > 0) {
      p.setPen(QPen(QColor(255, 182, 193), 2));
      p.drawRect(r.adjusted(1, 1, -1, -1));
    }
  }
}

void PianoKeys::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const int note = keyAt(static_cast<int>(event->position().x()));
    if (note >= 0) player_.pianoEnter(note);
  }
}

void PianoKeys::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) {
    const int note = keyAt(static_cast<int>(event->position().x()));
    if (note >= 0) player_.pianoEnter(note);
  } else if (!player_.played().empty()) {
    player_.pianoRelease();
  }
}

VPiano::VPiano(KeyboardPlayer& player, QWidget* parent) : QWidget(parent), player_(player) {
  setObjectName(QStringLiteral("VPiano"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(twips(this, 60), twips(this, 30), twips(this, 60), twips(this, 30));
  keys_ = new PianoKeys(player, this);
  row->addWidget(keys_, 1);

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
  MidP->setText(QStringLiteral("Ch. %1").arg(player_.channel() + 1));
  VolP->setText(QString::number(player_.velocity()));
}

}  // namespace quillon
