#include "app/application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <iostream>

#include "app/silent_port.h"
#include "device/names.h"
#include "emulator/virtual_module_file.h"
#include "files/data_dir.h"
#include "files/image_files.h"
#include "windows/framework/player_keys.h"
#include "windows/framework/show_message.h"
#include "windows/main/amain.h"
#include "windows/main/zzz_intro.h"
#include "windows/midi/midi_ioi.h"

namespace quillon {
namespace {

std::unique_ptr<MidiPort> systemPort(const AppOptions& o, MidiPort::Direction d) {
  if (!o.systemMidi) return std::make_unique<SilentPort>(d, std::vector<std::string>{});
  return std::make_unique<RtMidiPort>(d, o.api, "Quillon");
}

// Runs one start-up step; a step that fails is passed over and the next one runs.
template <typename Step>
void skipErrors(Step&& step) {
  try {
    step();
  } catch (const std::exception& e) {
    std::cerr << "quillon: a start-up step failed: " << e.what() << "\n";
  } catch (...) {
    std::cerr << "quillon: a start-up step failed\n";
  }
}

}  // namespace

std::optional<AppOptions> parseOptions(const std::vector<std::string>& args, std::string& error) {
  AppOptions o;
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return std::nullopt;
      }
      return args[++i];
    };
    if (a == "--data-dir") {
      const auto v = value();
      if (!v) return std::nullopt;
      o.dataDir = *v;
    } else if (a == "--splash-ms") {
      const auto v = value();
      if (!v) return std::nullopt;
      try {
        o.splashMs = std::clamp(std::stoi(*v), 0, 60'000);
      } catch (...) {
        error = "--splash-ms takes milliseconds";
        return std::nullopt;
      }
    } else if (a == "--api") {
      const auto v = value();
      if (!v) return std::nullopt;
      const auto api = parseMidiApi(*v);
      if (!api) {
        error = "--api takes alsa, jack or default";
        return std::nullopt;
      }
      o.api = *api;
    } else if (a == "--smoke") {
      o.smoke = true;
      o.systemMidi = false;
    } else if (a == "--no-system-midi") {
      o.systemMidi = false;
    } else if (a == "--exit-when-shown") {
      o.exitWhenShown = true;
    } else {
      rest.push_back(a);
    }
  }
  for (std::size_t i = 0; i < rest.size(); ++i) o.commandLine += (i > 0 ? " " : "") + rest[i];
  return o;
}

Application::Application(AppOptions options)
    : systemOut_(systemPort(options, MidiPort::Direction::kOutput)),
      systemIn_(systemPort(options, MidiPort::Direction::kInput)),
      systemKeyboard_(systemPort(options, MidiPort::Direction::kInput)),
      keyboardExtra_(std::make_unique<SilentPort>(
          MidiPort::Direction::kInput, std::vector<std::string>{kVirtualModulePortName})),
      options_(std::move(options)) {
  if (options_.smoke || options_.exitWhenShown) setMessagesToStream(true);
  session.setOutput(&paced);
  engine.listenTo(in);
  for (MidiPort* p : {static_cast<MidiPort*>(&in), static_cast<MidiPort*>(&keyboard)}) {
    p->setWakeHandler([this, p] { scheduler.after(Micros{0}, [p] { p->drain(); }); });
  }
  keyboard.setInputHandler([this](std::span<const std::uint8_t> m) {
    player.passThrough(m, setup.state.midiChannelThru);
  });
  setup.showMessage = [](const std::string& text) { ShowMessage(text, kModal); };
  setup.writeSettings = [this](const MidiSetupState&) { writeSettingsNow(); };
  // Every note sent to a closed output fails alike: the box says it once, not once a note.
  paced.setErrorHandler(
      [this, last = std::string(), when = Micros{-1}](std::string_view text) mutable {
        const Micros now = scheduler.now();
        if (text == last && when.count() >= 0 && now - when < std::chrono::seconds(5)) return;
        last = std::string(text);
        when = now;
        ShowMessage(std::string(kOutTag) + std::string(Session::LineBreak) + last, kModal);
      });
  setup.allNotesOff = [this] { player.keyDown(keys::kSpace, false); };
  playerKeys_ = std::make_unique<PlayerKeys>(player, this);
  host_ = std::make_unique<WindowHost>(session.windows);
  context_ = std::make_unique<ProgramContext>(
      ProgramContext{{session, engine, params, views, player, *playerKeys_, catalogue, *host_},
                     setup,
                     rememberedPorts,
                     dataFiles,
                     in,
                     paced,
                     [this](bool on) { setReceiving(on); },
                     [this] { shutdown(); }});
}

