// The main window AMAIN: the frame that hosts the editor panels and owns the tool windows,
// with the menus, the toolbar of four view buttons, the sent-message label SpyLab, the piano
// panel and the four-panel status bar. The windows are registered with the window host under
// their identity; the view switch and the two tool-window switches reach them through it.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/settings_file.h"

#include "device/window_id.h"

class QLabel;
class QScrollArea;
class QToolButton;

namespace quillon {

struct ProgramContext;
class VPiano;
class MIDI_IOI;
class LogMidi;
class LastCom;
class RPQWindow;
class MidiMenu;
class EditCommands;

class AMAIN final : public QMainWindow {
 public:
  explicit AMAIN(ProgramContext& app);
  ~AMAIN() override;

  // The load: toolbar, piano keys, the MIDI setup window (which opens the ports and asks
  // the module who it is). The window stays hidden until the splash hands over.
  void load();

  // View switch: 0 System, 1 Performance, 2 Patches, 3 Rhythm.
  void viewSwitch(int code);
  void patchToolSwitch(int code);
  void rhythmToolSwitch(int code);
  // 2: the patch navigator under the performance panel; 3: the rhythm navigator.
  void navigatorPlacement(int code);
  // 0: the part panel; 1: the performance bank window; 2: the patch bank window; 3: the
  // rhythm bank window.
  void layoutPanels(int code);
  // 0 minimise, 1 maximise or back to normal, 2 hide.
  void windowStateToggle(QWidget* window, int code);

  // The frame size that shows the panels of every view whole, side by side as the views
  // place them. The frame never gets smaller; a smaller window scrolls it.
  QSize panelsSize() const;
  // Where the main window and the tool windows that have been shown stand (for the settings
  // file), and placing them so again: a place no screen shows any more is passed over, and
  // the main window is never larger than its screen's available area. Without a place of its
  // own the main window opens at the size that shows the panels, centred, within the screen.
  std::vector<WindowPlace> windowPlaces() const;
  void restoreWindowPlaces(const std::vector<WindowPlace>& places);
  QScrollArea* frameScroll() const { return scroll_; }

  // Panels sit in the frame; tool windows float above the main window and belong to it.
  void registerPanel(WindowId id, QWidget* panel);
  void registerToolWindow(WindowId id, QWidget* window);
  QWidget* panel(WindowId id) const;
  QWidget* toolWindow(WindowId id) const;

  // A notice at the right of the status bar that stays until the next one (what the program
  // uses instead of a missing MIDI system, that the virtual module holds no factory sounds).
  void notice(const QString& text);
  QLabel* noticeLabel() const { return notice_; }
  // The status bar's panels 1-4 and the sent label.
  QLabel* statusPanel(int n) const { return Stat_[static_cast<std::size_t>(n - 1)]; }
  QLabel* SpyLab() const { return SpyLab_; }
  VPiano* piano() const { return piano_; }
  QToolButton* viewButton(int code) const { return SSBAR_[static_cast<std::size_t>(code)]; }
  MIDI_IOI* midiSetup() const { return midiSetup_; }
  LogMidi* commandLog() const { return log_; }
  LastCom* lastCommand() const { return lastCom_; }
  RPQWindow* operationWindow() const { return rpq_; }
  MidiMenu* midiMenu() const { return midiMenu_; }
  // The Edit menu's undo, redo, compare, history and check against the module.
  EditCommands* editCommands() const { return editCommands_; }
  QWidget* frame() const { return frame_; }
  int currentView() const { return view_; }

  // The menu commands, also for tests and screenshots.
  void loadDataFile();
  void saveDataFile();
  void receiveData();
  void transmitData();
  void expansionBoards();
  void helpContents();
  void about();
  // "Find a Sound": the search over the libraries, the user banks and the catalogue.
  void findSound();
  void openDroppedFiles(const QStringList& paths);

  // Rebuilds the mixer for the edit mode (the mixer panel registers it).
  std::function<void()> mixerRebuild;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fitToScreen();
  // A bank window or a key grid beside the editor takes the frame's height below its top.
  void stretchDown(QWidget* panel);
  bool stretches(const QWidget* panel) const;
  void buildMenus();
  void buildToolbar();
  void buildStatusBar();
  void hideIfOpen(WindowId id);
  void hideModeWindows(int mode);
  void place(WindowId id, int x, int y, bool show);
  int widthOf(WindowId id) const;
  ProgramContext& app_;
  QWidget* frame_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  std::set<const QWidget*> placed_;  // tool windows shown or placed from the settings
  VPiano* piano_ = nullptr;
  QLabel* SpyLab_ = nullptr;
  std::array<QLabel*, 4> Stat_{};
  QLabel* notice_ = nullptr;
  std::array<QToolButton*, 4> SSBAR_{};
  MIDI_IOI* midiSetup_ = nullptr;
  LogMidi* log_ = nullptr;
  LastCom* lastCom_ = nullptr;
  RPQWindow* rpq_ = nullptr;
  MidiMenu* midiMenu_ = nullptr;
  EditCommands* editCommands_ = nullptr;
  QPointer<QWidget> search_;  // the "Find a Sound" window, once opened
  int view_ = -1;
  // The bulk receive's and transmit's last choices, ticked again when the dialog opens.
  std::array<int, 2> bulkChoice_{};
  bool closing_ = false;
  bool toldNoFactorySounds_ = false;
};

}  // namespace quillon
