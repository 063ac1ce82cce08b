// The fixed lists through which stored values are shown: note names, pan positions,
// controller names, the choices of every list-valued parameter, frequency tables, category
// and bank names, and the names of the module's internal waves. Built once, on first use, and
// never changed afterwards; every reader looks an entry up by the stored value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// A list of texts indexed from `first` (0 for most lists, 1 for NoteNames, 128 for SyncTexts,
// -1 for IntWaveNames). An index without an entry gives an empty text, never an error.
struct TextTable {
  int first = 0;
  std::vector<std::string> entries;

  std::string_view at(int index) const {
    const long i = static_cast<long>(index) - first;
    if (i < 0 || i >= static_cast<long>(entries.size())) return {};
    return entries[static_cast<std::size_t>(i)];
  }
  int count() const { return static_cast<int>(entries.size()); }
  int last() const { return first + count() - 1; }
};

// A list of numbers (frequencies in Hz); 0 outside the list.
struct NumberTable {
  std::vector<int> entries;
  int at(int index) const {
    if (index < 0 || index >= static_cast<int>(entries.size())) return 0;
    return entries[static_cast<std::size_t>(index)];
  }
  int count() const { return static_cast<int>(entries.size()); }
};

// The text lists a display rule may name.
enum class TextList : std::uint8_t {
  kNone,
  kNoteNames,
  kNumberLabels,
  kPanTexts,
  kCcTexts,
  kOutputTexts,
  kSwitchTexts,
  kKindTexts,
  kChorusTypeTexts,
  kReverbTypeTexts,
  kReverbCharTexts,
  kPerfChorusSelTexts,
  kChorusSelectTexts,
  kMfxOutTexts,
  kFadeModeTexts,
  kPanModeTexts,
  kGainTexts,
  kEnvModeTexts,
  kDelayModeTexts,
  kBiasDirTexts,
  kFilterTexts,
  kClockTexts,
  kRhyClockTexts,
  kAssignTexts,
  kWaveGroupTexts,
  kLfoWaveTexts,
  kPolyTexts,
  kTypeTexts,
  kPriorityTexts,
  kPortaModeTexts,
  kPortaTypeTexts,
  kPortaStartTexts,
  kDelayNoteTexts,
  kSyncTexts,
  kCategoryNames,
  kBankNames,
  kMatrixSourceTexts,
  kMatrixDestTexts,
  kIntWaveNames,
};

struct StringTables {
  // Generated lists.
  TextTable NoteNames;     // items 1-132: note v is item v + 1 ("C-1" ... "B9")
  TextTable NumberLabels;  // 0-127: "001" ... "128"
  TextTable PanTexts;      // 0-127: "L64" ... "L1", "CNT", "R1" ... "R63"
  TextTable CcTexts;       // 0-95: "OFF", "CC 01" ... "CC 95"; 32 has no entry
  TextTable OutputTexts;   // 0-13: "MFX", "A" ... "D", "OUT 1" ... "OUT 8", "TONE"

  // Fixed lists.
  TextTable SwitchTexts, KindTexts, ChorusTypeTexts, ReverbTypeTexts, ReverbCharTexts,
      PerfChorusSelTexts, ChorusSelectTexts, MfxOutTexts, FadeModeTexts, PanModeTexts, GainTexts,
      EnvModeTexts, DelayModeTexts, BiasDirTexts, FilterTexts, ClockTexts, RhyClockTexts,
      AssignTexts, WaveGroupTexts, LfoWaveTexts, PolyTexts, TypeTexts, PriorityTexts,
      PortaModeTexts, PortaTypeTexts, PortaStartTexts, DelayNoteTexts;
  TextTable SyncTexts;  // 128-149: the note values of tempo-synchronised times

  // The bank catalogue's lists, placed here because the value texts read them.
  TextTable CategoryNames;  // 0-38, by the category byte of a patch
  TextTable BankNames;      // 0-33: "USER", "PR-A" ... "SR-H"

  // The matrix control's sources (0-109) and destinations (0-33) of a patch.
  TextTable MatrixSourceTexts;
  TextTable MatrixDestTexts;

  // Frequencies in Hz, shown as numbers by the rules that use them.
  NumberTable EqFreqTexts;       // 17 entries, 200 ... 8000
  NumberTable EqFreqBypass;      // the same with a 0 at index 17 (shown as "BYPASS")
  NumberTable HfCutFreqs;        // 160 ... 12500 and 0 at index 20
  NumberTable LfDampFreqs;       // 50 ... 4000
  NumberTable HfDampFreqs;       // 4000 ... 12500
  NumberTable SystemEqLowFreqs;  // 200, 400, 800

  // -1 to 1082: "--------------" for -1, else the four-digit wave number, a blank and the name.
  TextTable IntWaveNames;

  const TextTable& list(TextList id) const;
};

// The tables, built on the first call.
const StringTables& stringTables();

// The entry `index` of a list; empty for kNone and for an index without an entry.
std::string_view listText(TextList list, int index);

}  // namespace quillon
