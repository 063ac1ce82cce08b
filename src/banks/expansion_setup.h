// The "Expansion Boards Setup" window's logic: which SRX board sits in expansion slots A and
// B (slots 0 and 1 of ExpSlots). The other slots keep what the settings file holds.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "banks/bank_catalogue.h"

namespace quillon {

inline constexpr std::string_view kExpansionSetupCaption = "Expansion Boards Setup";
inline constexpr std::string_view kExpansionFrameCaption = "Expansion Cards";
inline constexpr std::array<std::string_view, 2> kExpansionListLabels{"SRX Slot A", "SRX Slot B"};

// The entries of both lists: "-None-", "SRX -1" ... "SRX -5"; the position is the board.
std::span<const std::string_view> expansionBoardChoices();
// What choosing the entry at position k (0-5) stores in a slot: board k, patch MSB 93 and
// LSB k - 1, rhythm MSB 92 and LSB k - 1 (0 for "-None-").
ExpansionSlotSetting expansionSlotFor(int k);

class ExpansionSetup {
 public:
  explicit ExpansionSetup(BankCatalogue& catalogue) : catalogue_(catalogue) {}

  // The entry each list shows on opening: the position stored in its slot's board field, or
  // -1 (nothing chosen) for a board the list does not have.
  std::array<int, 2> shown() const;
  // The user chose entry k of list `list` (0 for slot A, 1 for slot B); k < 0 (nothing
  // chosen) or beyond the list changes nothing.
  void choose(int list, int k);
  // The window closes: the patch names of slots 0 and 1, the rhythm names of slots 0 to 3
  // and the wave lists are read again.
  void close();

 private:
  BankCatalogue& catalogue_;
};

}  // namespace quillon
