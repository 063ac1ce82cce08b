#include "app/application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>

#include "app/silent_port.h"
#include "device/names.h"
#include "emulator/virtual_module_file.h"
#include "files/data_dir.h"
#include "files/image_files.h"
#include "midi/midi_systems.h"
#include "params/effect_editor.h"
#include "params/mfx_catalogue.h"
#include "windows/framework/player_keys.h"
#include "windows/framework/show_message.h"
#include "windows/main/amain.h"
#include "windows/main/zzz_intro.h"
#include "windows/midi/midi_ioi.h"

namespace quillon {
namespace {

std::unique_ptr<MidiPort> systemPort(const AppOptions& o, MidiPort::Direction d) {
  if (!o.systemMidi) return std::make_unique<SilentPort>(d, std::vector<std::string>{});
  // The MIDI libraries speak through the program: kept for the command log, printed only
  // with --verbose.
  routeMidiLibraryMessages();
  setMidiLibraryEcho(o.verbose);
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

// The program's text on one terminal line: its line breaks become blanks.
std::string oneLine(std::string text) {
  for (std::size_t at = 0; (at = text.find(Session::LineBreak, at)) != std::string::npos;) {
    text.replace(at, Session::LineBreak.size(), " ");
  }
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// A note on the terminal only (the window says it otherwise, or nobody waits for it).
void terminal(const std::string& text) {
  std::cerr << "quillon: " << oneLine(text) << std::endl;
}

// A message for the user both in a box and on the terminal, for what happens to their files.
// (Without a user the box's text goes to the error stream anyway.)
void announce(const std::string& text, int modal) {
  if (!messagesToStream()) terminal(text);
  ShowMessage(text, modal);
}

// A message nobody can answer any more (the session is ending on a signal): on the terminal,
// never in a box that would hold the exit.
void tell(const std::string& text) {
  if (messagesToStream()) {
    ShowMessage(text, 0);
  } else {
    terminal(text);
  }
}

constexpr int kNotModal = 0;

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
    } else if (a == "--queue-user-writes") {
      o.queueUserWrites = true;
    } else if (a == "--verbose") {
      o.verbose = true;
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
  // Without a screen (offscreen, tests, the smoke run) nobody can answer a message box.
  const QString platform = QGuiApplication::platformName();
  if (options_.smoke || options_.exitWhenShown || platform == QLatin1String("offscreen") ||
      platform == QLatin1String("minimal")) {
    setMessagesToStream(true);
  }
  if (options_.systemMidi)
    missingMidi_ = missingMidiSystems(options_.api, probeMidiSystems(options_.api));
  session.setOutput(&paced);
  engine.listenTo(in);
  for (MidiPort* p : {static_cast<MidiPort*>(&in), static_cast<MidiPort*>(&keyboard)}) {
    p->setWakeHandler([this, p] { scheduler.after(Micros{0}, [p] { p->drain(); }); });
  }
  keyboard.setInputHandler([this](std::span<const std::uint8_t> m) {
    player.passThrough(m, setup.state.midiChannelThru);
  });
  setup.showMessage = [](const std::string& text) { ShowMessage(text, kModal); };
  setup.writeSettings = [this](const MidiSetupState&) {
    if (const std::string failed = writeSettingsNow(); !failed.empty()) {
      announce("Quillon could not save its settings:" + std::string(Session::LineBreak) + failed,
               kModal);
    }
  };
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
  context_ = std::make_unique<ProgramContext>(ProgramContext{
      {session, engine, params, views, player, *playerKeys_, catalogue, *host_, clipboard},
      setup,
      rememberedPorts,
      dataFiles,
      in,
      out,
      paced,
      settings,
      [this](bool on) { setReceiving(on); },
      [this] { shutdown(); },
      {}});
}

Application::~Application() {
  module.setFactoryNames(nullptr);
  params.setCatalogue(nullptr);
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
  const DataDirChoice dir = resolveDataDir(programDir, options_.dataDir);
  if (!dir.folder) {
    // Never a shared place such as the temporary folder: the user's files would not be read,
    // and every file written there could be read by anyone.
    announce(dir.error + std::string(Session::LineBreak) + "Quillon stops.", kModal);
    exitCode_ = 2;
    return false;
  }
  dataDir_ = *dir.folder;
  context_->dataDir = dataDir_;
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
    params.history().setLimit(settings.undoSteps);
  });
  skipErrors([&] { rememberedPorts = readRememberedPorts(dataDir_); });
  skipErrors([&] {
    imagesAtStart_ = readImageFiles(session.images, dataDir_);
    for (const ImageFileRead* read : {&imagesAtStart_.user, &imagesAtStart_.buffer}) {
      if (const std::string problem = imageFileProblem(*read); !problem.empty()) {
        startProblems_.push_back(problem);
      }
    }
  });
  skipErrors([&] {
    catalogue = std::make_unique<BankCatalogue>(session.userNames, dataDir_, settings.slots);
    catalogue->BuildCatalogue(session.images);
    // The virtual module names a factory sound as the editor's catalogue does (cards, boards).
    module.setFactoryNames(catalogue.get());
    // The parts' sounds are named from it.
    params.setCatalogue(catalogue.get());
  });
  skipErrors([&] {
    // The user's corrections of the MFX catalogue, read over the built-in one.
    std::vector<CatalogueProblem> problems;
    params.effects().setCatalogue(loadMfxCatalogue(dataDir_, problems));
    if (!problems.empty()) startProblems_.push_back(catalogueProblemsText(problems));
  });
  skipErrors([&] {
    const VirtualModuleLoad load = loadVirtualModule(module, dataDir_);
    keepVirtualModuleFile_ = load.keepFile;
    if (!load.problem.empty()) startProblems_.push_back(load.problem);
  });
  // On the terminal now; in the window once it is up.
  if (!messagesToStream()) {
    for (const std::string& problem : startProblems_) terminal(problem);
  }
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
  if (!missingMidi_.empty() && out.extraOpen()) {
    // Said once, plainly; the libraries' own words are in the command log.
    const std::string line = missingMidi_ + ": using " + kVirtualModulePortName;
    std::cerr << line << std::endl;
    main_->notice(QString::fromStdString(line));
  }
  skipErrors([&] {
    if (const auto r = loadFromCommandLine(session.images, session.edit, options_.commandLine)) {
      main_->statusPanel(4)->setText(QString::fromStdString(r->statusText));
      if (!r->message.empty()) {
        if (!messagesToStream()) terminal(r->message);
        startProblems_.push_back(r->message);
      }
    }
  });
  if (splash_) splash_->deleteLater();
  main_->show();
  // What went wrong with the user's files at start, over the main window; the program goes on.
  for (const std::string& problem : startProblems_) ShowMessage(problem, kNotModal);
  startProblems_.clear();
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
  if (options_.queueUserWrites) queueUserWrites();
}

std::string Application::writeSettingsNow() {
  settings.inPort = static_cast<std::int16_t>(setup.state.inPort);
  settings.outPort = static_cast<std::int16_t>(setup.state.outPort);
  settings.keyboardPort = static_cast<std::int16_t>(setup.state.keyboardPort);
  settings.keyboardActivate = setup.state.keyboardActivate;
  settings.midiChannelThru = setup.state.midiChannelThru;
  if (catalogue) settings.slots = catalogue->ExpSlots;
  std::string failed;
  if (const WriteResult w = quillon::writeSettings(dataDir_, settings); !w.ok) {
    failed += "File: " + (std::filesystem::path(dataDir_) / kSettingsFile).string() + " (" +
              w.error + ")";
  }
  auto nameAt = [](const std::vector<std::string>& names, int i) {
    return i >= 0 && i < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(i)]
                                                        : std::string();
  };
  const auto inputs = setup.inputNames();
  rememberedPorts.in = nameAt(inputs, setup.state.inPort);
  rememberedPorts.out = nameAt(setup.outputNames(), setup.state.outPort);
  rememberedPorts.keyboard = nameAt(inputs, setup.state.keyboardPort);
  if (!writeRememberedPorts(dataDir_, rememberedPorts)) {
    failed += (failed.empty() ? "" : std::string(Session::LineBreak)) + "File: " + dataDir_ + "/" +
              kPortNamesFile;
  }
  return failed;
}

