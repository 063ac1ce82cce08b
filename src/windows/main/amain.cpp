/*
 * Builds and runs the main window: menus, a view toolbar, a scrollable frame that holds the editor
 * panels at fixed places, a virtual keyboard and a status bar. load() must run once after
 * construction. It wires the player and view callbacks, creates the command, MIDI and search
 * windows, has the load functions hand every editor window to the window host, and restores saved
 * window places. viewSwitch() drives the views: it sets the edit mode, hides other views' windows
 * and places the chosen view's panels. layoutPanels() and stretchDown() then fit the side panels
 * to the frame. On close, window places and library lists are saved before shutdown.
 */
#include "windows/main/amain.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <iostream>

#include "windows/edit/edit_commands.h"
#include "windows/effects/effect_windows.h"
#include "windows/files/data_file_window.h"
#include "windows/framework/look.h"
#include "windows/framework/player_keys.h"
#include "windows/framework/show_message.h"
#include "windows/library/library_window.h"
#include "windows/library/search_window.h"
#include "windows/main/about_box.h"
#include "windows/main/help_window.h"
#include "windows/main/program_context.h"
#include "windows/main/vpiano.h"
#include "windows/midi/last_com.h"
#include "windows/midi/log_midi.h"
#include "windows/midi/midi_ioi.h"
#include "windows/midi/midi_menu.h"
#include "windows/mixer/mixer_panel.h"
#include "windows/patch/patch_windows.h"
#include "windows/perform/perform_tools.h"
#include "windows/perform/perform_windows.h"
#include "windows/rhythm/rhythm_windows.h"
#include "windows/setup/expansion_setup.h"
#include "windows/system/system_windows.h"
#include "windows/transfer/bulk_dialog.h"
#include "windows/transfer/rpq_window.h"

