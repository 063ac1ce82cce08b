// --screenshots DIR: pictures of the main window in each view, the MIDI setup window, the
// command windows and each dialog, for a person to look at. Runs offscreen as well.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>
#include <iostream>

#include "app/application.h"
#include "device/bulk.h"
#include "windows/files/data_file_window.h"
#include "windows/main/about_box.h"
#include "windows/main/amain.h"
#include "windows/main/help_window.h"
#include "windows/main/zzz_intro.h"
#include "windows/midi/last_com.h"
#include "windows/midi/log_midi.h"
#include "windows/midi/midi_ioi.h"
#include "windows/setup/expansion_setup.h"
#include "windows/transfer/bulk_dialog.h"
#include "windows/transfer/rpq_window.h"
#include "windows/transfer/write_to_xv.h"

namespace quillon {
namespace {

void settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

bool save(QWidget* w, const QString& dir, const QString& name) {
  w->show();
  settle();
  const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
  const bool ok = w->grab().save(path);
  std::cout << (ok ? "wrote " : "could not write ") << path.toStdString() << "\n";
  return ok;
}

}  // namespace

void Application::takeScreenshots() {
  const QString dir = QString::fromStdString(*options_.screenshots);
  QDir().mkpath(dir);
  AMAIN* m = main_.data();
  m->resize(1200, 700);
  int failures = 0;
  auto shot = [&](QWidget* w, const char* name) {
    if (!save(w, dir, QString::fromLatin1(name))) ++failures;
  };
  // Let the identity answer and the first messages arrive.
  QElapsedTimer wait;
  wait.start();
  while (wait.elapsed() < 1500 && !engine.identity.online())
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  {
    ZZZIntro splash;
    shot(&splash, "splash");
  }
  static const char* const kViews[] = {"main-system", "main-performance", "main-patches",
                                       "main-rhythm"};
  for (const int code : {1, 2, 3, 0}) {
    m->viewSwitch(code);
    player.keyDown('X', false);  // a note, so the status bar shows the player
    player.keyUp('X');
    shot(m, kViews[code]);
  }
  m->midiSetup()->show();
  shot(m->midiSetup(), "midi-setup");
  m->midiSetup()->hide();
  m->commandLog()->rebuild();
  shot(m->commandLog(), "command-log");
  m->commandLog()->hide();
  m->lastCommand()->rebuild();
  shot(m->lastCommand(), "last-command");
  m->lastCommand()->hide();
  {
    BulkDialog receive(*this, BulkDialog::Kind::kReceive, m);
    receive.choose(2);
    shot(&receive, "bulk-receive");
  }
  {
    BulkDialog transmit(*this, BulkDialog::Kind::kTransmit, m);
    shot(&transmit, "bulk-transmit");
  }
  {
    DataFileWindow load(*this, DialogUse::kLoad, m);
    shot(&load, "load-window");
    DataFileWindow saveWindow(*this, DialogUse::kSave, m);
    saveWindow.choose(6);
    shot(&saveWindow, "save-window");
  }
  {
    // Slow the cable down so the window is still up when it is taken.
    link.setModel(LinkModel::din(std::chrono::milliseconds(200)));
    engine.RPQ.SendDatas("RAPTCM", 0);
    QElapsedTimer tick;
    tick.start();
    while (tick.elapsed() < 60) QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (m->operationWindow()->isVisible()) shot(m->operationWindow(), "operation-window");
    while (engine.RPQ.window().visible && tick.elapsed() < 10000) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    link.setModel(LinkModel::din());
  }
  {
    WriteToXV write(*this, kPatchSize, m);
    shot(&write, "write-window");
  }
  {
    ExpansionSetupWindow expansion(*this, m);
    shot(&expansion, "expansion-setup");
  }
  {
    AboutBox about(m);
    shot(&about, "about");
  }
  {
    HelpWindow help(m);
    help.resize(800, 700);
    shot(&help, "help");
  }
  exitCode_ = failures == 0 ? 0 : 1;
  m->close();
}

}  // namespace quillon
