/*
 * Builds the receive or transmit bulk dialog around one core logic object, BulkReceive or
 * BulkTransmit, picked by kind in the constructor and living as long as the dialog. The five check
 * boxes act as one choice through choose(), which passes the number to the logic; START calls
 * start(), and the second button either stops a running job or accepts the dialog. Progress and
 * finish actions and status text arrive through handlers registered with the views, owned by this
 * dialog. After each of these, follow() copies the logic's state (start allowed, running, second
 * button's text, choice, progress) onto the widgets. Closing through done() or destruction closes
 * the logic.
 */
#include "windows/transfer/bulk_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "device/bulk.h"
#include "windows/framework/look.h"
#include "windows/main/program_context.h"

namespace quillon {

BulkDialog::BulkDialog(ProgramContext& app, Kind kind, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      app_(app),
      kind_(kind) {
  const bool receiving = kind == Kind::kReceive;
  setObjectName(receiving ? QStringLiteral("Com_Rec") : QStringLiteral("Com_Trn"));
  setWindowTitle(QStringLiteral("Quillon"));
  if (receiving) {
    receive_ = std::make_unique<BulkReceive>(app.session, app.engine.exchange);
  } else {
    transmit_ =
        std::make_unique<BulkTransmit>(app.session, app.engine.exchange, app.engine.transmit);
    // The transmit logic gets the paced output's pending() through this callback; it captures the
    // program context by reference, so that context must outlive the logic.
    transmit_->outputPending = [&app] { return app.paced.pending(); };
  }

  auto* column = new QVBoxLayout(this);
  auto* title = new QLabel(
      receiving ? QStringLiteral("RECEIVE  DATA") : QStringLiteral("TRANSMIT  DATA"), this);
  title->setObjectName(QStringLiteral("Title"));
  title->setAlignment(Qt::AlignCenter);
  column->addWidget(title);
  struct Box {
    const char* caption;
    const char* tip;
  };
  static const Box kBoxes[] = {{"Performance User Bank", "Receiving Time Aprx: 1 min 52 sec"},
                               {"Patch User Bank", "Receiving Time Aprx: 66 sec to 2 min"},
                               {"Rhythm User Bank", "Receiving Time Aprx: 33 sec."},
                               {"All Performance Buffer Data", nullptr},
                               {"All User Data", nullptr}};
  // Counting from 1 makes the box number, its TypeCh index and its object name (TypeCh1 to
  // TypeCh5) equal the value cast to BulkChoice in choose(); TypeCh[0] stays null.
  for (int n = 1; n <= 5; ++n) {
    const Box& b = kBoxes[n - 1];
    auto* box = new QCheckBox(QString::fromLatin1(b.caption), this);
    box->setObjectName(QStringLiteral("TypeCh%1").arg(n));
    if (b.tip != nullptr) box->setToolTip(QString::fromLatin1(b.tip));
    // Only clicks call choose(); setChecked() from choose() and follow() does not emit clicked, so
    // those calls do not loop back here.
    connect(box, &QCheckBox::clicked, this, [this, n] { choose(n); });
    column->addWidget(box);
    TypeCh[static_cast<std::size_t>(n)] = box;
  }
  // All performance data belongs to the performance mode.
  TypeCh[4]->setEnabled(app.session.edit.EditMode == Mode::kPerformance);
  if (!TypeCh[4]->isEnabled()) {
    TypeCh[4]->setToolTip(QStringLiteral("In the performance view only"));
  }

  pbar = new QProgressBar(this);
  pbar->setObjectName(QStringLiteral("pbar"));
  pbar->setTextVisible(false);
  pbar->setMinimumWidth(twips(this, 4200));
  column->addWidget(pbar);
  StaText = new QLabel(this);
  StaText->setObjectName(QStringLiteral("StaText"));
  StaText->setFrameShape(QFrame::Panel);
  StaText->setFrameShadow(QFrame::Sunken);
  StaText->setMinimumHeight(twips(this, 300));
  column->addWidget(StaText);
  auto* buttons = new QHBoxLayout;
  SSCommand1 = new QPushButton(QStringLiteral("START"), this);
  SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
  SSCommand2 = new QPushButton(QStringLiteral("CANCEL"), this);
  SSCommand2->setObjectName(QStringLiteral("SSCommand2"));
  SSCommand1->setAutoDefault(false);
  SSCommand2->setAutoDefault(false);
  buttons->addWidget(SSCommand1);
  buttons->addWidget(SSCommand2);
  column->addLayout(buttons);
  // A fixed size constraint pins the dialog to its layout's size hint, so it cannot be resized.
  column->setSizeConstraint(QLayout::SetFixedSize);

  connect(SSCommand1, &QPushButton::clicked, this, [this] { startPressed(); });
  connect(SSCommand2, &QPushButton::clicked, this, [this] { secondPressed(); });
  app.views.onAction<action::BulkProgress>(this, [this](const action::BulkProgress& a) {
    // The range's upper end is at least 1 and the value is clamped to it: a maximum of 0 with
    // value 5 shows as range 0..1 at 1. highest_ keeps the unclamped value.
    pbar->setRange(0, std::max(1, a.maximum));
    pbar->setValue(std::min(a.value, std::max(1, a.maximum)));
    highest_ = std::max(highest_, a.value);
    follow();
  });
  app.views.onAction<action::BulkFinished>(this, [this](const action::BulkFinished& a) {
    StaText->setText(QString::fromStdString(a.text));
    // The job ends after telling: the buttons follow once it has.
    QTimer::singleShot(0, this, [this] { follow(); });
  });
  app.views.onStatus(StatusTarget::kBulkDialog, this, [this](std::string_view text) {
    StaText->setText(QString::fromStdString(std::string(text)));
  });
  follow();
}

BulkDialog::~BulkDialog() {
  // The handlers above die with the dialog: the views forget them by owner, so stop them
  // first by closing the logic (it clears BulkDialogOpen).
  if (receive_) receive_->close();
  if (transmit_) transmit_->close();
}

// The constructor sets exactly one of receive_ and transmit_, so this always returns the state of
// the one that exists.
const BulkDialogState& BulkDialog::state() const {
  return receive_ ? receive_->state() : transmit_->state();
}

void BulkDialog::choose(int n) {
  // While guard_ is set, both choose() and startPressed() return at once without touching the
  // logic.
  if (guard_) return;
  guard_ = true;
  // Only box n stays ticked: choose(3) ticks TypeCh3 and unticks the other four, which is what
  // makes the boxes act as one choice.
  for (int i = 1; i <= 5; ++i) TypeCh[static_cast<std::size_t>(i)]->setChecked(i == n);
  guard_ = false;
  last_ = n;
  if (receive_) receive_->choose(static_cast<BulkChoice>(n));
  if (transmit_) transmit_->choose(static_cast<BulkChoice>(n));
  follow();
}

void BulkDialog::startPressed() {
  if (guard_) return;
  // Resetting highest_ makes highestProgress() report only what this run reaches.
  highest_ = 0;
  StaText->clear();
  if (receive_) receive_->start();
  if (transmit_) transmit_->start();
  follow();
}

void BulkDialog::secondPressed() {
  // During a run the second button stops the job and the dialog stays open; when idle the same
  // button closes the dialog with accept().
  if (state().running) {
    if (receive_) receive_->stop();
    if (transmit_) transmit_->stop();
    follow();
    return;
  }
  accept();
}

void BulkDialog::reject() {
  // The window's own close works as CANCEL or EXIT; a running job is stopped first.
  if (state().running) secondPressed();
  QDialog::reject();
}

void BulkDialog::done(int result) {
  // Closing ends the dialog's job and clears BulkDialogOpen.
  if (receive_) receive_->close();
  if (transmit_) transmit_->close();
  QDialog::done(result);
}

void BulkDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  StaText->clear();
  pbar->setValue(0);
  // Showing again clears the status and the bar, then ticks the remembered choice only if its box
  // is enabled; choice 4 outside performance mode is not ticked again.
  if (last_ > 0 && TypeCh[static_cast<std::size_t>(last_)]->isEnabled()) choose(last_);
}

void BulkDialog::follow() {
  const BulkDialogState& s = state();
  SSCommand1->setEnabled(s.startEnabled && !s.running);
  SSCommand2->setText(QString::fromStdString(s.secondButton));
  // When idle with no choice, every box is unticked; the blocker silences only the dialog's own
  // signals while this runs.
  if (!s.running && s.choice == BulkChoice::kNone) {
    const QSignalBlocker block(this);
    for (int i = 1; i <= 5; ++i) TypeCh[static_cast<std::size_t>(i)]->setChecked(false);
  }
  // The bar follows the logic's progress only while idle; during a run the BulkProgress handler
  // sets it instead.
  if (!s.running) pbar->setValue(s.progress);
}

}  // namespace quillon