namespace quillon {
namespace {

// Room left around a window for the window manager's frame (borders, a title bar above),
// which is not known before the window is shown.
constexpr QMargins kFrameRoom(8, 32, 8, 8);

// The frame of the panels. While no panel of the chosen view is shown, it names the view.
class PanelFrame final : public QWidget {
 public:
  // view is asked at paint time, so the caption follows a view switch once update() is called.
  PanelFrame(QWidget* parent, std::function<int()> view)
      : QWidget(parent), view_(std::move(view)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    // Paints nothing while any child widget is visible. Otherwise it paints the view's name in
    // large bold type, or the program name for a code outside 0..3.
    for (const QObject* child : children()) {
      if (const auto* w = qobject_cast<const QWidget*>(child); w != nullptr && w->isVisible()) {
        return;
      }
    }
    // Indexed by the same view codes as viewSwitch: 0 system, 1 performance, 2 patches, 3 rhythm.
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
  // Only the title and drop acceptance are set here; everything else is created in load().
  setAcceptDrops(true);
}

AMAIN::~AMAIN() {
  // The command windows have no owner (they stand on their own on the desktop).
  delete log_;
  delete lastCom_;
}

void AMAIN::load() {
  // buildMenus must run first: it creates editCommands_, whose toolbar buildToolbar adds.
  buildMenus();
  buildToolbar();

  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The frame holds the panels at fixed places; it grows with the window, and a window too
  // small for the panels scrolls it.
  scroll_ = new QScrollArea(central);
  scroll_->setObjectName(QStringLiteral("FrameScroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setFocusPolicy(Qt::NoFocus);  // keys go on to the panels and the player
  frame_ = new PanelFrame(scroll_, [this] { return view_; });
  frame_->setObjectName(QStringLiteral("Frame"));
  // A first minimum, which the end of load() widens to fit the largest view's panels.
  frame_->setMinimumSize(twips(this, 12000), twips(this, 5400));
  scroll_->setWidget(frame_);
  // Watching the frame's resizes lets eventFilter refit the panels beside the editors.
  frame_->installEventFilter(this);
  column->addWidget(scroll_, 1);
  piano_ = new VPiano(app_.player, central);
  column->addWidget(piano_);
  setCentralWidget(central);
  buildStatusBar();

  // These player callbacks use piano_, so they are set only after the piano exists.
  app_.player.markKey = [this](int note, bool marked) { piano_->keys()->mark(note, marked); };
  app_.player.playerChanged = [this] { piano_->follow(); };

  // Created without a parent, so the destructor deletes them.
  log_ = new LogMidi(app_);
  lastCom_ = new LastCom(app_);
  // Each request brings the chosen command window forward and rebuilds its contents.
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
  midiMenu_ = new MidiMenu(app_, app_.dataDir, this);

  // The module chose a performance while another mode is shown: the performance view.
  app_.views.onAction<action::SwitchToPerformance>(
      this, [this](const action::SwitchToPerformance&) { viewSwitch(1); });
  // A factory sound chosen while the virtual module answers: it can only take the name, and
  // the musician is told so once.
  auto factoryChoice = [this](int msb, int lsb) {
    // MSB 85, 86 or 87 with LSB 0 counts as a user sound and is never reported. Otherwise the
    // notice appears only while the extra output is open, and only once per run because the flag
    // stays set. For example, msb 87 / lsb 0 returns at once; msb 89 / lsb 0 shows the notice the
    // first time.
    const bool user = lsb == 0 && (msb == 85 || msb == 86 || msb == 87);
    if (user || toldNoFactorySounds_ || !app_.out.extraOpen()) return;
    toldNoFactorySounds_ = true;
    notice(
        QStringLiteral("The virtual module holds no factory sounds: it takes the chosen "
                       "sound's name and keeps its own values"));
  };
  // Patch and performance choices share the same once-only check.
  app_.views.onAction<action::ShowPatch>(
      this, [factoryChoice](const action::ShowPatch& a) { factoryChoice(a.msb, a.lsb); });
  app_.views.onAction<action::ShowPerformance>(
      this, [factoryChoice](const action::ShowPerformance& a) { factoryChoice(a.msb, a.lsb); });

  // The setup window loads hidden: it opens the ports and sends the first identity request.
  midiSetup_ = new MIDI_IOI(app_, this);
  midiSetup_->load();
  // Player keys work in the main window and in the setup window alike.
  app_.playerKeys().attach(this);
  app_.playerKeys().attach(midiSetup_);
  // The editor windows: panels in the frame, tool windows owned by this window.
  WindowHost& host = app_.host;
  host.attach(frame_, this);
  // The host calls back with the codes layoutPanels understands.
  host.layoutPanels = [this](int code) { layoutPanels(code); };
  // The bank menus belong to the MIDI menu, so midiMenu_ must exist before they are lent by name.
  host.lendMenu("PTB", midiMenu_->PTB);
  host.lendMenu("PFB", midiMenu_->PFB);
  host.lendMenu("RHB", midiMenu_->RHB);
  loadPatchWindows(app_, host);
  loadRhythmWindows(app_, host);
  loadPerformWindows(app_, host);
  loadPerformTools(app_, host);
  loadSystemWindows(app_, host);
  loadLibraryWindows(app_, host, app_.dataDir, app_.setReceiving);
  // The MFX window reads the types' defaults from presetmfx.dat beside the program.
  loadEffectWindows(app_, host, [] {
    return readPresetMfx(QCoreApplication::applicationDirPath().toStdString());
  });
  MixerPanel* mixer = loadMixer(app_, host);
  // viewSwitch calls this to redraw the mixer's face whenever it changes the edit mode.
  mixerRebuild = [mixer] { mixer->showFace(); };
  // Shown and moved windows are watched: the tool windows' places are kept, and the panels
  // beside the editors take the frame's height.
  for (const WindowId id : allWindows()) {
    if (QWidget* w = host.window(id)) w->installEventFilter(this);
  }
  // Only ever grown: the frame's minimum becomes at least the size the widest view needs.
  frame_->setMinimumSize(frame_->minimumSize().expandedTo(panelsSize()));
  // Runs last, when every tool window exists to be moved. Without a saved main-window place the
  // window is fitted to the screen instead.
  restoreWindowPlaces(app_.settings.windows);
}

void AMAIN::buildMenus() {
  // Adds an action and sets a shortcut only when one is given. The action is connected with this
  // window as context, so the connection ends with the window.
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

  // Added here so its menu falls between File and Midi in the menu bar.
  editCommands_ = new EditCommands(app_, this);
  editCommands_->addMenu(menuBar());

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
  // View codes are 0 system, 1 performance, 2 patches, 3 rhythm; the same numbers index SSBAR_ and
  // the frame's caption.
  item(view, QStringLiteral("&System"), QKeySequence(Qt::Key_F8), [this] { viewSwitch(0); });
  item(view, QStringLiteral("&Performance"), QKeySequence(Qt::Key_F5), [this] { viewSwitch(1); });
  item(view, QStringLiteral("Pa&tches"), QKeySequence(Qt::Key_F6), [this] { viewSwitch(2); });
  item(view, QStringLiteral("&Rhythm"), QKeySequence(Qt::Key_F7), [this] { viewSwitch(3); });
  item(view, QStringLiteral("&V-Piano"), QKeySequence(Qt::CTRL | Qt::Key_F1),
       [this] { piano_->setVisible(!piano_->isVisible()); });

  // A top-level action rather than a menu; it toggles the mixer panel when one exists.
  QAction* mixer = menuBar()->addAction(QStringLiteral("MIXER"));
  connect(mixer, &QAction::triggered, this, [this] {
    if (QWidget* m = panel(WindowId::MIXER)) m->setVisible(!m->isVisible());
  });

  QMenu* libs = menuBar()->addMenu(QStringLiteral("&Librarians"));
  for (const auto& [text, id] :
       {std::pair{QStringLiteral("&Patch Librarian"), WindowId::Lib_Ptch},
        std::pair{QStringLiteral("&MultiFX Librarian"), WindowId::Lib_MFX},
        std::pair{QStringLiteral("&Rhythm Tone Librarian"), WindowId::Lib_Rhm},
        std::pair{QStringLiteral("&Chorus Librarian"), WindowId::Lib_Chorus},
        std::pair{QStringLiteral("Re&verb Librarian"), WindowId::Lib_Rev}}) {
    // The id is copied into each lambda so every item shows its own librarian.
    item(libs, text, QKeySequence(), [this, w = id] { app_.host.show(w); });
  }
  libs->addSeparator();
  item(libs, QStringLiteral("&Find a Sound..."), QKeySequence(Qt::CTRL | Qt::Key_F),
       [this] { findSound(); });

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
  // Built in code order so SSBAR_'s index equals the view code, then laid out as performance,
  // patch, rhythm, system.
  for (int code = 0; code < 4; ++code) {
    auto* b = new QToolButton(row);
    b->setObjectName(QStringLiteral("SSBAR%1").arg(code));
    b->setText(QString::fromLatin1(kCaptions[code]));
    b->setCheckable(true);
    // Not auto-exclusive: viewSwitch checks exactly one button itself, with signals blocked.
    b->setAutoExclusive(false);
    // A click or an accessible toggle checks the button: the view switches. Unchecking the
    // shown view's button leaves it shown.
    connect(b, &QToolButton::toggled, this, [this, code, b](bool on) {
      if (on && view_ != code) {
        viewSwitch(code);
      } else if (!on && view_ == code) {
        // Blocking signals keeps the re-check from running this handler again.
        const QSignalBlocker blocker(b);
        b->setChecked(true);
      }
    });
    SSBAR_[static_cast<std::size_t>(code)] = b;
  }
  for (const int code : {1, 2, 3, 0}) layout->addWidget(SSBAR_[static_cast<std::size_t>(code)]);
  // Makes the total gap before the label 60 twips, since the layout already adds its own spacing
  // between items.
  layout->addSpacing(twips(this, 60) - layout->spacing());
  SpyLab_ = new QLabel(row);
  SpyLab_->setObjectName(QStringLiteral("SpyLab"));
  SpyLab_->setMinimumWidth(twips(this, 6000));
  SpyLab_->setTextInteractionFlags(Qt::NoTextInteraction);
  layout->addWidget(SpyLab_, 1);
  bar->addWidget(row);
  addToolBar(Qt::TopToolBarArea, bar);
  addToolBar(Qt::TopToolBarArea, editCommands_->toolbar());
  // Text of sent messages from the views lands in the label beside the buttons.
  app_.views.onStatus(StatusTarget::kSentLabel, this, [this](std::string_view text) {
    SpyLab_->setText(QString::fromStdString(std::string(text)));
  });
}

void AMAIN::buildStatusBar() {
  // Three fields with fixed minimum widths in twips; the fourth, marked 0, takes the remaining
  // width with stretch 1.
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
  // Sits at the right as a permanent widget and stays hidden while empty.
  notice_ = new QLabel(this);
  notice_->setObjectName(QStringLiteral("Notice"));
  notice_->hide();
  statusBar()->addPermanentWidget(notice_);
  Stat_[0]->setText(QStringLiteral("OFF-LINE"));
  // Each status target writes one field: connection to the first, which starts as OFF-LINE, then
  // keyboard, panel 3 and general status.
  const std::pair<StatusTarget, std::size_t> targets[] = {{StatusTarget::kConnection, 0},
                                                          {StatusTarget::kKeyboard, 1},
                                                          {StatusTarget::kPanel3, 2},
                                                          {StatusTarget::kStatus, 3}};
  for (const auto& [target, n] : targets) {
    // The label pointer is captured, so the handler never indexes Stat_ later.
    app_.views.onStatus(target, this, [label = Stat_[n]](std::string_view text) {
      label->setText(QString::fromStdString(std::string(text)));
    });
  }
}

void AMAIN::notice(const QString& text) {
  notice_->setText(text);
  notice_->setAccessibleName(text);
  // An empty text hides the notice; the accessible name follows the text so assistive tools read
  // it.
  notice_->setVisible(!text.isEmpty());
}

void AMAIN::registerPanel(WindowId id, QWidget* p) {
  // Only windows the host accepts are watched for show and move events.
  if (app_.host.registerPanel(id, p)) p->installEventFilter(this);
}

void AMAIN::registerToolWindow(WindowId id, QWidget* window) {
  if (app_.host.registerToolWindow(id, window)) window->installEventFilter(this);
}

bool AMAIN::stretches(const QWidget* panel) const {
  // These four panels are the ones that fill the frame down to its bottom edge.
  return panel != nullptr &&
         (panel == this->panel(WindowId::Bn_PATCH) || panel == this->panel(WindowId::G_Partial) ||
          panel == this->panel(WindowId::Bn_RHYTHM) || panel == this->panel(WindowId::Bn_PERF));
}

void AMAIN::stretchDown(QWidget* panel) {
  if (!stretches(panel)) return;
  // The height runs from the panel's top to the frame's bottom but never below the minimum size
  // hint. A panel at y 100 in a frame 600 high gets 500 unless its hint asks for more. Skipping an
  // equal height avoids a needless resize.
  const int height = std::max(panel->minimumSizeHint().height(), frame_->height() - panel->y());
  if (panel->height() != height) panel->resize(panel->width(), height);
}

bool AMAIN::eventFilter(QObject* watched, QEvent* event) {
  // Any frame resize refits all four side layouts and the partial panel. Returning false lets the
  // frame still handle its own resize.
  if (watched == frame_ && event->type() == QEvent::Resize) {
    // The frame follows the window (or scrolls): the panels beside the editors follow it.
    layoutPanels(0);
    layoutPanels(1);
    layoutPanels(2);
    layoutPanels(3);
    stretchDown(panel(WindowId::G_Partial));
    return false;
  }
  auto* w = qobject_cast<QWidget*>(watched);
  if (w != nullptr && event->type() == QEvent::Show) {
    // Top-level windows shown once are remembered so windowPlaces saves them; panels inside the
    // frame are not windows and are left out.
    if (w->isWindow()) placed_.insert(w);
    stretchDown(w);
  } else if (w != nullptr && event->type() == QEvent::Move) {
    // A moved panel's top changes the height left below it, so it is stretched again.
    stretchDown(w);
  }
  return QMainWindow::eventFilter(watched, event);
}

QSize AMAIN::panelsSize() const {
  // Each view: the editor panel at the left, and what stands beside it in turn.
  struct View {
    WindowId left;
    std::vector<WindowId> beside;
  };
  static const View kViews[] = {
      {WindowId::D_Perform, {WindowId::D_Part, WindowId::Bn_PERF}},
      {WindowId::F_Patch, {WindowId::E_Tone, WindowId::G_Partial, WindowId::Bn_PATCH}},
      {WindowId::RR_Rhythm, {WindowId::R_Tone, WindowId::Bn_RHYTHM}},
  };
  const int margin = twips(this, 500);
  QSize need;
  for (const View& v : kViews) {
    const QWidget* left = panel(v.left);
    if (left == nullptr) continue;
    const QSize l = left->size().expandedTo(left->sizeHint());
    int width = 0;
    int height = l.height();
    for (const WindowId id : v.beside) {
      const QWidget* p = panel(id);
      if (p == nullptr) continue;
      const QSize s = p->sizeHint().expandedTo(p->minimumSizeHint());
      width = std::max(width, s.width());
      height = std::max(height, s.height());
    }
    need = need.expandedTo(QSize(l.width() + width + margin, height));
  }
  return need;
}

void AMAIN::fitToScreen() {
  // Sizes the window to the frame's minimum plus the menu, toolbar, status bar and visible piano.
  // The size is bounded by the screen's available area less the frame room and centred there.
  // Nothing changes when no screen is found.
  const QScreen* screen =
      this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect room = screen->availableGeometry().marginsRemoved(kFrameRoom);
  // Menu bar, toolbar, piano and status bar around the frame.
  int chrome = menuBar()->sizeHint().height() + statusBar()->sizeHint().height();
  if (const auto* bar = findChild<QToolBar*>(QStringLiteral("Toolbar"))) {
    chrome += bar->sizeHint().height();
  }
  if (piano_ != nullptr && !piano_->isHidden()) chrome += piano_->sizeHint().height();
  QSize want(frame_->minimumWidth(), frame_->minimumHeight() + chrome);
  want = want.boundedTo(room.size());
  setGeometry(QRect(room.center() - QPoint(want.width() / 2, want.height() / 2), want));
}

std::vector<WindowPlace> AMAIN::windowPlaces() const {
  std::vector<WindowPlace> places;
  // Places are stored as signed 16-bit numbers, so 40000 is clamped to 32767.
  auto number = [](int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); };
  // normalGeometry keeps the unmaximised rectangle when it is valid; the maximised state is saved
  // beside it as a flag.
  const QRect g = normalGeometry().isValid() ? normalGeometry() : geometry();
  places.push_back({"AMAIN", number(g.x()), number(g.y()), number(g.width()), number(g.height()),
                    isMaximized()});
  for (const WindowId id : allWindows()) {
    const QWidget* w = toolWindow(id);
    // Only tool windows that were shown or restored are saved, and with their position only.
    if (w == nullptr || placed_.count(w) == 0) continue;
    places.push_back({std::string(windowName(id)), number(w->x()), number(w->y())});
  }
  return places;
}

void AMAIN::restoreWindowPlaces(const std::vector<WindowPlace>& places) {
  bool mainPlaced = false;
  for (const WindowPlace& p : places) {
    if (p.name == "AMAIN") {
      QRect r(p.x, p.y, p.width, p.height);
      const QScreen* screen = QGuiApplication::screenAt(r.center());
      // A saved rectangle that is empty, or whose centre lies on no current screen, is dropped.
      if (screen == nullptr || r.isEmpty()) continue;
      // Inside the screen's available area, with room for the window manager's frame.
      const QRect room = screen->availableGeometry().marginsRemoved(kFrameRoom);
      // Shrunk to fit first, then clamped inside the room. For example, a 900-wide window at x
      // 1500 in a room starting at 0 and 1600 wide moves to x 700.
      r.setSize(r.size().boundedTo(room.size()));
      r.moveLeft(std::clamp(r.left(), room.left(), room.left() + room.width() - r.width()));
      r.moveTop(std::clamp(r.top(), room.top(), room.top() + room.height() - r.height()));
      setGeometry(r);
      // Maximising comes after the geometry is set, keeping that rectangle as the normal size.
      if (p.maximised) setWindowState(windowState() | Qt::WindowMaximized);
      mainPlaced = true;
      continue;
    }
    const auto id = windowByName(p.name);
    // An unknown name or a name that maps to a panel finds no tool window and is skipped.
    QWidget* w = id ? toolWindow(*id) : nullptr;
    // A tool window comes back where its corner can still be seen and grabbed.
    if (w == nullptr || QGuiApplication::screenAt(QPoint(p.x, p.y) + QPoint(24, 12)) == nullptr)
      continue;
    w->move(p.x, p.y);
    // Restored windows count as placed, so their place is saved again even if they are not shown
    // this run.
    placed_.insert(w);
  }
  if (!mainPlaced) fitToScreen();
}

QWidget* AMAIN::panel(WindowId id) const {
  // The host tells panels from tool windows: panel() yields null for a tool window, and
  // toolWindow() yields null for a panel.
  return app_.host.isPanel(id) ? app_.host.window(id) : nullptr;
}

QWidget* AMAIN::toolWindow(WindowId id) const {
  return app_.host.isPanel(id) ? nullptr : app_.host.window(id);
}

void AMAIN::hideIfOpen(WindowId id) {
  app_.host.hide(id);
}

void AMAIN::place(WindowId id, int x, int y, bool show) {
  // Moves the window within its parent's coordinates and shows it only when asked.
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
  // Hides the windows that belong to the given view (1 performance, 2 patch, 3 rhythm). The
  // navigator and effect windows below are hidden for any mode.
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
  // Codes outside 0..3 are ignored. The buttons are set with signals blocked so their toggled
  // handler does not call back here.
  if (code < 0 || code > 3) return;
  view_ = code;
  for (int c = 0; c < 4; ++c) {
    QToolButton* b = SSBAR_[static_cast<std::size_t>(c)];
    const QSignalBlocker blocker(b);
    b->setChecked(c == code);
  }
  // These tool windows close on every switch, including a switch to the system view.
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
      // The mixer is rebuilt both before and after setupSet.
      rebuildMixer();
      hideIfOpen(F_Patch);
      hideIfOpen(RR_Rhythm);
      hideModeWindows(2);
      hideModeWindows(3);
      system.setupSet(0, 2);
      rebuildMixer();
      // The performance panel goes at the frame's corner, with the part panel to its right. The
      // bank panel is placed at the same spot and raised above it.
      place(D_Perform, 0, 0, true);
      place(D_Part, widthOf(D_Perform), 0, true);
      layoutPanels(0);
      if (QWidget* bank = panel(Bn_PERF)) {
        bank->showNormal();
        place(Bn_PERF, widthOf(D_Perform), panel(D_Perform) ? panel(D_Perform)->y() : 0, true);
        bank->raise();
        layoutPanels(1);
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
      // The tone and partial panels are moved beside the patch panel but not shown here.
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
  // The frame repaints its caption for the new view, and the edit commands are refreshed for the
  // new mode.
  frame_->update();
  if (editCommands_ != nullptr) editCommands_->refresh();
}

void AMAIN::patchToolSwitch(int code) {
  app_.host.patchToolSwitch(code);
}

void AMAIN::rhythmToolSwitch(int code) {
  app_.host.rhythmToolSwitch(code);
}

void AMAIN::navigatorPlacement(int code) {
  // Only codes 2 and 3 reach the host; any other code does nothing.
  if (code != 2 && code != 3) return;
  app_.host.placeNavigator(code);
}

void AMAIN::layoutPanels(int code) {
  const int margin = twips(this, 500);
  // Widens a visible panel to the frame's width right of its x, less the margin, and never below
  // 0. A panel at x 500 in a frame 1200 wide gets 700 minus the margin. The panel is then
  // stretched down.
  auto fit = [&](QWidget* w) {
    if (w == nullptr || !w->isVisible()) return;
    w->resize(std::max(0, frame_->width() - w->x() - margin), w->height());
    stretchDown(w);
  };
  if (code == 0) {
    QWidget* part = panel(WindowId::D_Part);
    if (part == nullptr || !part->isVisible()) return;
    const QWidget* perform = panel(WindowId::D_Perform);
    // The part panel takes the performance panel's height when that panel exists, and keeps its
    // own otherwise.
    part->resize(std::max(0, frame_->width() - part->x() - margin),
                 perform ? perform->height() : part->height());
  } else if (code == 1) {
    fit(panel(WindowId::Bn_PERF));
  } else if (code == 2) {
    fit(panel(WindowId::Bn_PATCH));
    stretchDown(panel(WindowId::G_Partial));
  } else if (code == 3) {
    // The rhythm bank window takes the frame's width and the height below its top.
    fit(panel(WindowId::Bn_RHYTHM));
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
  // The dialog opens with the last choice made this run: slot 0 for receiving, slot 1 for
  // transmitting.
  dialog.setLastChoice(bulkChoice_[0]);
  dialog.exec();
  bulkChoice_[0] = dialog.lastChoice();
}

void AMAIN::transmitData() {
  BulkDialog dialog(app_, BulkDialog::Kind::kTransmit, this);
  dialog.setLastChoice(bulkChoice_[1]);
  dialog.exec();
  bulkChoice_[1] = dialog.lastChoice();
}

void AMAIN::expansionBoards() {
  ExpansionSetupWindow dialog(app_, this);
  dialog.exec();
}

void AMAIN::helpContents() {
  // A single help window is reused: it is looked for among this window's children and created only
  // when none exists.
  auto* help = findChild<HelpWindow*>();
  if (help == nullptr) help = new HelpWindow(this);
  help->show();
  help->raise();
}

void AMAIN::findSound() {
  // Created on first use and kept; each show rebuilds its index.
  if (search_ == nullptr) search_ = new SearchWindow(app_, app_.dataDir, this);
  QWidget* search = search_;
  search->show();
  search->raise();
  search->activateWindow();
}

void AMAIN::about() {
  AboutBox box(this);
  box.exec();
}

void AMAIN::openDroppedFiles(const QStringList& paths) {
  std::vector<std::string> list;
  for (const QString& p : paths) list.push_back(p.toStdString());
  // A result puts its text in the fourth status field. A load that changed data of a known kind
  // resets the edit histories for the current mode.
  if (const auto r = loadDroppedFiles(app_.session.images, app_.session.edit, list)) {
    Stat_[3]->setText(QString::fromStdString(r->statusText));
    if (r->outcome.changed && r->outcome.kind) {
      freshHistoriesAfterLoad(app_.params, app_.session.edit.EditMode, *r->outcome.kind);
    }
  }
}

void AMAIN::closeEvent(QCloseEvent* event) {
  // closing_ makes saving and shutdown run only once even if close events repeat; every event is
  // still accepted.
  if (!closing_) {
    closing_ = true;
    app_.settings.windows = windowPlaces();  // written with the settings
    // Each librarian's list of files, top row first, for the next start.
    for (const std::string& failed : writeLibraryLists(app_.host)) {
      std::cerr << "Quillon could not write the list of library files " << failed << std::endl;
    }
    app_.shutdown();
  }
  event->accept();
}

void AMAIN::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
}

void AMAIN::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // When the window becomes active again, the piano follows the player.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && piano_ != nullptr) {
    piano_->follow();
  }
}

void AMAIN::dragEnterEvent(QDragEnterEvent* event) {
  // Any drag carrying URLs is accepted; non-local ones are filtered out on drop.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void AMAIN::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls()) {
    // Only local file URLs are passed on; an empty list still reaches openDroppedFiles.
    if (url.isLocalFile()) paths << url.toLocalFile();
  }
  openDroppedFiles(paths);
}

}  // namespace quillon
