/*
 * Builds the text and number lists that stored values are shown through, and hands them out by
 * list id. build() fills a StringTables with generated lists (notes, labels, pans, controllers,
 * outputs), literal lists and frequency tables, then adds the wave names read from the compiled-in
 * wave table. stringTables() keeps the result in a function-local static. kLists maps each
 * TextList value to a member, so list() and listText() can fetch a table by id, and an id with no
 * table gives an empty one.
 */
#include "params/string_tables.h"

#include <charconv>
#include <cstdio>
#include <initializer_list>

#include "data/tsv_table.h"

namespace quillon {
namespace {

// Copies each literal into a new TextTable that starts at index `first`. Only SyncTexts passes a
// non-zero start (128), so its 22 texts answer indexes 128 to 149.
TextTable fixed(std::initializer_list<const char*> texts, int first = 0) {
  TextTable t;
  t.first = first;
  for (const char* text : texts) t.entries.emplace_back(text);
  return t;
}

NumberTable numbers(std::initializer_list<int> values) {
  return NumberTable{std::vector<int>(values)};
}

// Negative numbers keep their sign: withNumber("C", -1) gives "C-1".
std::string withNumber(const char* prefix, int n) {
  return prefix + std::to_string(n);
}

// Zero-pads to at least three digits, so 1 gives "001" and 128 gives "128"; the 16-byte buffer
// holds any int with its sign.
std::string threeDigits(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%03d", n);
  return text;
}

// Gives fallback for empty text, a leading blank or plus sign, or a value outside int. from_chars
// stops at the first non-digit, so "12x" still gives 12.
int parseInt(std::string_view text, int fallback) {
  int v = fallback;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  return r.ec == std::errc() ? v : fallback;
}

// Entry n: the wave's number n + 1 in four digits, a blank and its name, from the module's
// wave list compiled into the program.
TextTable intWaveNames() {
  // Starting at -1 makes entries[0] answer index -1 (the dash row) and puts wave index n at
  // entries[n + 1].
  TextTable t;
  t.first = -1;
  const data::TsvTable& waves = data::kIntWaves;
  const auto indexColumn = waves.column("index");
  const auto nameColumn = waves.column("name");
  // One slot per row plus the dash slot. Slots that no row fills stay empty, so at() gives empty
  // text for them.
  t.entries.assign(waves.rows() + 1, std::string());
  t.entries[0] = std::string(14, '-');
  // If either column is missing, the table keeps only the dashes and the empty slots.
  if (!indexColumn || !nameColumn) return t;
  for (std::size_t row = 0; row < waves.rows(); ++row) {
    const int index = parseInt(waves.cell(row, *indexColumn), -1);
    // Drops rows whose index is unparsable (parseInt gives -1), negative or not below the row
    // count. A repeated index keeps the later row's text.
    if (index < 0 || static_cast<std::size_t>(index) >= waves.rows()) continue;
    char number[16];
    // Index 0 becomes "0001 " followed by the name, stored in entries[1], which at(0) returns.
    std::snprintf(number, sizeof number, "%04d ", index + 1);
    t.entries[static_cast<std::size_t>(index) + 1] =
        number + std::string(waves.cell(row, *nameColumn));
  }
  return t;
}

StringTables build() {
  StringTables s;

  static constexpr const char* kNotes[] = {"C",  "C#", "D",  "D#", "E",  "F",
                                           "F#", "G",  "G#", "A",  "A#", "B"};
  // With first = 1, note v is item v + 1. The entries run from "C-1" (item 1) to "B9" (item 132),
  // 11 octaves of 12, so note 60 is entries[60], "C4".
  s.NoteNames.first = 1;
  for (int octave = -1; octave <= 9; ++octave) {
    for (const char* name : kNotes) s.NoteNames.entries.push_back(withNumber(name, octave));
  }
  // Value i reads i + 1: value 0 is "001" and value 127 is "128".
  for (int i = 0; i < 128; ++i) s.NumberLabels.entries.push_back(threeDigits(i + 1));
  // Values 0 to 63 count down from "L64" to "L1", 64 is "CNT", and 65 to 127 read "R1" to "R63".
  for (int i = 0; i < 128; ++i) {
    s.PanTexts.entries.push_back(i < 64    ? withNumber("L", 64 - i)
                                 : i == 64 ? std::string("CNT")
                                           : withNumber("R", i - 64));
  }
  // Entry 0 is "OFF". Entries 1 to 9 get a leading zero ("CC 05"), 10 to 95 print as they are, and
  // 32 gets an empty text, giving 96 entries in all.
  s.CcTexts.entries.push_back("OFF");
  for (int i = 1; i < 96; ++i) {
    s.CcTexts.entries.push_back(i == 32  ? std::string()
                                : i < 10 ? withNumber("CC 0", i)
                                         : withNumber("CC ", i));
  }
  // Indexes 5 to 12 become "OUT 1" to "OUT 8", and "TONE" lands at 13.
  s.OutputTexts = fixed({"MFX", "A", "B", "C", "D"});
  for (int i = 5; i <= 12; ++i) s.OutputTexts.entries.push_back(withNumber("OUT ", i - 4));
  s.OutputTexts.entries.push_back("TONE");

  // From here, each text's position is the stored value it names, counting from 0; for example,
  // SwitchTexts reads 0 "OFF", 1 "ON", 2 "REV".
  s.SwitchTexts = fixed({"OFF", "ON", "REV"});
  s.KindTexts = fixed({"PT", "RM"});
  s.ChorusTypeTexts = fixed({"OFF", "CHORUS", "DELAY"});
  s.ReverbTypeTexts = fixed({"OFF", "REVERB", "SRV ROOM", "SRV HALL", "SRV PLATE"});
  s.ReverbCharTexts =
      fixed({"ROOM 1", "ROOM 2", "STAGE 1", "STAGE 2", "HALL 1", "HALL 2", "DELAY", "PAN-DELAY"});
  s.PerfChorusSelTexts = fixed({"MAIN", "REV", "MAIN-REV"});
  s.ChorusSelectTexts = fixed({"MAIN", "REVB", "MAIN+RB"});
  s.MfxOutTexts = fixed({"A", "B", "C", "D"});
  s.FadeModeTexts = fixed({"ON-IN", "OM-OUT", "OFF-IN", "OFF-OUT"});
  s.PanModeTexts = fixed({"CONTIN", "KEY-ON"});
  s.GainTexts = fixed({"-6 dB", "0 dB", "+6 dB", "+12 dB", "+18 dB"});
  s.EnvModeTexts = fixed({"NO-SUS", "SUSTAIN"});
  s.DelayModeTexts = fixed({"NORMAL", "HOLD", "KEY-OFF-NOR", "KEY-OFF-DEC"});
  s.BiasDirTexts = fixed({"LOWER", "UPPER", "LOWER+UPPER", "ALL"});
  s.FilterTexts = fixed({"OFF", "LPF", "BPF", "HPF", "PKG", "LPF2", "LPF3"});
  s.ClockTexts = fixed({"PATCH", "SYSTEM"});
  s.RhyClockTexts = fixed({"RHYTHM", "SYSTEM"});
  s.AssignTexts = fixed({"SINGLE", "MULTI"});
  s.WaveGroupTexts = fixed({"INT-WAVE", "SRJV80-EXP", "SRX-EXP", "SAMPLE"});
  s.LfoWaveTexts = fixed({"SINUS", "TRIANGLE", "SAW-UP", "SAW-DN", "SQUARE", "RANDOM", "BEND-UP",
                          "BEND-DN", "TRP", "S+H", "CHS"});
  s.PolyTexts = fixed({"POLY", "MONO"});
  s.TypeTexts = fixed({"4-TONES", "MULTI-PARTIAL"});
  s.PriorityTexts = fixed({"LAST", "LOUDEST"});
  s.PortaModeTexts = fixed({"NORMAL", "LEGATO"});
  s.PortaTypeTexts = fixed({"RATE", "TIME"});
  s.PortaStartTexts = fixed({"PITCH", "NOTE"});
  // Indexes 0 to 22 read "n1" to "n23".
  for (int i = 1; i <= 23; ++i) s.DelayNoteTexts.entries.push_back(withNumber("n", i));
  s.SyncTexts =
      fixed({"64th Tr", "64th", "32nd Tr ", "32nd",   "16th Tr", ".32nd",  "16th", "8th Tr",
             ".16th",   "8th",  "1/4 Tr",   ".8th",   "1/4",     "1/2 Tr", ".Qr",  "1/2",
             "1 Tr",    ".1/2", "1 N",      "Dbl Tr", ".1 N",    "Dbl N"},
            128);

  s.CategoryNames = fixed({"--No Assign--",
                           "Acoustic Piano",
                           "Electric Piano",
                           "Keyboards",
                           "Bell",
                           "Mallet",
                           "Organ",
                           "Accordion",
                           "Harmonica",
                           "Acoustic Guitar",
                           "Electric Guitar",
                           "Distortion Guitar",
                           "Bass",
                           "Synth Bass",
                           "Strings",
                           "Orchestra",
                           "Hit-Stab",
                           "Wind",
                           "Flute",
                           "Acoustic Brass",
                           "Synth Brass",
                           "Sax",
                           "Hard Lead",
                           "Soft Lead",
                           "Techno Synth",
                           "Pulsating",
                           "Synth FX",
                           "Other Synth",
                           "Bright Pad",
                           "Soft Pad",
                           "Vox-Choir",
                           "Plucked",
                           "Ethnic",
                           "Fretted",
                           "Percussion",
                           "Sound FX",
                           "Beat-Groove",
                           "Drums",
                           "Combination"});
  s.BankNames = fixed({"USER", "PR-A", "PR-B", "PR-C", "PR-D", "PR-E", "PR-F", "PR-G", "GM-1",
                       "GM-2", "CD-A", "CD-B", "CD-C", "CD-D", "CD-E", "CD-F", "CD-G", "CD-H",
                       "XP-A", "XP-B", "XP-C", "XP-D", "XP-E", "XP-F", "XP-G", "XP-H", "SR-A",
                       "SR-B", "SR-C", "SR-D", "SR-E", "SR-F", "SR-G", "SR-H"});

  // Sources: "OFF", the controller numbers as the controller list shows them, then the rest.
  s.MatrixSourceTexts = s.CcTexts;
  // CcTexts supplies indexes 0 to 95 (with its empty 32), so these fourteen texts land at 96
  // ("Bend") to 109 ("TVA Env").
  for (const char* text :
       {"Bend", "Aftertouch", "System 1", "System 2", "System 3", "System 4", "Velocity",
        "Keyfollow", "Tempo", "LFO 1", "LFO 2", "Pitch Env", "TVF Env", "TVA Env"}) {
    s.MatrixSourceTexts.entries.emplace_back(text);
  }
  s.MatrixDestTexts =
      fixed({"OFF",         "Patch",      "Cutoff",    "Resonance",   "Level",      "Pan",
             "Dry",         "Chorus",     "Reverb",    "Pitch-LFO1",  "Pitch-LFO2", "TVF-LFO1",
             "TVF-LFO2",    "TVA-LFO1",   "TVA-LFO2",  "Pan-LFO1",    "Pan-LFO2",   "LFO1-Rate",
             "LFO2-Rate",   "Pit-Attack", "Pit-Decay", "Pit-Release", "TVF-Attack", "TVF-Decay",
             "TVF-Release", "TVA-Attack", "TVA-Decay", "TVA-Release", "Tone Mix T", "FXM",
             "MFX1",        "MFX2",       "MFX3",      "MFX4"});

  // Frequencies in Hz by stored index: EqFreqTexts index 0 is 200 and index 16 is 8000.
  s.EqFreqTexts = numbers({200, 250, 315, 400, 500, 630, 800, 1000, 1250, 1600, 2000, 2500, 3150,
                           4000, 5000, 6300, 8000});
  // Copies the 17 EQ frequencies and then appends 0 as index 17.
  s.EqFreqBypass = s.EqFreqTexts;
  s.EqFreqBypass.entries.push_back(0);
  s.HfCutFreqs = numbers({160,  200,  250,  320,  400,  500,  640,  800,   1000,  1250, 1600,
                          2000, 2500, 3200, 4000, 5000, 6400, 8000, 10000, 12500, 0});
  s.LfDampFreqs = numbers({50,  64,  80,  100,  125,  160,  200,  250,  320,  400,
                           500, 640, 800, 1000, 1250, 1600, 2000, 2500, 3200, 4000});
  s.HfDampFreqs = numbers({4000, 5000, 6400, 8000, 10000, 12500});
  s.SystemEqLowFreqs = numbers({200, 400, 800});

  // The only list taken from data rather than from literals.
  s.IntWaveNames = intWaveNames();
  return s;
}

// Holds one pointer-to-member per TextList, indexed by the enum's numeric value; slot 0 (kNone) is
// null and list() never dereferences it. The order must follow the enum by hand, because the
// static_assert below checks only the count: two swapped entries would still compile and return
// the other list.
constexpr TextTable StringTables::*kLists[] = {
    nullptr,
    &StringTables::NoteNames,
    &StringTables::NumberLabels,
    &StringTables::PanTexts,
    &StringTables::CcTexts,
    &StringTables::OutputTexts,
    &StringTables::SwitchTexts,
    &StringTables::KindTexts,
    &StringTables::ChorusTypeTexts,
    &StringTables::ReverbTypeTexts,
    &StringTables::ReverbCharTexts,
    &StringTables::PerfChorusSelTexts,
    &StringTables::ChorusSelectTexts,
    &StringTables::MfxOutTexts,
    &StringTables::FadeModeTexts,
    &StringTables::PanModeTexts,
    &StringTables::GainTexts,
    &StringTables::EnvModeTexts,
    &StringTables::DelayModeTexts,
    &StringTables::BiasDirTexts,
    &StringTables::FilterTexts,
    &StringTables::ClockTexts,
    &StringTables::RhyClockTexts,
    &StringTables::AssignTexts,
    &StringTables::WaveGroupTexts,
    &StringTables::LfoWaveTexts,
    &StringTables::PolyTexts,
    &StringTables::TypeTexts,
    &StringTables::PriorityTexts,
    &StringTables::PortaModeTexts,
    &StringTables::PortaTypeTexts,
    &StringTables::PortaStartTexts,
    &StringTables::DelayNoteTexts,
    &StringTables::SyncTexts,
    &StringTables::CategoryNames,
    &StringTables::BankNames,
    &StringTables::MatrixSourceTexts,
    &StringTables::MatrixDestTexts,
    &StringTables::IntWaveNames,
};
static_assert(std::size(kLists) == static_cast<std::size_t>(TextList::kIntWaveNames) + 1,
              "one member per list id");

}  // namespace

// Id 0 and any value past the last slot (reachable by casting the uint8 enum) get a shared empty
// table, whose at() gives empty text for every index.
const TextTable& StringTables::list(TextList id) const {
  static const TextTable kEmpty;
  const auto i = static_cast<std::size_t>(id);
  if (i == 0 || i >= std::size(kLists)) return kEmpty;
  return this->*kLists[i];
}

const StringTables& stringTables() {
  // Built on the first call; C++ runs a function-local static's initialiser once, even with
  // concurrent callers, and the tables stay unchanged until exit.
  static const StringTables tables = build();
  return tables;
}

// The view points into the static tables, so it stays valid for the rest of the program.
std::string_view listText(TextList list, int index) {
  return stringTables().list(list).at(index);
}

}  // namespace quillon
