/*
 * Holds the chorus and reverb window rows per type as tables, each built once on first use, and
 * the lookups over them. Slot lookups, value texts, chorus type defaults and the two window
 * layouts all read the same rows. chorusSlotOfParam maps a received chorus parameter back to the
 * slot that shows it.
 */
#include "params/chorus_reverb_slots.h"

#include "params/effect_block.h"
#include "params/string_tables.h"

namespace quillon {
namespace {

// Sets only the rule kind and leaves the other display fields at their defaults.
EffectDisplay plain(EffectRule kind) {
  EffectDisplay r;
  r.kind = kind;
  return r;
}

// Copies each entry of any iterable of texts into the display's words.
template <typename Texts>
EffectDisplay words(const Texts& texts) {
  EffectDisplay r;
  r.kind = EffectRule::kWords;
  for (const auto& t : texts) r.words.emplace_back(t);
  return r;
}

EffectDisplay linear(int scale, int offset, std::string unit) {
  EffectDisplay r;
  r.kind = EffectRule::kLinear;
  r.arg = scale;
  r.offset = offset;
  r.unit = std::move(unit);
  return r;
}

// Function-local statics are built once, thread-safely, and live to the end of the program, so the
// spans that chorusSlots returns never dangle.
const std::vector<EffectSlot>& chorusTable(int type) {
  static const std::vector<EffectSlot> kNone;
  // The filter names are a static constexpr array of literals, so the views built from them stay
  // valid.
  static const std::vector<EffectSlot> kChorus = [] {
    static constexpr std::array<std::string_view, 3> kFilter{"OFF", "LPF", "HPF"};
    // Field order is slot, label, param, max, rule, default, marks. In "CHORUS", slots 4, 5 and 6
    // edit parameters 6, 4 and 5, which is what chorusSlotOfParam reverses.
    return std::vector<EffectSlot>{
        {0, "Chorus Rate", 0, 125, plain(EffectRule::kRate), 72, 13},
        {1, "Chorus Depth", 1, 127, plain(EffectRule::kNumber), 20, 13},
        {2, "Chorus Pre Delay", 2, 125, plain(EffectRule::kPreDelay), 65, 13},
        {3, "Feedback", 3, 127, plain(EffectRule::kNumber), 0, 13},
        {4, "Phase 0-180", 6, 90, plain(EffectRule::kPhase), 90, 10},
        {5, "Filter Type", 4, 2, words(kFilter), 0, 3},
        {6, "Cutoff Frequency", 5, 16, plain(EffectRule::kEqFrequency), 7, 17},
    };
  }();
  // The slot and parameter orders differ here: slot 0 edits p2, slot 1 edits p0, slot 2 edits p1,
  // and slot 4 edits p7.
  static const std::vector<EffectSlot> kDelay = {
      {0, "Delay CENTER", 2, 1022, plain(EffectRule::kDelayTime), 1012, 13},
      {1, "Delay LEFT", 0, 1022, plain(EffectRule::kDelayTime), 1015, 13},
      {2, "Delay RIGHT", 1, 1022, plain(EffectRule::kDelayTime), 1012, 13},
      {3, "Feedback", 3, 98, plain(EffectRule::kFeedback), 39, 13},
      {4, "Level CENTER", 7, 127, plain(EffectRule::kNumber), 104, 13},
      {5, "Level LEFT", 5, 127, plain(EffectRule::kNumber), 127, 13},
      {6, "Level RIGHT", 6, 127, plain(EffectRule::kNumber), 127, 13},
      {7, "HiFreq Dump", 4, 17, plain(EffectRule::kDamping), 17, 18},
  };
  // Type 1 is "CHORUS" and type 2 is "DELAY"; any other value gets the empty table.
  return type == 1 ? kChorus : type == 2 ? kDelay : kNone;
}

const std::vector<EffectSlot>& reverbTable(int type) {
  static const std::vector<EffectSlot> kNone;
  // Slot 0 has no label: its words come from the string tables' reverb character texts when the
  // table is first built.
  static const std::vector<EffectSlot> kReverb = {
      {0, "", 0, 7, words(stringTables().ReverbCharTexts.entries), 0, 0},
      {1, "Time", 1, 127, plain(EffectRule::kNumber), 0, 13},
      {2, "High Freq Dump", 2, 17, plain(EffectRule::kDamping), 0, 17},
      {3, "Feedback", 3, 127, plain(EffectRule::kNumber), 0, 13},
  };
  // The rows 4-9 keep the ranges the window was designed with; their marks are ours.
  static const std::vector<EffectSlot> kSrv = {
      {0, "Pre Delay", 0, 125, plain(EffectRule::kPreDelay), 0, 13},
      {1, "Reverb Time", 1, 127, plain(EffectRule::kNumber), 0, 13},
      {2, "Simulated Size", 2, 7, linear(1, 1, ""), 0, 8},
      {3, "High Freq Cut", 3, 20, plain(EffectRule::kHfCut), 0, 21},
      {4, "Reverb Density", 4, 127, plain(EffectRule::kNumber), 0, 13},
      {5, "Diffusion", 5, 127, plain(EffectRule::kNumber), 0, 13},
      {6, "Low Freq Damp", 6, 19, plain(EffectRule::kLfDamp), 0, 20},
      {7, "LF Damp Gain", 7, 36, linear(1, -36, "dB"), 0, 13},
      {8, "High Freq Damp", 8, 5, plain(EffectRule::kHfDamp), 0, 6},
      {9, "HF Damp Gain", 9, 36, linear(1, -36, "dB"), 0, 13},
  };
  // Types 2 to 4 share one table.
  if (type == 1) return kReverb;
  return type >= 2 && type <= 4 ? kSrv : kNone;
}

// Linear search by slot number; returns nullptr when the table has no row for the slot.
const EffectSlot* find(std::span<const EffectSlot> rows, int slot) {
  for (const EffectSlot& s : rows) {
    if (s.slot == slot) return &s;
  }
  return nullptr;
}

}  // namespace

std::span<const EffectSlot> chorusSlots(int type) {
  return chorusTable(type);
}
std::span<const EffectSlot> reverbSlots(int type) {
  return reverbTable(type);
}
const EffectSlot* chorusSlot(int type, int slot) {
  return find(chorusSlots(type), slot);
}
const EffectSlot* reverbSlot(int type, int slot) {
  return find(reverbSlots(type), slot);
}

std::optional<int> chorusSlotOfParam(int type, int p) {
  // The bound is kChorusSlots, so p of 8 or more, or below 0, gives nothing under any type.
  if (p < 0 || p >= kChorusSlots) return std::nullopt;
  if (type == 1) {
    switch (p) {
      case 4:
        return 5;
      case 5:
        return 6;
      case 6:
        return 4;
      default:
        return p;
    }
  }
  if (type == 2) {
    // "DELAY" is searched by the parameter each row edits. Example: p2 is edited by slot 0.
    for (const EffectSlot& s : chorusSlots(2)) {
      if (s.param == p) return s.slot;
    }
  }
  return std::nullopt;
}

std::string chorusSlotText(int type, int slot, int v) {
  const EffectSlot* s = chorusSlot(type, slot);
  return s ? ruleText(s->rule, v) : std::string();
}

std::string reverbSlotText(int type, int slot, int v) {
  const EffectSlot* s = reverbSlot(type, slot);
  return s ? ruleText(s->rule, v) : std::string();
}

// Each row's default lands at its parameter's index, and every other parameter stays 0. Each value
// takes four bytes at 4 × p. Example: the "DELAY" CENTER default 1012 for p2 is encoded into bytes
// 8 to 11.
std::array<Byte, 48> chorusTypeDefaults(int type) {
  std::array<int, kChorusParamCount> values{};
  for (const EffectSlot& s : chorusSlots(type))
    values[static_cast<std::size_t>(s.param)] = s.defaultValue;
  std::array<Byte, 48> bytes{};
  for (std::size_t p = 0; p < values.size(); ++p) {
    const auto four = encodeEffectValue(values[p]);
    std::copy(four.begin(), four.end(), bytes.begin() + static_cast<std::ptrdiff_t>(4 * p));
  }
  return bytes;
}

// Slots the type has no row for keep the default layout, which is not visible. The minimum is
// always 0.
std::array<SlotLayout, kChorusSlots> ChorusTypeSet(int t) {
  std::array<SlotLayout, kChorusSlots> rows{};
  for (const EffectSlot& s : chorusSlots(t)) {
    rows[static_cast<std::size_t>(s.slot)] = {true, s.label, 0, s.max, s.marks};
  }
  return rows;
}

ReverbLayout ReverbSet(int t, int c) {
  ReverbLayout layout;
  // Only "REVERB" shows the character list, selecting entry c.
  if (t == 1) {
    layout.characterList = true;
    layout.character = c;
  }
  for (const EffectSlot& s : reverbSlots(t)) {
    if (t == 1 && s.slot == 0) continue;  // the character list stands in this row
    layout.rows[static_cast<std::size_t>(s.slot)] = {true, s.label, 0, s.max, s.marks};
  }
  return layout;
}

}  // namespace quillon
