/*
 * Builds the splash window. It is fixed-size and frameless, with a large bold title, a subtitle
 * and the version label at the bottom right. It is centred on the primary screen's available area
 * and painted as a dark vertical gradient inside a cyan border.
 */
#include "windows/main/zzz_intro.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "windows/framework/look.h"
#include "windows/main/version.h"

namespace quillon {

ZZZIntro::ZZZIntro() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("ZZZIntro"));
  setFixedSize(twips(this, 6000), twips(this, 3200));
  auto* column = new QVBoxLayout(this);
  column->addStretch(1);
  auto* title = new QLabel(QStringLiteral("QUILLON"), this);
  title->setObjectName(QStringLiteral("SplashTitle"));
  title->setAlignment(Qt::AlignCenter);
  QFont big = title->font();
  big.setPointSize(big.pointSize() * 3);
  big.setBold(true);
  title->setFont(big);
  column->addWidget(title);
  auto* subtitle = new QLabel(QStringLiteral("XV-5050 / XV-5080 Editor and Librarian"), this);
  subtitle->setAlignment(Qt::AlignCenter);
  column->addWidget(subtitle);
  column->addStretch(1);
  Ver = new QLabel(versionText(), this);
  Ver->setObjectName(QStringLiteral("Ver"));
  Ver->setAlignment(Qt::AlignRight);
  column->addWidget(Ver);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // Moving by the difference of the two centres puts the window's centre on the screen's. With
    // no primary screen the window stays where the system places it.
    move(screen->availableGeometry().center() - rect().center());
  }
}

QString ZZZIntro::versionText() {
  // With version numbers 1, 2 and 3 this gives " Ver. 1.2.3", keeping the leading space.
  return QStringLiteral(" Ver. %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionPatch);
}

void ZZZIntro::paintEvent(QPaintEvent*) {
  // The splash picture: a dark field with a cyan line, stretched over the whole window.
  QPainter p(this);
  QLinearGradient g(0, 0, 0, height());
  g.setColorAt(0, QColor(8, 24, 32));
  g.setColorAt(1, QColor(0, 0, 0));
  p.fillRect(rect(), g);
  p.setPen(QPen(QColor(0, 229, 238), 2));
  // Pulling the right and bottom edges in by two keeps the 2-pixel pen inside the window.
  p.drawRect(rect().adjusted(1, 1, -2, -2));
}

}  // namespace quillon
