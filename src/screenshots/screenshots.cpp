// quillon-screenshots DIR [--data-dir FOLDER]: pictures of the main window in each view, the
// MIDI setup window, the command windows, each dialog and every editor window with a patch and
// a rhythm set received from the virtual module, for a person to look at. Runs offscreen as
// well; exits 1 when a picture could not be written.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <iostream>

#include "app/application.h"
#include "device/bulk.h"
#include "device/image.h"
#include "device/names.h"
#include "params/effect_block.h"
#include "params/effect_editor.h"
#include "params/mfx_catalogue.h"
#include "windows/banks/bn_patch.h"
#include "windows/banks/bn_perf.h"
#include "windows/banks/bn_rhythm.h"
#include "windows/banks/w_wave_sel.h"
#include "windows/edit/check_window.h"
#include "windows/edit/edit_commands.h"
#include "windows/edit/history_window.h"
#include "windows/files/data_file_window.h"
#include "windows/framework/look.h"
#include "windows/framework/show_message.h"
#include "windows/library/library_window.h"
#include "windows/main/about_box.h"
#include "windows/main/amain.h"
#include "windows/main/help_window.h"
#include "windows/main/zzz_intro.h"
#include "windows/midi/last_com.h"
#include "windows/midi/log_midi.h"
#include "windows/midi/midi_ioi.h"
#include "windows/patch/f_patch.h"
#include "windows/perform/d_part.h"
#include "windows/perform/d_patch_sel.h"
#include "windows/perform/d_perform.h"
#include "windows/perform/perform_tools.h"
#include "windows/rhythm/n_rhythm.h"
#include "windows/rhythm/r_tone.h"
#include "windows/rhythm/rr_rhythm.h"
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

// A rhythm set with something to show in every window: named keys, waves, levels, pans and
// envelopes, put into the virtual module's memory so that the pictures show it as received.
void pokeDemoRhythm(VirtualModule& module, int item) {
  Images& m = module.memory();
  auto put = [&m, item](BlockId block, int repeat, int offset, std::vector<int> values) {
    std::vector<Byte> bytes;
    for (int v : values) bytes.push_back(static_cast<Byte>(v));
    writeBlock(m, {ItemKind::kRhythm, item, block, repeat}, static_cast<std::size_t>(offset),
               bytes);
  };
  auto text = [](const std::string& name) {
    std::vector<int> v(name.begin(), name.end());
    v.resize(12, ' ');
    return v;
  };
  put(BlockId::kCommon, 0, 0, text("Studio Kit"));
  // Level, clock source, tempo 120 (two nibbles), one shot, output.
  put(BlockId::kCommon, 0, 12, {110, 0, 7, 8, 0, 0});
  struct Key {
    int note;
    const char* name;
    int wave;
  };
  static const Key kKeys[] = {
      {35, "Kick 2", 722},    {36, "Kick 1", 721},     {37, "Side Stick", 600},
      {38, "Snare 1", 562},   {39, "Hand Clap", 813},  {40, "Snare 2", 566},
      {41, "Low Tom 2", 745}, {42, "Closed Hat", 775}, {43, "Low Tom 1", 746},
      {44, "Pedal Hat", 777}, {45, "Mid Tom 2", 748},  {46, "Open Hat", 792},
      {47, "Mid Tom 1", 749}, {48, "Hi Tom 2", 751},   {49, "Crash 1", 813},
      {50, "Hi Tom 1", 752},  {51, "Ride 1", 820},     {52, "China", 818},
      {53, "Ride Bell", 821}, {54, "Tambourine", 830}, {55, "Splash", 816},
      {56, "Cowbell", 839},   {57, "Crash 2", 814},    {59, "Ride 2", 822},
  };
  for (int k = 0; k < 88; ++k) {
    const int note = k + 21;
    std::string name = "Perc " + std::to_string(note);
    int wave = 860 + k % 20;
    for (const Key& key : kKeys) {
      if (key.note == note) {
        name = key.name;
        wave = key.wave;
      }
    }
    put(BlockId::kRhythmTone, k, 0, text(name));
    // Assign, mute group, level, coarse, fine, random pitch, pan, random pan, alternate pan,
    // envelope mode, the sends, output, bender, receive switches, WMT velocity control.
    put(BlockId::kRhythmTone, k, 12,
        {k % 2,
         note == 42 || note == 44 || note == 46 ? 1 : 0,
         100 - k % 20,
         64,
         64,
         0,
         40 + (k * 7) % 48,
         0,
         64,
         1,
         127,
         30,
         40,
         0,
         0,
         0,
         12,
         1,
         1,
         0,
         0});
    for (int w = 0; w < 4; ++w) {
      const int b = 33 + 29 * w;
      const bool on = w < 2;
      const int left = wave + w;
      const int right = left;
      put(BlockId::kRhythmTone, k, b,
          {on ? 1 : 0,
           0,
           0,
           0,
           0,
           1,
           left / 4096,
           (left / 256) % 16,
           (left / 16) % 16,
           left % 16,
           right / 4096,
           (right / 256) % 16,
           (right / 16) % 16,
           right % 16,
           1,
           0,
           0,
           0,
           0,
           64,
           64 + (w == 1 ? 4 : 0),
           64 + (w == 1 ? 20 : -10),
           0,
           0,
           110 - 30 * w,
           1,
           127,
           0,
           0});
    }
    put(BlockId::kRhythmTone, k, 149, {64, 64, 64, 64, 0, 10, 20, 30, 64, 90, 64, 64, 64});
    put(BlockId::kRhythmTone, k, 162,
        {1, 100 - k % 30, 3, 80, 20, 64, 80, 3, 70, 64, 64, 0, 30, 60, 40, 127, 110, 80, 60, 0});
    put(BlockId::kRhythmTone, k, 182, {3, 80, 64, 64, 0, 20, 60, 40 + k % 40, 127, 100, 70});
  }
}