Application::~Application() {
  delete main_.data();
  delete splash_.data();
}

bool Application::start() {
  const std::string programDir = QCoreApplication::applicationDirPath().toStdString();
  if (options_.smoke && !options_.dataDir) {
    // The smoke run leaves the user's files alone: it works in a folder of its own.
    smokeDir_ = std::make_unique<QTemporaryDir>();
    if (smokeDir_->isValid()) options_.dataDir = smokeDir_->path().toStdString();
  }
  const auto dir = resolveDataDir(programDir, options_.dataDir);
  dataDir_ = dir.value_or(QDir::tempPath().toStdString());
  // A second copy ends here, before any file of the running copy is read or written.
  lock_ = InstanceLock::acquire(dataDir_ + "/" + kInstanceLockFile);
  if (!lock_) {
    ShowMessage("QUILLON IS ALREADY RUNNING!", kModal);
    exitCode_ = 1;
    return false;
  }
  splash_ = new ZZZIntro();
  splash_->show();
  skipErrors([&] {
    const SettingsRead read = readSettings(dataDir_);
    settings = read.settings;
    setup.state.inPort = settings.inPort;
    setup.state.outPort = settings.outPort;
    setup.state.keyboardPort = settings.keyboardPort;
    setup.state.keyboardActivate = settings.keyboardActivate;
    setup.state.midiChannelThru = settings.midiChannelThru;
  });
  skipErrors([&] { rememberedPorts = readRememberedPorts(dataDir_); });
  skipErrors([&] { (void)readImageFiles(session.images, dataDir_); });
  skipErrors([&] {
    catalogue = std::make_unique<BankCatalogue>(session.userNames, dataDir_, settings.slots);
    catalogue->BuildCatalogue(session.images);
  });
  skipErrors([&] { (void)loadVirtualModule(module, dataDir_); });
  QTimer::singleShot(options_.splashMs, this, [this] { startupRoutine(); });
  return true;
}

void Application::startupRoutine() {
  if (started_) return;
  started_ = true;
  skipErrors([&] {
    session.setDeviceId(kDefaultDeviceId);
    session.keyboardOctaveBase = 48;
    session.keyboardVelocity = 100;
  });
  main_ = new AMAIN(*context_);
  skipErrors([&] {
    main_->load();
    setMessageOwner(main_);
  });
  skipErrors([&] {
    if (const auto r = loadFromCommandLine(session.images, session.edit, options_.commandLine)) {
      main_->statusPanel(4)->setText(QString::fromStdString(r->statusText));
    }
  });
  if (splash_) splash_->deleteLater();
  main_->show();
  if (options_.exitWhenShown) {
    // The benchmark's mark: the wall clock when the main window is on the screen.
    QTimer::singleShot(0, this, [this] {
      const auto now = std::chrono::system_clock::now().time_since_epoch();
      std::cout << "main-window-shown-ns "
                << std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() << std::endl;
      main_->close();
    });
  }
  if (options_.smoke) runSmoke();
}

void Application::writeSettingsNow() {
  settings.inPort = static_cast<std::int16_t>(setup.state.inPort);
  settings.outPort = static_cast<std::int16_t>(setup.state.outPort);
  settings.keyboardPort = static_cast<std::int16_t>(setup.state.keyboardPort);
  settings.keyboardActivate = setup.state.keyboardActivate;
  settings.midiChannelThru = setup.state.midiChannelThru;
  if (catalogue) settings.slots = catalogue->ExpSlots;
  (void)quillon::writeSettings(dataDir_, settings);
  auto nameAt = [](const std::vector<std::string>& names, int i) {
    return i >= 0 && i < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(i)]
                                                        : std::string();
  };
  const auto inputs = setup.inputNames();
  rememberedPorts.in = nameAt(inputs, setup.state.inPort);
  rememberedPorts.out = nameAt(setup.outputNames(), setup.state.outPort);
  rememberedPorts.keyboard = nameAt(inputs, setup.state.keyboardPort);
  (void)writeRememberedPorts(dataDir_, rememberedPorts);
}

