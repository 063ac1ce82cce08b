// Names in the module's items: a fixed number of 7-bit characters padded with blanks (12 for
// performances, patches, rhythm sets and tones; 80 for the librarian's effect items).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/layout.h"

namespace quillon {

// The name at the start of item bytes, for showing: characters outside 32-126 show as '?', and a
// name of zeros only (never received) as blanks.
std::string itemName(std::span<const Byte> item, std::size_t length = 12);
// The name as a rename box opens with it: without its trailing blanks and NUL characters.
std::string editableName(std::span<const Byte> item, std::size_t length = 12);
// The bytes of a name typed by the user: cut or padded with blanks to `length`; characters
// the module can't take (outside 32-126) become '?'.
std::vector<Byte> nameBytes(std::string_view text, std::size_t length = 12);

// A count as the user reads it: 1234567 -> "1,234,567".
std::string groupedNumber(std::size_t n);

}  // namespace quillon