bool Application::drainOutput() {
  if (paced.queued().messages == 0) return true;
  if (quitBySignal_) {
    const auto q = paced.queued();
    terminal("sending what is still queued for the module: " + std::to_string(q.messages) +
             " messages, about " + std::to_string((q.estimated.count() + 999'999) / 1'000'000) +
             " s; Ctrl+C or SIGTERM again stops it and says what was not sent");
  }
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
  drainLoop_ = &loop;
  drainStoppedBySignal_ = false;
  loop.exec();
  drainLoop_ = nullptr;
  // The loop ends when the queue is empty, on a cancel or on a signal; ended any other way
  // (the application quitting), what is still queued was not sent either.
  if (!cancelled && !drainStoppedBySignal_ && paced.queued().messages == 0) return true;
  const auto dropped = paced.discardQueued();
  unsent_ = unsentText(dropped);
  if (drainStoppedBySignal_) {
    tell(unsent_);
  } else {
    ShowMessage(unsent_, kModal);
  }
  return false;
}

void Application::quitOnSignal() {
  if (drainLoop_ != nullptr) {
    drainStoppedBySignal_ = true;
    drainLoop_->quit();
    return;
  }
  if (shutDown_) return;
  quitBySignal_ = true;
  if (main_ == nullptr) {
    // Still on the splash: start and close at once, so the files are still written.
    startupRoutine();
  }
  if (main_) main_->close();
}

std::string Application::writeFilesAtExit() {
  const std::string br(Session::LineBreak);
  std::string failed = writeSettingsNow();
  auto add = [&](const std::string& line) { failed += (failed.empty() ? "" : br) + line; };
  const ImageFilesWritten written = writeImageFiles(session.images, dataDir_, imagesAtStart_);
  auto check = [&](const ImageFileWritten& w, std::string_view name, const Image& image,
                   std::vector<Byte>& kept) {
    const std::string path = dataDir_ + "/" + std::string(name);
    if (!w.keptAs.empty()) terminal(path + " was not loaded at start: it is kept as " + w.keptAs);
    if (w.write.write.ok) {
      kept.assign(image.bytes().begin(), image.bytes().end());
    } else {
      add("File: " + path + " (" + w.write.write.error + ")");
    }
  };
  check(written.user, kUserImageFile, session.XV_UserData, writtenUser_);
  check(written.buffer, kBufferImageFile, session.XV_Buffer, writtenBuffer_);
  imagesAtStart_ = {};  // whatever was kept aside is handled
  if (!keepVirtualModuleFile_) {
    const WriteResult w = saveVirtualModule(module, dataDir_);
    virtualModuleSaved_ = w.ok;
    if (!w.ok) add("File: " + dataDir_ + "/" + kVirtualModuleFile + " (" + w.error + ")");
  }
  return failed;
}

std::string Application::writeFilesAfterDrain() {
  const std::string br(Session::LineBreak);
  std::string failed;
  auto again = [&](const Image& image, std::string_view name, const std::vector<Byte>& written) {
    // Only over the file this exit wrote, and without touching its .bak: that is the last run's.
    if (written.empty() || std::ranges::equal(image.bytes(), written)) return;
    const std::string path = dataDir_ + "/" + std::string(name);
    if (const WriteResult w = writeFileAtomic(path, image.bytes()); !w.ok) {
      failed += (failed.empty() ? "" : br) + "File: " + path + " (" + w.error + ")";
    }
  };
  again(session.XV_UserData, kUserImageFile, writtenUser_);
  again(session.XV_Buffer, kBufferImageFile, writtenBuffer_);
  if (virtualModuleSaved_) {
    if (const WriteResult w = saveVirtualModule(module, dataDir_); !w.ok) {
      failed += (failed.empty() ? "" : br) + "File: " + dataDir_ + "/" + kVirtualModuleFile + " (" +
                w.error + ")";
    }
  }
  return failed;
}

void Application::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  // The files first: a session manager kills the program a few seconds after its SIGTERM,
  // and a long queue for the module may take minutes to leave.
  auto report = [this](const std::string& failed) {
    if (failed.empty()) return;
    exitCode_ = exitCode_ == 0 ? 3 : exitCode_;
    const std::string br(Session::LineBreak);
    const std::string text = "Quillon could not save everything:" + br + failed + br +
                             "Where a file could not be written, the one before it is kept.";
    if (quitBySignal_) {
      tell(text);
    } else {
      announce(text, kModal);
    }
  };
  report(writeFilesAtExit());
  const bool queued = paced.queued().messages > 0;
  drainOutput();
  if (queued) report(writeFilesAfterDrain());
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
  QTimer::singleShot(0, this, [this] {
    // The program's event loop ends. Where none runs (the program driven by hand, as in a
    // test), there is nothing to end: an exit asked for then would stay pending and end every
    // event loop started afterwards at once, a later session's drain among them.
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(exitCode_);
  });
}

void Application::queueUserWrites() {
  auto* timer = new QTimer(this);
  connect(timer, &QTimer::timeout, this, [this, timer] {
    if (!engine.identity.online() || session.TransferState != transfer::kNone) return;
    timer->stop();
    timer->deleteLater();
    {
      const Session::Burst burst(session);
      for (const auto& [kind, count] :
           {std::pair{ItemKind::kUserPerformance, 64}, std::pair{ItemKind::kUserPatch, 128},
            std::pair{ItemKind::kUserRhythm, 4}}) {
        for (int n = 0; n < count; ++n) {
          (void)engine.transmit.writeUserItem(kind, n, readItem(session.images, kind, n), false);
        }
      }
    }
    std::cout << "queued " << paced.queued().messages << " messages" << std::endl;
  });
  timer->start(20);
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
      exitCode_ = editableName(name).empty() ? 1 : 0;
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