bool Application::drainOutput() {
  if (paced.queued().messages == 0) return true;
  // What is queued still goes out; the user may give up on it.
  QProgressDialog progress(QStringLiteral("Sending what is still queued for the module..."),
                           QStringLiteral("Cancel"), 0, static_cast<int>(paced.queued().messages),
                           main_.data());
  progress.setWindowTitle(QStringLiteral("Quillon"));
  progress.setMinimumDuration(0);
  progress.setWindowModality(Qt::ApplicationModal);
  const std::size_t total = paced.queued().messages;
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(20);
  bool cancelled = false;
  QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&] {
    cancelled = true;
    loop.quit();
  });
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (progress.wasCanceled()) {  // also a cancel that came without the button
      cancelled = true;
      loop.quit();
      return;
    }
    const auto q = paced.queued();
    progress.setValue(static_cast<int>(total - q.messages));
    progress.setLabelText(
        QStringLiteral("Sending what is still queued for the module: %1 messages, about %2 s.")
            .arg(q.messages)
            .arg(static_cast<double>(q.estimated.count()) / 1e6, 0, 'f', 1));
    if (q.messages == 0) loop.quit();
  });
  poll.start();
  progress.show();
  loop.exec();
  if (!cancelled) return true;
  const auto dropped = paced.discardQueued();
  unsent_ = unsentText(dropped);
  ShowMessage(unsent_, kModal);
  return false;
}

void Application::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  drainOutput();
  writeSettingsNow();
  const ImageFilesWritten written = writeImageFiles(session.images, dataDir_);
  if (!written.user.write.ok || !written.buffer.write.ok) {
    std::cerr << "quillon: the image files could not all be written: " << written.user.write.error
              << " " << written.buffer.write.error << "\n";
    exitCode_ = exitCode_ == 0 ? 3 : exitCode_;
  }
  if (!saveVirtualModule(module, dataDir_)) {
    std::cerr << "quillon: the virtual module's memory could not be written\n";
  }
  // Every window is unloaded: no editor window is open any more, and the ports close with the
  // setup window.
  session.windows.closeAll();
  setup.deactivatePorts();
  if (main_) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w != main_.data()) w->hide();
    }
    // Hidden now, deleted with the application: a modal dialog may still be returning into
    // the main window when a signal closes it.
    main_->hide();
  }
  QTimer::singleShot(0, this, [this] { QCoreApplication::exit(exitCode_); });
}

void Application::runSmoke() {
  // ON-LINE with the virtual module, then the temporary patch received as the patch
  // window's receive button asks for it.
  auto* timer = new QTimer(this);
  auto deadline = std::make_shared<QElapsedTimer>();
  deadline->start();
  auto asked = std::make_shared<bool>(false);
  auto seenWindow = std::make_shared<bool>(false);
  connect(timer, &QTimer::timeout, this, [=, this] {
    const auto& w = engine.RPQ.window();
    if (!*asked && engine.identity.online()) {
      *asked = true;
      std::cout << "smoke: " << engine.identity.caption() << "\n";
      engine.RPQ.SendDatas("RAPTCM", 0);
      return;
    }
    if (*asked && w.visible) *seenWindow = true;
    if (*asked && *seenWindow && !w.visible && session.TransferState == transfer::kNone) {
      timer->stop();
      const auto name = readBlock(session.images,
                                  {ItemKind::kPatch, kTemporaryIndex, BlockId::kCommon, 0}, 0, 12);
      std::cout << "smoke: received the temporary patch \"" << itemName(name) << "\", "
                << session.SentLog.size() << " messages sent\n";
      exitCode_ = itemName(name).empty() ? 1 : 0;
      main_->close();
      return;
    }
    if (deadline->elapsed() > 15000) {
      timer->stop();
      std::cerr << "smoke: "
                << (engine.identity.online() ? "the patch did not arrive"
                                             : "the module did not answer")
                << "\n";
      exitCode_ = 1;
      main_->close();
    }
  });
  timer->start(20);
}

}  // namespace quillon

namespace quillon {

AMAIN* Application::mainWindow() const {
  return main_.data();
}

}  // namespace quillon
