/*
 * Collects the diagnostic text that ALSA and JACK report, and checks which of the two MIDI systems
 * can be reached. routeMidiLibraryMessages() installs handlers, once per process, that turn each
 * library message into one line. addMidiLibraryMessage() trims each line, may echo it to standard
 * error, and keeps the most recent lines in a mutex-guarded store that midiLibraryMessages()
 * copies out. probeMidiSystems() tests each system by opening and at once closing a sequencer or a
 * client, and missingMidiSystems() turns that result into text.
 */
#include "midi/midi_systems.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <iostream>
#include <mutex>

namespace quillon {
namespace {

// Past this count, the oldest lines are dropped.
constexpr std::size_t kKept = 200;

struct Store {
  std::mutex mutex;
  std::deque<std::string> lines;
};

// The function-local static is built on first use, and that construction is thread-safe, so any
// thread may log first.
Store& store() {
  static Store s;
  return s;
}

std::atomic<bool>& echo() {
  static std::atomic<bool> on{true};
  return on;
}

// ALSA's handler: "ALSA lib file:line:(function) message".
void onAlsa(const char* file, int line, const char* function, int err, const char* format, ...) {
  // Longer messages are cut by vsnprintf to 511 characters plus the terminator.
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::string message = std::string("ALSA lib ") + (file ? file : "") + ":" + std::to_string(line) +
                        ":(" + (function ? function : "") + ") " + text;
  // A nonzero err adds ALSA's own text for that error code.
  if (err != 0) message += std::string(": ") + snd_strerror(err);
  addMidiLibraryMessage(std::move(message));
}

void onJack(const char* text) {
  addMidiLibraryMessage(std::string("JACK: ") + (text ? text : ""));
}

}  // namespace

void routeMidiLibraryMessages() {
  static std::once_flag once;
  // call_once makes later or concurrent calls do nothing, so the handlers are set only once.
  std::call_once(once, [] {
    snd_lib_error_set_handler(&onAlsa);
    jack_set_error_function(&onJack);
    jack_set_info_function(&onJack);
  });
}

void setMidiLibraryEcho(bool on) {
  echo() = on;
}

void addMidiLibraryMessage(std::string line, bool mayEcho) {
  while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
  while (!line.empty() && line.front() == '\n') line.erase(line.begin());
  // A line made only of newlines and spaces is trimmed to empty and is not kept.
  if (line.empty()) return;
  // The echo happens before the lock is taken, so writing to standard error never holds the store.
  if (mayEcho && echo()) std::cerr << line << "\n";
  Store& s = store();
  const std::lock_guard lock(s.mutex);
  s.lines.push_back(std::move(line));
  // Pushing and then popping keeps the store at 200 lines or fewer.
  if (s.lines.size() > kKept) s.lines.pop_front();
}

std::vector<std::string> midiLibraryMessages() {
  Store& s = store();
  const std::lock_guard lock(s.mutex);
  return {s.lines.begin(), s.lines.end()};
}

MidiSystems probeMidiSystems(MidiApi api) {
  MidiSystems found;
  // kDefault probes both systems; kJack skips ALSA, and kAlsa skips JACK.
  if (api != MidiApi::kJack) {
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, 0) == 0) {
      found.alsaSequencer = true;
      snd_seq_close(seq);
    }
  }
  if (api != MidiApi::kAlsa) {
    jack_status_t status{};
    // JackNoStartServer keeps the probe from launching a server, so only a server that is already
    // running counts.
    if (jack_client_t* client = jack_client_open("quillon-probe", JackNoStartServer, &status)) {
      found.jackServer = true;
      jack_client_close(client);
    }
  }
  return found;
}

std::string missingMidiSystems(MidiApi api, const MidiSystems& found) {
  switch (api) {
    case MidiApi::kAlsa:
      return found.alsaSequencer ? std::string() : "No ALSA sequencer";
    case MidiApi::kJack:
      return found.jackServer ? std::string() : "No JACK server";
    case MidiApi::kDefault:
      break;
  }
  // With kDefault, text is returned only when neither system was found.
  return found.alsaSequencer || found.jackServer ? std::string()
                                                 : "No ALSA sequencer and no JACK server";
}

}  // namespace quillon