void settleFor(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Takes the pictures of a started program.
class Shots {
 public:
  Shots(Application& app, QString dir) : app_(app), dir_(std::move(dir)) {}
  int failures() const { return failures_; }
  void run();

 private:
  void shot(QWidget* w, const char* name) {
    if (w == nullptr || !save(w, dir_, QString::fromLatin1(name))) ++failures_;
  }
  // Until every answer has arrived and nothing waits to leave (at most 10 s).
  void waitIdle();
  void patchShots();
  void editShots();
  void rhythmShots();
  void performToolShots();
  void performShots();
  void systemShots();
  void libraryShots();
  void effectShots();
  Application& app_;
  QString dir_;
  int failures_ = 0;
};

}  // namespace

void Shots::waitIdle() {
  QElapsedTimer t;
  t.start();
  while ((app_.session.TransferState != transfer::kNone || app_.engine.RPQ.window().visible ||
          app_.paced.pending() > 0) &&
         t.elapsed() < 10000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  settleFor(100);
}

void Shots::patchShots() {
  AMAIN* m = app_.mainWindow();
  WindowHost& host = app_.host();
  ParamEditor& params = app_.params;
  Engine& engine = app_.engine;
  m->resize(1600, 900);
  m->viewSwitch(2);
  engine.RPQ.SendDatas("RAPTCM", 0);
  waitIdle();
  // The preset bank A, its fifth patch chosen (the module answers with the demo patch).
  if (auto* banks = dynamic_cast<Bn_PATCH*>(host.window(WindowId::Bn_PATCH))) {
    banks->showBank(1);
    banks->PCGrid()->setCurrentCell(4, 2);
  }
  waitIdle();
  shot(m, "patch-select");
  if (auto* patch = dynamic_cast<F_Patch*>(host.window(WindowId::F_Patch))) patch->selectSwitch();
  waitIdle();
  shot(m, "patch-edit");
  for (const ToolCode& tool : patchToolCodes()) {
    if (tool.code == 21 || tool.code == 31 || tool.window == WindowId::W_WaveSel) continue;
    m->patchToolSwitch(tool.code);
    waitIdle();
    shot(host.window(tool.window), windowName(tool.window).data());
  }
  openWaveSelector(app_.context(), WaveTarget::kTone, 1);
  waitIdle();
  shot(host.window(WindowId::W_WaveSel), "W_WaveSel");
  m->patchToolSwitch(100);
  // A patch of split keys: the split-key panel.
  params.SetPatchPar(13, 1);
  waitIdle();
  engine.RPQ.SendDatas("RAPTCM", 0);  // the split keys the module holds
  waitIdle();
  shot(m, "patch-split-keys");
  params.SetPatchPar(13, 0);
  waitIdle();
  editShots();
  // A user patch chosen: the module copies it into its temporary patch.
  if (auto* patch = dynamic_cast<F_Patch*>(host.window(WindowId::F_Patch))) {
    if (!host.window(WindowId::Bn_PATCH)->isVisible()) patch->selectSwitch();
  }
  if (auto* banks = dynamic_cast<Bn_PATCH*>(host.window(WindowId::Bn_PATCH))) {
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

// The Edit menu's windows on the patch being edited: a few steps with one undone, the compare
// playing A, and the check with a value the module changed behind the editor's back.
void Shots::editShots() {
  AMAIN* m = app_.mainWindow();
  EditCommands* edit = m->editCommands();
  ParamEditor& params = app_.params;
  for (const auto& [offset, value] : {std::pair{14, 90}, std::pair{15, 40}, std::pair{21, 64}}) {
    params.SetPatchPar(offset, value);
    waitIdle();
  }
  edit->undo();
  waitIdle();
  edit->showHistory();
  waitIdle();
  shot(edit->historyWindow(), "history");
  edit->historyWindow()->hide();
  edit->compare();  // A: the sound as it stands
  params.SetPatchPar(14, 127);
  waitIdle();
  edit->compare();  // the module plays A
  waitIdle();
  shot(m, "patch-compare-a");
  edit->compare();  // back to the edits
  waitIdle();
  const BlockRef common{ItemKind::kPatch, kTemporaryIndex, BlockId::kCommon, 0};
  writeBlock(app_.module.memory(), common, 15, std::vector<Byte>{100});
  edit->checkAgainstModule();
  waitIdle();
  settleFor(500);
  shot(edit->checkWindow(), "check-against-module");
  edit->checkWindow()->hide();
}

void Shots::run() {
  QDir().mkpath(dir_);
  AMAIN* m = app_.mainWindow();
  Engine& engine = app_.engine;
  VirtualModule& module = app_.module;
  KeyboardPlayer& player = app_.player;
  // Let the identity answer and the first messages arrive.
  QElapsedTimer wait;
  wait.start();
  while (wait.elapsed() < 1500 && !engine.identity.online())
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  // The first start as the musician meets it: the window at its own size, the Patches view.
  std::cout << "first start: " << m->width() << " x " << m->height() << "\n";
  m->viewSwitch(2);
  waitIdle();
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
  waitIdle();
  for (const ItemKind kind :
       {ItemKind::kUserPatch, ItemKind::kUserPerformance, ItemKind::kUserRhythm}) {
    engine.exchange.startOperation(transfer::kNameScan);
    engine.exchange.askBlock(kind, 0, kNameScanCode, 0);
    waitIdle();
  }
  static const char* const kViews[] = {"main-system", "main-performance", "main-patches",
                                       "main-rhythm"};
  for (const int code : {1, 2, 3, 0}) {
    m->viewSwitch(code);
    player.keyDown('X', false);  // a note, so the status bar shows the player
    player.keyUp('X');
    shot(m, kViews[code]);
  }
  // The mixer over the patch view (its tone face), then the performance view (its parts).
  for (const auto& [code, name] : {std::pair{2, "mixer-tones"}, std::pair{1, "mixer-parts"}}) {
    m->viewSwitch(code);
    app_.host().show(WindowId::MIXER);
    waitIdle();
    shot(m, name);
  }
  app_.host().hide(WindowId::MIXER);
  m->midiSetup()->show();
  shot(m->midiSetup(), "midi-setup");
  m->midiSetup()->hide();
  m->commandLog()->rebuild();
  shot(m->commandLog(), "command-log");
  m->commandLog()->hide();
  m->lastCommand()->rebuild();
  shot(m->lastCommand(), "last-command");
  m->lastCommand()->hide();
  ProgramContext& context = app_.context();
  {
    BulkDialog receive(context, BulkDialog::Kind::kReceive, m);
    receive.choose(2);
    shot(&receive, "bulk-receive");
  }
  {
    BulkDialog transmit(context, BulkDialog::Kind::kTransmit, m);
    shot(&transmit, "bulk-transmit");
  }
  {
    DataFileWindow load(context, DialogUse::kLoad, m);
    shot(&load, "load-window");
    DataFileWindow saveWindow(context, DialogUse::kSave, m);
    saveWindow.choose(6);
    shot(&saveWindow, "save-window");
  }
  {
    // Slow the cable down so the window is still up when it is taken.
    app_.link.setModel(LinkModel::din(std::chrono::milliseconds(200)));
    engine.RPQ.SendDatas("RAPTCM", 0);
    QElapsedTimer tick;
    tick.start();
    while (tick.elapsed() < 60) QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (m->operationWindow()->isVisible()) shot(m->operationWindow(), "operation-window");
    while (engine.RPQ.window().visible && tick.elapsed() < 10000) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    app_.link.setModel(LinkModel::din());
  }
  {
    WriteToXV write(context, kPatchSize, m);
    shot(&write, "write-window");
  }
  {
    ExpansionSetupWindow expansion(context, m);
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
  patchShots();
  rhythmShots();
  performShots();
  performToolShots();
  systemShots();
  libraryShots();
  effectShots();
}

// The five librarian windows, each with a new file of a few items: user patches, rhythm tones
// of the temporary rhythm set, and effect settings under names of their own.
void Shots::libraryShots() {
  QTemporaryDir files;
  Session& session = app_.session;
  Clipboards& clips = session.clips;
  const auto named = [](std::vector<Byte> item, const std::string& name) {
    const auto bytes = nameBytes(name, 80);
    std::copy(bytes.begin(), bytes.end(), item.begin());
    return item;
  };
  for (const LibraryKindDef& def : libraryKinds()) {
    const std::string file =
        files.filePath(QStringLiteral("Favourites.")).toStdString() + std::string(def.extension);
    LibraryWindow::fileChooser() = [file](const FileDialogSetup&, DialogUse) {
      return std::optional<std::string>(file);
    };
    const auto id = windowByName(def.window);
    if (!id) continue;
    app_.host().show(*id);
    auto* w = dynamic_cast<LibraryWindow*>(app_.host().window(*id));
    if (w == nullptr) continue;
    w->entry("mnuNew")->trigger();
    ClipSlot items;
    switch (def.kind) {
      case LibraryKind::kPatch:
        for (int i = 0; i < 12; ++i)
          items.push_back(readItem(session.images, ItemKind::kUserPatch, i));
        break;
      case LibraryKind::kRhythmTone:
        for (int key = 15; key < 27; ++key) {
          items.push_back(readBlock(session.images,
                                    {ItemKind::kRhythm, kTemporaryIndex, BlockId::kRhythmTone, key},
                                    0, def.LibItemSize));
        }
        break;
      default: {
        const BlockId block = def.kind == LibraryKind::kMfx      ? BlockId::kMfx
                              : def.kind == LibraryKind::kChorus ? BlockId::kChorus
                                                                 : BlockId::kReverb;
        app_.clipboard.copyEffect(block);
        const ClipSlot& copied = def.kind == LibraryKind::kMfx      ? clips.MfxClip
                                 : def.kind == LibraryKind::kChorus ? clips.ChorusClip
                                                                    : clips.ReverbClip;
        if (copied.empty()) break;
        for (const char* name :
             {"Warm Stage", "Glassy Top", "Slow Swirl", "Tight Room", "Long Tail"}) {
          items.push_back(named(copied.front(), name));
        }
        break;
      }
    }
    ClipSlot& clip = def.kind == LibraryKind::kPatch        ? clips.PatchClip.whole
                     : def.kind == LibraryKind::kRhythmTone ? clips.RhythmClip.rhythmTone
                     : def.kind == LibraryKind::kMfx        ? clips.MfxClip
                     : def.kind == LibraryKind::kChorus     ? clips.ChorusClip
                                                            : clips.ReverbClip;
    clip = items;
    w->entry("mnuPaste")->trigger();
    w->entry("mnuSave")->trigger();
    w->resize(w->width(), 520);
    settleFor(50);
    shot(w, def.window.data());
    app_.host().hide(*id);
  }
  LibraryWindow::fileChooser() = {};
}

// The effect windows on the temporary patch, with the module's effect blocks received: the MFX
// window for a verified type ("17 STEREO DELAY") and an unverified one, the chorus window for
// "DELAY", the reverb window for "SRV HALL" and "REVERB", and the effect level mix.
void Shots::effectShots() {
  AMAIN* m = app_.mainWindow();
  WindowHost& host = app_.host();
  Images& memory = app_.module.memory();
  EffectEditor& fx = app_.params.effects();
  m->viewSwitch(2);
  waitIdle();
  const auto mfx = fx.blockBeingEdited(BlockId::kMfx);
  const auto chorus = fx.blockBeingEdited(BlockId::kChorus);
  const auto reverb = fx.blockBeingEdited(BlockId::kReverb);
  if (!mfx || !chorus || !reverb) return;
  std::vector<Byte> mfxBlock = {17, 100, 30, 45, 2, 1, 90, 96, 40, 0, 64, 0, 64, 1, 2, 0, 0};
  const auto defaults = MfxCatalogue::builtIn().defaults(17);
  mfxBlock.insert(mfxBlock.end(), defaults.begin(), defaults.end());
  writeBlock(memory, *mfx, 0, mfxBlock);
  std::vector<Byte> chorusBlock = {2, 90, 1, 2};
  for (int v : {1015, 1012, 1012, 39, 17, 127, 127, 104, 0, 0, 0, 0}) {
    const auto b = encodeEffectValue(v);
    chorusBlock.insert(chorusBlock.end(), b.begin(), b.end());
  }
  writeBlock(memory, *chorus, 0, chorusBlock);
  std::vector<Byte> reverbBlock = {3, 100, 3};
  for (int v : {40, 90, 5, 15, 100, 64, 7, 30, 3, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) {
    const auto b = encodeEffectValue(v);
    reverbBlock.insert(reverbBlock.end(), b.begin(), b.end());
  }
  writeBlock(memory, *reverb, 0, reverbBlock);
  host.show(WindowId::H_MFX);
  waitIdle();
  shot(host.window(WindowId::H_MFX), "H_MFX-verified");
  fx.chooseMfxType(43);  // "43 FORMANT FILTER", not checked against the maker's list
  waitIdle();
  shot(host.window(WindowId::H_MFX), "H_MFX-unverified");
  host.hide(WindowId::H_MFX);
  host.show(WindowId::H_Chorus);
  waitIdle();
  shot(host.window(WindowId::H_Chorus), "H_Chorus");
  host.hide(WindowId::H_Chorus);
  host.show(WindowId::H_Revb);
  waitIdle();
  shot(host.window(WindowId::H_Revb), "H_Revb");
  fx.chooseReverbType(1);
  waitIdle();
  shot(host.window(WindowId::H_Revb), "H_Revb-reverb");
  host.hide(WindowId::H_Revb);
  host.show(WindowId::H_FXMix);
  waitIdle();
  shot(host.window(WindowId::H_FXMix), "H_FXMix");
  host.hide(WindowId::H_FXMix);
}

// The system windows with the module's system received: a tuning off 440 Hz, GS, a tempo,
// shaped equalisers and a stretched scale.
void Shots::systemShots() {
  AMAIN* m = app_.mainWindow();
  WindowHost& host = app_.host();
  Images& memory = app_.module.memory();
  const BlockRef setup{ItemKind::kSystem, 0, BlockId::kSetup, 0};
  const BlockRef common{ItemKind::kSystem, 0, BlockId::kSystemCommon, 0};
  const BlockRef eq{ItemKind::kSystem, 0, BlockId::kSystemEq, 0};
  writeBlock(memory, setup, 0, std::vector<Byte>{4});
  writeBlock(memory, setup, 10, std::vector<Byte>{1, 0, 1, 66, 63});
  writeBlock(memory, common, 0, std::vector<Byte>{0, 4, 0x0C, 0});  // 1216: 444.9 Hz
  writeBlock(memory, common, 4, std::vector<Byte>{62, 110, 1, 0, 1, 16, 0, 15});
  for (int n = 0; n < 12; ++n) {
    writeBlock(memory, common, static_cast<std::size_t>(12 + n),
               std::vector<Byte>{static_cast<Byte>(64 + (n % 3 == 0   ? -8
                                                         : n % 3 == 1 ? 5
                                                                      : 0))});
  }
  writeBlock(memory, common, 24, std::vector<Byte>{16, 17, 96, 97, 1, 0, 1, 7, 8});
  writeBlock(memory, eq, 0,
             std::vector<Byte>{1, 0, 20, 2, 12, 1, 15, 1, 15, 2, 25, 0, 5, 1, 10, 2, 18});
  m->viewSwitch(0);
  waitIdle();
  shot(host.window(WindowId::A_SYS), "A_SYS");
  host.show(WindowId::A_Tune, host.window(WindowId::A_SYS));
  waitIdle();
  shot(host.window(WindowId::A_Tune), "A_Tune");
  host.hide(WindowId::A_Tune);
  host.hide(WindowId::A_SYS);
}

void Shots::performShots() {
  AMAIN* m = app_.mainWindow();
  WindowHost& host = app_.host();
  m->viewSwitch(1);
  waitIdle();
  // The first user performance chosen: "Auto Dp" receives the temporary performance.
  auto* perform = dynamic_cast<D_Perform*>(host.window(WindowId::D_Perform));
  if (perform != nullptr && !perform->bankShowing()) perform->selectSwitch();
  if (auto* banks = dynamic_cast<Bn_PERF*>(host.window(WindowId::Bn_PERF))) {
    banks->PBnCom(0)->click();
    banks->PFGrid()->setCurrentCell(0, 1);
  }
  waitIdle();
  shot(m, "performance-select");
  // The part panel: every part received, the level of part 3 under the slider.
  if (perform != nullptr) perform->selectSwitch();
  waitIdle();
  auto* parts = dynamic_cast<D_Part*>(host.window(WindowId::D_Part));
  if (parts != nullptr) {
    parts->enterCell(3, 8);
    waitIdle();
  }
  shot(m, "performance-edit");
  shot(host.window(WindowId::D_Perform), "D_Perform");
  shot(host.window(WindowId::D_Part), "D_Part");
  // The part's patch selector, and the patch navigator of part 3.
  host.show(WindowId::D_PatchSel);
  waitIdle();
  shot(host.window(WindowId::D_PatchSel), "D_PatchSel");
  host.hide(WindowId::D_PatchSel);
  if (parts != nullptr) parts->edit();
  waitIdle();
  shot(m, "performance-part-navigator");
  shot(host.window(WindowId::N_Patch), "N_Patch");
}

// The performance tool windows with a received performance: keyboard zones split over the
// parts, some voices reserved, MIDI filters not all on.
void Shots::performToolShots() {
  AMAIN* m = app_.mainWindow();
  WindowHost& host = app_.host();
  Images& memory = app_.module.memory();
  static const int kZones[][2] = {{0, 127}, {0, 59},  {60, 127}, {36, 72},
                                  {48, 96}, {21, 47}, {72, 108}, {0, 127}};
  for (int p = 0; p < 32; ++p) {
    const BlockRef part{ItemKind::kPerformance, 0, BlockId::kPart, p};
    const auto* zone = kZones[p % 8];
    writeBlock(memory, part, 23,
               std::vector<Byte>{static_cast<Byte>(zone[0]), static_cast<Byte>(zone[1])});
    writeBlock(memory, part, 1, std::vector<Byte>{static_cast<Byte>(p % 5 == 3 ? 0 : 1)});
  }
  const BlockRef common{ItemKind::kPerformance, 0, BlockId::kCommon, 0};
  writeBlock(memory, common, 16, std::vector<Byte>{10, 20, 4, 0, 8});
  for (int c = 0; c < 16; ++c) {
    const BlockRef channel{ItemKind::kPerformance, 0, BlockId::kMidiChannel, c};
    writeBlock(memory, channel, static_cast<std::size_t>(c % 11),
               std::vector<Byte>{static_cast<Byte>(0)});
    writeBlock(memory, channel, 11, std::vector<Byte>{static_cast<Byte>(c % 5)});
  }
  m->viewSwitch(1);
  app_.engine.RPQ.SendDatas("RWPF", 0);
  waitIdle();
  app_.engine.RPQ.SendDatas("RAPR", 0);  // the parts
  waitIdle();
  for (const WindowId id : {WindowId::D_Zones, WindowId::D_Midi, WindowId::D_Reserv}) {
    host.show(id);
    waitIdle();
    shot(host.window(id), windowName(id).data());
    host.hide(id);
  }
  if (openEffectSource(host, 49)) {
    waitIdle();
    shot(host.window(WindowId::D_MFXsource), "D_MFXsource");
    host.hide(WindowId::D_MFXsource);
  }
}

void Shots::rhythmShots() {
  AMAIN* m = app_.mainWindow();
  WindowHost& host = app_.host();
  pokeDemoRhythm(app_.module, kTemporaryIndex);
  pokeDemoRhythm(app_.module, 0);  // the rhythm set of part 1
  m->viewSwitch(3);
  waitIdle();
  // A preset set chosen: "Auto Dp" receives the temporary rhythm set.
  if (auto* banks = dynamic_cast<Bn_RHYTHM*>(host.window(WindowId::Bn_RHYTHM))) {
    banks->PBnCom(1)->click();
    banks->RTGrid()->setCurrentCell(2, 2);
  }
  waitIdle();
  shot(m, "rhythm-select");
  auto* rhythm = dynamic_cast<RR_Rhythm*>(host.window(WindowId::RR_Rhythm));
  if (rhythm != nullptr) {
    rhythm->selectSwitch();
    // "RECEIVE": the names of the keys arrive in the key grid.
    rhythm->PC_CmA(0)->click();
    waitIdle();
  }
  if (auto* keys = dynamic_cast<R_Tone*>(host.window(WindowId::R_Tone))) keys->KeyP()->setValue(15);
  waitIdle();
  shot(m, "rhythm-edit");
  for (const ToolCode& tool : rhythmToolCodes()) {
    if (tool.code == 4 || (tool.code >= 11 && tool.code <= 13) ||
        tool.window == WindowId::W_WaveSel)
      continue;
    m->rhythmToolSwitch(tool.code);
    waitIdle();
    shot(host.window(tool.window), windowName(tool.window).data());
  }
  // The wave selector for the right wave of wave 2, from the WMT window.
  m->rhythmToolSwitch(10);
  waitIdle();
  app_.params.select(Selector::kWave, 1);
  openWaveSelector(app_.context(), WaveTarget::kRhythm, 1, 51);
  waitIdle();
  shot(host.window(WindowId::W_WaveSel), "W_WaveSel-rhythm");
  m->rhythmToolSwitch(100);
  host.show(WindowId::R_pMix);
  waitIdle();
  shot(host.window(WindowId::R_pMix), "R_pMix");
  m->rhythmToolSwitch(100);
  // The performance view with the rhythm navigator.
  m->viewSwitch(1);
  m->navigatorPlacement(3);
  waitIdle();
  // A key chosen in the navigator: its rhythm tone of the part arrives.
  if (auto* navigator = dynamic_cast<N_Rhythm*>(host.window(WindowId::N_Rhythm))) {
    navigator->KeyP()->setValue(16);
    waitIdle();
    navigator->KeyP()->setValue(15);
    waitIdle();
  }
  shot(m, "performance-rhythm-navigator");
  shot(host.window(WindowId::N_Rhythm), "N_Rhythm");
}

}  // namespace quillon

int main(int argc, char* argv[]) {
  QApplication qt(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillon"));
  quillon::applyLook();
  std::vector<std::string> args(argv + 1, argv + argc);
  QTemporaryDir scratch;
  quillon::AppOptions options;
  std::string dir;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--data-dir" && i + 1 < args.size()) {
      options.dataDir = args[++i];
    } else if (dir.empty()) {
      dir = args[i];
    }
  }
  if (dir.empty()) {
    std::cerr << "usage: quillon-screenshots DIR [--data-dir FOLDER]\n";
    return 2;
  }
  // The pictures leave the user's files alone: a folder of their own unless one is named.
  if (!options.dataDir) options.dataDir = scratch.path().toStdString();
  options.systemMidi = false;
  options.splashMs = 0;
  quillon::setMessagesToStream(true);
  quillon::Application app(std::move(options));
  if (!app.start()) return 1;
  app.startupRoutine();
  quillon::Shots shots(app, QString::fromStdString(dir));
  QTimer::singleShot(200, &app, [&] {
    shots.run();
    app.mainWindow()->close();
  });
  QApplication::exec();
  return shots.failures() == 0 ? 0 : 1;
}
