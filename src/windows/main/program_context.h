// What the main window and the program's own windows (MIDI setup, file and transfer dialogs)
// see: the editor windows' context, and the ports, the MIDI setup, the data files and the
// shutdown. The application fills it; the windows never reach the application itself.
#pragma once

#include <functional>
#include <string>

#include "banks/bank_catalogue.h"
#include "device/engine.h"
#include "files/data_file_io.h"
#include "files/settings_file.h"
#include "midi/keyboard_player.h"
#include "midi/midi_setup.h"
#include "midi/paced_output.h"
#include "midi/port_choice.h"
#include "params/param_editor.h"
#include "windows/framework/player_keys.h"
#include "windows/framework/qt_views.h"
#include "windows/framework/window_context.h"
#include "windows/framework/window_host.h"

namespace quillon {

struct ProgramContext : WindowContext {
  MidiSetup& setup;
  RememberedPorts& rememberedPorts;
  DataFiles& dataFiles;
  // The module's input and output ports and the paced output to the module.
  PortChoice& in;
  PortChoice& out;
  PacedOutput& paced;
  // The settings file's values (the main window keeps its places there).
  Settings& settings;
  // The module input's Receiving (off while a file dialog is open).
  std::function<void(bool on)> setReceiving;
  // The main window closes: the program writes its files and ends.
  std::function<void()> shutdown;
  // The per-user folder of the program's files (the librarians' lists and new libraries).
  std::string dataDir;
};

}  // namespace quillon
