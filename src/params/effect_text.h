// The texts by which the multi-effect, chorus and reverb windows show a stored parameter
// value. Every rule is a pure function of the stored value (0 to the parameter's maximum);
// a value that the rule has no text for gives an empty text, never an error.
//
// Numbers with a fraction are written with the fraction only as long as needed (0.05, 4.9,
// 5); units follow after one blank, except "%", "°" and "dB" where a rule says so.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// A number given in hundredths, written with as few decimals as it needs: 5 -> "0.05",
// 490 -> "4.9", 500 -> "5", -1500 -> "-15".
std::string decimalText(int hundredths);

// The display rules of effect parameters.
enum class EffectRule : unsigned char {
  kNumber,       // v
  kGain,         // v - 15 " dB"
  kPercent,      // 2v - 98 "%"
  kBalance,      // "D" 100 - v "-" v "W" (or two other letters, "A100-0B")
  kPan,          // L64 ... CNT ... R63
  kRate,         // 0.05 to 10 " Hz" in three steps
  kSyncedRate,   // 0-200: step x v " Hz"; 201-222: a note value
  kStepRate,     // 0.1 to 20 " Hz", then note values from 116
  kPreDelay,     // 0 to 104 " mS" in four steps
  kDelay,        // 0 to 520 " mS" in five steps
  kLongDelay,    // 0-N " mS", then 22 note values
  kEqFrequency,  // 200 to 8000 " Hz"
  kDamping,      // as kEqFrequency, 17 "BYPASS"
  kQ,            // 0.5, 1, 2, 4, 8
  kDegrees,      // 2v "°"
  kSemitones,    // v - 24 " semi"
  kCents,        // 2v - 100 " cent"
  kWords,        // a literal text per value
  kLinear,       // scale x v + offset, then a unit exactly as given (" mS", "dB", "")
  kSteps,        // a table of its own: runs of equal steps, then a unit
  // Chorus and reverb only.
  kDelayTime,  // 0-1000 " mS", 1001-1023 "n1" to "n23"
  kFeedback,   // 2v - 98 " %" (with a blank, unlike kPercent)
  kPhase,      // 2v "º" (the ordinal indicator, as the chorus window has always shown it)
  kHfCut,      // 160 to 12500 " Hz", 20 "BYPASS"
  kLfDamp,     // 50 to 4000 " Hz"
  kHfDamp,     // 4000 to 12500 " Hz"
};

// One run of a kSteps table: `count` values from `start`, `step` apart (both in hundredths).
struct StepRun {
  int start = 0;
  int step = 0;
  int count = 0;
  friend bool operator==(const StepRun&, const StepRun&) = default;
};

struct EffectDisplay {
  EffectRule kind = EffectRule::kNumber;
  // kSyncedRate: hundredths of a hertz per step (5 or 10); kLongDelay: N (the last time in
  // mS); kLinear: the scale.
  int arg = 0;
  int offset = 0;                  // kLinear
  bool zeroIsOne = false;          // kSyncedRate: a value of 0 is shown, stored and sent as 1
  std::string unit;                // kLinear, kSteps
  std::vector<std::string> words;  // kWords: the text of each value from 0; kBalance: letters
  std::vector<StepRun> steps;      // kSteps

  // The highest value this rule has a text for; a parameter's maximum must not exceed it.
  int highest() const;
  // The value as the module gets it: only a zero-is-one rule changes it.
  int adjust(int v) const { return zeroIsOne && v == 0 ? 1 : v; }
  friend bool operator==(const EffectDisplay&, const EffectDisplay&) = default;
};

// The text of stored value v by a rule (after adjust()).
std::string ruleText(const EffectDisplay& rule, int v);

// A rule written as text, as the effect catalogue file holds it:
//   number | gain | percent | balance | pan | rate | step-rate | pre-delay | delay | eq-freq |
//   damping | q | degrees | semitones | cents
//   synced-rate [0.05|0.1] [zero-is-one]
//   long-delay N
//   balance [A B]           (the letters at either end, D and W unless given)
//   words A|B|C             (the texts of the values 0, 1, 2, ...)
//   linear SCALE OFFSET[UNIT]   (the unit is everything after the offset's digits, blanks
//                               included: "linear 5 5 mS" gives " mS", "linear 1 0%" "%")
//   steps START/STEP*COUNT ...[ UNIT]   (runs of values; numbers may have two decimals:
//                               "steps 0/0.1*50 5/0.5*10 mS"; the unit as for linear)
// Nothing, with the reason in *why, for any other text.
std::optional<EffectDisplay> parseRule(std::string_view text, std::string* why);

// The rules by themselves, for the callers that show one fixed kind of value.
std::string rateText(int v);      // 0 -> "0.05 Hz", 98 -> "4.95 Hz", 125 -> "10 Hz"
std::string preDelayText(int v);  // 55 -> "7.5 mS", 127 -> "104 mS"
std::string delayText(int v);     // 126 -> "500 mS"
std::string stepRateText(int v);
std::string eqFrequencyText(int v);  // "200 Hz" ... "8000 Hz"
std::string dampingText(int v);      // 17 -> "BYPASS"
std::string panText(int v);          // 0 "L64", 64 "CNT", 127 "R63"
// Note values of tempo-synchronised times, indexed 128 to 149; empty elsewhere.
std::string_view syncText(int index);

}  // namespace quillon
