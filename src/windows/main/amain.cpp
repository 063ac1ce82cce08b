#include "windows/main/amain.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "windows/files/data_file_window.h"
#include "windows/framework/look.h"
#include "windows/framework/player_keys.h"
#include "windows/framework/show_message.h"
#include "windows/main/about_box.h"
#include "windows/main/help_window.h"
#include "windows/main/program_context.h"
#include "windows/main/vpiano.h"
#include "windows/midi/last_com.h"
#include "windows/midi/log_midi.h"
#include "windows/midi/midi_ioi.h"
#include "windows/midi/midi_menu.h"
#include "windows/patch/patch_windows.h"
#include "windows/rhythm/rhythm_windows.h"
#include "windows/setup/expansion_setup.h"
#include "windows/transfer/bulk_dialog.h"
#include "windows/transfer/rpq_window.h"

namespace quillon {
namespace {

// The frame of the panels. While no panel of the chosen view is shown, it names the view.
class PanelFrame final : public QWidget {
 public:
  PanelFrame(QWidget* parent, std::function<int()> view)
      : QWidget(parent), view_(std::move(view)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    for (const QObject* child : children()) {
      if (const auto* w = qobject_cast<const QWidget*>(child); w != nullptr && w->isVisible()) {
        return;
      }
    }
    static const char* const kNames[] = {"SYSTEM", "PERFORMANCE", "PATCHES", "RHYTHM"};
    const int v = view_();
    QPainter p(this);
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 3);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x1c, 0x2a, 0x33));
    p.drawText(rect(), Qt::AlignCenter,
               v >= 0 && v < 4 ? QString::fromLatin1(kNames[v]) : QStringLiteral("QUILLON"));
  }

 private:
  std::function<int()> view_;
};

}  // namespace

AMAIN::AMAIN(ProgramContext& app) : app_(app) {
  setObjectName(QStringLiteral("AMAIN"));
  setWindowTitle(QStringLiteral("Quillon"));
  setAcceptDrops(true);
}

AMAIN::~AMAIN() {
  // The command windows have no owner (they stand on their own on the desktop).
  delete log_;
  delete lastCom_;
}

void AMAIN::load() {
  buildMenus();
  buildToolbar();

  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The frame holds the panels at fixed places; it grows with the window.
  frame_ = new PanelFrame(central, [this] { return view_; });
  frame_->setObjectName(QStringLiteral("Frame"));
  frame_->setMinimumSize(twips(this, 12000), twips(this, 5400));
  column->addWidget(frame_, 1);
  piano_ = new VPiano(app_.player, central);
  column->addWidget(piano_);
  setCentralWidget(central);
  buildStatusBar();

  app_.player.markKey = [this](int note, bool marked) { piano_->keys()->mark(note, marked); };
  app_.player.playerChanged = [this] { piano_->follow(); };

  log_ = new LogMidi(app_);
  lastCom_ = new LastCom(app_);
  app_.player.showCommandWindow = [this](bool log) {
    QWidget* w = log ? static_cast<QWidget*>(log_) : static_cast<QWidget*>(lastCom_);
    w->show();
    w->raise();
    w->activateWindow();
    if (log) {
      log_->rebuild();
    } else {
      lastCom_->rebuild();
    }
  };
  rpq_ = new RPQWindow(app_, this);
  midiMenu_ = new MidiMenu(app_, this);

  // The module chose a performance while another mode is shown: the performance view.
  app_.views.onAction<action::SwitchToPerformance>(
      this, [this](const action::SwitchToPerformance&) { viewSwitch(1); });

  // The setup window loads hidden: it opens the ports and sends the first identity request.
  midiSetup_ = new MIDI_IOI(app_, this);
  midiSetup_->load();
  app_.playerKeys().attach(this);
  app_.playerKeys().attach(midiSetup_);
  // The editor windows: panels in the frame, tool windows owned by this window.
  WindowHost& host = app_.host;
  host.attach(frame_, this);
  host.layoutPanels = [this](int code) { layoutPanels(code); };
  host.lendMenu("PTB", midiMenu_->PTB);
  host.lendMenu("PFB", midiMenu_->PFB);
  host.lendMenu("RHB", midiMenu_->RHB);
  loadPatchWindows(app_, host);
  loadRhythmWindows(app_, host);
}

