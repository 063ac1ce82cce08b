// The rhythm parameter mix: one rhythm tone parameter set for sixteen neighbouring keys. Its
// list of 64 parameters (entry j names rhythm tone offset j + 13 for j = 0 to 19 and j + 129
// for j = 20 to 63) and the range its sliders take for each, which differ from the parameter
// tables' where the mix offers less (the bender range up to 48).
#pragma once

#include <span>
#include <string_view>
#include <utility>

namespace quillon {

struct RhythmMixEntry {
  int offset;  // rhythm tone offset
  std::string_view name;
};

// The 64 entries of the parameter list, in their order ("Mute Group" first).
std::span<const RhythmMixEntry> rhythmMixList();
// The entry chosen when the window loads ("Level").
inline constexpr int kRhythmMixFirstEntry = 1;
// The slider range of a rhythm tone offset in the mix: lowest and highest stored value.
std::pair<int, int> rhythmMixRange(int offset);

}  // namespace quillon
