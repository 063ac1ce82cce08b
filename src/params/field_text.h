// Parameters named and valued for people, read from a block's bytes: what the edit history's
// steps and the check against the module say ("Tone 2 TVF Cutoff Freq", "64"). A field is a
// row of the parameter tables, an effect block's type, one of its one-byte fields or one of
// its four-byte type parameters, a system value, or else a lone byte.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "device/layout.h"
#include "params/mfx_catalogue.h"

namespace quillon {

struct ParamField {
  std::size_t offset = 0;  // its first byte, in the block
  std::size_t size = 1;
  friend bool operator==(const ParamField&, const ParamField&) = default;
};

// The field holding byte `offset` of a block.
ParamField fieldAt(const BlockRef& ref, std::size_t offset);
// The fields that bytes [offset, offset + length) of a block fall in, in order.
std::vector<ParamField> fieldsIn(const BlockRef& ref, std::size_t offset, std::size_t length);

// Where a block is, for people: "Patch", "Tone 2", "Key C2", "MFX", "Part 3", "Part 3 Tone 2"
// (the patch of part 3 in a performance).
std::string blockLabel(const BlockRef& ref);
// "Tone 2 TVF Cutoff Freq", "MFX Rate", "Patch Type", "Part 3 Level". `block` is the whole
// block: an effect parameter's name depends on its type.
std::string fieldName(const BlockRef& ref, const ParamField& field, std::span<const Byte> block,
                      const MfxCatalogue& catalogue);
// The field's value as the windows show it ("64", "ON", "STEREO EQ", a name), or its number
// where no text exists.
std::string fieldValue(const BlockRef& ref, const ParamField& field, std::span<const Byte> block,
                       const MfxCatalogue& catalogue);

}  // namespace quillon