void AMAIN::buildMenus() {
  auto item = [this](QMenu* menu, const QString& text, const QKeySequence& key, auto slot) {
    QAction* a = menu->addAction(text);
    if (!key.isEmpty()) a->setShortcut(key);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  item(file, QStringLiteral("&Load XV Data File"), QKeySequence(Qt::CTRL | Qt::Key_O),
       [this] { loadDataFile(); });
  item(file, QStringLiteral("&Save XV Data File"), QKeySequence(Qt::CTRL | Qt::Key_A),
       [this] { saveDataFile(); });
  file->addSeparator();
  item(file, QStringLiteral("E&xit"), QKeySequence(), [this] { close(); });

  QMenu* midi = menuBar()->addMenu(QStringLiteral("&Midi"));
  item(midi, QStringLiteral("&Midi Setup "), QKeySequence(Qt::Key_F2), [this] {
    midiSetup_->show();
    midiSetup_->raise();
    midiSetup_->activateWindow();
  });
  item(midi, QStringLiteral("&Receive Data From XV"), QKeySequence(Qt::CTRL | Qt::Key_R),
       [this] { receiveData(); });
  item(midi, QStringLiteral("&Transmit Data To XV"), QKeySequence(Qt::CTRL | Qt::Key_T),
       [this] { transmitData(); });

  QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
  item(view, QStringLiteral("&System"), QKeySequence(Qt::Key_F8), [this] { viewSwitch(0); });
  item(view, QStringLiteral("&Performance"), QKeySequence(Qt::Key_F5), [this] { viewSwitch(1); });
  item(view, QStringLiteral("Pa&tches"), QKeySequence(Qt::Key_F6), [this] { viewSwitch(2); });
  item(view, QStringLiteral("&Rhythm"), QKeySequence(Qt::Key_F7), [this] { viewSwitch(3); });
  item(view, QStringLiteral("&V-Piano"), QKeySequence(Qt::CTRL | Qt::Key_F1),
       [this] { piano_->setVisible(!piano_->isVisible()); });

  QAction* mixer = menuBar()->addAction(QStringLiteral("MIXER"));
  connect(mixer, &QAction::triggered, this, [this] {
    if (QWidget* m = panel(WindowId::MIXER)) m->setVisible(!m->isVisible());
  });

  QMenu* libs = menuBar()->addMenu(QStringLiteral("&Librarians"));
  for (const auto& [text, id] :
       {std::pair{QStringLiteral("&Patch Librarian"), WindowId::Lib_Ptch},
        std::pair{QStringLiteral("&MultiFX Librarian"), WindowId::Lib_MFX},
        std::pair{QStringLiteral("&Rhythm Tone Librarian"), WindowId::Lib_Rhm}}) {
    item(libs, text, QKeySequence(), [this, w = id] { app_.host.show(w); });
  }

  QMenu* setup = menuBar()->addMenu(QStringLiteral("&Setup"));
  item(setup, QStringLiteral("&Expansion Boards"), QKeySequence(), [this] { expansionBoards(); });

  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  item(help, QStringLiteral("&Help Contents"), QKeySequence(Qt::Key_F1),
       [this] { helpContents(); });
  item(help, QStringLiteral("&About"), QKeySequence(), [this] { about(); });
}

void AMAIN::buildToolbar() {
  auto* bar = new QToolBar(QStringLiteral("Views"), this);
  bar->setObjectName(QStringLiteral("Toolbar"));
  bar->setMovable(false);
  bar->setFloatable(false);
  auto* row = new QWidget(bar);
  auto* layout = new QHBoxLayout(row);
  // The toolbar is 60 twips higher than a button; buttons stand 15 twips apart.
  layout->setContentsMargins(twips(this, 30), twips(this, 30), twips(this, 30), twips(this, 30));
  layout->setSpacing(twips(this, 15));
  static const char* const kCaptions[] = {"SYSTEM", "PERFORMANCE", "PATCH", "RHYTHM"};
  for (int code = 0; code < 4; ++code) {
    auto* b = new QToolButton(row);
    b->setObjectName(QStringLiteral("SSBAR%1").arg(code));
    b->setText(QString::fromLatin1(kCaptions[code]));
    b->setCheckable(true);
    b->setAutoExclusive(false);
    // A click or an accessible toggle checks the button: the view switches. Unchecking the
    // shown view's button leaves it shown.
    connect(b, &QToolButton::toggled, this, [this, code, b](bool on) {
      if (on && view_ != code) {
        viewSwitch(code);
      } else if (!on && view_ == code) {
        const QSignalBlocker blocker(b);
        b->setChecked(true);
      }
    });
    SSBAR_[static_cast<std::size_t>(code)] = b;
  }
  for (const int code : {1, 2, 3, 0}) layout->addWidget(SSBAR_[static_cast<std::size_t>(code)]);
  layout->addSpacing(twips(this, 60) - layout->spacing());
  SpyLab_ = new QLabel(row);
  SpyLab_->setObjectName(QStringLiteral("SpyLab"));
  SpyLab_->setMinimumWidth(twips(this, 6000));
  SpyLab_->setTextInteractionFlags(Qt::NoTextInteraction);
  layout->addWidget(SpyLab_, 1);
  bar->addWidget(row);
  addToolBar(Qt::TopToolBarArea, bar);
  app_.views.onStatus(StatusTarget::kSentLabel, this, [this](std::string_view text) {
    SpyLab_->setText(QString::fromStdString(std::string(text)));
  });
}

void AMAIN::buildStatusBar() {
  static const int kWidths[] = {1400, 2400, 3800, 0};
  for (std::size_t n = 0; n < 4; ++n) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("Stat%1").arg(n + 1));
    if (kWidths[n] > 0) {
      label->setMinimumWidth(twips(this, kWidths[n]));
      statusBar()->addWidget(label);
    } else {
      statusBar()->addWidget(label, 1);
    }
    Stat_[n] = label;
  }
  Stat_[0]->setText(QStringLiteral("OFF-LINE"));
  const std::pair<StatusTarget, std::size_t> targets[] = {{StatusTarget::kConnection, 0},
                                                          {StatusTarget::kKeyboard, 1},
                                                          {StatusTarget::kPanel3, 2},
                                                          {StatusTarget::kStatus, 3}};
  for (const auto& [target, n] : targets) {
    app_.views.onStatus(target, this, [label = Stat_[n]](std::string_view text) {
      label->setText(QString::fromStdString(std::string(text)));
    });
  }
}

