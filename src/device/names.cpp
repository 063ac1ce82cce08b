/*
 * Converts between the module's fixed-length name bytes and the strings shown and typed, turning
 * any byte outside 32-126 into '?'. It also groups the digits of counts for display.
 */
#include "device/names.h"

#include <algorithm>

namespace quillon {
namespace {

char printable(unsigned char c) {
  return c >= 32 && c <= 126 ? static_cast<char>(c) : '?';
}

}  // namespace

std::string itemName(std::span<const Byte> item, std::size_t length) {
  // A short item is read only as far as it goes: a 10-byte span with length 12 gives a
  // 10-character name.
  const std::span<const Byte> bytes = item.first(std::min(length, item.size()));
  // Bytes never received are zeros: they show as blanks, not as a name of question marks.
  if (std::ranges::all_of(bytes, [](Byte b) { return b == 0; })) {
    return std::string(bytes.size(), ' ');
  }
  std::string name;
  for (Byte b : bytes) name += printable(b);
  return name;
}

std::string editableName(std::span<const Byte> item, std::size_t length) {
  std::size_t end = std::min(length, item.size());
  while (end > 0 && (item[end - 1] == ' ' || item[end - 1] == 0)) --end;
  // After trimming, a name of blanks or zeros gives an empty span, which itemName turns into an
  // empty string.
  return itemName(item.first(end), end);
}

std::vector<Byte> nameBytes(std::string_view text, std::size_t length) {
  std::vector<Byte> bytes(length, ' ');
  for (std::size_t i = 0; i < length && i < text.size(); ++i) {
    // The cast through unsigned char keeps bytes above 127 from turning negative, so they too
    // become '?'.
    bytes[i] = static_cast<Byte>(printable(static_cast<unsigned char>(text[i])));
  }
  return bytes;
}

std::string groupedNumber(std::size_t n) {
  std::string digits = std::to_string(n);
  // Commas go in every three digits from the right, highest index first so earlier positions stay
  // valid: "1234567" gets one at 4, then at 1, giving "1,234,567".
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) {
    digits.insert(static_cast<std::size_t>(i), ",");
  }
  return digits;
}

}  // namespace quillon
