/*
 * Turns a stored effect parameter value into its display text, and reads the display rules written
 * in the effect catalogue file. ruleText first bounds v by EffectDisplay::highest, then dispatches
 * on the rule's kind to one formatter. Most formatters build a number in hundredths and hand it to
 * decimalText. Tempo-synchronised values past a numeric range are looked up in the sync text table
 * from index 128. parseRule splits the rule text into blank-separated words, matches the fixed
 * names first and then the rules that take arguments, and bounds every argument so later
 * arithmetic stays inside an int.
 */
#include "params/effect_text.h"

#include <array>
#include <charconv>
#include <cstdlib>

#include "params/string_tables.h"

namespace quillon {
namespace {

// Any value an effect parameter can hold (the four-nibble container less its bias).
constexpr int kAnyValue = 32767;

constexpr std::string_view kDegreeSign = "\xC2\xB0";   // °
constexpr std::string_view kOrdinalSign = "\xC2\xBA";  // º

// Entry v of a frequency list, then the unit; empty past the list's end.
std::string listText(const NumberTable& list, int v, std::string_view unit) {
  // Negative v is rejected here because eqFrequencyText and dampingText reach this without
  // ruleText's bound.
  if (v < 0 || v >= list.count()) return {};
  return std::to_string(list.at(v)) + std::string(unit);
}

// Both take hundredths: hz(5) gives "0.05 Hz", ms(750) gives "7.5 mS".
std::string hz(int hundredths) {
  return decimalText(hundredths) + " Hz";
}
std::string ms(int hundredths) {
  return decimalText(hundredths) + " mS";
}

std::string syncedRateText(int v, int step) {
  // Values 0-200 are step x v hundredths of a hertz (with step 10, 200 gives "20 Hz"). 201 maps to
  // sync index 128 and 222 to 149, the 22 note values.
  if (v <= 200) return hz(step * v);
  return std::string(syncText(v - 73));
}

std::string longDelayText(int v, int n) {
  // Values up to n are whole milliseconds. n+1 maps to sync index 128 and n+22, the rule's
  // highest, to 149.
  if (v <= n) return std::to_string(v) + " mS";
  return std::string(syncText(v - n + 127));
}

std::string qText(int v) {
  static constexpr std::array<std::string_view, 5> kQ{"0.5", "1", "2", "4", "8"};
  // Only ruleText calls this, after rejecting negative v; v above 4 gives an empty text.
  return v <= 4 ? std::string(kQ[static_cast<std::size_t>(v)]) : std::string();
}

std::string chorusDelayTimeText(int v) {
  if (v <= 1000) return std::to_string(v) + " mS";
  // Value 1001 is entry 0 of DelayNoteTexts, so 1023 is entry 22.
  return std::string(stringTables().DelayNoteTexts.at(v - 1001));
}

std::string stepsText(const EffectDisplay& rule, int v) {
  // Subtracts each run's count until v falls inside a run. With runs 0/10*50 and 500/50*10, v=55
  // is entry 5 of run two: 500 + 250 = 750 hundredths, "7.5" and then the unit.
  for (const StepRun& run : rule.steps) {
    if (v < run.count) return decimalText(run.start + run.step * v) + rule.unit;
    v -= run.count;
  }
  // Reached only for v past the sum of all counts.
  return {};
}

std::optional<int> parseInt(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be consumed, so "12x" fails rather than giving 12.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// A number with at most two decimals, in hundredths ("0.05" -> 5, "200" -> 20000).
std::optional<int> parseHundredths(std::string_view text) {
  const auto dot = text.find('.');
  // Without a dot, substr(0, npos) is the whole text. The whole part is capped at 1000000, so the
  // result is at most 100000099.
  const auto whole = parseInt(text.substr(0, dot));
  if (!whole || *whole < 0 || *whole > 1000000) return std::nullopt;
  int fraction = 0;
  if (dot != std::string_view::npos) {
    const std::string_view digits = text.substr(dot + 1);
    if (digits.empty() || digits.size() > 2) return std::nullopt;
    for (char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
    }
    // A single decimal counts as tenths: "0.5" gives 50, "0.05" gives 5.
    fraction = (digits[0] - '0') * 10 + (digits.size() == 2 ? digits[1] - '0' : 0);
  }
  return *whole * 100 + fraction;
}

// A leading whole number (with its sign) and the text after its digits.
std::optional<int> leadingInt(std::string_view& rest) {
  // Blanks are skipped first. The text after the digits stays in rest with its own leading blanks,
  // which is how linear keeps its unit.
  const auto start = rest.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  rest.remove_prefix(start);
  int value = 0;
  const auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  // from_chars accepts a leading '-' but not '+', so "+5" fails.
  if (ec != std::errc()) return std::nullopt;
  rest.remove_prefix(static_cast<std::size_t>(ptr - rest.data()));
  return value;
}

// Splits off the first blank-separated word.
std::string_view firstWord(std::string_view& rest) {
  const auto start = rest.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    rest = {};
    return {};
  }
  rest.remove_prefix(start);
  const auto end = rest.find(' ');
  const std::string_view word = rest.substr(0, end);
  // rest keeps the blank that followed the word, so a trailing unit such as " mS" keeps its
  // leading blank.
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  return word;
}

bool blank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

struct NamedRule {
  std::string_view name;
  EffectRule kind;
};
// Names that take nothing after them. balance, steps, synced-rate, long-delay, words and linear
// are parsed one by one below.
constexpr NamedRule kPlainRules[] = {
    {"number", EffectRule::kNumber},
    {"gain", EffectRule::kGain},
    {"percent", EffectRule::kPercent},
    {"pan", EffectRule::kPan},
    {"rate", EffectRule::kRate},
    {"step-rate", EffectRule::kStepRate},
    {"pre-delay", EffectRule::kPreDelay},
    {"delay", EffectRule::kDelay},
    {"eq-freq", EffectRule::kEqFrequency},
    {"damping", EffectRule::kDamping},
    {"q", EffectRule::kQ},
    {"degrees", EffectRule::kDegrees},
    {"semitones", EffectRule::kSemitones},
    {"cents", EffectRule::kCents},
};

}  // namespace

std::string decimalText(int hundredths) {
  // Works on the magnitude so that -5 gives "-0.05". The second decimal is dropped when it is
  // zero, so 490 gives "4.9".
  const bool negative = hundredths < 0;
  const int a = std::abs(hundredths);
  std::string text = (negative ? "-" : "") + std::to_string(a / 100);
  const int fraction = a % 100;
  if (fraction != 0) {
    text += '.';
    text += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
  }
  return text;
}

std::string_view syncText(int index) {
  return stringTables().SyncTexts.at(index);
}

std::string rateText(int v) {
  if (v < 0) return {};
  // Three spans: 0.05 Hz steps up to 4.95 at 98, 0.1 Hz steps from 5 at 99 to 6.9 at 118, then 0.5
  // Hz steps from 7 at 119 to 10 at 125.
  if (v <= 98) return hz(5 + 5 * v);
  if (v <= 118) return hz(500 + 10 * (v - 99));
  return hz(700 + 50 * (v - 119));
}

std::string stepRateText(int v) {
  if (v < 0) return {};
  // Spans of 0.1 Hz (0-78, to 7.9), 0.2 Hz (79-108, 8 to 13.8) and 1 Hz (109-115, 14 to 20). From
  // 116 come note values, with 116 mapping to sync index 128.
  if (v <= 78) return hz(10 + 10 * v);
  if (v <= 108) return hz(800 + 20 * (v - 79));
  if (v <= 115) return hz(100 * (v - 95));
  return std::string(syncText(v + 12));
}

std::string preDelayText(int v) {
  if (v < 0) return {};
  // Spans: 0-4.9 by 0.1 mS, 5-9.5 by 0.5 (50-59), 10-49 by 1 (60-99), then 50-104 by 2 (100-127).
  if (v <= 49) return ms(10 * v);
  if (v <= 59) return ms(500 + 50 * (v - 50));
  if (v <= 99) return ms(100 * (v - 50));
  return ms(100 * (2 * v - 150));
}

std::string delayText(int v) {
  if (v < 0) return {};
  // Same as preDelayText up to 39 mS at 89, then 40-290 by 10 (90-115) and 300-520 by 20
  // (116-127). For 126: 100 x (2520 - 2020) = 50000 hundredths, "500 mS".
  if (v <= 49) return ms(10 * v);
  if (v <= 59) return ms(500 + 50 * (v - 50));
  if (v <= 89) return ms(100 * (v - 50));
  if (v <= 115) return ms(100 * (10 * v - 860));
  return ms(100 * (20 * v - 2020));
}

std::string eqFrequencyText(int v) {
  return listText(stringTables().EqFreqTexts, v, " Hz");
}

std::string dampingText(int v) {
  // 17 is one past eqFrequencyText's list of 0-16, which is why kDamping's highest is 17.
  return v == 17 ? std::string("BYPASS") : eqFrequencyText(v);
}

std::string panText(int v) {
  return std::string(stringTables().PanTexts.at(v));
}

// ruleText gives an empty text above this value. Kinds without a bounded table fall through to
// kAnyValue.
int EffectDisplay::highest() const {
  switch (kind) {
    case EffectRule::kGain:
      return 30;
    case EffectRule::kPercent:
    case EffectRule::kFeedback:
      return 98;
    case EffectRule::kBalance:
      return 100;
    case EffectRule::kPan:
      return 127;
    case EffectRule::kRate:
    case EffectRule::kStepRate:
      return 125;
    case EffectRule::kSyncedRate:
      return 222;
    case EffectRule::kPreDelay:
    case EffectRule::kDelay:
      return 127;
    case EffectRule::kLongDelay:
      // N + 1 millisecond values (0 to N), then the 22 note values.
      return arg + 22;
    case EffectRule::kEqFrequency:
      return 16;
    case EffectRule::kDamping:
      return 17;
    case EffectRule::kQ:
      return 4;
    case EffectRule::kWords:
      // An empty list gives -1, so no value gets a text.
      return static_cast<int>(words.size()) - 1;
    case EffectRule::kDelayTime:
      return 1023;
    case EffectRule::kHfCut:
      return 20;
    case EffectRule::kLfDamp:
      return 19;
    case EffectRule::kHfDamp:
      return 5;
    case EffectRule::kSteps: {
      int values = 0;
      // The count of values across all runs, less one.
      for (const StepRun& run : steps) values += run.count;
      return values - 1;
    }
    case EffectRule::kNumber:
    case EffectRule::kDegrees:
    case EffectRule::kSemitones:
    case EffectRule::kCents:
    case EffectRule::kLinear:
    case EffectRule::kPhase:
      break;
  }
  return kAnyValue;
}

std::string ruleText(const EffectDisplay& rule, int v) {
  // This single check covers every formatter below, including the list and table lookups that
  // index by v.
  if (v < 0 || v > rule.highest()) return {};
  switch (rule.kind) {
    case EffectRule::kNumber:
      return std::to_string(v);
    case EffectRule::kGain:
      return std::to_string(v - 15) + " dB";
    case EffectRule::kPercent:
      // 0 gives "-98%", 49 gives "0%", 98 gives "98%".
      return std::to_string(2 * v - 98) + "%";
    case EffectRule::kBalance:
      // Uses the rule's two letters if it has them, else D and W: v=30 gives "D70-30W".
      return (rule.words.size() == 2 ? rule.words[0] : std::string("D")) + std::to_string(100 - v) +
             "-" + std::to_string(v) + (rule.words.size() == 2 ? rule.words[1] : std::string("W"));
    case EffectRule::kPan:
      return panText(v);
    case EffectRule::kRate:
      return rateText(v);
    case EffectRule::kSyncedRate:
      return syncedRateText(v, rule.arg);
    case EffectRule::kStepRate:
      return stepRateText(v);
    case EffectRule::kPreDelay:
      return preDelayText(v);
    case EffectRule::kDelay:
      return delayText(v);
    case EffectRule::kLongDelay:
      return longDelayText(v, rule.arg);
    case EffectRule::kEqFrequency:
      return eqFrequencyText(v);
    case EffectRule::kDamping:
      return dampingText(v);
    case EffectRule::kQ:
      return qText(v);
    case EffectRule::kDegrees:
      return std::to_string(2 * v) + std::string(kDegreeSign);
    case EffectRule::kSemitones:
      return std::to_string(v - 24) + " semi";
    case EffectRule::kCents:
      return std::to_string(2 * v - 100) + " cent";
    case EffectRule::kWords:
      return rule.words[static_cast<std::size_t>(v)];
    case EffectRule::kLinear:
      // The unit is appended exactly as parsed, leading blank included.
      return std::to_string(rule.arg * v + rule.offset) + rule.unit;
    case EffectRule::kSteps:
      return stepsText(rule, v);
    case EffectRule::kDelayTime:
      return chorusDelayTimeText(v);
    case EffectRule::kFeedback:
      return std::to_string(2 * v - 98) + " %";
    case EffectRule::kPhase:
      return std::to_string(2 * v) + std::string(kOrdinalSign);
    case EffectRule::kHfCut:
      // The list's entry 20 is the 0 that stands for "BYPASS".
      return v == 20 ? std::string("BYPASS") : listText(stringTables().HfCutFreqs, v, " Hz");
    case EffectRule::kLfDamp:
      return listText(stringTables().LfDampFreqs, v, " Hz");
    case EffectRule::kHfDamp:
      return listText(stringTables().HfDampFreqs, v, " Hz");
  }
  return {};
}

std::optional<EffectDisplay> parseRule(std::string_view text, std::string* why) {
  // Stores the reason only when why is given; the result is always nothing.
  auto fail = [&](std::string reason) -> std::optional<EffectDisplay> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  std::string_view rest = text;
  const std::string_view name = firstWord(rest);
  if (name.empty()) return fail("no display rule");
  EffectDisplay rule;
  for (const NamedRule& plain : kPlainRules) {
    if (plain.name != name) continue;
    // A plain rule followed by any other word is an error rather than being ignored.
    if (!blank(rest)) return fail("the rule '" + std::string(name) + "' takes nothing after it");
    rule.kind = plain.kind;
    return rule;
  }
  if (name == "balance") {
    rule.kind = EffectRule::kBalance;
    const std::string_view left = firstWord(rest);
    const std::string_view right = firstWord(rest);
    // No letters leaves words empty, which ruleText reads as D and W. A single letter fails.
    if (left.empty()) return rule;
    if (right.empty() || !blank(rest))
      return fail("balance takes no letters or two, for example balance A B");
    rule.words = {std::string(left), std::string(right)};
    return rule;
  }
  if (name == "steps") {
    rule.kind = EffectRule::kSteps;
    int values = 0;
    while (true) {
      // Each word is tried on a copy, so the first word that is not START/STEP*COUNT stays in rest
      // and becomes the unit, with its leading blank.
      std::string_view peek = rest;
      const std::string_view word = firstWord(peek);
      const auto slash = word.find('/');
      const auto star = word.find('*');
      if (word.empty() || slash == std::string_view::npos || star == std::string_view::npos ||
          star < slash)
        break;
      // For "200/5*70": start 20000, step 500, count 70; the last value is 20000 + 500 x 69 =
      // 54500, shown as "545".
      const auto start = parseHundredths(word.substr(0, slash));
      const auto step = parseHundredths(word.substr(slash + 1, star - slash - 1));
      const auto count = parseInt(word.substr(star + 1));
      // The last value of a run must stay far inside an int.
      if (!start || !step || !count || *count < 1 || *count > kAnyValue + 1 - values ||
          *start + static_cast<long long>(*step) * (*count - 1) > 100'000'000)
        return fail("a run of steps is START/STEP*COUNT, for example 200/5*70, not '" +
                    std::string(word) + "'");
      rule.steps.push_back({*start, *step, *count});
      // The count check above keeps this total at most kAnyValue + 1, so highest() is at most
      // kAnyValue.
      values += *count;
      rest = peek;
    }
    if (rule.steps.empty())
      return fail("steps needs at least one run, for example steps 0/1*100 mS");
    rule.unit = std::string(rest);
    return rule;
  }
  if (name == "synced-rate") {
    rule.kind = EffectRule::kSyncedRate;
    // The default is 0.05 Hz per step. The words may repeat, and the last step word wins.
    rule.arg = 5;
    for (std::string_view word = firstWord(rest); !word.empty(); word = firstWord(rest)) {
      if (word == "0.05") {
        rule.arg = 5;
      } else if (word == "0.1") {
        rule.arg = 10;
      } else if (word == "zero-is-one") {
        rule.zeroIsOne = true;
      } else {
        return fail("synced-rate takes 0.05, 0.1 or zero-is-one, not '" + std::string(word) + "'");
      }
    }
    return rule;
  }
  if (name == "long-delay") {
    const auto n = parseInt(firstWord(rest));
    // N is capped at kAnyValue - 22 so that highest(), which is N + 22, stays within kAnyValue.
    if (!n || *n < 1 || *n > kAnyValue - 22 || !blank(rest))
      return fail("long-delay takes the last time in mS, for example long-delay 3000");
    rule.kind = EffectRule::kLongDelay;
    rule.arg = *n;
    return rule;
  }
  if (name == "words") {
    rule.kind = EffectRule::kWords;
    // Drops only the one blank after "words". The texts themselves may hold blanks, and empty
    // entries between bars are kept.
    std::string_view list = rest.substr(rest.empty() ? 0 : 1);
    if (blank(list)) return fail("words needs its texts, for example words NORMAL|CROSS");
    for (std::size_t bar = list.find('|');; bar = list.find('|')) {
      rule.words.emplace_back(list.substr(0, bar));
      if (bar == std::string_view::npos) break;
      list.remove_prefix(bar + 1);
    }
    return rule;
  }
  if (name == "linear") {
    const auto scale = parseInt(firstWord(rest));
    // The offset may run straight into the unit: "linear 1 0%" reads 0 and leaves "%".
    const auto offset = leadingInt(rest);
    constexpr int kLimit = 100000;  // keeps scale x value + offset far inside an int
    if (!scale || !offset || std::abs(*scale) > kLimit || std::abs(*offset) > kLimit)
      return fail("linear takes a scale and an offset, for example linear 5 5 mS");
    rule.kind = EffectRule::kLinear;
    rule.arg = *scale;
    rule.offset = *offset;
    rule.unit = std::string(rest);
    return rule;
  }
  return fail("unknown display rule '" + std::string(name) + "'");
}

}  // namespace quillon