void AMAIN::registerPanel(WindowId id, QWidget* p) {
  app_.host.registerPanel(id, p);
}

void AMAIN::registerToolWindow(WindowId id, QWidget* window) {
  app_.host.registerToolWindow(id, window);
}

QWidget* AMAIN::panel(WindowId id) const {
  return app_.host.isPanel(id) ? app_.host.window(id) : nullptr;
}

QWidget* AMAIN::toolWindow(WindowId id) const {
  return app_.host.isPanel(id) ? nullptr : app_.host.window(id);
}

void AMAIN::hideIfOpen(WindowId id) {
  app_.host.hide(id);
}

void AMAIN::place(WindowId id, int x, int y, bool show) {
  QWidget* w = app_.host.window(id);
  if (w == nullptr) return;
  w->move(x, y);
  if (show) w->show();
}

int AMAIN::widthOf(WindowId id) const {
  const QWidget* w = panel(id);
  return w == nullptr ? 0 : w->width();
}

void AMAIN::hideModeWindows(int mode) {
  using enum WindowId;
  if (mode == 1) {
    for (WindowId n : {D_MFXsource, D_Midi, D_Zones, D_Part, D_PatchSel, D_Perform, D_Reserv,
                       H_FXMix, Bn_PERF, W_WaveSel}) {
      hideIfOpen(n);
    }
  } else if (mode == 2) {
    hideIfOpen(E_Tone);
    hideIfOpen(G_Partial);
    patchToolSwitch(100);
    hideIfOpen(Bn_PATCH);
  } else if (mode == 3) {
    hideIfOpen(R_Tone);
    rhythmToolSwitch(100);
    hideIfOpen(Bn_RHYTHM);
  }
  for (WindowId n : {N_Patch, N_Rhythm, H_Chorus, H_Revb, H_MFX}) hideIfOpen(n);
}

