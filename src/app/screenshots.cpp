// --screenshots DIR: pictures of the main window in each view, the MIDI setup window, the
// command windows and each dialog, for a person to look at. Runs offscreen as well.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTableWidget>
#include <QTimer>
#include <iostream>

#include "app/application.h"
#include "device/bulk.h"
#include "windows/banks/bn_patch.h"
#include "windows/banks/w_wave_sel.h"
#include "windows/files/data_file_window.h"
#include "windows/main/about_box.h"
#include "windows/main/amain.h"
#include "windows/main/help_window.h"
#include "windows/main/window_names.h"
#include "windows/main/zzz_intro.h"
#include "windows/midi/last_com.h"
#include "windows/midi/log_midi.h"
#include "windows/midi/midi_ioi.h"
#include "windows/patch/f_patch.h"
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

// A patch with something to show in every window, put into the virtual module's temporary
// area; the pictures show it as the program receives it.
void pokeDemoPatch(VirtualModule& module, int item) {
  Images& m = module.memory();
  auto put = [&m, item](BlockId block, int repeat, int offset, std::vector<int> values) {
    std::vector<Byte> bytes;
    for (int v : values) bytes.push_back(static_cast<Byte>(v));
    writeBlock(m, {ItemKind::kPatch, item, block, repeat}, static_cast<std::size_t>(offset), bytes);
  };
  const std::string name = "Bright Pad  ";
  put(BlockId::kCommon, 0, 0, std::vector<int>(name.begin(), name.end()));
  // Category, type 4 tones, level, pan, priority, coarse, fine, octave, stretch, analog, poly.
  put(BlockId::kCommon, 0, 12, {9, 0, 110, 64, 1, 64, 66, 64, 2, 20, 1, 1, 0, 1, 0, 1, 0, 30, 0});
  put(BlockId::kCommon, 0, 31, {7, 8, 0, 70, 60, 64, 72, 64, 0, 1, 2, 12});
  put(BlockId::kCommon, 0, 43, {1, 2, 90, 4, 50, 0, 64, 0, 64});
  put(BlockId::kCommon, 0, 52, {97, 9, 80, 0, 64, 0, 64, 0, 64});
  // Tone mix table: structure, booster, switches and ranges of the four tones.
  put(BlockId::kTmt, 0, 0, {2, 1, 4, 0, 1});
  const int ranges[4][4] = {
      {0, 127, 0, 127}, {36, 96, 20, 110}, {48, 108, 40, 127}, {60, 84, 0, 90}};
  for (int t = 0; t < 4; ++t) {
    put(BlockId::kTmt, 0, 5 + 9 * t,
        {t < 3 ? 1 : 0, ranges[t][0], ranges[t][1], 10 + 5 * t, 20, ranges[t][2], ranges[t][3], 5,
         8});
  }
  for (int t = 0; t < 4; ++t) {
    put(BlockId::kTone, t, 0, {110 - 10 * t, 64, 64 + t, 0, 40 + 16 * t, 64, 0, 64, 1, 0, 0, 0});
    put(BlockId::kTone, t, 12, {127, 20, 40, 0, 30, 0, 1, 1, 1, 0, 0});
    // Internal waves, group id 1.
    const int left = 100 + 37 * t;
    const int right = left + 1;
    put(BlockId::kTone, t, 39,
        {0, 0, 0, 0, 1, 0, left / 256, (left / 16) % 16, left % 16, 0, right / 256,
         (right / 16) % 16, right % 16});
    put(BlockId::kTone, t, 52, {1, 0, 1, 0, 0, 64});
    put(BlockId::kTone, t, 58, {70, 70, 64, 64, 64, 10, 20, 30, 40, 64, 100, 40, 64, 64});
    put(BlockId::kTone, t, 72, {1,  90 - 10 * t, 64, 3,  80, 30, 64, 90,  2,  70, 64,
                                64, 64,          5,  40, 60, 50, 0,  127, 90, 70, 0});
    put(BlockId::kTone, t, 94, {64, 60, 0, 2, 80, 64, 64, 64, 2, 30, 50, 60, 127, 100, 90});
    put(BlockId::kTone, t, 109, {0, 6, 4, 2, 20, 0, 64, 0, 40, 1, 70, 64, 64, 64});
    put(BlockId::kTone, t, 123, {3, 3, 2, 2, 0, 10, 64, 1, 20, 0, 64, 80, 64, 64});
  }
  // Split keys: a sample each, sends and an output.
  for (int k = 0; k < 88; ++k) {
    const int sample = 200 + 3 * k;
    put(BlockId::kSplitKey, k, 0,
        {sample / 4096, (sample / 256) % 16, (sample / 16) % 16, sample % 16, k % 2, k % 8, 100, 20,
         40, 0, 10, 1 + k % 4});
  }
}

