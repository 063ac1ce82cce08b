// What the part set operations need to know of the bank catalogue: the bank-select numbers of
// the expansion boards, the GM2 sound index, and the names and categories of the sounds a part
// can play. The bank catalogue implements it; without one, the module's GM2 map from the
// reference data is used and names are empty.
#pragma once

#include <string>

namespace quillon {

class SoundCatalogue {
 public:
  virtual ~SoundCatalogue() = default;
  // The bank-select LSB of the first bank column of expansion slot 0-7; -1 when unknown.
  virtual int expansionLsb(int /*slot*/) const { return -1; }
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