void AMAIN::viewSwitch(int code) {
  using enum WindowId;
  if (code < 0 || code > 3) return;
  view_ = code;
  for (int c = 0; c < 4; ++c) {
    QToolButton* b = SSBAR_[static_cast<std::size_t>(c)];
    const QSignalBlocker blocker(b);
    b->setChecked(c == code);
  }
  hideIfOpen(W_WaveSel);
  hideIfOpen(A_SYS);
  hideIfOpen(A_Tune);
  auto rebuildMixer = [this] {
    if (mixerRebuild) mixerRebuild();
  };
  auto& system = app_.engine.system;
  switch (code) {
    case 1:
      app_.session.edit.EditMode = Mode::kPerformance;
      rebuildMixer();
      hideIfOpen(F_Patch);
      hideIfOpen(RR_Rhythm);
      hideModeWindows(2);
      hideModeWindows(3);
      system.setupSet(0, 2);
      rebuildMixer();
      place(D_Perform, 0, 0, true);
      place(D_Part, widthOf(D_Perform), 0, true);
      layoutPanels(0);
      if (QWidget* bank = panel(Bn_PERF)) {
        bank->showNormal();
        place(Bn_PERF, widthOf(D_Perform), panel(D_Perform) ? panel(D_Perform)->y() : 0, true);
      }
      break;
    case 2:
      app_.session.edit.EditMode = Mode::kPatch;
      rebuildMixer();
      system.setupSet(0, 1);
      hideModeWindows(1);
      hideModeWindows(3);
      hideIfOpen(RR_Rhythm);
      place(F_Patch, 0, 0, true);
      // The patch panel starts selecting: its "EDIT"/"SELECT" button waits for a choice.
      app_.host.startSelecting(Layout::kPatch);
      place(E_Tone, widthOf(F_Patch), 0, false);
      place(G_Partial, widthOf(F_Patch), 0, false);
      if (QWidget* bank = panel(Bn_PATCH)) {
        bank->showNormal();
        place(Bn_PATCH, widthOf(F_Patch), panel(F_Patch) ? panel(F_Patch)->y() : 0, true);
        layoutPanels(2);
      }
      break;
    case 3:
      app_.session.edit.EditMode = Mode::kRhythm;
      rebuildMixer();
      system.setupSet(0, 1);
      hideIfOpen(F_Patch);
      hideModeWindows(1);
      hideModeWindows(2);
      place(RR_Rhythm, 0, 0, true);
      app_.host.startSelecting(Layout::kRhythm);
      place(R_Tone, widthOf(RR_Rhythm), 0, false);
      if (QWidget* bank = panel(Bn_RHYTHM)) {
        bank->showNormal();
        place(Bn_RHYTHM, widthOf(RR_Rhythm), panel(RR_Rhythm) ? panel(RR_Rhythm)->y() : 0, true);
        layoutPanels(3);
      }
      break;
    default:  // System: a tool window over the current view; the edit mode stays.
      app_.host.show(A_SYS);
      break;
  }
  view_ = code;
  frame_->update();
}

