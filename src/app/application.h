// The program: its shared state and ports, start-up (single copy, splash, load steps, the
// start-up routine 1,500 ms later) and shutdown (write settings and both image files, then
// drain the output, unload every window). Window thread only.
#pragma once

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>

#include "app/qt_scheduler.h"
#include "banks/bank_catalogue.h"
#include "device/engine.h"
#include "emulator/virtual_link.h"
#include "files/data_file_io.h"
#include "files/image_files.h"
#include "files/instance_lock.h"
#include "files/settings_file.h"
#include "midi/keyboard_player.h"
#include "midi/midi_setup.h"
#include "midi/paced_output.h"
#include "midi/port_choice.h"
#include "midi/rtmidi_port.h"
#include "params/copy_paste.h"
#include "params/param_editor.h"
#include "windows/framework/qt_views.h"
#include "windows/main/program_context.h"

namespace quillon {

class AMAIN;
class ZZZIntro;
class PlayerKeys;

struct AppOptions {
  std::optional<std::string> dataDir;  // --data-dir
  std::string commandLine;             // what is left of the arguments, joined by blanks
  int splashMs = 1500;                 // --splash-ms (benchmarks and tests)
  bool smoke = false;                  // --smoke: go ON-LINE, receive the patch, exit 0
  bool systemMidi = true;              // --no-system-midi: only the virtual module
  MidiApi api = MidiApi::kDefault;     // --api
  bool exitWhenShown = false;          // --exit-when-shown: print the time and exit
  bool queueUserWrites = false;        // --queue-user-writes: once ON-LINE, queue a write of the
                                       // whole user memory (tests of quitting with a long queue)
  bool verbose = false;                // --verbose: the MIDI libraries' messages too
};
// Options come first; the rest is the command line. Nothing when an option is malformed
// (error says why).
std::optional<AppOptions> parseOptions(const std::vector<std::string>& args, std::string& error);

class Application : public QObject {
 public:
  explicit Application(AppOptions options);
  ~Application() override;

  // The splash window's load: refuses a data folder it can't use and a second copy (false),
  // reads the settings and image files, shows the splash and arms the start-up routine.
  bool start();
  // The start-up routine and hand-over: loads the main window, the command line's file,
  // closes the splash and shows the main window. Run once.
  void startupRoutine();
  // The main window closes: writes the settings and both image files (a session manager may
  // kill the program soon after its SIGTERM), says when they could not be written, then waits
  // for the paced output (or the user's Cancel, or a second signal) and unloads every window.
  void shutdown();
  // SIGINT or SIGTERM: the first closes the main window as the user does; one that comes while
  // the output drains at exit stops the drain and says what was not sent.
  void quitOnSignal();
  // Sets the exit code and ends the event loop after the shutdown.
  int exitCode() const { return exitCode_; }

  const AppOptions& options() const { return options_; }
  const std::string& dataDir() const { return dataDir_; }
  AMAIN* mainWindow() const;

  QtScheduler scheduler;
  QtViews views;
  Session session{views};
  VirtualModule module;
  VirtualLink link{scheduler, module, LinkModel::din()};

 private:
  std::unique_ptr<MidiPort> systemOut_, systemIn_, systemKeyboard_, keyboardExtra_;

 public:
  PortChoice out{scheduler, *systemOut_, link.output()};
  PortChoice in{scheduler, *systemIn_, link.input()};
  PortChoice keyboard{scheduler, *systemKeyboard_, *keyboardExtra_};
  PacedOutput paced{scheduler, out};
  Engine engine{session, scheduler};
  ParamEditor params{engine};
  // Copy and paste; it runs the operation window's copy and paste modes.
  CopyPaste clipboard{params, engine};
  MidiSetup setup{engine.identity, in, paced, keyboard};
  KeyboardPlayer player{session, scheduler};
  Settings settings;
  // The bank catalogue, built from the image and the card and board files at start.
  std::unique_ptr<BankCatalogue> catalogue;
  RememberedPorts rememberedPorts;
  DataFiles dataFiles;

  // The settings file with the current ports and slots, and the remembered port names. What
  // could not be written, for the user (empty when both were written).
  std::string writeSettingsNow();
  // Sets the module input's Receiving (off while a file dialog is open).
  void setReceiving(bool on) { in.setReceiving(on); }
  PlayerKeys& playerKeys() { return *playerKeys_; }
  // What the windows see of the program, and the host they are registered with.
  ProgramContext& context() { return *context_; }
  WindowHost& host() { return *host_; }
  // What the last shutdown's drain could not send (empty when everything left).
  const std::string& unsent() const { return unsent_; }

 private:
  void runSmoke();
  bool drainOutput();
  // Settings, image files and the virtual module's memory at exit; what failed, for the user.
  std::string writeFilesAtExit();
  // After the drain: the images again if answers changed them, and the virtual module's memory
  // with what it received meanwhile.
  std::string writeFilesAfterDrain();
  void queueUserWrites();
  AppOptions options_;
  // What the chosen MIDI API lacks ("No ALSA sequencer and no JACK server"), or empty.
  std::string missingMidi_;
  std::string dataDir_;
  std::optional<InstanceLock> lock_;
  std::unique_ptr<PlayerKeys> playerKeys_;
  std::unique_ptr<WindowHost> host_;
  std::unique_ptr<ProgramContext> context_;
  std::unique_ptr<QTemporaryDir> smokeDir_;
  std::string unsent_;
  ImageFilesRead imagesAtStart_;
  bool keepVirtualModuleFile_ = false;      // its damaged file could not be moved aside
  std::vector<std::string> startProblems_;  // shown once the main window is up
  // The image bytes the exit wrote (empty when that write failed).
  std::vector<Byte> writtenUser_, writtenBuffer_;
  bool virtualModuleSaved_ = false;
  QEventLoop* drainLoop_ = nullptr;  // while the output drains at exit
  bool drainStoppedBySignal_ = false;
  bool quitBySignal_ = false;
  QPointer<ZZZIntro> splash_;
  QPointer<AMAIN> main_;
  bool started_ = false;
  bool shutDown_ = false;
  int exitCode_ = 0;
};

}  // namespace quillon
