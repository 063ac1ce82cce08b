// The MIDI setup window MIDI_IOI: the three port lists, Enable/Disable/Test/Close, the
// keyboard's "Activate" and "Midi Channel Thru" boxes, the module's identity in the caption
// and its part count. Its logic is the core's MidiSetup; closing only hides the window.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace quillon {

struct ProgramContext;

class MIDI_IOI final : public QDialog {
 public:
  MIDI_IOI(ProgramContext& app, QWidget* parent);

  // The window's load: boxes from the settings, the lists, the saved (or remembered) ports
  // chosen, the ports opened and the module asked who it is.
  void load();
  // Fills the three lists from the ports the system has now.
  void fillLists();

  QComboBox* cbi = nullptr;
  QComboBox* cbo = nullptr;
  QComboBox* cbk = nullptr;
  QCheckBox* CheckThru = nullptr;
  QCheckBox* ChKbd = nullptr;
  QPushButton* Enable_IO = nullptr;
  QPushButton* Test_IO = nullptr;
  QPushButton* Disable_IO = nullptr;
  QPushButton* Exit_IO = nullptr;
  QLabel* Parts = nullptr;

  void enable();
  void disable();
  void test();
  void keyboardActivateClicked();

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void showParts();
  ProgramContext& app_;
};

}  // namespace quillon