void AMAIN::patchToolSwitch(int code) {
  app_.host.patchToolSwitch(code);
}

void AMAIN::rhythmToolSwitch(int code) {
  app_.host.rhythmToolSwitch(code);
}

void AMAIN::navigatorPlacement(int code) {
  if (code != 2 && code != 3) return;
  const WindowId navigator = code == 2 ? WindowId::N_Patch : WindowId::N_Rhythm;
  const QWidget* perform = panel(WindowId::D_Perform);
  place(navigator, perform ? perform->x() : 0, perform ? perform->height() : 0, true);
}

void AMAIN::layoutPanels(int code) {
  const int margin = twips(this, 500);
  auto fit = [&](QWidget* w) {
    if (w == nullptr || !w->isVisible()) return;
    w->resize(std::max(0, frame_->width() - w->x() - margin), w->height());
  };
  if (code == 0) {
    QWidget* part = panel(WindowId::D_Part);
    if (part == nullptr || !part->isVisible()) return;
    const QWidget* perform = panel(WindowId::D_Perform);
    part->resize(std::max(0, frame_->width() - part->x() - margin),
                 perform ? perform->height() : part->height());
  } else if (code == 1) {
    fit(panel(WindowId::Bn_PERF));
  } else if (code == 2) {
    fit(panel(WindowId::Bn_PATCH));
  } else if (code == 3) {
    // The rhythm bank window takes the rhythm panel's height and the frame's width.
    QWidget* bank = panel(WindowId::Bn_RHYTHM);
    const QWidget* rhythm = panel(WindowId::RR_Rhythm);
    if (bank != nullptr && bank->isVisible()) {
      bank->resize(std::max(0, frame_->width() - bank->x() - margin),
                   std::max(bank->sizeHint().height(), rhythm ? rhythm->height() : 0));
    }
  }
}

void AMAIN::windowStateToggle(QWidget* window, int code) {
  WindowHost::windowStateToggle(window, code);
}

void AMAIN::loadDataFile() {
  DataFileWindow window(app_, DialogUse::kLoad, this);
  window.exec();
}

void AMAIN::saveDataFile() {
  DataFileWindow window(app_, DialogUse::kSave, this);
  window.exec();
}

void AMAIN::receiveData() {
  app_.session.edit.Populating = false;
  BulkDialog dialog(app_, BulkDialog::Kind::kReceive, this);
  dialog.exec();
}

void AMAIN::transmitData() {
  BulkDialog dialog(app_, BulkDialog::Kind::kTransmit, this);
  dialog.exec();
}

void AMAIN::expansionBoards() {
  ExpansionSetupWindow dialog(app_, this);
  dialog.exec();
}

void AMAIN::helpContents() {
  auto* help = findChild<HelpWindow*>();
  if (help == nullptr) help = new HelpWindow(this);
  help->show();
  help->raise();
}

void AMAIN::about() {
  AboutBox box(this);
  box.exec();
}

void AMAIN::openDroppedFiles(const QStringList& paths) {
  std::vector<std::string> list;
  for (const QString& p : paths) list.push_back(p.toStdString());
  if (const auto r = loadDroppedFiles(app_.session.images, app_.session.edit, list)) {
    Stat_[3]->setText(QString::fromStdString(r->statusText));
  }
}

void AMAIN::closeEvent(QCloseEvent* event) {
  if (!closing_) {
    closing_ = true;
    app_.shutdown();
  }
  event->accept();
}

void AMAIN::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (frame_ == nullptr) return;
  layoutPanels(0);
  layoutPanels(1);
  layoutPanels(2);
  layoutPanels(3);
}

void AMAIN::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && piano_ != nullptr) {
    piano_->follow();
  }
}

void AMAIN::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void AMAIN::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) paths << url.toLocalFile();
  }
  openDroppedFiles(paths);
}

}  // namespace quillon
