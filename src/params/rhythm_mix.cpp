/*
 * Builds the rhythm mix's 64-entry parameter list at compile time and answers the slider range for
 * a rhythm tone offset. rhythmMixList hands out the constant table, pairing each name with its
 * offset. rhythmMixRange starts from 0-127 and narrows it through independent per-offset checks,
 * so any offset not named below, including one outside the list, keeps the full range.
 */
#include "params/rhythm_mix.h"

#include <array>

namespace quillon {
namespace {

// Names in list order: position j is the entry number, and the offset is derived from it in
// entries().
constexpr std::array<std::string_view, 64> kNames{
    "Mute Group",
    "Level",
    "Coarse Tune",
    "Fine Tune",
    "Random Pitch Depth",
    "Pan",
    "Random Pan Depth",
    "Alternate Pan Depth",
    "Envelope Mode",
    "Dry Send Level",
    "Chorus Send Level",
    "Reverb Send Level",
    "Chorus Send Level (non MFX)",
    "Reverb Send Level (non MFX)",
    "Output Assign",
    "Pitch Bend Range",
    "Receive Expression",
    "Receive Hold-1",
    "Receive Pan Mode",
    "WTM Velocity Control",
    "Pitch Env Depth",
    "Pitch Env Vel Sens",
    "Pitch Env Tm1 V.Sens",
    "Pitch Env Tm4 V.Sens",
    "Pitch Env Time 1",
    "Pitch Env Time 2",
    "Pitch Env Time 3",
    "Pitch Env Time 4",
    "Pitch Env Level 0",
    "Pitch Env Level 1",
    "Pitch Env Level 2",
    "Pitch Env Level 3",
    "Pitch Env Level 4",
    "TVF Filter Type",
    "TVF Cutoff Freq",
    "TVF Cutoff Vel Curv",
    "TVF Cutoff Vel Sens",
    "TVF Resonance",
    "TVF Reson Vel Sens",
    "TVF Env Depth",
    "TVF Env Vel Curve",
    "TVF Env Vel Sens",
    "TVF Env Tm1 Vel Sens",
    "TVF Env Tm4 Vel Sens",
    "TVF Env Time 1",
    "TVF Env Time 2",
    "TVF Env Time 3",
    "TVF Env Time 4",
    "TVF Env Level 0",
    "TVF Env Level 1",
    "TVF Env Level 2",
    "TVF Env Level 3",
    "TVF Env Level 4",
    "TVA Level Vel Curve",
    "TVA Level Vel Sens",
    "TVA Env Tm1 Vel Sens",
    "TVA Env Tm4 Vel Sens",
    "TVA Env Time 1",
    "TVA Env Time 2",
    "TVA Env Time 3",
    "TVA Env Time 4",
    "TVA Env Level 1",
    "TVA Env Level 2",
    "TVA Env Level 3",
};

// Evaluated at compile time, so kEntries needs no run-time setup.
constexpr auto entries() {
  std::array<RhythmMixEntry, 64> all{};
  for (int j = 0; j < 64; ++j) {
    // The first 20 entries map to offsets 13-32 and the rest to 149-192. For example, j = 19 gives
    // 32 and j = 20 gives 149.
    all[static_cast<std::size_t>(j)] = {j < 20 ? j + 13 : j + 129,
                                        kNames[static_cast<std::size_t>(j)]};
  }
  return all;
}
constexpr auto kEntries = entries();

// Both ends are inclusive.
bool in(int v, int lo, int hi) {
  return v >= lo && v <= hi;
}

}  // namespace

std::span<const RhythmMixEntry> rhythmMixList() {
  return kEntries;
}

// The lower and upper bounds are set separately. For example, 149 gives lo 52 and hi 76, 16 gives
// 14 and 114, and 150 gives 1 and 127.
std::pair<int, int> rhythmMixRange(int o) {
  int lo = 0;
  if (o == 16) lo = 14;
  if (o == 20) lo = 1;
  if (o == 149) lo = 52;
  if (in(o, 150, 152) || in(o, 157, 161) || o == 165 || o == 167 || o == 168 || in(o, 170, 172) ||
      in(o, 183, 185)) {
    lo = 1;
  }
  int hi = 127;
  if (o == 13) hi = 31;
  if (o == 16) hi = 114;
  if (o == 17) hi = 30;
  if (o == 19) hi = 63;
  if (o == 21) hi = 1;
  if (o == 27) hi = 12;
  if (o == 28) hi = 48;
  if (in(o, 29, 31)) hi = 1;
  if (o == 32) hi = 2;
  if (o == 149) hi = 76;
  if (o == 162) hi = 6;
  if (o == 164 || o == 169 || o == 182) hi = 7;
  return {lo, hi};
}

}  // namespace quillon
