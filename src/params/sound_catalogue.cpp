/*
 * Builds the GM2 map from the compiled-in table once, on first use, and answers lookups by index
 * and by (LSB, program). SoundCatalogue's default gm2Index goes through the same map.
 */
#include "params/sound_catalogue.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "data/tsv_table.h"

namespace quillon {
namespace {

// Only text that is wholly a decimal integer is accepted; "" and "12 " both give nothing.
std::optional<int> number(std::string_view text) {
  int v = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

const std::array<Gm2Sound, kGm2Sounds>& gm2Map() {
  static const std::array<Gm2Sound, kGm2Sounds> map = [] {
    std::array<Gm2Sound, kGm2Sounds> m{};
    const data::TsvTable& t = data::kGm2Patches;
    const auto i = t.column("index"), lsb = t.column("lsb"), pc = t.column("pc");
    // Without all three columns the map stays all {0, 0}.
    if (!i || !lsb || !pc) return m;
    for (std::size_t r = 0; r < t.rows(); ++r) {
      const auto n = number(t.cell(r, *i)), l = number(t.cell(r, *lsb)), p = number(t.cell(r, *pc));
      // Rows with an unreadable cell or an index outside 0-255 are skipped, and their slot keeps
      // {0, 0}.
      if (!n || !l || !p || *n < 0 || *n >= kGm2Sounds) continue;
      m[static_cast<std::size_t>(*n)] = {*l, *p};
    }
    return m;
  }();
  return map;
}

}  // namespace

std::optional<Gm2Sound> Gm2Entry(int index) {
  if (index < 0 || index >= kGm2Sounds) return std::nullopt;
  return gm2Map()[static_cast<std::size_t>(index)];
}

std::optional<int> Gm2Index(int lsb, int program) {
  const auto& map = gm2Map();
  // For a repeated pair, std::find yields the lowest index.
  const auto at = std::find(map.begin(), map.end(), Gm2Sound{lsb, program});
  if (at == map.end()) return std::nullopt;
  return static_cast<int>(at - map.begin());
}

int SoundCatalogue::gm2Index(int lsb, int program) const {
  return Gm2Index(lsb, program).value_or(-1);
}

}  // namespace quillon