void settleFor(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace

void Application::waitIdleForScreenshots() {
  QElapsedTimer t;
  t.start();
  while ((session.TransferState != transfer::kNone || engine.RPQ.window().visible ||
          paced.pending() > 0) &&
         t.elapsed() < 10000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  settleFor(100);
}

void Application::takePatchScreenshots(const QString& dir, int& failures) {
  AMAIN* m = main_.data();
  auto shot = [&](QWidget* w, const char* name) {
    if (w == nullptr || !save(w, dir, QString::fromLatin1(name))) ++failures;
  };
  auto waitIdle = [this] { waitIdleForScreenshots(); };
  m->resize(1600, 900);
  m->viewSwitch(2);
  engine.RPQ.SendDatas("RAPTCM", 0);
  waitIdle();
  // The preset bank A, its fifth patch chosen (the module answers with the demo patch).
  if (auto* banks = dynamic_cast<Bn_PATCH*>(m->panel(names::Bn_PATCH))) {
    banks->showBank(1);
    banks->PCGrid()->setCurrentCell(4, 2);
  }
  waitIdle();
  shot(m, "patch-select");
  if (auto* patch = dynamic_cast<F_Patch*>(m->panel(names::F_Patch))) patch->selectSwitch();
  waitIdle();
  shot(m, "patch-edit");
  static const std::pair<int, const char*> kTools[] = {
      {0, names::F_ComOut}, {1, names::F_PchMatrix}, {12, names::E_TonePar}, {13, names::F_TMT},
      {20, names::E_Send},  {22, names::E_CntSw},    {30, names::E_LFO},     {40, names::E_PIT},
      {41, names::E_TVF},   {42, names::E_TVA},      {51, names::G_Split}};
  for (const auto& [code, name] : kTools) {
    m->patchToolSwitch(code);
    waitIdle();
    shot(m->toolWindow(name), name);
  }
  openWaveSelector(*this, WaveTarget::kTone, 1);
  waitIdle();
  shot(m->toolWindow(names::WaveSelector), "W_WaveSel");
  m->patchToolSwitch(100);
  // A patch of split keys: the split-key panel.
  params.SetPatchPar(13, 1);
  waitIdle();
  engine.RPQ.SendDatas("RAPTCM", 0);  // the split keys the module holds
  waitIdle();
  shot(m, "patch-split-keys");
  params.SetPatchPar(13, 0);
  waitIdle();
  // A user patch chosen: the module copies it into its temporary patch.
  if (auto* patch = dynamic_cast<F_Patch*>(m->panel(names::F_Patch))) {
    if (!m->panel(names::Bn_PATCH)->isVisible()) patch->selectSwitch();
  }
  if (auto* banks = dynamic_cast<Bn_PATCH*>(m->panel(names::Bn_PATCH))) {
    banks->showBank(0);
    banks->PCGrid()->setCurrentCell(0, 2);
  }
  waitIdle();
  shot(m, "patch-select-user");
  // The performance view with the patch navigator.
  m->viewSwitch(1);
  m->navigatorPlacement(2);
  waitIdle();
  shot(m, "performance-navigator");
}

void Application::takeScreenshots() {
  const QString dir = QString::fromStdString(*options_.screenshots);
  QDir().mkpath(dir);
  AMAIN* m = main_.data();
  int failures = 0;
  auto shot = [&](QWidget* w, const char* name) {
    if (!save(w, dir, QString::fromLatin1(name))) ++failures;
  };
  // Let the identity answer and the first messages arrive.
  QElapsedTimer wait;
  wait.start();
  while (wait.elapsed() < 1500 && !engine.identity.online())
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  // The first start as the musician meets it: the window at its own size, the Patches view.
  std::cout << "first start: " << m->width() << " x " << m->height() << "\n";
  m->viewSwitch(2);
  waitIdleForScreenshots();
  shot(m, "first-start-patches");
  m->resize(1200, 700);
  {
    ZZZIntro splash;
    shot(&splash, "splash");
  }
  // What a musician sees after the first receives: the temporary patch and the user names.
  pokeDemoPatch(module, kTemporaryIndex);
  pokeDemoPatch(module, 0);  // the patch of part 1
  engine.RPQ.SendDatas("RAPTCM", 0);
  waitIdleForScreenshots();
  engine.exchange.startOperation(transfer::kNameScan);
  engine.exchange.askBlock(ItemKind::kUserPatch, 0, kNameScanCode, 0);
  waitIdleForScreenshots();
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
  takePatchScreenshots(dir, failures);
  exitCode_ = failures == 0 ? 0 : 1;
  m->close();
}

}  // namespace quillon
