// The MIDI setup window's logic: which ports are chosen, opening and closing them with their
// filters, and the messages it shows. Three ports: the module's input, the output, and the
// external keyboard's input. The output list starts with the system's default output.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "device/identity.h"
#include "midi/midi_port.h"

namespace quillon {

inline constexpr const char* kOutTag = "MIDI OUT -  Sysex";
inline constexpr const char* kInTag = "MIDI IN - Sysex";
inline constexpr const char* kKeyboardTag = "MIDI IN - Keyboard Controller";
inline constexpr const char* kDefaultOutputName = "Default MIDI output";

struct MidiSetupState {
  int inPort = 0;        // position in the input list (-1 none)
  int outPort = 0;       // position in the output list, whose entry 0 is the default output
  int keyboardPort = 0;  // position in the input list
  bool keyboardActivate = false;
  bool midiChannelThru = false;
};

class MidiSetup {
 public:
  MidiSetup(Identity& identity, MidiPort& moduleIn, MidiPort& out, MidiPort& keyboardIn);

  MidiSetupState state;

  // The lists the window shows.
  std::vector<std::string> inputNames() { return moduleIn_.portNames(); }
  std::vector<std::string> outputNames();

  // The window's load: checks the saved choices against the lists (telling the user when a
  // port is gone and the first is taken instead), opens the ports and asks who the module is.
  void load();
  // Closes the three ports and opens them again with the chosen indices.
  void activatePorts();
  void deactivatePorts();
  // "Enable" with the lists' selections and the two boxes; the settings are then written.
  void enable(int in, int out, int keyboard, bool activate, bool thru);
  // "Disable": closes everything; the module can't answer, so the state stays OFF-LINE.
  void disable(int in, int out, int keyboard);
  // A click on "Activate"; returns the box's state afterwards.
  bool keyboardActivate(bool ticked, int keyboardSelection, int inSelection);

  // What the window shows modally: a port's tag, a line break and the text.
  std::function<void(const std::string& text)> showMessage;
  // The settings file is written with the state.
  std::function<void(const MidiSetupState& state)> writeSettings;
  // All notes off on all 16 channels (the keyboard player's panic).
  std::function<void()> allNotesOff;

 private:
  void open(MidiPort& port, int deviceId, const char* tag);
  void close(MidiPort& port, const char* tag);
  void tell(const char* tag, const std::string& text);
  Identity& identity_;
  MidiPort& moduleIn_;
  MidiPort& out_;
  MidiPort& keyboardIn_;
  bool loading_ = false;
};

}  // namespace quillon
