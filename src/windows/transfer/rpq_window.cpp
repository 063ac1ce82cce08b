/*
 * A frameless tool window that mirrors the operation queue's window state: caption label, progress
 * bar and whether it is shown. The constructor builds the close button, label and bar, and
 * registers follow() for every OperationWindow action. follow() copies the queue's state onto the
 * widgets, centres and shows the window when it turns visible, and hides it when it stops being
 * so. The close button calls the queue's CloseP(); in this file only follow() shows or hides the
 * window.
 */
#include "windows/transfer/rpq_window.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "windows/framework/look.h"
#include "windows/main/program_context.h"

namespace quillon {

RPQWindow::RPQWindow(ProgramContext& app, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint), app_(app) {
  setObjectName(QStringLiteral("RPQ"));
  auto* column = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addStretch(1);
  CloseP = new QPushButton(QStringLiteral("x"), this);
  CloseP->setObjectName(QStringLiteral("CloseP"));
  CloseP->setToolTip(QStringLiteral("Close"));
  CloseP->setFixedSize(twips(this, 360), twips(this, 300));
  CloseP->setStyleSheet(QStringLiteral("padding: 0px;"));
  top->addWidget(CloseP);
  column->addLayout(top);
  Label = new QLabel(this);
  Label->setObjectName(QStringLiteral("Label"));
  Label->setAlignment(Qt::AlignCenter);
  Label->setMinimumWidth(twips(this, 3000));
  column->addWidget(Label);
  Bar = new QProgressBar(this);
  Bar->setObjectName(QStringLiteral("Bar"));
  Bar->setTextVisible(false);
  column->addWidget(Bar);
  setStyleSheet(QStringLiteral("QWidget#RPQ { border: 1px solid #00e5ee; }"));
  connect(CloseP, &QPushButton::clicked, this, [this] { app_.engine.RPQ.CloseP(); });
  app_.views.onAction<action::OperationWindow>(
      this, [this](const action::OperationWindow&) { follow(); });
}

void RPQWindow::follow() {
  const auto& w = app_.engine.RPQ.window();
  // Until the operation's first tick the label keeps the window's own caption.
  Label->setText(w.label.empty() ? QStringLiteral("Receiving...")
                                 : QString::fromStdString(w.label));
  Bar->setVisible(w.progressVisible);
  // As in the bulk dialog, the range is at least 0..1 and the value is clamped to it: progressMax
  // 0 with progress 3 shows as 1 of 1.
  Bar->setRange(0, std::max(1, w.progressMax));
  Bar->setValue(std::min(w.progress, std::max(1, w.progressMax)));
  // Sizing and placement happen only when the window goes from hidden to visible, so later ticks
  // do not move a window the user has already seen.
  if (w.visible && !isVisible()) {
    adjustSize();
    // Centred over the main window (on the screen when it is not shown yet).
    const QWidget* owner = parentWidget();
    const QRect area = owner != nullptr && owner->isVisible()
                           ? owner->frameGeometry()
                           : QGuiApplication::primaryScreen()->availableGeometry();
    // Moving by the difference of the two centres puts the window's centre on the area's centre.
    move(area.center() - rect().center());
    show();
    raise();
  } else if (!w.visible && isVisible()) {
    hide();
  }
}

}  // namespace quillon
