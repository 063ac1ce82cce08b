// What the part set operations need to know of the bank catalogue: the bank-select numbers of
// the expansion boards, the GM2 sound index, and the names and categories of the sounds a part
// can play. The bank catalogue implements it; without one, the GM2 map below is used, no board
// is fitted and names are empty.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace quillon {

// The GM2 map: the 256 GM2 sounds in the order of the GM2 set (ascending program number,
// within it ascending bank-select LSB), all with bank-select MSB 121, from the published GM2
// list compiled into the program. Index 0-127 are "GM-1", 128-255 "GM-2".
struct Gm2Sound {
  int lsb = 0;
  int program = 0;
  friend bool operator==(const Gm2Sound&, const Gm2Sound&) = default;
};
inline constexpr int kGm2Sounds = 256;
// (LSB, program) of index i; nothing outside 0-255.
std::optional<Gm2Sound> Gm2Entry(int index);
// The index of (LSB, program); nothing for a pair the set does not have.
std::optional<int> Gm2Index(int lsb, int program);
// The program numbers of the nine GM2 rhythm sets (bank select 120/0), in their order.
inline constexpr std::array<int, 9> kGm2RhythmPrograms{0, 8, 16, 24, 25, 32, 40, 48, 56};

class SoundCatalogue {
 public:
  virtual ~SoundCatalogue() = default;
  // The bank-select LSB of the first patch (or rhythm-set) bank column of expansion slot
  // 0-7; -1 when no board is fitted there.
  virtual int expansionLsb(int /*slot*/, bool /*rhythm*/) const { return -1; }
  // The GM2 sound index 0-255 of (LSB, program number) with MSB 121; -1 for none.
  virtual int gm2Index(int lsb, int program) const;
  // The name of the sound in row 0-127 of bank column 0-33 (patch or rhythm-set names).
  virtual std::string soundName(int /*row*/, int /*bank*/, bool /*rhythm*/) const { return {}; }
  // The category code 0-38 of the patch in row 0-127 of bank column 0-33.
  virtual int patchCategory(int /*row*/, int /*bank*/) const { return 0; }
  // The module reported a patch's category (its common block arrived for a part).
  virtual void setPatchCategory(int /*row*/, int /*bank*/, int /*category*/) {}
};

}  // namespace quillon
