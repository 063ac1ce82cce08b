/*
 * Builds and drives the MIDI Setup dialog: three port lists (input, output, keyboard), the
 * keyboard remap and channel-thru boxes, four buttons and a module-parts label. load() fills the
 * lists and prefers ports found again under their remembered names. It then has the setup load and
 * shows the resulting choices. Enable, Disable and keyboard Activate pass the current list indexes
 * to the MidiSetup, which holds the state. Test asks the engine's identity to query the module,
 * and the dialog calls it again each time it becomes active. The caption and the parts label
 * follow status and part-count updates from the views.
 */
#include "windows/midi/midi_ioi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "windows/framework/look.h"
#include "windows/main/program_context.h"

namespace quillon {

MIDI_IOI::MIDI_IOI(ProgramContext& app, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app) {
  setObjectName(QStringLiteral("MIDI_IOI"));
  setWindowTitle(QStringLiteral(" Midi Setup "));
  // Not modal, so the editor windows stay usable while the setup is open.
  setModal(false);

  auto* grid = new QGridLayout(this);
  auto label = [this](const QString& text) {
    auto* l = new QLabel(text, this);
    return l;
  };
  auto combo = [this](const QString& name, const QString& tip) {
    auto* c = new QComboBox(this);
    c->setObjectName(name);
    c->setToolTip(tip);
    c->setMinimumWidth(twips(this, 3600));
    return c;
  };
  cbi = combo(QStringLiteral("cbi"), QStringLiteral("Select MIDI port which will receive data "));
  cbo = combo(QStringLiteral("cbo"), QStringLiteral("Select MIDI port which will transmit data"));
  cbk = combo(QStringLiteral("cbk"),
              QStringLiteral("Select MIDI port from which Editor will remap keyboard data (for "
                             "auditioning)"));
  grid->addWidget(label(QStringLiteral("MIDI In ")), 0, 0);
  grid->addWidget(cbi, 1, 0);
  grid->addWidget(label(QStringLiteral("MIDI Out ")), 0, 1);
  grid->addWidget(cbo, 1, 1);

  auto* keyboardFrame = new QGroupBox(QStringLiteral("MIDI IN (Keyboard Controller) "), this);
  auto* kbdRow = new QGridLayout(keyboardFrame);
  kbdRow->addWidget(cbk, 0, 0, 1, 2);
  ChKbd = new QCheckBox(QStringLiteral("Activate"), keyboardFrame);
  ChKbd->setObjectName(QStringLiteral("ChKbd"));
  ChKbd->setToolTip(QStringLiteral("Enable remapping of keybaord data to the XV"));
  CheckThru = new QCheckBox(QStringLiteral("Midi Channel Thru"), keyboardFrame);
  CheckThru->setObjectName(QStringLiteral("CheckThru"));
  kbdRow->addWidget(ChKbd, 1, 0);
  kbdRow->addWidget(CheckThru, 1, 1);
  grid->addWidget(keyboardFrame, 2, 0, 1, 2);

  auto* access = new QGroupBox(QStringLiteral("Midi Port Access"), this);
  auto* buttons = new QHBoxLayout(access);
  auto button = [&](const QString& name, const QString& text, const QString& tip) {
    auto* b = new QPushButton(text, access);
    b->setObjectName(name);
    b->setToolTip(tip);
    // Push buttons in a QDialog are auto-default. Turning that off keeps Enter from clicking
    // Enable, Test, Disable or Close.
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  Enable_IO = button(QStringLiteral("Enable_IO"), QStringLiteral("Enable"),
                     QStringLiteral("Enable Quillon to access the MIDI port"));
  Test_IO = button(QStringLiteral("Test_IO"), QStringLiteral("TEST"),
                   QStringLiteral("Sends a device inquiry to the XV. Reply includes OS rev."));
  Disable_IO =
      button(QStringLiteral("Disable_IO"), QStringLiteral("Disable"),
             QStringLiteral("Release the MIDI port (for use by non-multitasking MIDI software)"));
  Exit_IO = button(QStringLiteral("Exit_IO"), QStringLiteral("Close"),
                   QStringLiteral("Closes this window"));
  grid->addWidget(access, 3, 0, 1, 2);

  Parts = new QLabel(this);
  Parts->setObjectName(QStringLiteral("Parts"));
  grid->addWidget(Parts, 4, 0, 1, 2);
  auto* hint1 = label(QStringLiteral("IMPORTANT: For XV to communicate with Quillon:"));
  hint1->setObjectName(QStringLiteral("Label4"));
  auto* hint2 =
      label(QStringLiteral("System MIDI :  Receive Sw =ON;  MIDI Tx - EditData=ON;    "
                           "Utility Protect - System Exclusive Protect Sw=OFF"));
  hint2->setObjectName(QStringLiteral("Label5"));
  hint2->setWordWrap(true);
  grid->addWidget(hint1, 5, 0, 1, 2);
  grid->addWidget(hint2, 6, 0, 1, 2);
  // The dialog takes its layout's size and cannot be resized by hand.
  grid->setSizeConstraint(QLayout::SetFixedSize);

  connect(Enable_IO, &QPushButton::clicked, this, [this] { enable(); });
  connect(Disable_IO, &QPushButton::clicked, this, [this] { disable(); });
  connect(Test_IO, &QPushButton::clicked, this, [this] { test(); });
  connect(Exit_IO, &QPushButton::clicked, this, [this] { hide(); });
  // clicked fires only on user clicks. setChecked calls, such as those in load() and
  // keyboardActivateClicked, do not re-enter this handler.
  connect(ChKbd, &QCheckBox::clicked, this, [this] { keyboardActivateClicked(); });
  connect(CheckThru, &QCheckBox::toggled, this,
          [this](bool on) { app_.setup.state.midiChannelThru = on; });

  // A caption from the setup retitles the window and refreshes the parts count.
  app_.views.onStatus(StatusTarget::kSetupCaption, this, [this](std::string_view text) {
    setWindowTitle(QString::fromStdString(std::string(text)));
    showParts();
  });
  app_.views.onAction<action::PartCount>(this, [this](const action::PartCount&) { showParts(); });
  showParts();
}

void MIDI_IOI::showParts() {
  Parts->setText(QStringLiteral("Module parts: %1").arg(app_.session.partCount()));
}

void MIDI_IOI::fillLists() {
  // The blockers keep clearing and refilling from emitting index-change signals on the way.
  const QSignalBlocker b1(cbi), b2(cbo), b3(cbk);
  cbi->clear();
  cbo->clear();
  cbk->clear();
  for (const auto& n : app_.setup.inputNames()) {
    cbi->addItem(QString::fromStdString(n));
    // The keyboard list is filled from the input names, so cbk and cbi share indexes.
    cbk->addItem(QString::fromStdString(n));
  }
  for (const auto& n : app_.setup.outputNames()) cbo->addItem(QString::fromStdString(n));
}

void MIDI_IOI::load() {
  auto& state = app_.setup.state;
  {
    const QSignalBlocker b(ChKbd);
    ChKbd->setChecked(state.keyboardActivate);
  }
  // This call is not blocked, so the toggled handler writes the same value back into state.
  CheckThru->setChecked(state.midiChannelThru);
  fillLists();
  // A port found again under its remembered name wins over a shifted index.
  const auto inputs = app_.setup.inputNames();
  const auto outputs = app_.setup.outputNames();
  const RememberedPorts& remembered = app_.rememberedPorts;
  state.inPort = preferRemembered(inputs, state.inPort, remembered.in);
  state.outPort = preferRemembered(outputs, state.outPort, remembered.out);
  state.keyboardPort = preferRemembered(inputs, state.keyboardPort, remembered.keyboard);
  // Runs after the three remembered-port choices are written into state.
  app_.setup.load();
  {
    // The box is set again so it shows keyboardActivate as setup.load left it.
    const QSignalBlocker b(ChKbd);
    ChKbd->setChecked(state.keyboardActivate);
  }
  const QSignalBlocker b1(cbi), b2(cbo), b3(cbk);
  cbi->setCurrentIndex(state.inPort);
  cbo->setCurrentIndex(state.outPort);
  // A keyboard port past the list's end shows no selection. For example, stored port 4 with three
  // inputs gives -1.
  cbk->setCurrentIndex(state.keyboardPort < cbk->count() ? state.keyboardPort : -1);
  // After load the ports count as open: Enable is greyed and Disable is live.
  Enable_IO->setEnabled(false);
  Disable_IO->setEnabled(true);
}

void MIDI_IOI::enable() {
  // Only one of Enable and Disable is clickable at a time.
  Enable_IO->setEnabled(false);
  Disable_IO->setEnabled(true);
  // An empty list gives currentIndex -1, which is passed on unchanged.
  app_.setup.enable(cbi->currentIndex(), cbo->currentIndex(), cbk->currentIndex(),
                    ChKbd->isChecked(), CheckThru->isChecked());
}

void MIDI_IOI::disable() {
  Disable_IO->setEnabled(false);
  Enable_IO->setEnabled(true);
  app_.setup.disable(cbi->currentIndex(), cbo->currentIndex(), cbk->currentIndex());
}

void MIDI_IOI::test() {
  app_.engine.identity.Test();
}

void MIDI_IOI::keyboardActivateClicked() {
  // The box ends up showing what the setup returns, not what the user clicked.
  const bool ticked =
      app_.setup.keyboardActivate(ChKbd->isChecked(), cbk->currentIndex(), cbi->currentIndex());
  const QSignalBlocker b(ChKbd);
  ChKbd->setChecked(ticked);
}

void MIDI_IOI::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Each activation sends a test, so switching back to the dialog queries the module again.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) test();
}

void MIDI_IOI::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  showParts();  // learnt from the module since the last look
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // Re-centred on the primary screen every time it is shown, whatever place it was moved to
    // before.
    move(screen->availableGeometry().center() - rect().center());
  }
}

void MIDI_IOI::keyPressEvent(QKeyEvent* event) {
  // Esc would reject the dialog; the window closes only by its Close button.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

}  // namespace quillon
