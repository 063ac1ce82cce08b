#include "params/sound_catalogue.h"

#include <array>
#include <charconv>
#include <string_view>

#include "data/tsv_table.h"

namespace quillon {
namespace {

int number(std::string_view text) {
  int v = -1;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  return r.ec == std::errc() ? v : -1;
}

// GM2 index by (LSB, program), from the module's GM2 map.
struct Gm2Map {
  std::array<std::array<short, 128>, 128> index{};
  Gm2Map() {
    for (auto& byLsb : index) byLsb.fill(-1);
    const data::TsvTable& t = data::kGm2Patches;
    const auto i = t.column("index"), lsb = t.column("lsb"), pc = t.column("pc");
    if (!i || !lsb || !pc) return;
    for (std::size_t r = 0; r < t.rows(); ++r) {
      const int n = number(t.cell(r, *i)), l = number(t.cell(r, *lsb)), p = number(t.cell(r, *pc));
      if (n < 0 || l < 0 || l > 127 || p < 0 || p > 127) continue;
      index[static_cast<std::size_t>(l)][static_cast<std::size_t>(p)] = static_cast<short>(n);
    }
  }
};

}  // namespace

int SoundCatalogue::gm2Index(int lsb, int program) const {
  static const Gm2Map map;
  if (lsb < 0 || lsb > 127 || program < 0 || program > 127) return -1;
  return map.index[static_cast<std::size_t>(lsb)][static_cast<std::size_t>(program)];
}

}  // namespace quillon
