// The MIDI systems under RtMidi (the ALSA sequencer, a JACK server) and what their libraries
// say. ALSA, JACK and RtMidi write their complaints straight to the terminal, once per port and
// per attempt; the programs route them here instead. The lines are kept for the command log and
// printed only when asked (--verbose); the program itself says in one plain line what is
// missing.
#pragma once

#include <string>
#include <vector>

#include "midi/rtmidi_port.h"

namespace quillon {

// Hands ALSA's and JACK's messages to this store from now on (once per process; later calls do
// nothing). Until a program calls it, those libraries print as they always do.
void routeMidiLibraryMessages();
// Whether each stored line is also written to standard error as it comes (on until a program
// says otherwise, so a program that never routes keeps its old terminal).
void setMidiLibraryEcho(bool on);
// A line from a MIDI library; any thread. `mayEcho` false keeps it from the terminal even with
// the echo on (RtMidi's warnings, which its ports never printed).
void addMidiLibraryMessage(std::string line, bool mayEcho = true);
// The last lines kept (at most 200), oldest first; any thread.
std::vector<std::string> midiLibraryMessages();

struct MidiSystems {
  bool alsaSequencer = false;  // the ALSA sequencer opens
  bool jackServer = false;     // a JACK server answers (none is started)
};
// Asks the systems the API may use: ALSA unless it is JACK, JACK unless it is ALSA.
MidiSystems probeMidiSystems(MidiApi api);
// What is missing for the API in plain words, "No ALSA sequencer and no JACK server", "No JACK
// server", "No ALSA sequencer"; empty when the API has a system to use.
std::string missingMidiSystems(MidiApi api, const MidiSystems& found);

}  // namespace quillon
