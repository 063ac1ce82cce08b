/*
 * Keeps the board choice for expansion slots A and B in the catalogue's ExpSlots, and when the
 * window closes has the catalogue reread the names and wave lists those settings decide. choose
 * only stores a slot setting and rereads nothing, so the name tables follow the new boards only
 * after close.
 */
#include "banks/expansion_setup.h"

namespace quillon {
namespace {

constexpr std::array<std::string_view, 6> kChoices{"-None-", "SRX -1", "SRX -2",
                                                   "SRX -3", "SRX -4", "SRX -5"};

}  // namespace

std::span<const std::string_view> expansionBoardChoices() {
  return kChoices;
}

ExpansionSlotSetting expansionSlotFor(int k) {
  // The LSB is one below the position, except for "-None-": k = 3 gives LSB 2, and k = 0 gives 0,
  // not -1.
  const auto base = static_cast<std::int16_t>(k > 0 ? k - 1 : 0);
  return {static_cast<std::int16_t>(k), 93, base, 92, base};
}

std::array<int, 2> ExpansionSetup::shown() const {
  std::array<int, 2> positions{};
  for (std::size_t list = 0; list < positions.size(); ++list) {
    const int board = catalogue_.ExpSlots[list].board;
    positions[list] = board >= 0 && board < static_cast<int>(kChoices.size()) ? board : -1;
  }
  return positions;
}

void ExpansionSetup::choose(int list, int k) {
  if (list < 0 || list > 1 || k < 0 || k >= static_cast<int>(kChoices.size())) return;
  catalogue_.ExpSlots[static_cast<std::size_t>(list)] = expansionSlotFor(k);
}

void ExpansionSetup::close() {
  for (int slot = 0; slot < 2; ++slot) catalogue_.ReadSlotNames(slot, SlotHalf::kPatches);
  for (int slot = 0; slot < 4; ++slot) catalogue_.ReadSlotNames(slot, SlotHalf::kRhythms);
  catalogue_.ReadWaveLists();
}

}  // namespace quillon
